// The mini map: the whole map scaled into the control (painted by the game
// through its draw callback); a click or drag centres the main view, and the
// map itself can be zoomed and scrolled. Its hover callback (message 129)
// hears (id, already hovered, 1, x, y, remembered item, -1) whenever the item
// its pointer-move callback remembers changes, and on entering.
#pragma once
#include <cstdint>

#include "ui/controls/control_base.h"

using MiniMapDrawCallback = void (*)(int id, int a, int b, int c, int x, int y, int w, int h, int d);

constexpr uint32_t kMiniMapRecordBytes = 69;

struct MiniMap : Control {
  MiniMap() = default;
  int HandleMessage(UiMessage* msg) override;
  void MouseEnter(int x, int y, int moved, int hovered) override;
  void Draw() override;
  void RepeatAction(int action, int direction, int count) override;

  float originX = 0, originY = 0;
  float extentX = 0, extentY = 0;
  MiniMapDrawCallback mapDrawCallback = nullptr;
  int32_t pixelsPerCellX = 0, pixelsPerCellY = 0;  // 16.16
  int32_t cellsPerPixelX = 0, cellsPerPixelY = 0;  // 16.16
  // What the route map's pointer last found (id -1 none, a station, or a
  // track tile with its cell), which the screen reads when a drag starts.
  int32_t routeHoverId = -1;
  int32_t routeHoverTileX = -1, routeHoverTileY = -1;
  // The hover last passed to the hover callback.
  int32_t toldHoverId = -1;
  int32_t toldHoverTileX = -1, toldHoverTileY = -1;
};

Control* MiniMapLoad(const uint8_t* record, uint32_t size, const char* trailing);
MiniMap* MiniMapCreate(MiniMap* map, const ControlDesc* desc);
// Scale and origin from the map's size: a non-square map is centred.
void MiniMapSetup(MiniMap* map);
void MiniMapSetExtent(MiniMap* map, float extentX, float extentY);
void MiniMapSetOrigin(MiniMap* map, float x, float y);
void MiniMapZoom(MiniMap* map, float factor);
void MiniMapMoveOrigin(MiniMap* map, float dx, float dy);
// The main view's footprint: TL, TR, BR, BL corners on the screen (x, y each).
void MiniMapViewRect(MiniMap* map, int32_t corners[8]);
void MiniMapInvalidateViewRect(MiniMap* map);

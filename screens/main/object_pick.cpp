/*
 * Finds the map object under the pointer by painting. One screen pixel is set to a probe colour,
 * the main view draws itself with bounds and clipping narrowed to that pixel, and g_MapPick then
 * holds what was hit there. The pixel and the drawing globals are put back before the result is
 * taken over. When the drawing yields nothing, the building on the cell can still be taken.
 */
#include "screens/main/object_pick.h"

#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"
#include "render/draw_list/draw_list.h"
#include "render/paint/map_paint.h"
#include "screens/main/map_highlight.h"
#include "ui/controls/control_base.h"
#include "ui/ui_manager.h"
#include "ui/ui_message.h"
#include "world/buildings/building.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"

PickResult g_PickResult = {0, 0};
int32_t g_ToolHighlightA = 0;
int32_t g_ToolHighlightB = 0;

namespace {

// Terrain classes of water, where a building's own drawing is the water's.
bool WaterClass(int c) { return c == 9 || c == 10 || c == 11; }
// Building types drawn as part of the ground (no body to hit).
bool GroundType(int t) { return t == 10 || t == 29 || t == 30; }

// The index counts pixels, not bytes, with the bitmap's width as the row length: in a 1024-wide
// bitmap (5, 2) is entry 2053. There is no range check here, so the caller tests the point first.
uint32_t Pixel(const Bitmap* b, int x, int y) {
  const size_t i = static_cast<size_t>(y) * b->width + static_cast<size_t>(x);
  return BitmapIs8Bit(b) ? static_cast<const uint8_t*>(b->pixels)[i] : static_cast<const uint16_t*>(b->pixels)[i];
}
void SetPixel(Bitmap* b, int x, int y, uint32_t v) {
  const size_t i = static_cast<size_t>(y) * b->width + static_cast<size_t>(x);
  if (BitmapIs8Bit(b))
    static_cast<uint8_t*>(b->pixels)[i] = static_cast<uint8_t>(v);
  else
    static_cast<uint16_t*>(b->pixels)[i] = static_cast<uint16_t>(v);
}

}  // namespace

void PickObjectAt(const UiMessage* msg, int32_t tileX, int32_t tileY) {
  g_PickResult = {0, 0};
  Control* view = FindGameView();
  Bitmap* screen = &ScreenBitmap;
  const int x = msg->x, y = msg->y;
  if (view && screen->pixels && x >= 0 && y >= 0 && x < static_cast<int>(screen->width) &&
      y < static_cast<int>(screen->height)) {
    const uint32_t old = Pixel(screen, x, y);
    const uint32_t probe = MapPickProbeColour(BitmapIs8Bit(screen));
    SetPixel(screen, x, y, probe);
    const DrawRect savedBounds = DrawBounds;
    const uint32_t savedMeasure = MeasureMode, savedAnimation = AnimationPass, savedClip = ClipMode;
    MeasureMode = 0;
    AnimationPass = 0;
    DrawBounds = {x, y, x, y};
    ClipMode = 1;
    MapPickMode = 1;
    g_MapPick = MapPickState{x, y, probe, 0, 0};
    view->Draw();
    SetPixel(screen, x, y, old);
    MapPickMode = 0;
    DrawBounds = savedBounds;
    MeasureMode = savedMeasure;
    AnimationPass = savedAnimation;
    ClipMode = savedClip;
    // Features, effects, masts and bridge parts are nothing to pick.
    if (g_MapPick.kind >= 1 && g_MapPick.kind <= 3) g_PickResult = {g_MapPick.kind, static_cast<uint16_t>(g_MapPick.id)};
  }
  // A drawn hit wins over the cell. The cell is also tried when there was no view, or when the
  // pointer was off the screen and nothing was drawn.
  if (g_PickResult.kind != 0) return;
  const MapCell* cell = MapCellOnMap(tileX, tileY);
  const Building* b = cell ? BuildingAt(tileX, tileY) : nullptr;
  if (!b) return;
  if (WaterClass(TerrainClassOfType(MapCellTerrain(*cell))) || GroundType(b->type)) g_PickResult = {1, b->id};
}

// The flag is zeroed before the recompute, so UpdateMapHighlight already sees it cleared.
void ClearHighlightA() {
  if (!g_ToolHighlightA) return;
  g_ToolHighlightA = 0;
  UpdateMapHighlight(1);
}

void ClearHighlightB() {
  if (!g_ToolHighlightB) return;
  g_ToolHighlightB = 0;
  UpdateMapHighlight(1);
}

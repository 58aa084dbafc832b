// The map-view operations the game-view control calls through the UI's hooks,
// and the view data each game view carries.
#pragma once
#include <cstddef>
#include <cstdint>

struct Bitmap;
struct Font;

struct MapView {
  uint32_t flag;
  int32_t zoom;      // 2..7; a tile is 2^zoom pixels wide
  int32_t origin_x;  // world-screen pixels at this zoom and rotation
  int32_t origin_y;
  int32_t width;
  int32_t height;
  int32_t rotation;  // quarter turns 0..3
  uint32_t created;
  MapView* prev;
  MapView* next;
  Font* label_font;
  Font* overlay_font;
  // Bounding box of the drawable tiles; empty when visible_x0 > visible_x1.
  int32_t visible_x0, visible_y0, visible_x1, visible_y1;
  uint8_t* tile_classes;  // one byte per cell, row-major
  uint32_t dirty;
  uint32_t redraw_all;
  int32_t dirty_x0, dirty_x1, dirty_y0, dirty_y1;
};
static_assert(offsetof(MapView, zoom) == 4 && offsetof(MapView, rotation) == 24,
              "a view's first seven words are the data block of FindGameViewData");

// The view whose data block this is (the block is the start of the record).
inline MapView* MapViewOfData(int32_t* viewData) { return reinterpret_cast<MapView*>(viewData); }

// Ticks of the last scroll, zoom or rotation of the main view; 0 none.
extern uint32_t LastViewMoveTime;
// Earliest tick of the next ambient-sound update.
extern uint32_t AmbientNextUpdate;

// Tile class bit: the cell's surface lay at least partly in the view at the
// last paint.
constexpr uint8_t kTileClassSurface = 0x80;

void MapViewPaint(MapView* view, Bitmap* target, int screenX, int screenY, int x0, int y0, int x1, int y1);
void MapViewCreate(MapView* view);
void MapViewDestroy(MapView* view);
void ScrollViewBy(MapView* view, int x, int y);
// Moves the view's origin there.
void ScrollViewTo(MapView* view, int x, int y);
// The hook form: rect = {x0, y0, x1, y1}.
void InvalidateViewRect(MapView* view, const int* rect);
// Grows the view's dirty cell rectangle (or sets it) and marks the view dirty.
void InvalidateViewRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, MapView* view);
// Reloads the rotation image sets after the views' rotations changed (tests
// without packs replace it).
extern void (*MapViewRotationImages)();
// Turn and zoom the main view given by its data block (FindGameViewData).
void RotateViewBy(int32_t* viewData, int32_t quarterTurns);
void ZoomViewTo(int32_t* viewData, int32_t zoom);
// The saved-view recall: ScrollViewTo of the stored origin.
void ScrollMainViewTo(int32_t* viewData, int32_t x, int32_t y);

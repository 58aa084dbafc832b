// The tile classes of a view and the projection from world-screen points of
// the view being painted back to tiles.
#pragma once
#include <cstdint>

struct MapView;

// TileClass values: drawn, surface inside the view, surface reaching outside.
constexpr uint8_t kTileClassPaint = 0x20;
constexpr uint8_t kTileClassOutside = 0x40;
constexpr uint8_t kTileClassNotDrawn = 0x40;
constexpr uint8_t kTileClassObjectsOnly = 0x60;
constexpr uint8_t kTileClassInside = 0xA0;
constexpr uint8_t kTileClassPartly = 0xE0;
// Beyond the object margins, but a building drawn from the tile can reach
// into the view: the paint queues only its building pictures.
constexpr uint8_t kTileClassBuildingsOnly = 0x50;
constexpr uint8_t kTileClassBuildings = 0x10;
// Tiles the paint walks at all.
constexpr uint8_t kTileClassWalk = kTileClassPaint | kTileClassBuildings;

// Zoom and rotation the screen-to-tile conversions work in (the view being
// painted or classified).
struct ProjectionView {
  int32_t zoom;
  int32_t rotation;
};
extern ProjectionView g_ProjectionView;

// Brings the view's rotation cache and tile classes up to date.
void MapViewUpdateVisibility(MapView* view);
// Tile under world-screen point (sx, sy) of the painted zoom and rotation at a
// height, on a flat map (the tile may lie off the map). The world's
// ScreenToTileFlat (view, x, y) works on a view and answers whether the tile
// lies on the map.
void ScreenToTileFlat(int32_t sx, int32_t sy, int32_t height, int32_t* tileX, int32_t* tileY);
// Tiles that can appear in the screen rectangle, widened by 3 and clamped to
// the map; false when the map is empty.
bool ScreenRectToTileRect(int32_t sx0, int32_t sy0, int32_t sx1, int32_t sy1, int32_t* x0, int32_t* y0, int32_t* x1,
                          int32_t* y1);

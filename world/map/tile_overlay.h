// The overlays of each map cell: small pictures drawn over its terrain in
// layers (terrain transitions, territory borders, rivers, ground-flag edges,
// track), and the cell flags derived from them and from the ground features.
// Overlays live only in memory; their owners rebuild them after a load.
#pragma once
#include <cstdint>

#include "world/map/map_grid.h"

// Layers, drawn from the highest down.
enum TileOverlayLayer : int {
  kOverlayTerrain = 0,
  kOverlayTerritory = 1,
  kOverlayRiver = 2,
  kOverlayGroundFlag = 3,
  kOverlayTrack = 4,
  kOverlayTrackPreview = 6,
};

struct TileOverlay {
  uint8_t b0;     // frame bits 9-2
  uint8_t b1;     // frame bits 1-0 in 7-6, image set 5-3, layer 2-0
  uint8_t b2;     // a quarter-turn of the picture
  int8_t shade;
  TileOverlay* next;
};

inline int TileOverlayFrame(const TileOverlay& o) { return o.b0 * 4 + (o.b1 >> 6); }
inline int TileOverlayImageSet(const TileOverlay& o) { return (o.b1 >> 3) & 7; }
inline int TileOverlayLayerOf(const TileOverlay& o) { return o.b1 & 7; }
inline TileOverlay MakeTileOverlay(int frame, int imageSet, int layer, int shade = 0) {
  TileOverlay o = {};
  o.b0 = static_cast<uint8_t>(frame >> 2);
  o.b1 = static_cast<uint8_t>(((frame & 3) << 6) | ((imageSet & 7) << 3) | (layer & 7));
  o.shade = static_cast<int8_t>(shade);
  return o;
}

// Cell flags kept here.
constexpr uint8_t kCellDrawnSingly = 0x40;  // byte 2
constexpr uint8_t kCellHasOverlays = 0x80;  // byte 6
constexpr uint8_t kCellObstacle = 0x10;     // byte 6
constexpr uint8_t kCellEdge = 0x08;         // byte 6
constexpr uint8_t kCellFeature = 0x04;      // byte 6

// The first overlay of a cell, or null; the list runs by descending layer.
TileOverlay* TileOverlayFirst(int32_t x, int32_t y);
// Copies the record into the cell's list before the first record of a layer
// not above its own, and refreshes the cell's flags.
void TileOverlayAdd(int32_t x, int32_t y, const TileOverlay& record);
// Frees the overlays of the layer (every overlay with all set); 1 when one
// was freed. Removing layer 0 (or all) also gives a cell whose terrain type
// is not a plain one of its class a random plain type (Random), and the
// result is then 0.
int TileOverlayRemoveLayerFromList(int32_t x, int32_t y, int layer, int all);
inline int TileOverlayRemoveLayer(int32_t x, int32_t y, int layer, int all) {
  // Most cells carry no overlay, and the whole-map passes ask each of them:
  // an empty list gives up no other layer than the terrain's.
  if (layer != kOverlayTerrain && !all && g_CellOverlays && x >= 0 && y >= 0 && x < g_MapWidth &&
      y < g_MapHeight && !g_CellOverlays[y * g_MapWidth + x])
    return 0;
  return TileOverlayRemoveLayerFromList(x, y, layer, all);
}
void TileOverlayRefreshFlags(int32_t x, int32_t y);
// Frame of the cell's first ground-flag overlay, -1 when it has none.
int TileOverlayLayer3Frame(int32_t x, int32_t y);
// Whether that frame is one that marks the ground (frames 3, 7, 8 and 9).
int TileGroundOverlayFlag(int32_t x, int32_t y);
// Recomputes the obstacle, feature and edge flags over a rectangle
// (inclusive corners, clamped to the map).
void TileFlagsRefreshRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Frees every cell's overlays (the world is being released).
void TileOverlaysFreeAll();

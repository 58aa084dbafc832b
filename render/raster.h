// Start and stop of the map renderer, its settings block, and the fill of the
// current tile's ground.
#pragma once
#include <cstdint>

#include "platform/core/option_blocks.h"  // the settings block and RasterSettingsInit

struct MapCell;
struct ScreenVertex;
struct VertexHeight;

void RasterInit();
void RasterShutdown();

// Fills the current tile (raster state) as its right and left triangles, or
// as one quadrilateral; flat: one light level for the tile.
void RasterTileTriangles(bool flat);
void RasterTileQuad(bool flat, bool drawnBefore);

// Set by the screens: the construction tools' highlight buffer (one signed
// byte per cell, added to the light), null when there is none.
extern uint8_t** g_RasterHighlight;

// Far out, where the ground is neither textured nor filled, a tile without a
// drawn overlay shows only its grid lines. RasterFarGridBegin (once per
// paint, after the paint's raster state) works out what they need;
// RasterTileFarGrid then draws the current tile's lines straight, as the
// general fill would, or answers false where the tile needs the general fill.
// g_RasterFarDirect off sends every tile to the general fill (the tests
// compare the two).
void RasterFarGridBegin();
bool RasterTileFarGrid(bool triangles, bool flat);
extern bool g_RasterFarDirect;
// Whether this paint's grid-only tiles are drawn straight.
bool RasterFarGridOn();

// A grid-only tile's lines kept for later: RasterFarGridRecord works them
// out for the tile given (false where the tile needs the general fill, or
// its corners are not the projection's diamond in 16 bits) and
// RasterFarGridDraw draws them as RasterTileFarGrid would have.
struct FarGridLines {
  int16_t top_x;  // the right and left corners lie 64 >> zoom shift either side, the bottom one below
  int16_t y[4];   // top, right, bottom, left
  uint16_t colour;  // a target pixel
  uint8_t flags;    // kFarGrid...
};
constexpr uint8_t kFarGridDiagonal = 1;  // the top-bottom diagonal too
constexpr uint8_t kFarGridInside = 2;    // every corner drawn lies inside the clip
// A tile of the paint as the rasterizer reads it: its index, its cell, its
// top corner in the rotation's vertex array and its first map corner.
struct RasterTile {
  int32_t index;
  const MapCell* cell;
  const ScreenVertex* vertices;
  const VertexHeight* lights;
};
bool RasterFarGridRecord(const RasterTile& tile, bool triangles, bool flat, FarGridLines* out);
void RasterFarGridDraw(const FarGridLines& lines);

// Start and stop of the map renderer, its settings block, and the fill of the
// current tile's ground.
#pragma once
#include <cstdint>

#include "platform/core/option_blocks.h"  // the settings block and RasterSettingsInit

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

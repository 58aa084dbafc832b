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

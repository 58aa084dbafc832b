// The map editor's terrain fill and level tools.
#pragma once
#include <cstdint>

// Fills the connected area around (x, y) with a terrain class; level
// -999999 takes the clicked cell's level. With preview set nothing changes
// and every cell that would change is highlighted with 7.
void TerrainFloodFill(int32_t x, int32_t y, int32_t terrainClass, int32_t fillMode, int32_t preview, int32_t level);
// Levels the area the tool's parameters describe; preview as above.
void TerrainLevelArea(int32_t x, int32_t y, int32_t p2, int32_t p1, int32_t preview);

// Set by the flood fill while it runs: the first lets track removal pass a
// failed drawing rebuild and area clearing skip its ownership, link and cash
// checks; the second defers the station-network regrouping of track removal.
extern int32_t g_FloodFillLetPass;
extern int32_t g_FloodFillDeferNetworks;

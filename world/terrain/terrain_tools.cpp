// The fill and level tools change and preview nothing until the terrain tools
// of the map editor exist.
#include "world/terrain/terrain_tools.h"

int32_t g_FloodFillLetPass = 0;
int32_t g_FloodFillDeferNetworks = 0;

void TerrainFloodFill(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void TerrainLevelArea(int32_t, int32_t, int32_t, int32_t, int32_t) {}

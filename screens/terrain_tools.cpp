// The fill and level tools change and preview nothing until the terrain tools
// of the map editor exist.
#include "screens/terrain_tools.h"

void TerrainFloodFill(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void TerrainLevelArea(int32_t, int32_t, int32_t, int32_t, int32_t) {}

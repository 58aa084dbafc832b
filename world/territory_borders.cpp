#include "world/territory_borders.h"

// Draws no borders: the cells keep whatever layer-1 overlays they have until
// the border pieces are made from the territory ids of neighbouring cells.
void UpdateTerritoryBorders(int32_t, int32_t, int32_t, int32_t) {}

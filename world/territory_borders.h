// The territory borders drawn over the map as layer-1 overlays.
#pragma once
#include <cstdint>

// Rebuilds the layer-1 overlays of the rectangle (inclusive corners).
void UpdateTerritoryBorders(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// The territory borders drawn over the map as layer-1 overlays.
#pragma once
#include <cstdint>

// Rebuilds the layer-1 overlays of the rectangle (inclusive corners): each
// border is drawn once, on the side of the lower territory id, with one
// overlay per run of neighbours of each higher main territory around.
void UpdateTerritoryBorders(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Gives the cells of (x, y, width, height) the territory and rebuilds the
// borders around them; territory cell counts are recounted elsewhere.
void PaintTerritoryRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t territory);

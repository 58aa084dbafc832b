// The ground features of cells (trees, scrub, plantation trees, town lots):
// the brush that plants and cuts them and the random planting of scrub.
#pragma once
#include <cstdint>

// The kind TreeBrush plants, 0..13 (the tree tool sets it from its panel).
extern int32_t PlantedFeatureKind;

// Changes the features of the cells within the radius of (x, y): a positive
// amount plants or thickens, a negative one thins or cuts, 0 plants where a
// rule asks for a sign. Draws from Random in a fixed order (every peer plants
// the same); refresh recomputes the feature flags around the area.
void TreeBrush(int32_t x, int32_t y, int32_t radius, int32_t amount, int32_t refresh);
// Replaces the scrub and town lots of the rectangle (inclusive corners):
// scrub by each class's chance and weights on free cells, town lots on
// ground-flag cells of class 17; then refreshes the feature flags.
void PlantRandomTreesRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

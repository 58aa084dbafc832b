// Plain terrain types for the cells of a rectangle, and the shores that land
// next to water turns into.
#pragma once
#include <cstdint>

// Gives the cells of (x, y, width, height) plain types of a class (the class
// argument when useClass is set, else each cell's own): the rare group when
// the position hash picks it, else the common one, the type drawn with
// Random. Without force a type already in its range is kept. shoreFix re-picks
// the shores around the rectangle first; retile auto-tiles the area after a
// change. spare is not read.
void RandomizeTerrainVariants(int32_t x, int32_t y, int32_t width, int32_t height, int32_t terrainClass,
                              int32_t retile, int32_t spare, int32_t useClass, int32_t shoreFix, int32_t force);
// Turns the land cells of the rectangle (inclusive corners) that touch water
// inside it into plain shore (class 0) without ground features.
void FixShoreTilesRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

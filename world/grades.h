// Grades of track between the exits of a cell.
#pragma once
#include <cstdint>

// The grade from exit a to exit b of the cell whose corner 0 is the vertex.
double TrackGradeBetweenExits(int32_t vertex, int a, int b);
// Re-picks the land cells of the rectangle that touch water.
void FixShoreTilesRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

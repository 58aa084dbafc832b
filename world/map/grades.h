// Grades of track between the exits of a cell.
#pragma once
#include <cstdint>

// The grade from exit a to exit b of the cell whose corner 0 is the vertex:
// the rise between the exits' heights over 200, scaled down for diagonal
// runs. 0 for a vertex without a whole cell below and right of it.
double TrackGradeBetweenExits(int32_t vertex, int a, int b);

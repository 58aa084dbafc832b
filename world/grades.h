// Grades of track between the exits of a cell.
#pragma once
#include <cstdint>

// The grade from exit a to exit b of the cell whose corner 0 is the vertex.
double TrackGradeBetweenExits(int32_t vertex, int a, int b);

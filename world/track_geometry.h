// Geometry of track pieces inside a cell (0-63 on each axis).
#pragma once
#include <cstdint>

// Per entry side 0-7: for lines 0, 1 and 2 the start point of a straight run
// and its three quarter turns in a 64-unit cell, as (x, y) pairs: words 0-7
// line 0, 8-15 line 1, 16-23 line 2.
extern int32_t TrackGeometryTable[8][24];

// Fills the table from the start points.
void TrackGeometryInit();

// Geometry of track pieces inside a cell (0-63 on each axis, x east, y
// south): where a train or its smoke is at a distance along a piece. Lines:
// 0 the centre line of single track, 1 and 2 the two tracks of double track.
#pragma once
#include <cstdint>

// Per entry side 0-7: for lines 0, 1 and 2 the start point of a straight run
// and its three quarter turns in a 64-unit cell, as (x, y) pairs: words 0-7
// line 0, 8-15 line 1, 16-23 line 2.
extern int32_t g_TrackGeometryTable[8][24];

// Fills the table from the start points.
void TrackGeometryInit();

// Travel length from side a to side b: 64 straight along an edge direction,
// 90 along a corner direction, 80 round a centre curve, 69 or 91 round the
// inner or outer curve of double track.
int32_t GetTrackPieceLength(int32_t a, int32_t b, int32_t line);

// Position in sub-cell units and heading at a distance along the piece. The
// position may lie outside the cell: side lines, and distances before the
// start or past the end, which carry on straight.
void GetPositionOnTrackPiece(int32_t a, int32_t b, int32_t distance, int32_t line, int32_t* x, int32_t* y,
                             int32_t* heading);

// Shaping the terrain under new track: level edges, smooth grades and bridge
// and span ends at one height. Heights change only through the corner setter
// without invalidation, so that the height journal of the build sees every
// change. Existing track holds the corners it runs over.
//
// Each returns 1 on success and 0 when a corner that had to move is held by
// track; with checkOnly nothing changes and the result says whether the call
// could act.
#pragma once
#include <cstdint>

// Corner k (0 (x, y), 1 (x+1, y), 2 (x+1, y+1), 3 (x, y+1)) of cell (x, y) is
// free of track in every cell around that vertex.
bool VertexIsTrackFree(int32_t x, int32_t y, int32_t k);
// Makes corners a and b of one cell equal.
int32_t TrackBedLevelCorners(int32_t x, int32_t y, int32_t a, int32_t b, int32_t checkOnly);
// Makes corner a of cell 1 equal to corner b of cell 2.
int32_t TrackBedLevelCornerPair(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t a, int32_t b,
                                int32_t checkOnly);
// One diagonal step: p the corner the track leaves by, a and b the diagonal
// across the direction of travel.
int32_t TrackBedShapeDiagonal(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t p, int32_t a, int32_t b,
                              int32_t checkOnly, int32_t firstPass);
// One route step from (x, y) towards direction d; the first pass also levels
// the edges.
int32_t TrackBedShapeStep(int32_t x, int32_t y, int32_t d, int32_t checkOnly, int32_t firstPass);
// Levels the outer ends of a bridge or water span from cell 1 to cell 2.
int32_t TrackBedLevelSpanEnds(int32_t x1, int32_t y1, int32_t d, int32_t x2, int32_t y2);

// Grades of track between the exits of a cell.
#pragma once
#include <cstdint>

#include "world/map/map_grid.h"

namespace grades_detail {

// The two corners whose mean height is where track leaves the cell by
// direction e: the ends of an edge, or twice the corner a diagonal runs to
// (the mean of a height with itself is that height exactly).
constexpr int8_t kExitCorners[8][2] = {{0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 0}, {0, 0}};

// The heights of the four corners of the cell whose corner 0 is the vertex.
inline void CornerHeights(int32_t vertex, int32_t (&h)[4]) {
  const VertexHeight* v = g_VertexHeights + vertex;
  h[0] = v[g_CornerOffsets[0]].height;
  h[1] = v[g_CornerOffsets[1]].height;
  h[2] = v[g_CornerOffsets[2]].height;
  h[3] = v[g_CornerOffsets[3]].height;
}

// Height where track leaves the cell by direction e, from its corner
// heights: the middle of an edge (rounded down), or the corner a diagonal
// runs to. Without branches: the lead units of every train ask it on each
// step.
inline int32_t ExitHeight(const int32_t (&h)[4], int e) {
  const int8_t* k = kExitCorners[e & 7];
  const int32_t sum = h[k[0]] + h[k[1]];
  return sum >= 0 ? sum >> 1 : ~(~sum >> 1);
}

}  // namespace grades_detail

// The grade from exit a to exit b of the cell whose corner 0 is the vertex:
// the rise between the exits' heights over 200, scaled down for diagonal
// runs. 0 for a vertex without a whole cell below and right of it. Inline:
// every train step asks it for its lead units.
inline double TrackGradeBetweenExits(int32_t vertex, int a, int b) {
  if (!g_VertexHeights || vertex < 0 || vertex + g_VertexDiagonal >= g_VertexGridWidth * g_VertexGridHeight)
    return 0.0;
  // Both exits are means of the same four corners: each is read once.
  int32_t h[4];
  grades_detail::CornerHeights(vertex, h);
  const double grade = (grades_detail::ExitHeight(h, b) - grades_detail::ExitHeight(h, a)) / 200.0;
  const bool evenA = (a & 1) == 0, evenB = (b & 1) == 0;
  if (evenA && evenB) return grade;
  return static_cast<float>(grade * (!evenA && !evenB ? 0.7092 : 0.85));
}

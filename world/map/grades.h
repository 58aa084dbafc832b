// Grades of track between the exits of a cell.
#pragma once
#include <cstdint>

#include "world/map/map_grid.h"

namespace grades_detail {

// Height where track leaves the cell by direction e: the middle of an edge,
// or the corner a diagonal runs to.
inline int32_t ExitHeight(int32_t vertex, int e) {
  auto corner = [vertex](int k) { return static_cast<int32_t>(g_VertexHeights[vertex + g_CornerOffsets[k]].height); };
  e &= 7;
  if (e % 2 == 0) {
    const int32_t sum = corner(e / 2) + corner((e / 2 + 1) % 4);
    return sum >= 0 ? sum >> 1 : ~(~sum >> 1);
  }
  return corner((e / 2 + 1) % 4);
}

}  // namespace grades_detail

// The grade from exit a to exit b of the cell whose corner 0 is the vertex:
// the rise between the exits' heights over 200, scaled down for diagonal
// runs. 0 for a vertex without a whole cell below and right of it. Inline:
// every train step asks it for its lead units.
inline double TrackGradeBetweenExits(int32_t vertex, int a, int b) {
  if (!g_VertexHeights || vertex < 0 || vertex + g_VertexDiagonal >= g_VertexGridWidth * g_VertexGridHeight)
    return 0.0;
  const double grade = (grades_detail::ExitHeight(vertex, b) - grades_detail::ExitHeight(vertex, a)) / 200.0;
  const bool evenA = (a & 1) == 0, evenB = (b & 1) == 0;
  if (evenA && evenB) return grade;
  return static_cast<float>(grade * (!evenA && !evenB ? 0.7092 : 0.85));
}

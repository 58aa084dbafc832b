#include "world/map/grades.h"

#include "world/map/map_grid.h"

namespace {

// Height where track leaves the cell by direction e: the middle of an edge,
// or the corner a diagonal runs to.
int32_t ExitHeight(int32_t vertex, int e) {
  auto corner = [vertex](int k) { return static_cast<int32_t>(g_VertexHeights[vertex + g_CornerOffsets[k]].height); };
  e &= 7;
  if (e % 2 == 0) {
    const int32_t sum = corner(e / 2) + corner((e / 2 + 1) % 4);
    return sum >= 0 ? sum >> 1 : ~(~sum >> 1);
  }
  return corner((e / 2 + 1) % 4);
}

}  // namespace

double TrackGradeBetweenExits(int32_t vertex, int a, int b) {
  if (!g_VertexHeights || vertex < 0 || vertex + g_VertexDiagonal >= g_VertexGridWidth * g_VertexGridHeight)
    return 0.0;
  const double grade = (ExitHeight(vertex, b) - ExitHeight(vertex, a)) / 200.0;
  const bool evenA = (a & 1) == 0, evenB = (b & 1) == 0;
  if (evenA && evenB) return grade;
  return static_cast<float>(grade * (!evenA && !evenB ? 0.7092 : 0.85));
}

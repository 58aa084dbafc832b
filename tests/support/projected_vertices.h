// Projected vertex arrays as the renderer lays them out, made from the
// current heights, for tests of the code that reads them.
#pragma once
#include "render/render_cache.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_index.h"

inline void ProjectRotationForTest(int rotation) {
  RenderBuffersFree(rotation);
  ScreenVertex* v = new ScreenVertex[static_cast<size_t>(g_VertexGridWidth) * g_VertexGridHeight]();
  const int32_t n = (rotation & 1) ? g_MapHeight : g_MapWidth;
  const int32_t step[4] = {0, 1, n + 2, n + 1};
  static const int32_t kCornerDx[4] = {0, 1, 1, 0}, kCornerDy[4] = {0, 0, 1, 1};
  for (int32_t y = 0; y < g_MapHeight; ++y)
    for (int32_t x = 0; x < g_MapWidth; ++x)
      for (int k = 0; k < 4; ++k) {
        const int corner = (k + rotation) & 3;
        const int32_t h = g_VertexHeights[MapVertexIndex(x + kCornerDx[corner], y + kCornerDy[corner])].height;
        int32_t sx, sy;
        VertexScreenPos(rotation, x, y, h, k, &sx, &sy);
        v[VertexIndex(x, y, rotation) + step[k]] = ScreenVertex{static_cast<int16_t>(sx), static_cast<int16_t>(sy)};
      }
  g_RotationVertices[rotation] = v;
}

inline void ProjectAllRotationsForTest() {
  for (int r = 0; r < 4; ++r) ProjectRotationForTest(r);
}

// Per rotation: the projected vertices and the cache entries (facing flags
// and texture gradients) of every cell, rebuilt over the rotation's dirty
// rectangle.
#include <new>

#include "render/caches/plain_trig.h"
#include "render/render_cache.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_index.h"

// Both arrays of a rotation are allocated and freed together. The vertices lie in screen order for
// that rotation, the entries in plain map order.
ScreenVertex* g_RotationVertices[4] = {};
RenderCacheEntry* g_RenderCacheEntries[4] = {};

namespace {
// Gradients shared by the flat cells of each orientation.
bool g_FlatKnown[4] = {};
int16_t g_FlatGradient[4][4];  // left du, right du, left dv, right dv

// Texture corners (u, v) per orientation: right triangle top, right, bottom;
// left triangle top, bottom, left.
constexpr int32_t kRightCorners[4][3][2] = {{{0, 0}, {64, 0}, {64, 64}},
                                            {{64, 0}, {64, 64}, {0, 64}},
                                            {{64, 64}, {0, 64}, {0, 0}},
                                            {{0, 64}, {0, 0}, {64, 0}}};
constexpr int32_t kLeftCorners[4][3][2] = {{{0, 0}, {64, 64}, {0, 64}},
                                           {{64, 0}, {0, 64}, {0, 0}},
                                           {{64, 64}, {0, 0}, {64, 0}},
                                           {{0, 64}, {64, 0}, {64, 64}}};

// Vertices in one row of a rotation's grid, one more than the cells; odd rotations lay the map's
// height along the row. From a cell's top vertex, +1 is its right corner, +n its left and +n+1 its
// bottom.
int32_t RowLength(int rotation) { return ((rotation & 1) ? g_MapHeight : g_MapWidth) + 1; }

// 16 |D| along the angle of D, each component truncated to 16 bits.
void GradientOf(float du, float dv, float sign, int16_t* outU, int16_t* outV) {
  du *= sign, dv *= sign;
  const float length = 16.0f * PlainSqrt(du * du + dv * dv);
  const float angle = PlainAtan2(dv, du);
  float cu = PlainCos(angle) * length, cv = PlainSin(angle) * length;
  // Neither component can be longer than the vector, so only long ones need clamping before the
  // cast to 16 bits.
  if (length > 10000.0f) {
    if (cu > 32767.0f) cu = 32767.0f;
    if (cu < -32767.0f) cu = -32767.0f;
    if (cv > 32767.0f) cv = 32767.0f;
    if (cv < -32767.0f) cv = -32767.0f;
  }
  *outU = static_cast<int16_t>(static_cast<int32_t>(cu));
  *outV = static_cast<int16_t>(static_cast<int32_t>(cv));
}
}  // namespace

// Finds how far the texture coordinates move across each half of the cell, between its side corner
// and the top-bottom line on the same screen row. The rotation's vertices must already be
// projected.
void TileComputeTextureGradients(int32_t x, int32_t y, int rotation) {
  const int r = rotation & 3;
  MapCell* cell = MapCellAt(x, y);
  // The cell's own two orientation bits turn together with the view, so four texture layouts cover
  // each combination.
  const int o = (r + ((cell->b1 >> 4) & 3)) & 3;
  RenderCacheEntry& e = g_RenderCacheEntries[r][y * g_MapWidth + x];
  const bool flat = (cell->b6 & 0x01) != 0;
  // Flat cells project to the same shape whatever their height, so one result per orientation
  // serves them all. The flat bit must therefore be right: a sloping cell marked flat could hand
  // its gradients to the others.
  if (flat && g_FlatKnown[o]) {
    e.left_du = g_FlatGradient[o][0], e.right_du = g_FlatGradient[o][1];
    e.left_dv = g_FlatGradient[o][2], e.right_dv = g_FlatGradient[o][3];
    return;
  }
  const ScreenVertex* top = g_RotationVertices[r] + VertexIndex(x, y, r);
  const int32_t n = RowLength(r);
  const float ty = top[0].y, ry = top[1].y, by = top[n + 1].y, ly = top[n].y;
  {
    const int32_t(*t)[2] = kRightCorners[o];
    float den = by - ty;
    if (den == 0) den = 1;
    // Share of the way from top to bottom at which the right corner's row lies. Flat cell,
    // orientation 0: rows 0, 32 and 64 give f = 0.5, du = 64 - 32 = 32 and dv = 0 - 32 = -32, or
    // about 512 and -512 after scaling.
    const float f = (ry - ty) / den;
    const float du = t[1][0] - (t[0][0] + f * (t[2][0] - t[0][0]));
    const float dv = t[1][1] - (t[0][1] + f * (t[2][1] - t[0][1]));
    int16_t gu, gv;
    GradientOf(du, dv, 1.0f, &gu, &gv);
    e.right_du = gu, e.right_dv = gv;
  }
  {
    const int32_t(*t)[2] = kLeftCorners[o];
    float den = by - ty;
    if (den == 0) den = 1;
    const float f = (ly - ty) / den;
    const float du = t[2][0] - (t[0][0] + f * (t[1][0] - t[0][0]));
    const float dv = t[2][1] - (t[0][1] + f * (t[1][1] - t[0][1]));
    int16_t gu, gv;
    // The difference here runs from the middle line out to the left corner; the sign turns it
    // round so that both halves are measured from left to right.
    GradientOf(du, dv, -1.0f, &gu, &gv);
    e.left_du = gu, e.left_dv = gv;
  }
  if (flat) {
    // The first flat cell of an orientation takes the shared values too, so
    // a cell draws the same whichever flat cell was met first.
    int16_t* g = g_FlatGradient[o];
    int16_t* values[4] = {&e.left_du, &e.right_du, &e.left_dv, &e.right_dv};
    for (int i = 0; i < 4; ++i) {
      const int16_t v = *values[i];
      *values[i] = g[i] = v == 512 ? 511 : v == -512 ? -511 : v;
    }
    g_FlatKnown[o] = true;
  }
}

// Brings one rotation up to date: allocates its arrays if needed, projects the corners of the
// dirty cells, then derives their entries. Cells outside the rectangle keep their entries even
// where they share a vertex with it, so the rectangle has to take in every cell touching a changed
// height.
void RebuildRotationCache(int rotation) {
  const int r = rotation & 3;
  if (!g_MapCells) return;
  const size_t cells = static_cast<size_t>(g_MapWidth) * g_MapHeight;
  if (!g_RotationVertices[r] || !g_RenderCacheEntries[r]) {
    RenderBuffersFree(r);
    g_RotationVertices[r] = new (std::nothrow) ScreenVertex[static_cast<size_t>(g_VertexGridWidth) * g_VertexGridHeight]();
    g_RenderCacheEntries[r] = new (std::nothrow) RenderCacheEntry[cells]();
    if (!g_RotationVertices[r] || !g_RenderCacheEntries[r]) {
      // Without memory the rotation stays unprojected and its views draw no ground.
      RenderBuffersFree(r);
      // RenderBuffersFree left the region dirty, so a later call tries the allocation again.
      return;
    }
    g_RotationDirty[r] = {0, 0, g_MapWidth - 1, g_MapHeight - 1, 1};
  }
  DirtyRegion& d = g_RotationDirty[r];
  int32_t x0 = d.x0, y0 = d.y0, x1 = d.x1, y1 = d.y1;
  if (d.dirty && ClampRectToMap(&x0, &y0, &x1, &y1)) {
    ScreenVertex* vertices = g_RotationVertices[r];
    const int32_t n = RowLength(r);
    const int32_t step[4] = {0, 1, n + 1, n};
    static const int32_t kDx[4] = {0, 1, 1, 0}, kDy[4] = {0, 0, 1, 1};
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x) {
        ScreenVertex* top = vertices + VertexIndex(x, y, r);
        for (int k = 0; k < 4; ++k) {
          const int corner = (k + r) & 3;
          // The height must come from the same map corner that VertexScreenPos picks, so the
          // corner order here has to match its tables.
          const int32_t h = g_VertexHeights[MapVertexIndex(x + kDx[corner], y + kDy[corner])].height;
          int32_t sx, sy;
          VertexScreenPos(r, x, y, h, k, &sx, &sy);
          top[step[k]] = {static_cast<int16_t>(sx), static_cast<int16_t>(sy)};
        }
      }
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x) {
        const ScreenVertex* top = vertices + VertexIndex(x, y, r);
        const int32_t ty = top[0].y, ry = top[1].y, by = top[n + 1].y, ly = top[n].y;
        RenderCacheEntry& e = g_RenderCacheEntries[r][y * g_MapWidth + x];
        e.flags = 0;
        // The bottom corner lies 64 rows below the top on level ground and rises 2 rows per height
        // unit, so a cell faces away once that corner is more than 32 units higher.
        if (by < ty) e.flags |= kCacheBackFacing;
        // Both side corners must keep at least 7 rows from the top and from the bottom corner; a
        // flat cell, with rows 0, 32, 32 and 64, passes.
        if (ty + 7 <= ry && ty + 7 <= ly && ry <= by - 7 && ly <= by - 7) e.flags |= kCacheRegularDiamond;
        TileComputeTextureGradients(x, y, r);
      }
  }
  d.dirty = 0;
}

bool RenderBuffersExist(int rotation) { return g_RotationVertices[rotation & 3] != nullptr; }

// Can be called for a rotation that has no buffers, since deleting null does nothing.
void RenderBuffersFree(int rotation) {
  const int r = rotation & 3;
  delete[] g_RotationVertices[r];
  g_RotationVertices[r] = nullptr;
  delete[] g_RenderCacheEntries[r];
  g_RenderCacheEntries[r] = nullptr;
  // Shown again, the rotation is rebuilt in full.
  g_RotationDirty[r] = {0, 0, 0x7FFFFFF, 0x7FFFFFF, 1};
}

// Drops all that was derived from the map. The rotations are left dirty in full, but shading and
// flags are left clean, so they are recomputed only after a new invalidation.
void RenderCachesReset() {
  for (int r = 0; r < 4; ++r) RenderBuffersFree(r);
  for (bool& known : g_FlatKnown) known = false;
  g_TerrainDirty = {};
  g_MapFlagsDirty = {};
  for (int e = 0; e < 4; ++e) g_EdgeLowest[e] = 999999;
}

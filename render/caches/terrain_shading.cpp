// Slope shades per cell, smoothed shades per vertex, flat flags and the map
// edges' outline, recomputed over the dirty rectangles.
#include "render/caches/plain_trig.h"
#include "render/render_cache.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"

// Lowest vertex height along each map edge: 0 is y = 0, 1 is x = width, 2 is y = height, 3 is x =
// 0. The value 999999 means not measured yet.
int32_t g_EdgeLowest[4] = {999999, 999999, 999999, 999999};
// Indexed by rotation, edge, then start and end point of the edge.
ScreenVertex g_EdgeWallPoints[4][4][2] = {};

namespace {
constexpr uint8_t kCellUniformShade = 0x20;  // byte 6

int32_t H(int32_t x, int32_t y) { return g_VertexHeights[MapVertexIndex(x, y)].height; }

// Turns a height difference into a light factor from 0.01 to 1. Angles past a quarter turn are
// folded back, so very steep slopes grow darker again.
float SlopeFactor(int32_t d) {
  float a = PlainAtan(static_cast<float>(d) * 0.046875f) + 0.6108202443280978f;
  if (a > 1.570796325f) a = 3.14159265f - a;
  float f = a * 0.8186930282002028f;
  if (f < 0.01f) f = 0.01f;
  if (f > 1.0f) f = 1.0f;
  return f;
}
}  // namespace

// Shades run from 0 for the most lit to 31. The slope along x counts three times as much as that
// along y. Level ground has both factors near 0.5, so lit is about 15.997, cut to 15, and the
// shade is 16.
void TileComputeSlopeShade(int32_t x, int32_t y) {
  const int32_t h0 = H(x, y), h1 = H(x + 1, y), h2 = H(x + 1, y + 1), h3 = H(x, y + 1);
  const int32_t dx = ((h1 + h2) - (h0 + h3)) >> 1;
  const int32_t dy = ((h2 + h3) - (h0 + h1)) >> 1;
  const float fx = SlopeFactor(dx), fy = SlopeFactor(dy);
  const float lit = (fy * 0.25f + fx * 0.75f) * 31.99f;
  MapCellAt(x, y)->shade = static_cast<uint8_t>(31 - static_cast<int32_t>(lit));
}

// Gives each corner the mean slope shade of the cells round it, and marks the cell uniform when
// all four means equal its own shade.
void TileAverageVertexShades(int32_t x, int32_t y) {
  const int32_t w = g_MapWidth, h = g_MapHeight;
  const uint8_t own = MapCellAt(x, y)->shade;
  bool uniform = true;
  static const int32_t kDx[4] = {0, 1, 1, 0}, kDy[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k) {
    const int32_t vx = x + kDx[k], vy = y + kDy[k];
    int32_t sum = 0, count = 0;
    for (int32_t ty = vy - 1; ty <= vy; ++ty)
      for (int32_t tx = vx - 1; tx <= vx; ++tx)
        if (tx >= 0 && ty >= 0 && tx < w && ty < h) sum += MapCellAt(tx, ty)->shade, ++count;
    const bool inner = x > 0 && x < w - 1 && y > 0 && y < h - 1;
    // All corners of an inner cell have four cells round them, so a shift does. At the border
    // there may be one or two; the cell itself is always among them, so count is never 0.
    const uint8_t shade = static_cast<uint8_t>(inner ? sum >> 2 : sum / count);
    g_VertexHeights[MapVertexIndex(vx, vy)].shade = shade;
    if (shade != own) uniform = false;
  }
  MapCell* c = MapCellAt(x, y);
  c->b6 = uniform ? (c->b6 | kCellUniformShade) : (c->b6 & ~kCellUniformShade);
}

void FlushDirtyMapFlags() {
  DirtyRegion& d = g_MapFlagsDirty;
  int32_t x0 = d.x0, y0 = d.y0, x1 = d.x1, y1 = d.y1;
  if (d.dirty && g_MapCells && ClampRectToMap(&x0, &y0, &x1, &y1)) {
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x) {
        const int32_t h0 = H(x, y);
        const bool flat = H(x + 1, y) == h0 && H(x + 1, y + 1) == h0 && H(x, y + 1) == h0;
        MapCell* c = MapCellAt(x, y);
        c->b6 = flat ? (c->b6 | kCellFlat) : (c->b6 & ~kCellFlat);
      }
    const int32_t w = g_MapWidth, h = g_MapHeight;
    // Only edges that the rectangle reaches are measured again, but then along their whole length,
    // since the lowest point may have risen.
    const bool touched[4] = {y0 < 1, x1 >= w - 1, y1 >= h - 1, x0 < 1};
    bool any = false;
    for (int e = 0; e < 4; ++e) {
      if (!touched[e]) continue;
      any = true;
      int32_t low = 999999;
      const int32_t n = (e & 1) ? h : w;
      for (int32_t i = 0; i <= n; ++i) {
        const int32_t v = e == 0 ? H(i, 0) : e == 1 ? H(w, i) : e == 2 ? H(i, h) : H(0, i);
        if (v < low) low = v;
      }
      g_EdgeLowest[e] = low;
    }
    if (any) {
      // First and last cell of each edge, walked clockwise round the map.
      const int32_t first[4][2] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}};
      const int32_t last[4][2] = {{w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}};
      for (int r = 0; r < 4; ++r)
        for (int e = 0; e < 4; ++e) {
          if (g_EdgeLowest[e] == 999999) continue;
          // Screen side on which edge e appears, numbered by the corner it starts from. Rotation
          // 1, edge 2: (4 - 1 + 2) & 3 = 1, a side nearest the viewer. The two near sides, 1 and
          // 2, take the fixed height -255, the far ones the edge's lowest height.
          const int u = (4 - r + e) & 3;
          const int32_t height = (u == 1 || u == 2) ? -255 : g_EdgeLowest[e];
          int32_t sx, sy;
          VertexScreenPos(r, first[e][0], first[e][1], height, u, &sx, &sy);
          g_EdgeWallPoints[r][e][0] = {static_cast<int16_t>(sx), static_cast<int16_t>(sy)};
          VertexScreenPos(r, last[e][0], last[e][1], height, (u + 1) & 3, &sx, &sy);
          g_EdgeWallPoints[r][e][1] = {static_cast<int16_t>(sx), static_cast<int16_t>(sy)};
        }
    }
  }
  d.dirty = 0;
}

void FlushDirtyTerrain() {
  if (g_MapFlagsDirty.dirty) FlushDirtyMapFlags();
  DirtyRegion& d = g_TerrainDirty;
  int32_t x0 = d.x0, y0 = d.y0, x1 = d.x1, y1 = d.y1;
  if (d.dirty && g_MapCells && ClampRectToMap(&x0, &y0, &x1, &y1)) {
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x) TileComputeSlopeShade(x, y);
    // Needs a pass of its own: a corner's mean reads the shades of neighbours to the right and
    // below, which a single pass would not have recomputed yet.
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x) TileAverageVertexShades(x, y);
  }
  d.dirty = 0;
}

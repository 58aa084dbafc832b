/*
 * Sorts map tiles by whether a view's window shows their ground, only their objects, only a
 * building's pictures or nothing, and records the bounds of those to be walked.
 * MapViewUpdateVisibility first brings the rotation's projected vertices up to date, then compares
 * them with limits set round the window. For a whole-map update, ScreenRectToTileRect narrows the
 * search through ScreenToTileFlat. Both depend on the shared g_ProjectionView, which must hold the
 * right zoom and rotation before they are called.
 */
#include "render/caches/visibility.h"

#include <algorithm>
#include <cstring>

#include "render/map_view.h"
#include "render/objects/building_reach.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_index.h"

ProjectionView g_ProjectionView = {7, 0};

// Undoes VertexScreenPos for ground assumed to lie at the given height. At zoom 7 and rotation 0,
// the point (128, 108) with height 10 gives a = 2, syh = 128, b = (128 - 64) / 64 = 1 and c = 3,
// so tile (3, 1). The result is not clamped to the map.
void ScreenToTileFlat(int32_t sx, int32_t sy, int32_t height, int32_t* tileX, int32_t* tileY) {
  // Zoom has to be 1 to 7: at 0 the divisor 64 >> 7 would be 0, and above 7 the shift would be
  // negative.
  const int32_t zoom = g_ProjectionView.zoom, s = 7 - zoom;
  const int32_t a = sx / (64 >> s);
  int32_t syh = sy;
  if (zoom > 6)
    syh += height * (1 << (zoom - 6));
  else if (zoom < 6)
    syh += height >> (6 - zoom);
  else
    syh += height;
  const int32_t b = (syh - a * (32 >> s)) / (64 >> s);
  const int32_t c = a + b;
  const int32_t w = g_MapWidth, h = g_MapHeight;
  switch (g_ProjectionView.rotation & 3) {
    case 0: *tileX = c, *tileY = b; break;
    // Counted from the far edge, b = 0 is the last tile, w - 1, hence the + 1.
    case 1: *tileX = w - (b + 1), *tileY = c; break;
    case 2: *tileX = w - (c + 1), *tileY = h - (b + 1); break;
    default: *tileX = b, *tileY = h - (c + 1); break;
  }
}

bool ScreenRectToTileRect(int32_t sx0, int32_t sy0, int32_t sx1, int32_t sy1, int32_t* x0, int32_t* y0, int32_t* x1,
                          int32_t* y1) {
  // With heights taken as -255 to 510, c is least at the top left and lowest ground and greatest
  // at the bottom right and highest; b is least at the top right and lowest and greatest at the
  // bottom left and highest. These corners bound the tile range in every rotation.
  const int32_t points[6][3] = {{sx0, sy0, -255}, {sx1, sy0, 510}, {sx1, sy0, -255},
                                {sx0, sy1, 510},  {sx0, sy1, -255}, {sx1, sy1, 510}};
  int32_t bx0 = 0x7FFFFFFF, by0 = 0x7FFFFFFF, bx1 = -0x7FFFFFFF, by1 = -0x7FFFFFFF;
  for (const auto& p : points) {
    int32_t tx, ty;
    ScreenToTileFlat(p[0], p[1], p[2], &tx, &ty);
    bx0 = std::min(bx0, tx), by0 = std::min(by0, ty), bx1 = std::max(bx1, tx), by1 = std::max(by1, ty);
  }
  *x0 = std::max(bx0 - 3, 0);
  *y0 = std::max(by0 - 3, 0);
  *x1 = std::min(bx1 + 3, g_MapWidth - 1);
  *y1 = std::min(by1 + 3, g_MapHeight - 1);
  // A rectangle wholly off the map still names one tile at the nearest edge.
  *x0 = std::min(*x0, g_MapWidth - 1), *y0 = std::min(*y0, g_MapHeight - 1);
  *x1 = std::max(*x1, 0), *y1 = std::max(*y1, 0);
  // On an empty map the results name no valid tile, and the return value says so.
  return g_MapWidth > 0 && g_MapHeight > 0;
}

namespace {
// All edges are inclusive and in pixels at the view's scale, where s is the shift down from full
// resolution.
struct Limits {
  int32_t s, left, right, top, bottom, winRight, winBottom, ox, oy;
  // Wider limits within which only a building's pictures can show.
  int32_t reachLeft, reachRight, reachTop, reachBottom;
};

// The tile's screen extent at the view's scale: its left and right
// corners' x, and the highest and lowest of its corners' y.
struct TileExtent {
  int32_t lx, rx, minY, maxY;
};
TileExtent ExtentOf(const Limits& m, const ScreenVertex* top, int32_t n) {
  const int32_t s = m.s;
  const int32_t ty = top[0].y >> s, ry = top[1].y >> s, by = top[n + 1].y >> s, ly = top[n].y >> s;
  return {top[n].x >> s, top[1].x >> s, std::min(ty, std::min(ry, ly)), std::max(by, std::max(ry, ly))};
}

// Whether the tile lies within the limits a building's pictures can reach.
bool InBuildingReach(const Limits& m, const TileExtent& e) {
  return !(e.rx < m.reachLeft || e.lx > m.reachRight || e.minY > m.reachBottom || e.maxY < m.reachTop);
}

// The tests go from outside inwards, and the order matters: a tile wholly in the window would also
// pass the test for partly. What is left at the end lies within the object margins but misses the
// window, so only its objects can show.
uint8_t Classify(const Limits& m, const ScreenVertex* top, int32_t n) {
  const TileExtent e = ExtentOf(m, top, n);
  const int32_t lx = e.lx, rx = e.rx, minY = e.minY, maxY = e.maxY;
  if (rx < m.left || lx > m.right || minY > m.bottom || maxY < m.top)
    return InBuildingReach(m, e) ? kTileClassBuildingsOnly : kTileClassNotDrawn;
  if (lx >= m.ox && rx <= m.winRight && minY >= m.oy && maxY <= m.winBottom) return kTileClassInside;
  if (rx >= m.ox && lx <= m.winRight && maxY >= m.oy && minY <= m.winBottom) return kTileClassPartly;
  return kTileClassObjectsOnly;
}
}  // namespace

void MapViewUpdateVisibility(MapView* view) {
  if (!view || !g_MapCells) return;
  const int r = view->rotation & 3;
  g_ProjectionView = {view->zoom, r};
  if (g_RotationDirty[r].dirty || !g_RotationVertices[r]) RebuildRotationCache(r);
  // Read after the rebuild, which may have allocated a new array.
  const ScreenVertex* vertices = g_RotationVertices[r];
  if (!MapViewFitTileClasses(view)) return;
  int32_t x0 = view->dirty_x0, y0 = view->dirty_y0, x1 = view->dirty_x1, y1 = view->dirty_y1;
  if (vertices && view->tile_classes && view->dirty && ClampRectToMap(&x0, &y0, &x1, &y1)) {
    const int32_t w = g_MapWidth, h = g_MapHeight;
    const int32_t s = 7 - view->zoom;
    Limits m;
    m.s = s, m.ox = view->origin_x, m.oy = view->origin_y;
    // Last pixel inside the window: origin 100 and width 640 give 739.
    m.winRight = m.ox + view->width - 1, m.winBottom = m.oy + view->height - 1;
    const ObjectMargins fixed = FixedObjectMargins(s, r), wide = BuildingObjectMargins(s, r);
    m.left = m.ox - fixed.side, m.right = m.winRight + fixed.side, m.bottom = m.winBottom + fixed.below;
    m.top = m.oy - fixed.above;
    m.reachLeft = m.ox - wide.side, m.reachRight = m.winRight + wide.side, m.reachBottom = m.winBottom + wide.below;
    m.reachTop = m.oy - wide.above;
    const int32_t n = ((r & 1) ? h : w) + 1;
    // Starts inside out, so that the first tile sets all four bounds. If no tile is walked, the
    // first column stays beyond the last on a map more than one tile wide.
    int32_t vx0 = w - 1, vx1 = 0, vy0 = h - 1, vy1 = 0;
    auto grow = [&](int32_t x, int32_t y) {
      vx0 = std::min(vx0, x), vx1 = std::max(vx1, x), vy0 = std::min(vy0, y), vy1 = std::max(vy1, y);
    };
    uint8_t* classes = view->tile_classes;
    const bool whole = x0 == 0 && y0 == 0 && x1 == w - 1 && y1 == h - 1;
    if (whole) {
      // Tiles of the window's rectangle are classed in full; those further
      // out that a building's pictures reach from are walked for it alone.
      int32_t rx0, ry0, rx1, ry1, wx0, wy0, wx1, wy1;
      ScreenRectToTileRect(m.ox, m.oy, m.winRight, m.winBottom, &rx0, &ry0, &rx1, &ry1);
      ScreenRectToTileRect(m.reachLeft, m.reachTop, m.reachRight, m.reachBottom, &wx0, &wy0, &wx1, &wy1);
      // The walked area must contain the window's rectangle even if the building margins come out
      // smaller.
      wx0 = std::min(wx0, rx0), wy0 = std::min(wy0, ry0), wx1 = std::max(wx1, rx1), wy1 = std::max(wy1, ry1);
      // Tiles outside the walk need clearing, as they may hold classes from an earlier window
      // position. A walk over the whole map writes each tile anyway.
      if (!(wx0 == 0 && wy0 == 0 && wx1 == w - 1 && wy1 == h - 1))
        std::memset(classes, kTileClassNotDrawn, static_cast<size_t>(w) * h);
      for (int32_t y = wy0; y <= wy1; ++y)
        for (int32_t x = wx0; x <= wx1; ++x) {
          const ScreenVertex* top = vertices + VertexIndex(x, y, r);
          const bool window = x >= rx0 && x <= rx1 && y >= ry0 && y <= ry1;
          const uint8_t c = window                      ? Classify(m, top, n)
                            : InBuildingReach(m, ExtentOf(m, top, n)) ? kTileClassBuildingsOnly
                                                         : kTileClassNotDrawn;
          classes[y * w + x] = c;
          if (c & kTileClassWalk) grow(x, y);
        }
    } else {
      // Tiles outside the rectangle keep classes worked out for the former limits, so moving,
      // resizing or zooming a view calls for the whole map to be marked dirty.
      for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) classes[y * w + x] = Classify(m, vertices + VertexIndex(x, y, r), n);
      // The bounds may have shrunk, which the changed tiles alone cannot show, so all classes are
      // scanned.
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          if (classes[y * w + x] & kTileClassWalk) grow(x, y);
    }
    view->visible_x0 = vx0, view->visible_y0 = vy0, view->visible_x1 = vx1, view->visible_y1 = vy1;
  }
  view->dirty = 0;
}

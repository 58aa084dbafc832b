#include "render/tile_screen.h"

#include "platform/core/strutil.h"
#include "render/map_view.h"
#include "render/render_cache.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/map/vertex_index.h"

namespace {

// Cell offsets of the eight track directions, clockwise from north.
const int32_t kDirDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int32_t kDirDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

struct Corners {
  ScreenVertex t, r, b, l;
};

// Row width of a rotation's vertex array, less one.
int32_t RotationRowCells(int rotation) { return (rotation & 1) ? g_MapHeight : g_MapWidth; }

Corners CellCorners(const ScreenVertex* top, int32_t n) {
  return Corners{top[0], top[1], top[n + 2], top[n + 1]};
}

// The bilinear interpolation of the cell's corners at (u, t) in 0..1.
void Interpolate(const Corners& c, int subX, int subY, int* screenX, int* screenY) {
  const double u = subX / 64.0, t = subY / 64.0;
  const double x = c.t.x + (c.r.x - c.t.x) * u + ((c.l.x - c.t.x) * (1 - u) + (c.b.x - c.r.x) * u) * t;
  const double y = c.t.y + (c.r.y - c.t.y) * u + ((c.l.y - c.t.y) * (1 - u) + (c.b.y - c.r.y) * u) * t;
  *screenX = SaturateToInt(x);
  *screenY = SaturateToInt(y);
}

void RotateSubPoint(int rotation, int* subX, int* subY) {
  const int sx = *subX, sy = *subY;
  switch (rotation & 3) {
    case 1: *subX = sy; *subY = 63 - sx; break;
    case 2: *subX = 63 - sx; *subY = 63 - sy; break;
    case 3: *subX = 63 - sy; *subY = sx; break;
    default: break;
  }
}

bool CellOnMap(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight; }

// The cell's corners in the view's rotation: projected when the renderer has
// the rotation's vertices (and the cell is in them), else those of the flat
// map.
Corners ViewCellCorners(int rotation, int32_t x, int32_t y) {
  const ScreenVertex* v = g_RotationVertices[rotation & 3];
  if (v && CellOnMap(x, y))
    return CellCorners(v + VertexIndex(x, y, rotation & 3), RotationRowCells(rotation));
  ScreenVertex p[4];
  for (int k = 0; k < 4; ++k) {
    int32_t sx, sy;
    VertexScreenPos(rotation & 3, x, y, 0, k, &sx, &sy);
    p[k] = ScreenVertex{static_cast<int16_t>(sx), static_cast<int16_t>(sy)};
  }
  return Corners{p[0], p[1], p[2], p[3]};
}

ScreenVertex Shifted(ScreenVertex v, int shift) {
  return ScreenVertex{static_cast<int16_t>(v.x >> shift), static_cast<int16_t>(v.y >> shift)};
}

// The y of edge p-q at x. A vertical edge (a cell seen edge-on at a coarse
// zoom) counts as its whole span: its top for an upper edge, its bottom for
// a lower one, so such a cell is hit only on that line.
double EdgeYAt(ScreenVertex p, ScreenVertex q, int64_t x, bool upper) {
  if (p.x == q.x) return upper ? (p.y < q.y ? p.y : q.y) : (p.y > q.y ? p.y : q.y);
  return p.y + (q.y - p.y) * (static_cast<double>(x - p.x) / (q.x - p.x));
}

bool CellHit(const Corners& c, int64_t x, int64_t y) {
  ScreenVertex side;
  if (x < c.t.x) {
    if (x < c.l.x) return false;
    side = c.l;
  } else {
    if (x > c.r.x) return false;
    side = c.r;
  }
  return y >= EdgeYAt(c.t, side, x, true) && y <= EdgeYAt(c.b, side, x, false);
}

struct FineCache {
  bool valid;
  int32_t zoom, originX, originY, width, height, rotation;
  int x, y;
  // The world the answer belongs to: a new map never gets an old cell.
  int32_t mapWidth, mapHeight;
  const ScreenVertex* vertices;
  int cellX, cellY, found;
};
FineCache g_FineCache = {};

}  // namespace

void TileToScreen(MapView* view, int cellX, int cellY, int subX, int subY, int* screenX, int* screenY) {
  const double x = 64.0 * cellX + subX, y = 64.0 * cellY + subY;
  const double rx = 64.0 * g_MapWidth - x - 1, ry = 64.0 * g_MapHeight - y - 1;
  double a, b;
  switch (view ? view->rotation & 3 : 0) {
    case 1: a = y - rx; b = y + rx; break;
    case 2: a = rx - ry; b = rx + ry; break;
    case 3: a = ry - x; b = ry + x; break;
    default: a = x - y; b = x + y; break;
  }
  *screenX = SaturateToInt(a);
  *screenY = SaturateToInt(b / 2);
}

void TilePointToScreen(const ScreenVertex* top, int subX, int subY, int* screenX, int* screenY) {
  Interpolate(Corners{top[0], top[1], top[g_PaintCell.bottom_step], top[g_PaintCell.left_step]}, subX, subY, screenX,
              screenY);
}

void TilePointToScreenRotated(int rotation, const ScreenVertex* top, int subX, int subY, int* screenX,
                              int* screenY) {
  RotateSubPoint(rotation, &subX, &subY);
  TilePointToScreen(top, subX, subY, screenX, screenY);
}

int ScreenToTileFlat(MapView* view, int x, int y, int* cellX, int* cellY) {
  const int zoom = view->zoom < 0 ? 0 : view->zoom > 7 ? 7 : view->zoom;
  const int64_t sx = static_cast<int64_t>(x) + view->origin_x;
  const int64_t sy2 = 2 * (static_cast<int64_t>(y) + view->origin_y);
  const int64_t a = (sx + sy2) >> zoom, b = (sy2 - sx) >> zoom;
  int64_t cx, cy;
  switch (view->rotation & 3) {
    case 1: cx = g_MapWidth - b - 1; cy = a; break;
    case 2: cx = g_MapWidth - a - 1; cy = g_MapHeight - b - 1; break;
    case 3: cx = b; cy = g_MapHeight - a - 1; break;
    default: cx = a; cy = b; break;
  }
  *cellX = static_cast<int>(cx);
  *cellY = static_cast<int>(cy);
  return cx >= 0 && cy >= 0 && cx < g_MapWidth && cy < g_MapHeight;
}

int ScreenToTileFine(MapView* view, int x, int y, int* cellX, int* cellY) {
  FineCache& cache = g_FineCache;
  const int rotation = view->rotation & 3;
  const ScreenVertex* vertices = g_RotationVertices[rotation];
  if (cache.valid && cache.zoom == view->zoom && cache.originX == view->origin_x && cache.originY == view->origin_y &&
      cache.width == view->width && cache.height == view->height && cache.rotation == view->rotation && cache.x == x &&
      cache.y == y && cache.mapWidth == g_MapWidth && cache.mapHeight == g_MapHeight && cache.vertices == vertices) {
    *cellX = cache.cellX;
    *cellY = cache.cellY;
    return cache.found;
  }
  cache = FineCache{true, view->zoom, view->origin_x, view->origin_y, view->width, view->height, view->rotation,
                    x, y, g_MapWidth, g_MapHeight, vertices, -1, -1, 0};

  const int shift = 7 - (view->zoom < 0 ? 0 : view->zoom > 7 ? 7 : view->zoom);
  const int64_t px = static_cast<int64_t>(x) + view->origin_x, py = static_cast<int64_t>(y) + view->origin_y;
  // The view's range comes from the renderer; it is kept on the map here.
  int32_t x0 = view->visible_x0, y0 = view->visible_y0, x1 = view->visible_x1, y1 = view->visible_y1;
  if (vertices && g_MapCells && ClampRectToMap(&x0, &y0, &x1, &y1)) {
    // Front to back as the rotation sees the map: the first hit is the cell
    // drawn over every other one at that point.
    const bool xUp = rotation == 1 || rotation == 2, yUp = rotation == 2 || rotation == 3;
    const int32_t n = RotationRowCells(rotation);
    for (int32_t j = 0; j <= y1 - y0 && !cache.found; ++j) {
      const int32_t cy = yUp ? y0 + j : y1 - j;
      for (int32_t i = 0; i <= x1 - x0; ++i) {
        const int32_t cx = xUp ? x0 + i : x1 - i;
        if (view->tile_classes && !(view->tile_classes[cy * g_MapWidth + cx] & kTileClassSurface)) continue;
        const Corners c = CellCorners(vertices + VertexIndex(cx, cy, rotation), n);
        if (CellHit(Corners{Shifted(c.t, shift), Shifted(c.r, shift), Shifted(c.b, shift), Shifted(c.l, shift)},
                    px, py)) {
          cache.cellX = cx;
          cache.cellY = cy;
          cache.found = 1;
          break;
        }
      }
    }
  }
  *cellX = cache.cellX;
  *cellY = cache.cellY;
  return cache.found;
}

int ScreenToTile(MapView* view, int x, int y, int* cellX, int* cellY, int fine) {
  return fine ? ScreenToTileFine(view, x, y, cellX, cellY) : ScreenToTileFlat(view, x, y, cellX, cellY);
}

int ScreenPointDirection(MapView* view, int x, int y, int px, int py) {
  const Corners c = ViewCellCorners(view->rotation, x, y);
  // Each line joins a quarter point of one edge, (3p + q) / 4, to one of the
  // opposite edge; the four lines cut the cell into the eight directions.
  auto side = [&](ScreenVertex p1, ScreenVertex q1, ScreenVertex p2, ScreenVertex q2) {
    const double ax = (3.0 * p1.x + q1.x) / 4, ay = (3.0 * p1.y + q1.y) / 4;
    const double bx = (3.0 * p2.x + q2.x) / 4, by = (3.0 * p2.y + q2.y) / 4;
    return PointSideOfLine(static_cast<float>(px), static_cast<float>(py), static_cast<float>(ax),
                           static_cast<float>(ay), static_cast<float>(bx), static_cast<float>(by));
  };
  const int s1 = side(c.t, c.r, c.b, c.l);
  const int s2 = side(c.r, c.t, c.l, c.b);
  const int s3 = side(c.r, c.b, c.l, c.t);
  const int s4 = side(c.b, c.r, c.t, c.l);
  switch (s1 << 3 | s2 << 2 | s3 << 1 | s4) {
    case 0xF: return 7;
    case 0x7: return 0;
    case 0x3: return 1;
    case 0x1: return 2;
    case 0x0: return 3;
    case 0x8: return 4;
    case 0xC: return 5;
    default: return 6;
  }
}

void ProjectPointOnTrackRun(int subX, int subY, int* screenX, int* screenY, int rotate) {
  static const uint8_t kFrontDirections[4] = {0x3C, 0xF0, 0xC3, 0x0F};
  const int rotation = g_PaintCell.rotation & 3;
  if (rotate) RotateSubPoint(rotation, &subX, &subY);
  int32_t ex = g_PaintCell.x, ey = g_PaintCell.y;
  // Each step moves toward the viewer, so the walk cannot come back; the bound
  // only guards against a corrupt map.
  for (int32_t steps = 0; CellOnMap(ex, ey) && steps < g_MapWidth * g_MapHeight; ++steps) {
    const uint16_t id = MapCellAt(ex, ey)->track_piece;
    if (!id || !TrackPieceIsLive(id)) break;
    const TrackPiece* piece = GetTrackPiece(id);
    const uint8_t exits = (piece->exits | piece->preview_exits) & kFrontDirections[rotation];
    int32_t nx = 0, ny = 0;
    bool found = false;
    for (int d = 0; d < 8 && !found; ++d) {
      if (!(exits & (1u << d))) continue;
      nx = ex + kDirDx[d];
      ny = ey + kDirDy[d];
      found = nx >= 0 && ny >= 0 && nx < g_MapWidth - 1 && ny < g_MapHeight - 1 &&
              (MapCellAt(nx, ny)->b3 & kCellWaterSpan);
    }
    if (!found || !MapCellAt(nx, ny)->track_piece) break;
    ex = nx;
    ey = ny;
  }
  int sx = 0, sy = 0;
  const ScreenVertex* v = g_RotationVertices[rotation];
  if (v && CellOnMap(ex, ey)) TilePointToScreen(v + VertexIndex(ex, ey, rotation), 63, 63, &sx, &sy);
  const int32_t dx = g_PaintCell.x - ex, dy = g_PaintCell.y - ey;
  switch (rotation) {
    case 0: sx += (dx - dy) * 64; sy += (dx + dy) * 32; break;
    case 1: sx += (dx + dy) * 64; sy += (dy - dx) * 32; break;
    case 2: sx += (dy - dx) * 64; sy += (-dx - dy) * 32; break;
    default: sx += (-dx - dy) * 64; sy += (dx - dy) * 32; break;
  }
  const float u = subX / 64.0f, t = subY / 64.0f;
  *screenX = SaturateToInt(static_cast<float>(sx) + (u - t) * 64.0f);
  *screenY = SaturateToInt(static_cast<float>(sy) + ((u + t) * 32.0f - 64.0f));
}

// Projection of map vertices to full-resolution world-screen points, the
// painted cell's row steps and the map's pixel extents per zoom and rotation.
#include "render/render_cache.h"
#include "world/map/map_grid.h"

PaintCellState g_PaintCell = {0, 0, 0, 0, 0};
ViewExtent g_MapViewExtents[8][4];

// Corner k counts from the top of the cell as seen on screen: 0 top, 1 right, 2 bottom, 3 left.
// Adding the rotation finds the map corner standing there. Example: rotation 0, vertex (3, 1),
// height 10 gives sx = 64 * 2 = 128 and sy = 32 * 4 - 20 = 108.
void VertexScreenPos(int rotation, int32_t x, int32_t y, int32_t height, int k, int32_t* sx, int32_t* sy) {
  static const int32_t kCornerDx[4] = {0, 1, 1, 0};
  static const int32_t kCornerDy[4] = {0, 0, 1, 1};
  const int corner = (k + rotation) & 3;
  const int32_t vx = x + kCornerDx[corner], vy = y + kCornerDy[corner];
  const int32_t rx = g_MapWidth - vx, ry = g_MapHeight - vy;
  int32_t a, b;
  switch (rotation & 3) {
    case 0: a = vx - vy; b = vx + vy; break;
    case 1: a = vy - rx; b = vy + rx; break;
    case 2: a = rx - ry; b = rx + ry; break;
    default: a = ry - vx; b = ry + vx; break;
  }
  *sx = 64 * a;
  *sy = 32 * b - 2 * height;
}

void SetMapViewExtents(int32_t w, int32_t h) {
  for (int z = 2; z <= 7; ++z) {
    const int32_t W = w << z, H = h << z;
    for (int r = 0; r < 4; ++r) {
      ViewExtent& e = g_MapViewExtents[z][r];
      // A quarter turn swaps which map side runs left and which runs right. Entries for zoom 0 and
      // 1 are left untouched.
      const bool across = r == 1 || r == 3;
      e.minX = across ? -W / 2 : -H / 2;
      e.maxX = across ? H / 2 : W / 2;
      e.minY = 0;
      e.maxY = ((W + H) / 2) / 2;
    }
  }
}

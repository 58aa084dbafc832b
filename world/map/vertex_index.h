// Where a cell's top vertex sits in the per-rotation vertex arrays.
#pragma once
#include <cstdint>

#include "world/map/map_grid.h"

// Index of cell (x, y)'s top vertex in the vertex array of a view rotation;
// rotations other than 0..2 count as 3. The array of a rotation is laid out
// as the rotated map is seen on screen, so the cell's own top-left vertex
// depends on the rotation. Inline: the map paint asks once per tile.
inline int32_t VertexIndex(int32_t x, int32_t y, int32_t rotation) {
  const int32_t w = g_MapWidth, h = g_MapHeight;
  switch (rotation) {
    case 0:
      return x + y * (w + 1);
    case 1:
      return y + (w - 1 - x) * (h + 1);
    case 2:
      return (w - 1 - x) + (h - 1 - y) * (w + 1);
    default:
      return (h - 1 - y) + x * (h + 1);
  }
}

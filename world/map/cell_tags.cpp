/*
 * Changes the editor tag over a square of cells through one helper, which clips the square and
 * hands each cell to a callback.
 */
#include "world/map/cell_tags.h"

#include "world/map/map_grid.h"

namespace {

template <class Change>
void EachCellOfSquare(int32_t x, int32_t y, int32_t r, int32_t maxX, int32_t maxY, Change change) {
  int32_t x0 = x - r, y0 = y - r, x1 = x + r, y1 = y + r;
  if (!g_MapCells || r < 0 || !ClampRectToMap(&x0, &y0, &x1, &y1)) return;
  // The caps can leave x1 below x0: tagging with r = 0 in the last column changes nothing.
  if (x1 > maxX) x1 = maxX;
  if (y1 > maxY) y1 = maxY;
  for (int32_t cy = y0; cy <= y1; ++cy)
    for (int32_t cx = x0; cx <= x1; ++cx) change(*MapCellAt(cx, cy));
}

}  // namespace

void TagCellsSquare(int32_t x, int32_t y, int32_t r) {
  EachCellOfSquare(x, y, r, g_MapWidth - 2, g_MapHeight - 2, [](MapCell& c) { c.b1 |= kCellEditorTag; });
}

// Toggling the same square twice restores it.
void ToggleTileMarkSquare(int32_t x, int32_t y, int32_t r) {
  EachCellOfSquare(x, y, r, g_MapWidth - 1, g_MapHeight - 1, [](MapCell& c) { c.b1 ^= kCellEditorTag; });
}

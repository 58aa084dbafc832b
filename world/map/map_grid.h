// The map grid of w x h cells and the (w + 1) x (h + 1) vertex heights, with
// the dimension values and corner tables derived from the size. Code reads the
// grids directly: cell (x, y) is g_MapCells[y * w + x], vertex (x, y) is
// g_VertexHeights[y * (w + 1) + x]. Coordinates are clamped by the callers.
#pragma once
#include <cstdint>

#include "world/map/map_cell.h"

struct TileOverlay;

// The sizes the map editor can make; worlds of other sizes are refused,
// whatever a file or a peer asks for.
constexpr int32_t kMapMinSize = 50;
constexpr int32_t kMapMaxSize = 500;

extern int32_t g_MapWidth;
extern int32_t g_MapHeight;
extern int32_t g_MapMaxX;          // w - 1
extern int32_t g_MapMaxY;          // h - 1
extern int32_t g_VertexGridWidth;  // w + 1
extern int32_t g_VertexGridHeight; // h + 1
extern int32_t g_VertexDiagonal;   // w + 2: top-left to bottom-right vertex
extern int32_t g_CornerOffsets[4];
extern int32_t g_RotatedCornerOffsets[4][4];  // [corner][view rotation]

extern MapCell* g_MapCells;
extern VertexHeight* g_VertexHeights;
// Changes with every height that a write alters and with every grid made,
// reset or freed: a result derived from heights can be kept while it reads
// the same. Every writer of g_VertexHeights bumps it.
extern uint64_t g_VertexHeightsStamp;
// Head of each cell's overlay list: the pointer that a cell's bytes 10-13
// stand for.
extern TileOverlay** g_CellOverlays;

// Makes zero-filled grids of w x h cells and sets the dimension values; false
// (and no grids) for a size outside the editor's range or when memory runs
// out. Any previous grids are freed first.
bool MapGridCreate(int32_t w, int32_t h);
void MapGridFree();
// Gives every cell and vertex the content of a new world, apart from the
// terrain variants (chosen by the terrain code).
void MapGridResetContent();

inline MapCell* MapCellAt(int32_t x, int32_t y) { return &g_MapCells[y * g_MapWidth + x]; }
// The cell at (x, y); null when there is no grid or the point is off the map.
inline MapCell* MapCellOnMap(int32_t x, int32_t y) {
  if (!g_MapCells || x < 0 || y < 0 || x >= g_MapWidth || y >= g_MapHeight) return nullptr;
  return MapCellAt(x, y);
}
inline int32_t MapVertexIndex(int32_t x, int32_t y) { return y * g_VertexGridWidth + x; }

// The bounds of a set of cells, grown cell by cell; empty until the first.
struct CellBounds {
  int32_t x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
  void Add(int32_t x, int32_t y) {
    if (x < x0) x0 = x;
    if (y < y0) y0 = y;
    if (x > x1) x1 = x;
    if (y > y1) y1 = y;
  }
  void Add(const CellBounds& r) {
    if (r.Empty()) return;
    Add(r.x0, r.y0);
    Add(r.x1, r.y1);
  }
  bool Empty() const { return x1 < x0; }
};

// Clamps the inclusive rectangle to the map; true when something is left.
bool ClampRectToMap(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);

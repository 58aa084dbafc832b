/*
 * Makes, resets and frees the grids of cells, vertex heights and overlay heads, which live
 * together as globals beside their dimension values. Creation frees the old grids first and sets
 * the sizes only once all three blocks exist. Creating, resetting and freeing all bump the height
 * stamp, so results kept from older heights go stale.
 */
#include "world/map/map_grid.h"

#include <cstdlib>
#include <cstring>

#include "world/map/cell_object.h"
#include "world/map/tile_overlay.h"
#include "world/track/track_route.h"

int32_t g_MapWidth = 0;
int32_t g_MapHeight = 0;
int32_t g_MapMaxX = -1;
int32_t g_MapMaxY = -1;
int32_t g_VertexGridWidth = 0;
int32_t g_VertexGridHeight = 0;
int32_t g_VertexDiagonal = 0;
int32_t g_CornerOffsets[4] = {0, 0, 0, 0};
int32_t g_RotatedCornerOffsets[4][4] = {};

MapCell* g_MapCells = nullptr;
VertexHeight* g_VertexHeights = nullptr;
uint64_t g_VertexHeightsStamp = 0;
TileOverlay** g_CellOverlays = nullptr;

namespace {
// Zero-filled block of n records of the given size, or null when the size does
// not fit the host's address space.
void* ZeroBlock(uint64_t count, uint64_t size) {
  uint64_t bytes = count * size;
  if (bytes == 0 || bytes > static_cast<uint64_t>(SIZE_MAX)) return nullptr;
  return std::calloc(static_cast<size_t>(count), static_cast<size_t>(size));
}
}  // namespace

void MapGridFree() {
  CellObjectForgetListEnds();
  // Clears the overlay heads over width x height cells, so it must run before the heads are freed
  // and the sizes become 0.
  TileOverlaysFreeAll();
  RouteSearchContextRelease();  // sized by the grid
  std::free(g_MapCells);
  std::free(g_VertexHeights);
  std::free(g_CellOverlays);
  g_MapCells = nullptr;
  g_VertexHeights = nullptr;
  ++g_VertexHeightsStamp;
  g_CellOverlays = nullptr;
  // No grid, no size: range tests against the dimensions find nothing.
  g_MapWidth = g_MapHeight = 0;
  g_MapMaxX = g_MapMaxY = -1;
}

bool MapGridCreate(int32_t w, int32_t h) {
  MapGridFree();
  if (w < kMapMinSize || w > kMapMaxSize || h < kMapMinSize || h > kMapMaxSize) return false;
  uint64_t cells = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
  uint64_t vertices = static_cast<uint64_t>(w + 1) * static_cast<uint64_t>(h + 1);
  g_MapCells = static_cast<MapCell*>(ZeroBlock(cells, sizeof(MapCell)));
  g_VertexHeights = static_cast<VertexHeight*>(ZeroBlock(vertices, sizeof(VertexHeight)));
  g_CellOverlays = static_cast<TileOverlay**>(ZeroBlock(cells, sizeof(TileOverlay*)));
  if (!g_MapCells || !g_VertexHeights || !g_CellOverlays) {
    // Some of the blocks may exist: this frees those, and free ignores a null pointer.
    MapGridFree();
    return false;
  }
  g_MapWidth = w;
  g_MapHeight = h;
  g_MapMaxX = w - 1;
  g_MapMaxY = h - 1;
  g_VertexGridWidth = w + 1;
  g_VertexGridHeight = h + 1;
  g_VertexDiagonal = w + 2;
  ++g_VertexHeightsStamp;
  g_CornerOffsets[0] = 0;
  g_CornerOffsets[1] = 1;
  // One row down is w + 1 vertices on, and one to the right is 1 more: a map 50 wide has its
  // corners at 0, 1, 52 and 51.
  g_CornerOffsets[2] = w + 2;
  g_CornerOffsets[3] = w + 1;
  for (int r = 0; r < 4; ++r) {
    // A quarter turn swaps the sides of the map: a 50 x 80 map has rows of 81 vertices at
    // rotations 1 and 3, and of 51 at 0 and 2.
    bool across = r == 1 || r == 3;
    g_RotatedCornerOffsets[0][r] = 0;
    g_RotatedCornerOffsets[1][r] = 1;
    g_RotatedCornerOffsets[2][r] = (across ? h : w) + 2;
    g_RotatedCornerOffsets[3][r] = (across ? h : w) + 1;
  }
  return true;
}

void MapGridResetContent() {
  CellObjectForgetListEnds();
  int32_t cells = g_MapWidth * g_MapHeight;
  for (int32_t i = 0; i < cells; ++i) {
    MapCell& c = g_MapCells[i];
    c.object_head = 0;
    // Clears bits 5-0 and keeps bits 7-6, the low part of the terrain type.
    c.b1 &= static_cast<uint8_t>(~(kCellRotationMask | kCellRiver | kCellEditorTag | 0x06));
    c.b2 = 0;
    // Density and the water span flag stay.
    c.b3 &= static_cast<uint8_t>(~(0x20 | 0x80));
    c.b6 = static_cast<uint8_t>((c.b6 & ~0xC0) | kCellFlat);
    c.track_piece = 0;
    c.territory = 1;
    g_CellOverlays[i] = nullptr;
  }
  int32_t vertices = g_VertexGridWidth * g_VertexGridHeight;
  for (int32_t i = 0; i < vertices; ++i) g_VertexHeights[i].height = 0;
  ++g_VertexHeightsStamp;
}

// The clamped values are written back even when nothing is left: columns 60 to 70 on a map 50 wide
// become 60 to 49, and the result is false.
bool ClampRectToMap(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  if (*x0 < 0) *x0 = 0;
  if (*y0 < 0) *y0 = 0;
  if (*x1 > g_MapWidth - 1) *x1 = g_MapWidth - 1;
  if (*y1 > g_MapHeight - 1) *y1 = g_MapHeight - 1;
  return *x0 <= *x1 && *y0 <= *y1;
}

// What the renderer keeps per rotation and the dirty-area bookkeeping over
// cell rectangles.
#pragma once
#include <cstdint>

#include "world/map/map_grid.h"

// Pixel extents of the whole map per zoom level (2..7 are used) and rotation:
// x from minX to maxX, y from minY to maxY.
struct ViewExtent {
  int32_t minX, maxX, minY, maxY;
};
extern ViewExtent g_MapViewExtents[8][4];
// Sets the extents of every zoom level and rotation for a map of w x h cells.
void SetMapViewExtents(int32_t w, int32_t h);

// Inclusive cell rectangles, which may reach outside the map.
void InvalidateMapRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void InvalidateRotationRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int rotation);
void InvalidateTerrainRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void InvalidateAllViews();
// Brings the terrain shading and flat flags of the dirty areas up to date.
void FlushDirtyTerrain();

// Full-resolution screen position of a vertex over the real terrain.
struct ScreenVertex {
  int16_t x, y;
};

// Per rotation and cell: texture steps of the cell's two triangles (1/1024
// texel per full-resolution pixel) and its facing flags.
#pragma pack(push, 1)
struct RenderCacheEntry {
  int16_t left_du, right_du, left_dv, right_dv;
  uint8_t flags;
};
#pragma pack(pop)
static_assert(sizeof(RenderCacheEntry) == 9, "packed render cache entry");
constexpr uint8_t kCacheBackFacing = 0x01;      // bottom vertex above the top one
constexpr uint8_t kCacheRegularDiamond = 0x02;  // side vertices well between top and bottom
extern RenderCacheEntry* g_RenderCacheEntries[4];

// A dirty rectangle of cells and whether it holds anything.
struct DirtyRegion {
  int32_t x0, y0, x1, y1;
  uint32_t dirty;
};
extern DirtyRegion g_RotationDirty[4];
extern DirtyRegion g_TerrainDirty;
extern DirtyRegion g_MapFlagsDirty;

// Lowest vertex height along each map edge (0 top, 1 right, 2 bottom, 3
// left; 999999 until computed) and, per rotation and edge, the
// full-resolution screen points of the edge's two ends.
extern int32_t g_EdgeLowest[4];
extern ScreenVertex g_EdgeWallPoints[4][4][2];

// Recomputes the flat flags and the edge data of the dirty map rectangle.
void FlushDirtyMapFlags();
// Brings the vertex positions and cache entries of a rotation up to date.
void RebuildRotationCache(int rotation);
// Slope shade and vertex shades of one cell; gradients of one cell.
void TileComputeSlopeShade(int32_t x, int32_t y);
void TileAverageVertexShades(int32_t x, int32_t y);
void TileComputeTextureGradients(int32_t x, int32_t y, int rotation);
// Forgets every dirty region, cache and remembered gradient (world freed).
void RenderCachesReset();

// Per rotation, the projected vertices laid out as the rotated map is seen
// (VertexIndex finds a cell's top vertex; the row width is n + 1 with n the
// map width in rotations 0 and 2, the height in 1 and 3); null while no view
// of that rotation has been brought up to date.
extern ScreenVertex* g_RotationVertices[4];

// Full-resolution screen position of corner k (0 top, 1 right, 2 bottom,
// 3 left, as seen in rotation r) of cell (x, y) lifted by height.
void VertexScreenPos(int rotation, int32_t x, int32_t y, int32_t height, int k, int32_t* sx, int32_t* sy);

// The cell being painted: its rotation, its coordinates and the two row
// steps of that rotation's vertex array (n + 1 to the left corner, n + 2 to
// the bottom corner).
struct PaintCellState {
  int32_t rotation;
  int32_t x, y;
  int32_t left_step;
  int32_t bottom_step;
};
extern PaintCellState g_PaintCell;
// Makes (x, y) in rotation r the cell being painted; inline, as the map
// paint sets it once per tile.
inline void PaintCellSet(int rotation, int32_t x, int32_t y) {
  const int32_t n = (rotation & 1) ? g_MapHeight : g_MapWidth;
  g_PaintCell = {rotation & 3, x, y, n + 1, n + 2};
}

// The two buffers of a rotation (projected vertices and render cache); the
// vertex array is allocated with new[] and freed here.
bool RenderBuffersExist(int rotation);
void RenderBuffersFree(int rotation);

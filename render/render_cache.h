// What the renderer keeps per rotation and the dirty-area bookkeeping over
// cell rectangles.
#pragma once
#include <cstdint>

// Pixel extents of the whole map per zoom level (2..7 are used) and rotation:
// x from minX to maxX, y from minY to maxY.
struct ViewExtent {
  int32_t minX, maxX, minY, maxY;
};
extern ViewExtent MapViewExtents[8][4];

// Inclusive cell rectangles, which may reach outside the map.
void InvalidateMapRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void InvalidateRotationRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int rotation);
void InvalidateTerrainRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void InvalidateAllViews();

// The two buffers of a rotation (projected vertices and render cache).
bool RenderBuffersExist(int rotation);
void RenderBuffersFree(int rotation);

// No rotation keeps buffers and nothing is dirty until the map is drawn.
#include "render/render_cache.h"

ViewExtent MapViewExtents[8][4];

void InvalidateMapRect(int32_t, int32_t, int32_t, int32_t) {}
void InvalidateRotationRect(int32_t, int32_t, int32_t, int32_t, int) {}
void InvalidateTerrainRect(int32_t, int32_t, int32_t, int32_t) {}
void InvalidateAllViews() {}
bool RenderBuffersExist(int) { return false; }
void RenderBuffersFree(int) {}

// The renderer holds nothing beyond its share of the engine until the
// rasterizer is written.
#include "render/raster.h"

#include "platform/startup/engine.h"

namespace {
int g_RasterRefCount = 0;
}

void RasterInit() {
  if (g_RasterRefCount++ > 0) return;
  EngineInit();
  EngineShutdownHook = RasterShutdown;
}

void RasterShutdown() {
  if (g_RasterRefCount <= 0 || --g_RasterRefCount > 0) return;
  EngineShutdown();
}

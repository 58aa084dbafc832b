// The renderer holds nothing beyond its share of the engine until the
// rasterizer is written.
#include "render/raster.h"

#include "platform/startup/engine.h"

namespace {
int g_rasterRefCount = 0;
}

void RasterInit() {
  if (g_rasterRefCount++ > 0) return;
  EngineInit();
  EngineShutdownHook = RasterShutdown;
}

void RasterShutdown() {
  if (g_rasterRefCount <= 0 || --g_rasterRefCount > 0) return;
  EngineShutdown();
}

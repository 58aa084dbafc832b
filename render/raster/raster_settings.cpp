/*
 * Counts the renderer's users: the first RasterInit brings up settings and engine, the last
 * RasterShutdown takes both down, and a shutdown without a matching start does nothing.
 */
#include <cstdlib>

#include "engine/core/engine.h"
#include "platform/core/engine_settings.h"
#include "platform/core/fatal_stop.h"
#include "render/raster.h"

namespace {
int g_RasterRefCount = 0;
}

void RasterInit() {
  if (g_RasterRefCount++ > 0) return;
  if (!g_RasterSettings) RasterSettingsInit();
  EngineInit();
  EngineShutdownHook = RasterShutdown;
}

void RasterShutdown() {
  if (g_RasterRefCount <= 0 || --g_RasterRefCount > 0) return;
  std::free(g_RasterSettings);
  g_RasterSettings = nullptr;
  EngineShutdown();
}

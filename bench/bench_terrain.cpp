// Rebuilding every overlay a loaded map derives from its cells (river and
// ground-flag pieces, then the terrain transitions) on the largest map, with
// mixed terrain, rivers and town roads.
#include <benchmark/benchmark.h>

#include "bench/mixed_terrain_world.h"
#include "world/terrain/terrain_rebuild.h"

namespace {

size_t OverlayCount() {
  size_t n = 0;
  for (int32_t y = 0; y < g_MapHeight; ++y)
    for (int32_t x = 0; x < g_MapWidth; ++x)
      for (TileOverlay* o = TileOverlayFirst(x, y); o; o = o->next) ++n;
  return n;
}

void BM_TerrainOverlaysRebuildAll(benchmark::State& state) {
  MakeMixedWorld();
  for (auto _ : state) TerrainOverlaysRebuildAll();
  state.counters["overlays"] = static_cast<double>(OverlayCount());
  WorldClear();
}
BENCHMARK(BM_TerrainOverlaysRebuildAll)->Unit(benchmark::kMillisecond);

}  // namespace

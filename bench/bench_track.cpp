// The track code that runs in inner loops: positions along a piece (every
// train unit and smoke particle, every movement step), and the step rule and
// cell price that the route search calls for every step it looks at.
#include <benchmark/benchmark.h>

#include "bench/track_bench_world.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_class.h"
#include "world/track/track.h"
#include "world/track/track_build.h"
#include "world/track/track_cost.h"
#include "world/track/track_geometry.h"
#include "world/track/track_shape.h"
#include "world/track/track_step.h"

namespace {

void BM_PositionOnTrackPiece(benchmark::State& state) {
  int32_t x, y, heading;
  for (auto _ : state) {
    for (int a = 0; a < 8; ++a)
      for (int turn = 3; turn <= 5; ++turn)
        for (int line = 0; line < 3; ++line)
          for (int d = -4; d < 96; d += 4) {
            GetPositionOnTrackPiece(a, (a + turn) & 7, d, line, &x, &y, &heading);
            benchmark::DoNotOptimize(x + y + heading);
          }
  }
  state.SetItemsProcessed(state.iterations() * 8 * 3 * 3 * 25);
}
BENCHMARK(BM_PositionOnTrackPiece);

// A 100 x 100 world with a river, a lake and a grid of straight track.
struct World {
  World() {
    TrackBenchWorldCreate(100);
    const uint16_t land = static_cast<uint16_t>(g_TerrainClasses[6].groupStart[0]);
    const uint16_t water = static_cast<uint16_t>(g_TerrainClasses[kTerrainWater].groupStart[0]);
    for (int32_t y = 0; y < 100; ++y)
      for (int32_t x = 0; x < 100; ++x) {
        MapCell& c = *MapCellAt(x, y);
        MapCellSetTerrain(c, (x - 70) * (x - 70) + (y - 30) * (y - 30) < 100 ? water : land);
        if (x == 40) c.b1 |= kCellRiver;
        if (y % 10 == 5 && x != 40) CreateTrackPiece(&c, 0x44, 0, 0, 0, 0);
      }
  }
  ~World() { TrackBenchWorldDestroy(); }
};

void BM_TrackStepAllowed(benchmark::State& state) {
  World world;
  int64_t steps = 0;
  for (auto _ : state) {
    for (int32_t y = 1; y < 99; ++y)
      for (int32_t x = 1; x < 99; ++x)
        for (int d = 0; d < 8; ++d)
          benchmark::DoNotOptimize(TrackStepAllowed(x, y, d, (d + 4) & 7, 0, 0, TrackBridgeKind(x, y, d),
                                                    TrackWaterStage(x, y, d)));
    steps += 98 * 98 * 8;
  }
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_TrackStepAllowed);

void BM_TrackCellCost(benchmark::State& state) {
  World world;
  g_TrackPieceCost = 2000;
  g_TrackElectrificationCost = 8000;
  g_TrackElectrified = 1;
  int64_t cells = 0;
  int32_t cost, extra;
  for (auto _ : state) {
    for (int32_t y = 0; y < 100; ++y)
      for (int32_t x = 0; x < 100; ++x) {
        TrackCellCost(x, y, 2, 6, 0, 0, &cost, &extra);
        benchmark::DoNotOptimize(cost + extra);
      }
    cells += 100 * 100;
  }
  state.SetItemsProcessed(cells);
}
BENCHMARK(BM_TrackCellCost);

}  // namespace

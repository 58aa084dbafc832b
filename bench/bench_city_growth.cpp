// The forced industry and city pass of a scenario start on the largest map,
// with 40 towns of every size and 10 areas: thousands of buildings placed
// with many tries each.
#include <benchmark/benchmark.h>

#include "platform/core/random.h"
#include "scenario/game_file_header.h"
#include "tests/support/static_world_tables.h"
#include "world/towns/city.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/world_life.h"

namespace {

void MakeCityWorld() {
  StaticTablesForWorld();
  // Seeded again for every iteration, so each one lays out and grows the world from the same draws
  // and the timings can be compared.
  SetRandomSeed(4242);
  WorldNew(kMapMaxSize, kMapMaxSize);
  g_GameState.price_level = 1.0f;
  g_GameState.economy_state = 2;
  g_GameState.date.year = 1900;
  g_GameState.start_date.year = 1900;
  // No industry type is left out and all have the same rate, so the pass has the full choice of
  // types to place.
  for (IndustryTypeSetting& k : g_GameFileHeader.industry_types) {
    k.excluded = 0;
    k.rate = 100;
  }
  // Eight columns 60 cells apart and five rows 95 apart: the last town, i = 39, lands at (440,
  // 400). Size classes cycle through 0 to 4, eight towns of each.
  for (int i = 0; i < 40; ++i) {
    const uint32_t id = CityCreateAt(20 + (i % 8) * 60, 20 + (i / 8) * 95);
    GetCity(id)->size_class = static_cast<uint8_t>(i % 5);
  }
  // The ten areas are city records too, told apart by kind 1, in two rows of five; i = 9 lands at
  // (450, 310). Growth levels cycle through 0 to 3.
  for (int i = 0; i < 10; ++i) {
    const uint32_t id = CityCreateAt(50 + (i % 5) * 100, 60 + (i / 5) * 250);
    GetCity(id)->kind = 1;
    GetCity(id)->growth_level = static_cast<int8_t>(i % 4);
  }
  // Comes after both loops, because size class, kind and growth level are written only once
  // CityCreateAt has returned.
  CityRecomputeBounds();
}

void BM_ScenarioStartGrowth(benchmark::State& state) {
  size_t buildings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MakeCityWorld();
    state.ResumeTiming();
    EconomyUpdateIndustriesCities(1);
    state.PauseTiming();
    // The count has to be taken before WorldClear; the counter shows the one from the last
    // iteration.
    buildings = PoolUsedCount(g_BuildingPool);
    WorldClear();
    state.ResumeTiming();
  }
  state.counters["buildings"] = static_cast<double>(buildings);
}
BENCHMARK(BM_ScenarioStartGrowth)->Unit(benchmark::kMillisecond);

}  // namespace

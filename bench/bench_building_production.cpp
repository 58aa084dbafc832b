// The weekly building pass: every industry and house recounts its stock and
// runs its timed production, over 2000 buildings of every producing kind.
#include <benchmark/benchmark.h>

#include "platform/core/pool.h"
#include "platform/core/random.h"
#include "tests/support/static_world_tables.h"
#include "world/buildings/building.h"
#include "world/buildings/building_production.h"
#include "world/buildings/building_type.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/world_life.h"

namespace {

constexpr int kBuildings = 2000;

void MakeBuildings() {
  int placed = 0;
  // Types run from 24 to kBuildingTypeCount - 1 and wrap to 24 until 2000 buildings stand, so the
  // kinds are mixed evenly through the pool.
  for (int type = 24; placed < kBuildings; type = type + 1 < kBuildingTypeCount ? type + 1 : 24, ++placed) {
    const Building blank{};
    const uint32_t id = PoolAlloc(g_BuildingPool, &blank);
    Building* b = GetBuilding(id);
    b->id = static_cast<uint16_t>(id);
    b->type = static_cast<uint8_t>(type);
    b->kind = g_BuildingTypes[type].kind;
    // Rows of 180 keep every position inside the 200 x 200 map: x runs from 10 to 189, and the
    // last building, placed = 1999, gets x = 10 + 19 = 29 and y = 10 + 11 * 10 = 120.
    b->x = static_cast<int16_t>(10 + placed % 180);
    b->y = static_cast<int16_t>(10 + placed / 180 * 10);
    b->performance = 0.5f;
    BuildingInitProductionTimers(b);
  }
}

void BM_WeeklyBuildingPass(benchmark::State& state) {
  StaticTablesForWorld();
  // A fixed seed, set before anything is built, gives each run the same sequence of draws.
  SetRandomSeed(12345);
  WorldNew(200, 200);
  SetDateRecord(&g_GameState.date, 1910, 1, 1, 0, 0);
  // The clock is set to the same moment as the date record, since the two are stored separately.
  g_GameState.clock = DateToMinutes(1910, 1, 1, 0, 0);
  g_GameState.economy_state = 2;
  MakeBuildings();
  for (auto _ : state) {
    // Each iteration is one week later, so the timed production sees time pass; the stock left by
    // one week carries over into the next.
    g_GameState.clock += 7 * kMinutesPerDay;
    for (uint32_t id = PoolFirst(g_BuildingPool); id; id = PoolNext(g_BuildingPool, id)) {
      Building* b = GetBuilding(id);
      if (b->kind == 0) continue;
      BuildingRecountStock(b, 0, 0);
      BuildingProduceTimed(b, 0);
    }
  }
  // Read before WorldClear, while the lots made by the loop are still in their pool.
  state.counters["lots"] = PoolUsedCount(g_CargoLotPool);
  WorldClear();
}
BENCHMARK(BM_WeeklyBuildingPass)->Unit(benchmark::kMicrosecond);

}  // namespace

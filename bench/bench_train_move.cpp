// The daily train pass of a network game: every train moved by 1440 minutes
// (tick states, speed, units along their rings, stops with unloading and
// departure). Trains shuttle on parallel lines 40 cells long, one train of
// an engine, its tender and 4 cars per line, all running before timing
// starts.
#include <benchmark/benchmark.h>

#include "economy/company.h"
#include "sim/clock/game_clock.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_unit.h"
#include "tests/support/static_world_tables.h"
#include "world/buildings/cargo_query.h"
#include "world/map/cell_object.h"
#include "world/state/game_data_access.h"
#include "world/track/track.h"
#include "world/track/track_geometry.h"
#include "bench/track_bench_world.h"
#include "tests/support/bare_station.h"

namespace {

void BM_DailyTrainPass(benchmark::State& state) {
  const int32_t trains = static_cast<int32_t>(state.range(0));
  StaticTablesForWorld();
  StandInSetRotationInUse(0, false);
  TrackBenchWorldCreate(2 * trains + 8 < 64 ? 64 : 2 * trains + 8);
  TrackGeometryInit();
  g_GameState.date.year = 1850;
  g_GameState.clock = 100000;
  Company c{};
  c.train_access_everywhere = 1;
  const uint32_t company = PoolAlloc(g_CompanyPool, &c);
  GetCompany(company)->id = company;
  for (int32_t line = 0; line < trains; ++line) {
    const int32_t y = 4 + 2 * line;
    for (int32_t x = 5; x <= 45; ++x) CreateTrackPiece(MapCellAt(x, y), 0x44, 0, 0, static_cast<int32_t>(company), 1);
    const uint32_t a = AddBareStation(6, y), b = AddBareStation(44, y);
    Train* t = GetTrain(static_cast<uint32_t>(TrainCreate(10, 0, static_cast<int32_t>(company))));
    TrainAddStop(t, 0, nullptr, a, 0, 0, 0);
    TrainAddStop(t, 1, nullptr, b, 0, 0, 0);
    t->route_confirmed = 1;
    for (int i = 0; i < 4; ++i) TrainAddUnit(t, CarTypeForCargo(2), -1, -1, 0);
  }
  for (int day = 0; day < 20; ++day) {  // on the map and up to speed
    g_GameState.clock += 1440;
    MoveAllTrains(1440);
  }
  for (auto _ : state) {
    g_GameState.clock += 1440;
    MoveAllTrains(1440);
  }
  state.SetItemsProcessed(state.iterations() * trains);
  while (uint32_t t = PoolFirst(g_TrainPool)) TrainDelete(t);
  TrackBenchWorldDestroy();
  StandInReset();
}
BENCHMARK(BM_DailyTrainPass)->Arg(8)->Arg(64);

}  // namespace

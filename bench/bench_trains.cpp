// The per-train work of a movement step: every unit advanced along the path
// ring (entering cells, planning ahead, turning at the stations, running
// smoke) and the claimed track range moved after it. A train of an engine,
// its tender and 3 or 8 cars shuttles between two stations 40 cells apart.
#include <benchmark/benchmark.h>

#include "economy/company.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_path.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/train_units.h"
#include "tests/support/static_world_tables.h"
#include "world/map/cell_object.h"
#include "world/state/game_data_access.h"
#include "world/track/track.h"
#include "world/track/track_geometry.h"
#include "bench/track_bench_world.h"
#include "tests/support/bare_station.h"

namespace {

void BM_TrainStep(benchmark::State& state) {
  StaticTablesForWorld();
  NoVehicleImages();
  TrackBenchWorldCreate(64);
  TrackGeometryInit();
  Company c{};
  c.train_access_everywhere = 1;
  const uint32_t company = PoolAlloc(g_CompanyPool, &c);
  GetCompany(company)->id = company;
  for (int32_t x = 5; x <= 45; ++x) CreateTrackPiece(MapCellAt(x, 10), 0x44, 0, 0, 0, 1);
  const uint32_t a = AddBareStation(5, 10), b = AddBareStation(45, 10);
  const uint32_t id = static_cast<uint32_t>(TrainCreate(0, 0, static_cast<int32_t>(company)));
  Train* t = GetTrain(id);
  TrainAddStop(t, 0, nullptr, a, 0, 0, 0);
  TrainAddStop(t, 1, nullptr, b, 0, 0, 0);
  t->route_confirmed = 1;
  t->distance_per_minute = 65536;
  for (int64_t i = 0; i < state.range(0); ++i) TrainAddUnit(t, 88, -1, -1, 0);
  TrainUnitStep(GetTrainUnit(t->lead_unit), -1, -1, 0);
  for (auto _ : state) {
    t = GetTrain(id);
    for (uint32_t u = t->lead_unit; u; u = GetTrainUnit(u)->next) TrainUnitAdvance(GetTrainUnit(u), 20 * 65536);
    TrainUpdateClaimedRange(t);
    benchmark::DoNotOptimize(t->claimed_front);
  }
  TrainDelete(id);
  TrackBenchWorldDestroy();
  StandInReset();
}
BENCHMARK(BM_TrainStep)->Arg(3)->Arg(8);

}  // namespace

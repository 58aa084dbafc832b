// Pricing a train's six lots at a stop whose station serves 40 buildings (the
// train lists ask for it often; each lot runs the consumer search), and one
// priced lot alone.
#include <benchmark/benchmark.h>

#include <cstring>

#include "economy/company.h"
#include "sim/stations/cargo_delivery.h"
#include "sim/stations/cargo_lot.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/train_unload.h"
#include "tests/support/static_world_tables.h"
#include "world/buildings/building.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_state.h"
#include "world/buildings/industry_tables.h"
#include "world/state/object_pools.h"
#include "world/buildings/production_table.h"
#include "world/buildings/service_link.h"
#include "world/state/world_life.h"

namespace {

constexpr int kCargo = 6;

// Builds the whole scene in its constructor and keeps only ids: the station delivered to, the
// train standing for the estimate, and the first lot for pricing one alone. Id 0 means "none"
// throughout.
struct Stop {
  uint32_t station = 0, train = 0, firstLot = 0;
  Stop() {
    StaticTablesForWorld();
    WorldNew(100, 100);
    for (int k = 0; k < kProductionKinds; ++k) IndustryTypeYearUpdate(k);
    Company company{};
    const uint32_t owner = PoolAlloc(g_CompanyPool, &company);
    // The id is known only after the allocation, so it is written back into the pooled copy; the
    // local record still has 0. Buildings and the train are treated the same way.
    GetCompany(owner)->id = owner;
    GetCompany(owner)->margin_factor = 1.0f;
    Building b{};
    const uint32_t home = PoolAlloc(g_BuildingPool, &b);
    station = PoolAlloc(g_StationPool, nullptr);
    StationInit(GetStation(station), station, home, 1, 80, 50, owner);
    const uint32_t from = PoolAlloc(g_StationPool, nullptr);
    // The source lies at (20, 50) and the destination at (80, 50), so every lot has travelled 60
    // cells.
    StationInit(GetStation(from), from, home, 1, 20, 50, owner);
    uint32_t last = 0;
    for (int i = 0; i < 40; ++i) {
      b = Building{};
      // With 40 buildings the remainder never wraps, so they get the kinds 1 to 40, each once, and
      // the consumer search meets a different kind at every link.
      b.kind = static_cast<uint8_t>(1 + i % 45);
      const uint32_t id = PoolAlloc(g_BuildingPool, &b);
      GetBuilding(id)->id = static_cast<uint16_t>(id);
      ServiceLink link{static_cast<uint16_t>(id), static_cast<uint16_t>(station), 1, 0, 0};
      // The links form a singly linked list: the first becomes the station's link_head and each
      // later one hangs on the link before it. link_count is raised along with it and ends at 40.
      const uint32_t l = PoolAlloc(g_ServiceLinkPool, &link);
      if (last)
        GetServiceLink(last)->next_of_station = l;
      else
        GetStation(station)->link_head = l;
      last = l;
      ++GetStation(station)->link_count;
    }
    // Set directly, since no simulation runs here that would work out the station's demand for
    // this cargo.
    GetStation(station)->demand[kCargo] = 1;
    Train t{};
    train = PoolAlloc(g_TrainPool, &t);
    GetTrain(train)->id = train;
    GetTrain(train)->owner = owner;
    RouteStop stop{};
    stop.station = static_cast<uint16_t>(station);
    stop.flags = 2 << 4;
    // The train's only stop is the destination station, so the estimate below has one place to
    // price for.
    TrainAddStop(GetTrain(train), 0, &stop, 0, 0, 0, 0);
    uint32_t prev = 0;
    // Six units are chained in both directions: the first becomes lead_unit with prev 0, and
    // last_unit moves on each round, so it ends at the sixth.
    for (int i = 0; i < 6; ++i) {
      TrainUnit u{};
      u.train = static_cast<int16_t>(train);
      u.vehicle_type = static_cast<uint8_t>(CarTypeForCargo(kCargo));
      const uint32_t unit = PoolAlloc(g_TrainUnitPool, &u);
      CargoLot lot{};
      lot.kind = kCargo;
      lot.pickup_station = static_cast<uint16_t>(from);
      // Unit and lot point at each other, so the unit is allocated first to give the lot its
      // carrier, and the lot's id is stored in the unit afterwards.
      lot.carrier = static_cast<uint16_t>(unit);
      // The clock counts minutes, 1440 to a day: the lot was made 28800 minutes ago and picked up
      // 14400 minutes ago, which is ten days of waiting and ten on the train.
      lot.created = g_GameState.clock - 20 * 1440;
      lot.picked = g_GameState.clock - 10 * 1440;
      GetTrainUnit(unit)->cargo_lot = PoolAlloc(g_CargoLotPool, &lot);
      // Keeps the lot of the lead unit only, as later rounds find it already set.
      if (!firstLot) firstLot = GetTrainUnit(unit)->cargo_lot;
      if (prev)
        GetTrainUnit(prev)->next = static_cast<uint16_t>(unit);
      else
        GetTrain(train)->lead_unit = unit;
      GetTrainUnit(unit)->prev = static_cast<uint16_t>(prev);
      GetTrain(train)->last_unit = unit;
      prev = unit;
    }
  }
  // Clears the world after each benchmark function, so the next Stop starts from an empty one.
  ~Stop() { WorldClear(); }
};

void BM_EstimateStopRevenue(benchmark::State& state) {
  Stop s;
  int32_t revenue = 0;
  for (auto _ : state) {
    GetTrain(s.train)->cached_load_minute = 0;  // defeat the cache: price every lot
    // Returned through a variable outside the loop, so the last estimate is still there for the
    // counter.
    revenue = TrainEstimateStopRevenue(GetTrain(s.train), 1);
    benchmark::DoNotOptimize(revenue);
  }
  // Shown so a set-up that prices nothing (revenue 0) is noticed.
  state.counters["revenue"] = revenue;
}
BENCHMARK(BM_EstimateStopRevenue);

void BM_PriceOneLot(benchmark::State& state) {
  Stop s;
  CargoDeliveryFigures f{};
  for (auto _ : state) {
    // The same lot is priced at every pass and the figures go into the one record, whose last
    // revenue is shown at the end.
    CargoLotDeliver(GetStation(s.station), s.firstLot, &f, 1);
    benchmark::DoNotOptimize(f);
  }
  state.counters["revenue"] = f.revenue;
}
BENCHMARK(BM_PriceOneLot);

}  // namespace

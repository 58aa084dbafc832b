// A station's recompute (run for every station every week and month) over a
// catchment of 40 buildings or none, and taking a lot for a car (run at every stop)
// among 200 lots in stock, put back each time so that the stock stays.
#include <benchmark/benchmark.h>

#include <cstring>

#include "sim/stations/station.h"
#include "sim/stations/station_cargo.h"
#include "tests/support/static_world_tables.h"
#include "world/buildings/building.h"
#include "world/buildings/cargo_lot_detach.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/buildings/production_table.h"
#include "world/buildings/service_link.h"
#include "world/state/world_life.h"

namespace {

struct Catchment {
  uint32_t station = 0;
  Catchment(int buildings, int lotsEach) {
    StaticTablesForWorld();
    WorldNew(100, 100);
    std::memset(g_GameState.cargo_in_use, 1, sizeof g_GameState.cargo_in_use);
    Building b{};
    station = PoolAlloc(g_StationPool, nullptr);
    b.kind = 0;
    const uint32_t home = PoolAlloc(g_BuildingPool, &b);
    StationInit(GetStation(station), station, home, 1, 50, 50, 0);
    uint32_t last = 0;
    for (int i = 0; i < buildings; ++i) {
      b = Building{};
      b.kind = static_cast<uint8_t>(1 + i % 45);
      const uint32_t id = PoolAlloc(g_BuildingPool, &b);
      GetBuilding(id)->id = static_cast<uint16_t>(id);
      GetBuilding(id)->link_count = 1;
      ServiceLink link{static_cast<uint16_t>(id), static_cast<uint16_t>(station), 1, 0, 0};
      const uint32_t l = PoolAlloc(g_ServiceLinkPool, &link);
      GetBuilding(id)->link_head = l;
      if (last)
        GetServiceLink(last)->next_of_station = l;
      else
        GetStation(station)->link_head = l;
      last = l;
      const int cargo = ProductionRowOf(b.kind).slots[0].output;
      for (int n = 0; cargo != 127 && n < lotsEach; ++n) {
        CargoLot lot{};
        lot.kind = static_cast<int8_t>(cargo);
        lot.source = static_cast<uint16_t>(id);
        lot.created = static_cast<uint32_t>(1000 + (n * 7919) % 5000);
        lot.next_of_source = GetBuilding(id)->lot_head;
        GetBuilding(id)->lot_head = static_cast<uint16_t>(PoolAlloc(g_CargoLotPool, &lot));
        ++GetBuilding(id)->waiting[0];
      }
    }
    StationRecomputeSupplyDemand(GetStation(station));
  }
  ~Catchment() { WorldClear(); }
};

void BM_StationRecompute(benchmark::State& state) {
  Catchment c(40, 5);
  for (auto _ : state) StationRecomputeSupplyDemand(GetStation(c.station));
}
BENCHMARK(BM_StationRecompute);

// The same for a station serving no building (as the game-days benchmark's
// bare stations): the fixed part of the recompute alone.
void BM_StationRecomputeBare(benchmark::State& state) {
  Catchment c(0, 0);
  for (auto _ : state) StationRecomputeSupplyDemand(GetStation(c.station));
}
BENCHMARK(BM_StationRecomputeBare);

void BM_StationTakeLot(benchmark::State& state) {
  Catchment c(10, 20);
  Station* s = GetStation(c.station);
  int kind = -1;
  for (int k = 0; k < kStationCargoKinds && kind < 0; ++k)
    if (s->waiting[k]) kind = k;
  g_GameState.clock = 2000;
  for (auto _ : state) {
    const uint32_t lot = StationTakeCargoLot(s, kind, 1);
    StationExpireCargoLot(s, lot);
  }
}
BENCHMARK(BM_StationTakeLot);

}  // namespace

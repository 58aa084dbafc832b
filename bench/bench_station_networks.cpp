// Regrouping the station networks on the largest map: one exploration per
// network start against a route search for every pair, with 50, 100 and 200
// stations spread over 40 separate lines of track.
#include <benchmark/benchmark.h>

#include "platform/core/random.h"
#include "tests/support/static_world_tables.h"
#include "tests/support/station_networks_oracle.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/buildings/station_networks.h"
#include "world/track/track_route.h"
#include "world/state/world_life.h"

namespace {

void AddExit(int32_t x, int32_t y, int d) {
  MapCell* cell = MapCellAt(x, y);
  if (!cell->track_piece) {
    TrackPiece p{};
    cell->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &p));
  }
  GetTrackPiece(cell->track_piece)->exits |= static_cast<uint8_t>(1u << d);
}

// 40 east-west lines of 400 cells, every line a network of its own; the
// stations sit on the lines in turn.
void MakeNetworkWorld(int stations) {
  StaticTablesForWorld();
  SetRandomSeed(4242);
  WorldNew(kMapMaxSize, kMapMaxSize);
  for (int line = 0; line < 40; ++line) {
    const int32_t y = 10 + line * 12;
    for (int32_t x = 50; x < 450; ++x) {
      AddExit(x, y, 2);
      AddExit(x + 1, y, 6);
    }
  }
  for (int i = 0; i < stations; ++i) {
    const uint32_t id = PoolAlloc(g_StationPool, nullptr);
    Station* s = GetStation(id);
    *s = Station{};
    s->id = id;
    s->x = 50 + Random(0, 399);
    s->y = 10 + (i % 40) * 12;
  }
}

void BM_StationNetworksPerStation(benchmark::State& state) {
  MakeNetworkWorld(static_cast<int>(state.range(0)));
  for (auto _ : state) AssignStationNetworks(9012);
  WorldClear();
}
BENCHMARK(BM_StationNetworksPerStation)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_StationNetworksPairwise(benchmark::State& state) {
  MakeNetworkWorld(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(PairwiseStationNetworks(9012));
  WorldClear();
}
BENCHMARK(BM_StationNetworksPairwise)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

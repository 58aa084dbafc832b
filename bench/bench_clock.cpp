// The clock runs on every frame and, at full speed, through 40 days a second:
// the cost of its passes over a mid-sized world, with the weekly building
// and station work they call (steps not written yet cost nothing here).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "sim/clock/game_clock.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"

namespace {

template <class T>
void AddRecords(RecordPool* pool, int n, void (*fill)(T*, int)) {
  for (int i = 0; i < n; ++i) {
    T record{};
    fill(&record, i);
    PoolAlloc(pool, &record);
  }
}

// One game year in the steps of 1000 ms frames at the top speed.
void BM_ClockYearAtTopSpeed(benchmark::State& state) {
  GameStateReset();
  WorldPoolsCreate();
  CommandPoolsCreate();
  const int n = static_cast<int>(state.range(0));
  AddRecords<Building>(g_BuildingPool, n, [](Building* b, int) { b->kind = 5; });
  AddRecords<Station>(g_StationPool, n / 4, [](Station*, int) {});
  AddRecords<Train>(g_TrainPool, n / 4, [](Train*, int) {});
  AddRecords<TrackPiece>(g_TrackPiecePool, n * 4, [](TrackPiece*, int) {});
  // Lots on their way never expire at their source, yet every month end looks at each.
  AddRecords<CargoLot>(g_CargoLotPool, n * 4, [](CargoLot* lot, int i) {
    lot->kind = static_cast<int8_t>(i % 44);
    lot->pickup_station = 1;
  });
  for (auto _ : state) {
    SetDateRecord(&g_GameState.date, 1850, 1, 1, 0, 0);
    g_GameState.clock = static_cast<uint32_t>(DateRecordToMinutes(g_GameState.date));
    for (uint32_t m = 0; m < kMinutesPerYear; m += 57600) AdvanceGameClock(57600);
  }
  CommandPoolsDestroy();
  WorldPoolsDestroy();
}
BENCHMARK(BM_ClockYearAtTopSpeed)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

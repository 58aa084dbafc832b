// The computer players over a played year on generated worlds of 256 and
// 500 cells a side (towns on a jittered lattice grown by the forced industry
// and city pass, one open territory) with 8 or 36 computer-run companies,
// chaired by computer investors where the roster has room, with the computer
// players on or turned off by the game file's switch. Items: game days.
// The month pass alone is timed by BM_AiMonthPass; its parts (investors,
// company decisions, route pricing, building, finance step) are read from a
// callgrind run of it.
#include <benchmark/benchmark.h>

#include <memory>

#include "economy/ai/ai_players.h"
#include "economy/company.h"
#include "tests/support/ai_world.h"
#include "world/state/game_data_access.h"
#include "world/state/rosters.h"
#include "world/track/track.h"

namespace {

constexpr uint32_t kSeed = 20240531;
constexpr int kComputerPlayersOff = 34545;

// The world with `companies` computer-run companies; null when it failed.
std::unique_ptr<cdv_test::AiWorld> MakeWorld(int32_t size, int32_t companies) {
  auto world = std::make_unique<cdv_test::AiWorld>(kSeed, size);
  const int32_t investors = companies < 31 ? companies : 31;
  if (!world->Setup(investors, 24)) return nullptr;
  for (int32_t i = 0; i < companies; ++i) {
    const int32_t chairman = i < investors ? static_cast<int32_t>(world->players[static_cast<size_t>(i)]) : 0;
    if (!CompanyCreate(chairman, -1, nullptr, 1000000)) break;
  }
  return world;
}

void Report(benchmark::State& state) {
  uint32_t stations = 0;
  for (uint32_t n = 0; n < ActiveCompanyCount(); ++n) stations += ActiveCompanyNth(n)->station_count;
  state.counters["companies"] = ActiveCompanyCount();
  state.counters["stations"] = stations;
  state.counters["track"] = PoolUsedCount(g_TrackPiecePool);
  state.counters["trains"] = PoolUsedCount(g_TrainPool);
}

// A played year. Arguments: map size, companies, computer players on.
void BM_AiPlayedYear(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = MakeWorld(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    if (!world) {
      state.SkipWithError("the world");
      return;
    }
    FileHeaderBlock()[kComputerPlayersOff] = state.range(2) ? 0 : 1;
    state.ResumeTiming();
    cdv_test::AiWorld::PlayDays(336);
    state.PauseTiming();
    Report(state);
    FileHeaderBlock()[kComputerPlayersOff] = 0;
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 336);
}
BENCHMARK(BM_AiPlayedYear)
    ->ArgsProduct({{256, 500}, {8, 36}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The month pass alone, on the world after its first building month.
void BM_AiMonthPass(benchmark::State& state) {
  auto world = MakeWorld(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  if (!world) {
    state.SkipWithError("the world");
    return;
  }
  AiMonthlyTick();
  for (auto _ : state) AiMonthlyTick();
  Report(state);
}
BENCHMARK(BM_AiMonthPass)->ArgsProduct({{256, 500}, {8, 36}})->Unit(benchmark::kMillisecond);

}  // namespace

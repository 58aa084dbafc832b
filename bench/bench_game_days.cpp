// Game days a second over whole worlds: the scripted game's world (towns, an
// open territory, companies founded with their money) at 64, 256 and 500
// cells a side, with 10, 100 or 1000 trains, each shuttling on its own
// straight line of 19 cells between two stations, the lines shared out over
// the companies. The clock runs a day a step, in single-player play (trains
// move with the clock) or as the host of the scripted game's two-machine
// lock-step (steps cut at the horizon of its batches; trains move a whole day
// at each day end). Further benchmarks time each pass of the clock on its own
// over the same world.
//
// The lines are laid by hand and the stations are bare: no industry feeds
// them yet, so the trains run and call at their stops but carry nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_days_world.h"
#include "platform/core/image_list.h"
#include "tests/support/scripted_game.h"
#include "tools/lib/datagen.h"
#include "world/buildings/cargo_query.h"
#include "world/map/map_grid.h"
#include "world/track/track.h"
#include "world/state/shared_images.h"
#include "world/state/world_life.h"

using cdv_bench::BenchWorld;
using cdv_bench::PlayedWorld;
using cdv_bench::StatusKb;

namespace {

// The largest counts seen of the pools that grow while the game runs.
struct PoolPeaks {
  uint32_t units = 0, lots = 0, particles = 0, queued = 0;
  void Sample() {
    units = std::max(units, PoolUsedCount(g_TrainUnitPool));
    lots = std::max(lots, PoolUsedCount(g_CargoLotPool));
    particles = std::max(particles, PoolUsedCount(g_EffectParticlePool));
    queued = std::max(queued, PoolUsedCount(g_QueuedCommandPool));
  }
  void Report(benchmark::State& state) const {
    state.counters["trains"] = PoolUsedCount(g_TrainPool);
    state.counters["track"] = PoolUsedCount(g_TrackPiecePool);
    state.counters["units_peak"] = units;
    state.counters["lots_peak"] = lots;
    state.counters["particles_peak"] = particles;
    state.counters["queued_peak"] = queued;
    state.counters["rss_kb"] = StatusKb("VmRSS");
    state.counters["hwm_kb"] = StatusKb("VmHWM");
  }
};

// Trains that are not halted: those that run or stand at a stop.
int32_t RunningTrains() {
  int32_t n = 0;
  for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id)) n += GetTrain(id)->halted == 0;
  return n;
}

// The smoke image set the data kit makes, shown while it lives: puffs are
// kept and drawn only while their image has frames left.
class SmokeImages {
 public:
  SmokeImages() {
    for (const DatagenEntry& e : DatagenCatalogue()) {
      if (e.name != g_SharedImages[kSmokeSet].name) continue;
      const std::string bytes = e.build();
      char error[200];
      if (!ImageListDecode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &set_,
                           error, sizeof error))
        failure = error;
      break;
    }
    if (!set_.imageCount && failure.empty()) failure = "no smoke images";
    saved_ = g_SharedImages[kSmokeSet].images;
    g_SharedImages[kSmokeSet].images = &set_;
  }
  ~SmokeImages() {
    g_SharedImages[kSmokeSet].images = saved_;
    ImageListDestroy(&set_, 0);
  }
  std::string failure;

 private:
  static constexpr int kSmokeSet = 1;
  ImageList set_{};
  ImageList* saved_ = nullptr;
};

void GameDays(benchmark::State& state, bool smokeImages) {
  std::unique_ptr<SmokeImages> images;
  if (smokeImages) {
    images = std::make_unique<SmokeImages>();
    if (!images->failure.empty()) {
      state.SkipWithError(images->failure.c_str());
      return;
    }
  }
  auto world = std::make_unique<BenchWorld>(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                                            static_cast<int32_t>(state.range(2)), state.range(3) != 0);
  if (!world->failure.empty()) {
    state.SkipWithError(world->failure.c_str());
    return;
  }
  for (int d = 0; d < 30; ++d) world->Day();  // trains out of their first stations and up to speed
  PoolPeaks peaks;
  for (auto _ : state) {
    world->Day();
    peaks.Sample();
  }
  state.SetItemsProcessed(state.iterations());  // items: game days
  state.counters["running"] = RunningTrains();
  // Low half of the world hash: the same figure before and after a change
  // to the hot paths shows that the game still plays the same.
  state.counters["hash_lo"] = static_cast<double>(cdv_test::ScriptedGame::Hash() & 0xFFFFFFFFu);
  peaks.Report(state);
}

// One game day a step. Arguments: map size, trains, companies, lock-step.
void BM_GameDays(benchmark::State& state) { GameDays(state, false); }

// The same with the smoke images loaded, so that puffs live and age on the
// map (some tens of thousands of them on the largest world) as they do in a
// game on screen.
void BM_GameDaysSmokeImages(benchmark::State& state) { GameDays(state, true); }

// The passes one at a time on a world after 30 days of play. Arguments: map
// size, trains, companies, pass (0 the lock-step's daily train move, 1 a
// single-player frame's train move, 2 the weekly pass, 3 the month end,
// 4 the year end, 5 the move of no minutes that ends a single-player step
// across a day end, a minute after the day's last).
void BM_ClockPass(benchmark::State& state) {
  const auto world = PlayedWorld(state);
  if (!world) return;
  const uint32_t frame = static_cast<uint32_t>(std::max(GameMinutesFromMs(100), 1));
  const int64_t pass = state.range(3);
  for (auto _ : state) {
    switch (pass) {
      case 0:
        g_GameState.clock += kMinutesPerDay;
        MoveAllTrains(kMinutesPerDay);
        break;
      case 1:
        g_GameState.clock += frame;
        MoveAllTrains(frame);
        break;
      case 2: WeeklyPass(); break;
      case 5:
        g_GameState.clock += 1;
        MoveAllTrains(0);
        break;
      case 3: EndOfMonth(); break;
      default: EndOfYear(); break;
    }
  }
}

void GameDayArgs(benchmark::internal::Benchmark* b) {
  for (int64_t lockstep : {0, 1})
    for (int64_t size : {64, 256, 500})
      for (int64_t trains : {10, 100, 1000}) b->Args({size, trains, size == 500 && trains == 1000 ? 36 : 4, lockstep});
  b->Args({500, 500, 36, 0})->Args({500, 2000, 36, 0});  // doubling the trains
  // One game year (twelve months of 28 days) from the start date: a fixed
  // span with one year end, as longer runs would age the trains into
  // breakdowns and crashes.
  b->Iterations(336)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_GameDays)->Apply(GameDayArgs);
BENCHMARK(BM_GameDaysSmokeImages)
    ->Args({500, 1000, 36, 0})
    ->Args({500, 1000, 36, 1})
    ->Iterations(336)
    ->Unit(benchmark::kMicrosecond);

// Releasing a whole world (closing or loading a game): the world of the
// game-days benchmark after 30 days of play, 2 000 stations and 1 000 trains
// on 500 x 500 cells, cleared with everything on it. Arguments: map size,
// trains, companies.
void BM_WorldClear(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = PlayedWorld(state);
    if (!world) return;
    state.counters["stations"] = PoolUsedCount(g_StationPool);
    state.ResumeTiming();
    WorldClear();
    state.PauseTiming();
    // The scripted game releases its world itself: it is given a small one.
    WorldNew(kMapMinSize, kMapMinSize);
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WorldClear)->Args({500, 1000, 36})->Args({256, 1000, 4})->Iterations(2)->Unit(benchmark::kMillisecond);

void PassArgs(benchmark::internal::Benchmark* b) {
  for (int64_t pass = 0; pass <= 5; ++pass) b->Args({500, 1000, 36, pass});
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_ClockPass)->Apply(PassArgs);

}  // namespace

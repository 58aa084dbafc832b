// The game-days benchmarks' world: the scripted game's world (towns, an open
// territory, companies founded with their money) at a chosen size, with one
// train on each of its own straight lines of 19 cells between two bare
// stations, the lines shared out over the companies. Shared by the
// benchmarks that time the clock and those that save and load such a world.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "sim/clock/game_clock.h"
#include "tests/support/bare_station.h"
#include "tests/support/scripted_game.h"
#include "world/buildings/cargo_query.h"
#include "world/map/map_grid.h"
#include "world/track/track.h"
#include "world/state/world_life.h"

namespace cdv_bench {

using cdv_test::AddTestPlayer;

inline constexpr int32_t kLineLength = 18;
inline constexpr int32_t kLineGap = 2;
inline constexpr int32_t kRowStep = 2;  // trains on neighbouring rows would collide
inline constexpr int32_t kMapEdge = 14;  // rows left clear at the top and bottom
inline constexpr uint32_t kSeed = 20240531;

// Kilobytes of a /proc/self/status line ("VmRSS", "VmHWM"), 0 when unread.
inline double StatusKb(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0 && line[n] == ':') kb = std::atof(line + n + 1);
  std::fclose(f);
  return kb;
}

// The scripted game's world with `companies` companies and `trains` lines,
// one train each; `failure` says what did not fit.
class BenchWorld {
 public:
  BenchWorld(int32_t size, int32_t trains, int32_t companies, bool lockstep = false)
      : game_(kSeed, size), lockstep_(lockstep) {
    if (lockstep) game_.UseLockStep(kMinutesPerDay);
    if (!game_.SetupWorld()) {
      failure = game_.failure;
      return;
    }
    std::vector<uint32_t> owners{game_.company};
    for (int32_t c = 1; c < companies; ++c) {
      const uint32_t player = AddTestPlayer();
      const uint32_t id = CompanyCreate(static_cast<int32_t>(player), -1, nullptr, cdv_test::ScriptedGame::kStartingMoney);
      if (!id) {
        failure = "company " + std::to_string(c + 1);
        return;
      }
      owners.push_back(id);
    }
    const int engine = cdv_test::ScriptedGame::EngineOnOffer(g_GameState.date.year);
    if (engine < 0) {
      failure = "no engine on offer";
      return;
    }
    int32_t placed = 0;
    for (int32_t y = kMapEdge; y < size - kMapEdge && placed < trains; y += kRowStep)
      for (int32_t x0 = 1; x0 + kLineLength < size - 1 && placed < trains; x0 += kLineLength + kLineGap) {
        if (!RowFree(x0, y)) continue;  // a town's buildings or roads
        const int32_t owner = static_cast<int32_t>(owners[placed % owners.size()]);
        for (int32_t x = x0; x <= x0 + kLineLength; ++x) CreateTrackPiece(MapCellAt(x, y), 0x44, 0, 0, owner, 1);
        const uint32_t a = AddBareStation(x0 + 1, y), b = AddBareStation(x0 + kLineLength - 1, y);
        Train* t = GetTrain(static_cast<uint32_t>(TrainCreate(engine, 0, owner)));
        TrainAddStop(t, 0, nullptr, a, 0, 0, 0);
        TrainAddStop(t, 1, nullptr, b, 0, 0, 0);
        t->route_confirmed = 1;
        for (int i = 0; i < 4; ++i) TrainAddUnit(t, CarTypeForCargo(2), -1, -1, 0);
        ++placed;
      }
    if (placed < trains) failure = "only " + std::to_string(placed) + " lines fit";
  }

  // One game day. In lock-step this machine hosts a two-machine session: the
  // clock goes no further than the horizon of its batches, and trains move a
  // day at each day end.
  void Day() {
    if (lockstep_)
      game_.PlayTo(g_GameState.clock + kMinutesPerDay);
    else
      AdvanceGameClock(kMinutesPerDay);
  }

  std::string failure;

 private:
  static bool RowFree(int32_t x0, int32_t y) {
    for (int32_t x = x0; x <= x0 + kLineLength; ++x)
      if (MapCellAt(x, y)->object_head) return false;
    return true;
  }
  cdv_test::ScriptedGame game_;
  bool lockstep_;
};

// The world of the benchmark's first three arguments (map size, trains,
// companies) after 30 days of single-player play; null, with the benchmark
// skipped, when it does not fit.
inline std::unique_ptr<BenchWorld> PlayedWorld(benchmark::State& state) {
  auto world = std::make_unique<BenchWorld>(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                                            static_cast<int32_t>(state.range(2)));
  if (!world->failure.empty()) {
    state.SkipWithError(world->failure.c_str());
    return nullptr;
  }
  for (int d = 0; d < 30; ++d) AdvanceGameClock(kMinutesPerDay);
  return world;
}

}  // namespace cdv_bench

// The scenario of the tests played from its map file for 20 years (its end
// comes after two; the player plays on) on 256 and 500 cells a side, with 8
// computer investors and with a full roster: 31 investors beside the human
// player make the 32 players a game holds.
// Counters: game days per second, the month end's time split into computer
// players, finance and events (read from the clock's trace hook), the save
// and load of the played world to memory against the file goals (60 ms,
// 30 ms), and the process's peak resident memory. One iteration each.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstring>

#include "scenario/events/event_firing.h"
#include "scenario/files/game_file.h"
#include "scenario/files/saving.h"
#include "sim/clock/sim_trace.h"
#include "tests/support/scripted_scenario.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kSeed = 52052;
constexpr uint32_t kYears = 20;

// Month-end parts timed from one trace call to the next.
enum Part { kPartNone, kPartAi, kPartFinance, kPartEvents, kPartCount };
double g_PartMs[kPartCount];
Part g_OpenPart = kPartNone;
Clock::time_point g_PartStart;

// The computer players' pass runs from its trace to the first company's
// finance, the finance from there to the trains' upkeep (or, with none, the
// stations' or the player actions' trace); the month-start events from
// their trace to the next. Traces inside a part leave it open.
void TracePart(const char* call, int32_t a, int32_t) {
  const Clock::time_point now = Clock::now();
  auto is = [call](const char* name) { return std::strcmp(call, name) == 0; };
  Part next = g_OpenPart;
  if (is("AiMonthlyTick")) next = kPartAi;
  else if (is("CompanyMonthlyFinance") || is("PlayerMonthlyInterest")) next = kPartFinance;
  else if (is("EventsFire") && a == 3) next = kPartEvents;
  else if (g_OpenPart == kPartEvents || is("TrainMonthlyUpkeep") || is("StationRecomputeSupplyDemand") ||
           is("RunPlayerActions"))
    next = kPartNone;
  if (g_OpenPart != kPartNone)
    g_PartMs[g_OpenPart] += std::chrono::duration<double, std::milli>(now - g_PartStart).count();
  g_PartStart = now;
  g_OpenPart = next;
}

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

void BM_ScenarioYears(benchmark::State& state) {
  const int32_t size = static_cast<int32_t>(state.range(0));
  const int32_t investors = static_cast<int32_t>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    cdv_test::ScriptedScenario::PlayOnAnswer() = 102;
    cdv_test::ScriptedScenario game(kSeed, size, investors, 24);
    if (!game.Start()) {
      state.SkipWithError(game.failure.c_str());
      return;
    }
    std::memset(g_PartMs, 0, sizeof g_PartMs);
    g_OpenPart = kPartNone;
    g_SimTrace = TracePart;
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    uint32_t days = 0;
    // Past the end of the scenario the game plays on: the end only sets the
    // result once.
    for (; days < kYears * 365; ++days) game.PlayDay();
    const double playMs = Ms(start);
    g_SimTrace = nullptr;
    state.PauseTiming();
    const Clock::time_point save = Clock::now();
    const bool saved = SaveGame("bench", 1);
    const double saveMs = Ms(save);
    const Clock::time_point load = Clock::now();
    const bool loaded = saved && LoadGame("bench", 1);
    const double loadMs = Ms(load);
    if (!loaded) state.SkipWithError("the save or the load failed");
    // The month end's own firing (type 2) has no trace after it: timed here
    // on the played world, once per month of the run.
    const Clock::time_point events = Clock::now();
    for (uint32_t m = 0; m < kYears * 12; ++m) EventsFire(2);
    g_PartMs[kPartEvents] += Ms(events);
    state.counters["days_per_s"] = days / (playMs / 1000.0);
    state.counters["month_ai_ms"] = g_PartMs[kPartAi] / (kYears * 12);
    state.counters["month_finance_ms"] = g_PartMs[kPartFinance] / (kYears * 12);
    state.counters["month_events_ms"] = g_PartMs[kPartEvents] / (kYears * 12);
    state.counters["save_ms"] = saveMs;
    state.counters["load_ms"] = loadMs;
    // Where the load's time goes: the checks, the records put in place, the
    // rebuild passes and the station networks.
    const GameFileStepTimes& steps = g_GameFileStepTimes;
    state.counters["load_check_ms"] = steps.check;
    state.counters["load_commit_ms"] = steps.commit;
    state.counters["load_rebuild_ms"] = steps.rebuild;
    state.counters["load_networks_ms"] = steps.networks;
    state.counters["load_track_tiles_ms"] = steps.trackTiles;
    state.counters["load_overlays_ms"] = steps.overlays;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_mb"] = usage.ru_maxrss / 1024.0;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ScenarioYears)
    ->Args({256, 8})
    ->Args({256, 31})
    ->Args({500, 8})
    ->Args({500, 31})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

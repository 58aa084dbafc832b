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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scenario/events/event_firing.h"
#include "scenario/files/game_file.h"
#include "scenario/files/saving.h"
#include "sim/clock/sim_trace.h"
#include "tests/support/scripted_game.h"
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
enum TraceKind : uint8_t { kTraceOther, kTraceAi, kTraceFinance, kTraceEvents, kTraceEnd };

TraceKind Classify(const char* call) {
  auto is = [call](const char* name) { return std::strcmp(call, name) == 0; };
  if (is("AiMonthlyTick")) return kTraceAi;
  if (is("CompanyMonthlyFinance") || is("PlayerMonthlyInterest")) return kTraceFinance;
  if (is("EventsFire")) return kTraceEvents;
  if (is("TrainMonthlyUpkeep") || is("StationRecomputeSupplyDemand") || is("RunPlayerActions")) return kTraceEnd;
  return kTraceOther;
}

// The hook runs on every trace of the played years: the names are told
// apart once per call site (each passes its own literal), and the clock is
// read only where a part opens or closes, the time of a part being the sum
// of its steps.
TraceKind KindOf(const char* call) {
  struct Seen {
    const char* call;
    TraceKind kind;
  };
  static Seen seen[256];
  Seen& s = seen[(reinterpret_cast<uintptr_t>(call) >> 2) & 255];
  if (s.call != call) s = {call, Classify(call)};
  return s.kind;
}

void TracePart(const char* call, int32_t a, int32_t) {
  const TraceKind kind = KindOf(call);
  Part next = g_OpenPart;
  if (kind == kTraceAi) next = kPartAi;
  else if (kind == kTraceFinance) next = kPartFinance;
  else if (kind == kTraceEvents && a == 3) next = kPartEvents;
  else if (g_OpenPart == kPartEvents || kind == kTraceEnd)
    next = kPartNone;
  if (next == g_OpenPart) return;
  const Clock::time_point now = Clock::now();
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
    // Low half of the world hash: the same figure before and after a change
    // to the hot paths shows that the game still plays the same.
    state.counters["hash_lo"] = static_cast<double>(cdv_test::ScriptedGame::Hash() & 0xFFFFFFFFu);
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

namespace {

// The save and the load of a played world alone, repeated, for profiling:
// the world of BM_ScenarioYears (500 cells, 31 investors) played for
// CDV_PLAYED_YEARS years (default 20), or read from the file named by
// CDV_PLAYED_FILE when that exists (and written there when it does not), so
// that a profiler need not play the years again.
constexpr char kPlayedName[] = "games/Played.gm2";

bool PlayedWorld(cdv_test::ScriptedScenario& game, std::string* failure) {
  const char* file = std::getenv("CDV_PLAYED_FILE");
  if (file) {
    if (FILE* f = std::fopen(file, "rb")) {
      std::vector<uint8_t> bytes;
      uint8_t chunk[65536];
      size_t n;
      while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
      std::fclose(f);
      const int slot = FileSlotOpen(kPlayedName, kFileSlotNewMemory, static_cast<uint32_t>(bytes.size() + 1), 0);
      FileSlotWrite(slot, bytes.data(), static_cast<uint32_t>(bytes.size()));
      FileSlotClose(slot, 0);
      if (!ReadGameFile(kPlayedName, 1)) {
        *failure = GameFileLastError();
        return false;
      }
      return true;
    }
  }
  const char* years = std::getenv("CDV_PLAYED_YEARS");
  const uint32_t days = (years ? static_cast<uint32_t>(std::atoi(years)) : kYears) * 365;
  for (uint32_t d = 0; d < days; ++d) game.PlayDay();
  if (!WriteGameFile(kPlayedName, 1)) {
    *failure = "the save failed";
    return false;
  }
  if (file) {
    const int slot = FileSlotOpen(kPlayedName, kFileSlotReopenMemory, 0, 0);
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    FileSlotGetBuffer(slot, &buffer, &length);
    if (FILE* f = std::fopen(file, "wb")) {
      std::fwrite(buffer, 1, length, f);
      std::fclose(f);
    }
    FileSlotClose(slot, 0);
  }
  return true;
}

// One save or load; out of line so that a profiler can collect it alone
// (valgrind --toggle-collect='*PlayedFileStep*').
__attribute__((noinline)) bool PlayedFileStep(bool load) {
  return load ? ReadGameFile(kPlayedName, 1) : WriteGameFile("games/Saved.gm2", 1);
}

// Argument: 0 save, 1 load.
void BM_PlayedWorldFile(benchmark::State& state) {
  cdv_test::ScriptedScenario::PlayOnAnswer() = 102;
  cdv_test::ScriptedScenario game(kSeed, 500, 31, 24);
  if (!game.Start()) {
    state.SkipWithError(game.failure.c_str());
    return;
  }
  std::string failure;
  if (!PlayedWorld(game, &failure)) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const bool load = state.range(0) == 1;
  double firstMs = -1;
  GameFileStepTimes first = {};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const bool done = PlayedFileStep(load);
    if (firstMs < 0) {
      firstMs = Ms(start);
      first = g_GameFileStepTimes;
    }
    if (!done) state.SkipWithError("the save or the load failed");
  }
  // The first one after the world was played or read: its buffers are new.
  state.counters["first_ms"] = firstMs;
  if (load) {
    state.counters["first_commit"] = first.commit;
    state.counters["first_overlays"] = first.overlays;
    state.counters["first_tiles"] = first.trackTiles;
  } else {
    state.counters["first_open"] = first.open + first.blocks;
    state.counters["first_cells"] = first.cells;
    state.counters["first_pools"] = first.pools;
    state.counters["first_hash"] = first.hash;
  }
  const GameFileStepTimes& t = g_GameFileStepTimes;
  if (load) {
    state.counters["ms_parse"] = t.pools;
    state.counters["ms_check"] = t.check;
    state.counters["ms_commit"] = t.commit;
    state.counters["ms_track_tiles"] = t.trackTiles;
    state.counters["ms_overlays"] = t.overlays;
    state.counters["ms_networks"] = t.networks;
    state.counters["ms_rebuild"] = t.rebuild;
  } else {
    state.counters["ms_cells"] = t.cells;
    state.counters["ms_pools"] = t.pools;
    state.counters["ms_trains"] = t.trains + t.events;
    state.counters["ms_hash"] = t.hash;
    state.counters["ms_close"] = t.close;
  }
}
BENCHMARK(BM_PlayedWorldFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Saving and loading a played world: the game-days benchmark's world (500 x
// 500 cells, 36 companies, 1000 trains) after 30 days, written and read back
// as a memory file and as a file on disk, plain and gzip. Counters: the
// file's bytes, each step's milliseconds (last iteration) and the peak
// resident memory.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_days_world.h"
#include "platform/core/file_slot.h"
#include "platform/port/jorv_config.h"
#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "scenario/files/game_file.h"
#include "tests/scenario/legacy/legacy_writer.h"

using cdv_bench::BenchWorld;
using cdv_bench::PlayedWorld;
using cdv_bench::StatusKb;

namespace {

// Times whole saves and loads through WriteGameFile and ReadGameFile on a world from PlayedWorld.
// A benchmark sets up the temporary home, then the world, and loops over one file name, in memory
// or on disk. Each save or load leaves its step times in the global g_GameFileStepTimes, which
// ReportSteps reads after the loop; the memory file's size is looked up before FileSlotsCloseAll
// ends the run.
constexpr char kMemoryName[] = "games/Bench.gm2";
constexpr char kDiskName[] = "games/bench.gm2";

// The preferences directory in a fresh temporary folder, for files on disk.
void UseTemporaryHome() {
  static std::string home;
  // The home is made once per process; if mkdtemp fails, it stays empty and the next call tries
  // again.
  if (!home.empty()) return;
  char pattern[] = "/tmp/cdv-bench-XXXXXX";
  if (!mkdtemp(pattern)) return;
  home = pattern;
  // HOME is set before the paths are set up, so that they come out under the temporary folder.
  setenv("HOME", home.c_str(), 1);
  jorv_init_names("cdv_demo", "1.54c Demo", "Cindervale");
  jorv_init_paths("cdv_demo");
}

void ReportSteps(benchmark::State& state, bool reading) {
  const GameFileStepTimes& t = g_GameFileStepTimes;
  if (reading) {
    state.counters["ms_open"] = t.open;
    state.counters["ms_parse"] = t.pools;
    state.counters["ms_check"] = t.check;
    state.counters["ms_commit"] = t.commit;
    state.counters["ms_rebuild"] = t.rebuild;
    state.counters["ms_networks"] = t.networks;
    state.counters["ms_track_tiles"] = t.trackTiles;
    state.counters["ms_overlays"] = t.overlays;
    state.counters["ms_views"] = t.views;
    state.counters["ms_cell_flags"] = t.cellFlags;
  } else {
    // Two counters join two steps each: opening counts with the blocks, and the events with the
    // trains.
    state.counters["ms_blocks"] = t.blocks + t.open;
    state.counters["ms_cells"] = t.cells;
    state.counters["ms_pools"] = t.pools;
    state.counters["ms_trains"] = t.trains + t.events;
    state.counters["ms_hash"] = t.hash;
    state.counters["ms_close"] = t.close;
  }
  // The high-water mark belongs to the whole process, so it takes in the building of the world and
  // any benchmark run before.
  state.counters["hwm_kb"] = StatusKb("VmHWM");
}

uint32_t FileBytes(const char* name, bool memory) {
  if (memory) {
    const int slot = FileSlotOpen(name, kFileSlotReopenMemory, 0, 0);
    const uint32_t n = FileSlotLength(slot);
    FileSlotClose(slot, 0);
    return n;
  }
  const std::string path = std::string(jorv_prefs_dir()) + "/" + name;
  // The raw file is measured, so a gzip save counts its packed bytes; a file that cannot be opened
  // counts as 0.
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long n = std::ftell(f);
  std::fclose(f);
  return static_cast<uint32_t>(n);
}

// Arguments: map size, trains, companies, where (0 memory, 1 disk plain,
// 2 disk gzip).
void BM_SaveGame(benchmark::State& state) {
  UseTemporaryHome();
  const auto world = PlayedWorld(state);
  if (!world) return;
  const bool memory = state.range(3) == 0;
  // The setting outlasts a benchmark, so every run sets it, also back to 0: only a 2 in argument 3
  // turns gzip on.
  jorv_insertconfig("compress", state.range(3) == 2 ? "1" : "0");
  const char* name = memory ? kMemoryName : kDiskName;
  for (auto _ : state)
    if (!WriteGameFile(name, memory ? 1 : 0)) state.SkipWithError("the save failed");
  state.counters["bytes"] = FileBytes(name, memory);
  ReportSteps(state, false);
  FileSlotsCloseAll();
}

void BM_LoadGame(benchmark::State& state) {
  UseTemporaryHome();
  const auto world = PlayedWorld(state);
  if (!world) return;
  const bool memory = state.range(3) == 0;
  jorv_insertconfig("compress", state.range(3) == 2 ? "1" : "0");
  const char* name = memory ? kMemoryName : kDiskName;
  // The file is written once, outside the timed loop, and every pass reads it again. Without it
  // there is nothing to load, so a failure ends the benchmark.
  if (!WriteGameFile(name, memory ? 1 : 0)) {
    state.SkipWithError("the save failed");
    return;
  }
  for (auto _ : state)
    if (!ReadGameFile(name, memory ? 1 : 0)) state.SkipWithError(GameFileLastError().c_str());
  state.counters["bytes"] = FileBytes(name, memory);
  ReportSteps(state, true);
  FileSlotsCloseAll();
}

// Loading a file of an older version (argument 3): the same world written in
// the old layout, rewritten block by block before it is read, and repaired.
void BM_LoadOldGame(benchmark::State& state) {
  UseTemporaryHome();
  const auto world = PlayedWorld(state);
  if (!world) return;
  if (!WriteGameFile(kMemoryName, 1)) {
    state.SkipWithError("the save failed");
    return;
  }
  std::vector<uint8_t> current;
  {
    const int slot = FileSlotOpen(kMemoryName, kFileSlotReopenMemory, 0, 0);
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    FileSlotGetBuffer(slot, &buffer, &length);
    // The bytes are copied out while the slot is still open, as the buffer was obtained from it.
    current.assign(buffer, buffer + length);
    FileSlotClose(slot, 0);
  }
  const cdv_test::LegacyFile old = cdv_test::WriteLegacyFile(current, static_cast<uint32_t>(state.range(3)),
                                                             static_cast<int32_t>(state.range(0)),
                                                             static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    // Every pass puts the old bytes back under the memory name, so each load starts from the old
    // layout and not from what the last one left. This copy is part of the timed pass.
    const int slot = FileSlotOpen(kMemoryName, kFileSlotNewMemory, static_cast<uint32_t>(old.bytes.size() + 1), 0);
    FileSlotWrite(slot, old.bytes.data(), static_cast<uint32_t>(old.bytes.size()));
    FileSlotClose(slot, 0);
    if (!ReadGameFile(kMemoryName, 1)) state.SkipWithError(GameFileLastError().c_str());
  }
  state.counters["bytes"] = static_cast<double>(old.bytes.size());
  ReportSteps(state, true);
  FileSlotsCloseAll();
}

}  // namespace

// The fourth argument is a file version here; in the two lists below it picks where the file
// lives.
BENCHMARK(BM_LoadOldGame)->Args({500, 1000, 36, 9030})->Args({500, 1000, 36, 9020})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGame)->Args({500, 1000, 36, 0})->Args({500, 1000, 36, 1})->Args({500, 1000, 36, 2})
    ->Args({64, 10, 1, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGame)->Args({500, 1000, 36, 0})->Args({500, 1000, 36, 1})->Args({500, 1000, 36, 2})
    ->Args({64, 10, 1, 0})->Unit(benchmark::kMillisecond);

// The game's own start-up on the full generated data set, headless (null
// backend): from opening the packs to the end of GameInit (language, settings,
// engine, UI, renderer and the static game data), on to the first picture,
// and the steps of it that read the main pack: opening the packs (their
// directories), and what the first world asks for that start-up leaves out
// (the terrain sets).
//
// Instructions a start (the main figure on a shared machine):
//   scripts/bench-instructions.sh BENCH_STARTUP BM_StartToFirstFrame StartToFirstFrame
// CDV_BENCH_DATA_SET=DIR takes a data set made before by cdv_datagen DIR
// instead of making one (which takes a minute under callgrind).
// The whole start of the real program beside a bare SDL program:
// scripts/startup-timing.sh.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/startup/startup.h"
#include "engine/core/engine.h"
#include "engine/loose_files.h"
#include "net/net_setup.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "platform/port/jorv_bmp.h"
#include "platform/port/jorv_paths.h"
#include "tests/platform/spine_support.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/datagen.h"
#include "world/state/game_data_init.h"
#include "world/terrain/terrain_images.h"
#include "world/state/view_notify.h"

namespace {

// The generated data set in a temporary folder, with the paths pointed at it.
struct DataSet {
  DataSet() {
    std::string error;
    if (const char* given = std::getenv("CDV_BENCH_DATA_SET"))
      ok = symlink(given, root.File("data").c_str()) == 0;
    else
      ok = DatagenWrite(root.File("data").c_str(), &error);
    root.Write("home/.keep", "");
    cdv_test::StartPaths(root);
    NullBackendSetModes(BackendModeList{2, 0, {{1024, 768}, {800, 600}}});
  }
  cdv_test::TempDir root;
  bool ok = false;
};

DataSet& TheDataSet() {
  static DataSet set;
  return set;
}

void Stop() {
  while (g_GameStartCount > 0) GameShutdown();
  cdv_test::StopEngine();
  BackendQuit();
}

void BM_GameInit(benchmark::State& state) {
  if (!TheDataSet().ok) {
    state.SkipWithError("the data set");
    return;
  }
  for (auto _ : state) {
    GameInit();
    state.PauseTiming();
    Stop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameInit)->Unit(benchmark::kMillisecond);

// From the packs' opening to the first picture shown, as the program
// starts: GameInit, the setup screen opened behind the splash, and the
// splash picture put on the screen (its wait for a key is left out).
__attribute__((noinline)) bool StartToFirstFrame() {
  GameInit();
  ++RepaintHoldCount;
  OpenSetupScreen();
  RepaintHoldCount = 0;
  char path[4096];
  BackendSurface* screen = BackendGetVideoSurface();
  return screen && jorv_find_data_file(kSplashFileName, path, sizeof path) && jorv_show_bmp_centered(path, screen);
}

void BM_StartToFirstFrame(benchmark::State& state) {
  if (!TheDataSet().ok) {
    state.SkipWithError("the data set");
    return;
  }
  for (auto _ : state) {
    const bool shown = StartToFirstFrame();
    state.PauseTiming();
    if (!shown) {
      state.SkipWithError("the splash picture");
      Stop();
      return;
    }
    Stop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

// Opening the packs alone: listing the data folders and reading each
// directory.
void BM_PackOpenAll(benchmark::State& state) {
  if (!TheDataSet().ok) {
    state.SkipWithError("the data set");
    return;
  }
  for (auto _ : state) {
    PackOpenAll();
    state.PauseTiming();
    PackCloseAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PackOpenAll)->Unit(benchmark::kMicrosecond);

// What start-up leaves to the first world: the terrain and strata sets read
// and their colour 0 cleared (EnsureTerrainImages, as every world making
// asks).
void BM_TerrainSetsAtTheFirstWorld(benchmark::State& state) {
  if (!TheDataSet().ok) {
    state.SkipWithError("the data set");
    return;
  }
  GameInit();
  for (auto _ : state) {
    EnsureTerrainImages();
    state.PauseTiming();
    ReleaseTerrainImages();
    DeferTerrainImages();
    state.ResumeTiming();
  }
  Stop();
}
BENCHMARK(BM_TerrainSetsAtTheFirstWorld)->Unit(benchmark::kMillisecond);

}  // namespace

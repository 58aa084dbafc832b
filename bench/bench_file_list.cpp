// The file requester's list of saved games: 500 saves of a 256 x 256 world
// in the preferences folder, each header read once, the titles sorted.
// Counter: the files listed.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/port/jorv_config.h"
#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "scenario/files/saving.h"
#include "screens/files/file_requester.h"
#include "tests/support/scripted_game.h"

namespace {

constexpr int kSaves = 500;

// The temporary home with its 500 saves (some 400 MB) goes with the program.
struct TemporaryHome {
  std::string path;
  ~TemporaryHome() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
} g_Home;

// 500 copies of one saved world under their own names, in a fresh home.
bool MakeSaves(std::string* failure) {
  char pattern[] = "/tmp/cdv-bench-XXXXXX";
  if (!mkdtemp(pattern)) return *failure = "no temporary folder", false;
  g_Home.path = pattern;
  setenv("HOME", pattern, 1);
  jorv_init_names("cdv_demo", "1.54c Demo", "Cindervale");
  jorv_init_paths("cdv_demo");
  jorv_insertconfig("compress", "0");
  cdv_test::ScriptedGame game(7, 256);
  if (!game.SetupWorld()) return *failure = game.failure, false;
  if (!SaveGame("Save000", 0)) return *failure = "the save", false;
  const std::filesystem::path games = std::filesystem::path(jorv_prefs_dir()) / "games";
  std::error_code error;
  for (int i = 1; i < kSaves; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Save%03d.gm2", i);
    std::filesystem::copy_file(games / "Save000.gm2", games / name, error);
    if (error) return *failure = error.message(), false;
  }
  return true;
}

void BM_ListSavedGames(benchmark::State& state) {
  static std::string failure;
  static const bool made = MakeSaves(&failure);
  if (!made) {
    state.SkipWithError(failure.c_str());
    return;
  }
  size_t listed = 0;
  for (auto _ : state) {
    const std::vector<RequesterEntry> entries = BuildFileList(kRequesterLoadGame);
    listed = entries.size();
    benchmark::DoNotOptimize(entries.data());
  }
  state.counters["files"] = static_cast<double>(listed);
}
BENCHMARK(BM_ListSavedGames)->Unit(benchmark::kMillisecond);

}  // namespace

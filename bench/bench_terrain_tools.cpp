// The map editor's terrain tools on the largest map: the fill preview the
// map highlight reruns for every hovered cell (one connected region of the
// whole map), the replace preview, the largest hill brush stroke, one step of
// the station preview that follows the pointer, and the undo snapshot a tool
// choice takes.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/mixed_terrain_world.h"
#include "scenario/files/file_notices.h"
#include "scenario/settings.h"
#include "scenario/undo/undo.h"
#include "world/state/game_state.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/state/selections.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_tools.h"

namespace {

// A plain world of one land class: every cell is one region.
void MakePlainWorld() {
  StaticTablesForWorld();
  SetRandomSeed(4242);
  WorldNew(kMapMaxSize, kMapMaxSize);
  RandomizeTerrainVariants(0, 0, kMapMaxSize, kMapMaxSize, 6, 0, 0, 1, 0, 1);
}

void BM_FillPreviewWholeMap(benchmark::State& state) {
  MakePlainWorld();
  std::vector<uint8_t> marks(static_cast<size_t>(kMapMaxSize) * kMapMaxSize);
  g_TerrainPreviewMarks = marks.data();
  const int32_t mode = static_cast<int32_t>(state.range(0));
  int32_t x = 0;
  for (auto _ : state) {
    TerrainFloodFill(x, 250, 3, mode, 1, kFillOwnLevel);
    x = (x + 1) % kMapMaxSize;
    benchmark::DoNotOptimize(marks.data());
  }
  state.counters["marked"] = static_cast<double>(marks[250 * kMapMaxSize + 250]);
  g_TerrainPreviewMarks = nullptr;
  WorldClear();
}
BENCHMARK(BM_FillPreviewWholeMap)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReplacePreviewWholeMap(benchmark::State& state) {
  MakeMixedWorld();
  std::vector<uint8_t> marks(static_cast<size_t>(kMapMaxSize) * kMapMaxSize);
  g_TerrainPreviewMarks = marks.data();
  for (auto _ : state) TerrainLevelArea(100, 100, 3, 2, 1);
  g_TerrainPreviewMarks = nullptr;
  WorldClear();
}
BENCHMARK(BM_ReplacePreviewWholeMap)->Unit(benchmark::kMillisecond);

// Radius 20: a 41 x 41 square with 140 seeds.
void BM_HillBrushLargest(benchmark::State& state) {
  MakePlainWorld();
  for (auto _ : state) TerrainHillBrush(230, 230, 41, 41, 9);
  WorldClear();
}
BENCHMARK(BM_HillBrushLargest)->Unit(benchmark::kMicrosecond);

// What a hover over a new cell does to the station preview: remove the old
// one (putting the pools back), test the site, make the new one.
void BM_StationPreviewStep(benchmark::State& state) {
  MakePlainWorld();
  int32_t type = 8;  // size 1
  int32_t x = 100;
  for (auto _ : state) {
    PreviewBuildingRemove();
    int32_t warning = 0;
    const bool ok = CanPlaceBuilding(x, 200, type, 0, 1, 0, 1, &warning, nullptr, 0);
    PreviewBuildingCreate(x, 200, type, ok ? 1 : 3, 0, -1);
    x = x == 100 ? 101 : 100;
  }
  PreviewBuildingRemove();
  WorldClear();
}
BENCHMARK(BM_StationPreviewStep)->Unit(benchmark::kMicrosecond);

// A panel choice re-enters the tool switch, which saves the map for undo.
void BM_ToolChoiceSnapshot(benchmark::State& state) {
  MakeMixedWorld();
  static GameSettings settings;
  settings.words[kUndoSettingWord] = 1;
  g_GameSettings = &settings;
  g_MapEditorFlag = 1;
  const auto editorActive = g_FileNotices.editorActive;
  g_FileNotices.editorActive = [] { return 1; };
  for (auto _ : state) UndoSnapshot();
  state.counters["saved"] = g_UndoAvailable;
  g_FileNotices.editorActive = editorActive;
  g_MapEditorFlag = 0;
  g_GameSettings = nullptr;
  WorldClear();
}
BENCHMARK(BM_ToolChoiceSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

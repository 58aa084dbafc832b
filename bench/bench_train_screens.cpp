// The train screens' pages for a company of 500 trains, each of an engine
// and two cars: a page of the train list rebuilt (its rows' unit pictures,
// buttons and year buttons made again) and the screen repainted, as a new
// page or a change of the trains does; and the detail screen's strip of the
// shown train rebuilt, as the screen does every 2000 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/backend/backend_null.h"
#include "platform/core/random.h"
#include "screens/manager/screen_manager.h"
#include "screens/trains/train_screen.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_life.h"
#include "tests/support/command_input.h"
#include "tests/support/headless_game.h"
#include "tests/support/static_world_tables.h"
#include "tests/support/world_records.h"
#include "tools/lib/art_trains.h"
#include "tools/lib/art_ui.h"
#include "ui/ui_manager.h"
#include "world/buildings/cargo_query.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/world_life.h"

namespace {

constexpr int kTrains = 500;

// The running UI of the tests on the null backend, the train screens' art
// and layouts, and the world of the company.
struct TrainScreensStage {
  std::unique_ptr<cdv_test::HeadlessUi> ui;
  uint32_t first = 0;
  TrainScreensStage() {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const std::string& n : ArtTrainSetNames()) items.push_back(n);
    for (const char* n : {"traindtl.win", "trainlst.win", "trndbut.imb", "trainlst.imb", "tdmisc.imb",
                          "statnsym.imb", "kitbutt.imb", "kitback.imb", "kitscrl.imb", "kitlist.imb",
                          "stnpanel.imb", "side15_1.imb", "side06_5.imb"})
      items.push_back(n);
    for (const std::string& n : ArtBarSetNames()) items.push_back(n);  // the bars made to their lists
    ui = std::make_unique<cdv_test::HeadlessUi>(items);
    std::string lng, error;
    LngFormat(DatagenLanguageTexts(), "", &lng, &error);
    g_Language = ParseLanguageText(lng.data(), static_cast<uint32_t>(lng.size()));
    StaticTablesForWorld();
    SetRandomSeed(5);
    WorldNew(64, 64);
    const uint32_t player = cdv_test::AddTestPlayer();
    const uint32_t company = cdv_test::AddTestCompany(player);
    SetCurrentPlayer(static_cast<int32_t>(player));
    SetGameDateAndClock(1900, 6, 1);
    g_GameState.game_speed = 0;
    const uint32_t a = cdv_test::AddTestStation(company), b = cdv_test::AddTestStation(company);
    for (int i = 0; i < kTrains; ++i) {
      const uint32_t id = cdv_test::AddTestTrain(company, {a, b});
      Train* t = GetTrain(id);
      t->current_stop = 0;
      TrainAddUnit(t, g_EngineModels[0].engineVehicleType, -1, -1, 0);
      for (int c = 0; c < 2; ++c) TrainAddUnit(t, CarTypeForCargo(c), -1, -1, 0);
      if (!first) first = id;
    }
  }
};

TrainScreensStage& Stage() {
  static TrainScreensStage stage;
  return stage;
}
// Made on the first benchmark's first call, inside main: the world's side
// tables are no statics of this file's start.

void BM_TrainListPageRebuilt(benchmark::State& state) {
  Stage();
  SetScreen(7, 1);
  for (auto _ : state) {
    TrainListScreenRefresh(1, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TrainListPageRebuilt)->Unit(benchmark::kMicrosecond);

void BM_TrainStripRebuilt(benchmark::State& state) {
  TrainScreensStage& s = Stage();
  g_SelectedTrainId = static_cast<int32_t>(s.first);
  SetScreen(3, 1);

  uint32_t now = 100000;
  for (auto _ : state) {
    now += 2001;
    NullBackendSetTicks(now);
    TrainStripRefresh();
    benchmark::ClobberMemory();
  }
  SetScreen(7, 1);
}
BENCHMARK(BM_TrainStripRebuilt)->Unit(benchmark::kMicrosecond);

}  // namespace

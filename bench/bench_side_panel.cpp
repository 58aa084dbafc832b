// The side panel's train list as the frame tick repaints it every second:
// seven rows of trains with an engine and four cars each (consist strip,
// load boxes, caption, progress line, gauge and icons); and the cell
// description a right press on the map builds.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/draw/bitmap.h"
#include "platform/core/random.h"
#include "screens/panels/info_hooks.h"
#include "screens/panels/side_panel_rows.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_life.h"
#include "tests/engine/draw_fixture.h"
#include "tests/support/command_input.h"
#include "tests/support/static_world_tables.h"
#include "world/buildings/cargo_query.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/state/world_life.h"

namespace {

struct PanelWorld {
  PanelWorld() {
    StaticTablesForWorld();
    SetRandomSeed(99);
    WorldNew(64, 64);
    cdv_test::UseFormat(kFormatRgb565);
    BitmapFreePixels(&ScreenBitmap);
    BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
    const uint32_t company = cdv_test::AddTestCompany(0);
    g_CurrentCompanyId = static_cast<int32_t>(company);
    const uint32_t a = cdv_test::AddTestStation(company), b = cdv_test::AddTestStation(company);
    for (int i = 0; i < 7; ++i) {
      const uint32_t id = cdv_test::AddTestTrain(company, {a, b});
      Train* t = GetTrain(id);
      t->current_stop = 0;
      TrainAddUnit(t, g_EngineModels[0].engineVehicleType, -1, -1, 0);
      for (int c = 0; c < 4; ++c) TrainAddUnit(t, CarTypeForCargo(c), -1, -1, 0);
      trains.push_back(static_cast<int32_t>(id));
    }
  }
  std::vector<int32_t> trains;
};

PanelWorld& World() {
  static PanelWorld w;
  return w;
}

void BM_TallTrainListRepaint(benchmark::State& state) {
  PanelWorld& w = World();
  for (auto _ : state) {
    for (size_t row = 0; row < w.trains.size(); ++row)
      DrawTrainListItem(317, static_cast<int>(row), "", w.trains[row], 528, 112 + 56 * static_cast<int>(row), 272,
                        54, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TallTrainListRepaint);

void BM_MapCellDescription(benchmark::State& state) {
  World();
  char text[1024];
  for (auto _ : state) {
    MapCellDescription(20, 21, text, sizeof text);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_MapCellDescription);

}  // namespace

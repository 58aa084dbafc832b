// The side panel's train list as the frame tick repaints it every second:
// seven rows of trains with an engine and four cars each (consist strip,
// load boxes, caption, progress line, gauge and icons); and the cell
// description a right press on a track cell of the map builds.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "platform/core/language.h"
#include "platform/core/pack.h"
#include "platform/core/random.h"
#include "screens/panels/info_hooks.h"
#include "screens/panels/side_panel_rows.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_life.h"
#include "tests/engine/draw_fixture.h"
#include "tests/support/command_input.h"
#include "tests/support/game_dirs.h"
#include "tests/support/stand_in_items.h"
#include "tests/support/static_world_tables.h"
#include "tools/lib/lng_writer.h"
#include "world/buildings/cargo_query.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/state/world_life.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/track/track.h"

namespace {

struct PanelWorld {
  cdv_test::GameDirs dirs;
  PanelWorld() {
    // The rows' art and fonts; every other image set empty.
    PackWriterSave(dirs.Data("data/cdv.pk2"),
                   cdv_test::KitPackItemsBuilt({"side06_5.imb", "mwlist.imb", "speed.imb", "mwmisc.imb"}));
    PackOpenAll();
    std::string lng, error;
    LngFormat(DatagenLanguageTexts(), "", &lng, &error);
    g_Language = ParseLanguageText(lng.data(), static_cast<uint32_t>(lng.size()));
    StaticTablesForWorld();
    SetRandomSeed(99);
    WorldNew(64, 64);
    cdv_test::UseFormat(kFormatRgb565);
    BitmapFreePixels(&ScreenBitmap);
    ShadeTablesAlloc();
    BuildUiColours();
    BuildGreenRedRamp();
    BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
    for (int set : {5, 10, 25, 32}) AcquireSharedImage(set);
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
    // A piece of the company's track on the cell the right press describes.
    TrackPiece piece{};
    piece.exits = 0x44;
    piece.owner = static_cast<uint8_t>(company);
    piece.traffic_life = 123456;
    MapCellAt(20, 21)->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &piece));
    MapCellAt(20, 21)->b2 |= kCellTrack;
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
  MapCellDescription(20, 21, text, sizeof text);
  if (!std::strstr(text, "[HJC]")) state.SkipWithError("the cell shows no track description");
  for (auto _ : state) {
    MapCellDescription(20, 21, text, sizeof text);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_MapCellDescription);

}  // namespace

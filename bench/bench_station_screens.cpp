// The station cargo painter: one station supplying and demanding 20 kinds
// each, painted in the screen, compact (side-panel row, repainted every
// second) and pop-up layouts; and a page of the station list (its visible
// rows) picked from a company of 200 stations.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <strings.h>

#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "platform/core/language.h"
#include "platform/core/pack.h"
#include "screens/manager/screen_manager.h"
#include "screens/stations/station_cargo_painter.h"
#include "sim/stations/station.h"
#include "tests/engine/draw_fixture.h"
#include "tests/support/game_dirs.h"
#include "tests/support/static_world_tables.h"
#include "tools/lib/datagen.h"
#include "tools/lib/lng_writer.h"
#include "tools/lib/pack_writer.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/state/world_life.h"

namespace {

// Times the station cargo painting against one world that is built on first use and kept for the
// rest of the run. Building it writes a small pack with the needed images, opens it, prepares the
// screen bitmap, colours and language, and fills the station pool. Both benchmarks then draw into
// the global screen bitmap: one paints the pool's first station in a chosen layout, the other
// walks the pool for a page of rows.
constexpr int kStations = 200;
constexpr int kPageRows = 5;

struct PainterWorld {
  cdv_test::GameDirs dirs;
  PainterWorld() {
    std::vector<PackWriterItem> items;
    for (const DatagenEntry& e : DatagenCatalogue()) {
      bool want = e.kind == DatagenKind::kFont || e.kind == DatagenKind::kColourTable;
      for (const char* n : {"copp6.imb", "copp8.imb", "side08_2.imb", "side06_5.imb", "side05_0.imb", "mwlist.imb"})
        want = want || strcasecmp(e.name.c_str(), n) == 0;
      // The art is generated only for the entries wanted, since build() is called after the name
      // and kind tests.
      if (want) items.push_back(PackWriterNamed(e.name, e.build()));
    }
    PackWriterSave(dirs.Data("data/cdv.pk2"), items);
    PackOpenAll();
    cdv_test::UseFormat(kFormatRgb565);
    ShadeTablesAlloc();
    BuildUiColours();
    BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
    std::string lng, error;
    LngFormat(DatagenLanguageTexts(), "", &lng, &error);
    g_Language = ParseLanguageText(lng.data(), static_cast<uint32_t>(lng.size()));
    StaticTablesForWorld();
    WorldNew(64, 64);
    for (int set : {4, 5, 6, 10}) AcquireSharedImage(set);
    g_CurrentCompanyId = 1;
    for (int i = 0; i < kStations; ++i) {
      Station s{};
      s.owner = i % 4 == 3 ? 2 : 1;  // every fourth a rival's
      const uint32_t id = PoolAlloc(g_StationPool, &s);
      Station* r = GetStation(id);
      r->id = id;
      std::snprintf(r->name, sizeof r->name, "Station %d", i);
      for (int k = 0; k < 20; ++k) {
        r->supply[k] = static_cast<float>(3 + (k + i) % 17);
        r->supply_level[k] = static_cast<uint8_t>(1 + k % 2);
        // Demand takes kinds 20 to 39 and supply kinds 0 to 19, so no kind is on both sides of a
        // station.
        r->demand[20 + k] = 1;
      }
      r->revenue_out = 25000 + i * 1000;
      r->revenue_in = 120000;
    }
  }
};

// The function's static is built by the first benchmark that asks, and later calls return the same
// world, so set-up stays outside the timed loops.
PainterWorld& World() {
  static PainterWorld w;
  return w;
}

void BM_PaintStationCargo(benchmark::State& state) {
  World();
  const auto layout = static_cast<StationCargoLayout>(state.range(0));
  const Station* s = GetStation(PoolFirst(g_StationPool));
  const int w = layout == StationCargoLayout::kCompact ? 460 : layout == StationCargoLayout::kPopup ? 420 : 1000;
  const int h = layout == StationCargoLayout::kPopup ? 440 : 130;
  for (auto _ : state) PaintStationCargo(s, layout, false, 10, 10, w, h);
}
// The arguments are cast straight to StationCargoLayout, so they must stay in step with that
// enum's values.
BENCHMARK(BM_PaintStationCargo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The rows of a list page: the company's stations picked in pool order,
// each drawn by the list's row callback.
void BM_StationListPage(benchmark::State& state) {
  World();
  g_CurrentScreenMode = 6;
  for (auto _ : state) {
    int row = 0;
    for (uint32_t id = PoolFirst(g_StationPool); id && row < kPageRows; id = PoolNext(g_StationPool, id)) {
      // A rival's station is passed over without using up a row, so the walk ends after five drawn
      // stations or at the pool's end.
      if (GetStation(id)->owner != static_cast<uint32_t>(g_CurrentCompanyId)) continue;
      // Rows are 128 apart and 124 high: row 4 spans 556 to 680, inside the 768 lines of the
      // screen.
      PaintStationCargoText(1201, row, "", static_cast<int>(id), 12, 44 + row * 128, 980, 124, row == 0);
      ++row;
    }
  }
  // The mode is a global, so it is put back to 0 for whatever runs next.
  g_CurrentScreenMode = 0;
}
BENCHMARK(BM_StationListPage)->Unit(benchmark::kMicrosecond);

}  // namespace

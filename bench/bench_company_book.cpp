// The company book: a page pair drawn off screen, bent and copied in
// 16-bit colour, on the general tab and on the territory tab in its three
// views over the largest map (500 x 500 cells, 12 territories in bands).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/mixed_terrain_world.h"
#include "economy/company.h"
#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/text/font.h"
#include "platform/core/image_list.h"
#include "platform/core/shade_table.h"
#include "screens/company/company_screen.h"
#include "tests/engine/draw_fixture.h"
#include "tools/lib/art_ui.h"
#include "world/map/map_grid.h"
#include "world/state/game_data_init.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/towns/territory.h"

namespace {

constexpr int kPageW = 262, kPageH = 540;

struct BookStage {
  ImageList glyphs{};
  ShadeTable table{};
  Font font{};

  BookStage() {
    MakeMixedWorld();
    cdv_test::UseFormat(kFormatRgb565);
    BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
    std::memset(ScreenBitmap.pixels, 0, 1024 * 768 * 2);
    BuildUiColours();
    BuildGreenRedRamp();
    // Font 7 of the kit, through a plain colour table.
    uint8_t bytes[4 + 35 + 512] = {1};
    std::memset(bytes + 4, 0, 35);
    for (int i = 0; i < 512; ++i) bytes[39 + i] = static_cast<uint8_t>(i * 37);
    char error[200];
    ShadeTableDecode(&table, bytes, sizeof bytes, error, sizeof error);
    const std::string set = ArtFontGlyphSet(7);
    ImageListDecode(reinterpret_cast<const uint8_t*>(set.data()), static_cast<uint32_t>(set.size()), &glyphs, error,
                    sizeof error);
    for (uint32_t i = 0; i < glyphs.imageCount; ++i) glyphs.images[i].colourTable = &table;
    FontInit(&font, 7, &glyphs);
    g_GameDataFonts[2] = &font;
    // Twelve territories in bands across the map.
    uint32_t ids[12];
    for (int k = 0; k < 12; ++k) {
      ids[k] = AddTerritory();
      std::snprintf(GetTerritory(ids[k])->name, sizeof(Territory::name), "Territory %d", k + 1);
    }
    for (int32_t y = 0; y < g_MapHeight; ++y)
      for (int32_t x = 0; x < g_MapWidth; ++x) MapCellAt(x, y)->territory = static_cast<uint8_t>(ids[(x / 42 + y / 250 * 6) % 12]);
    const uint32_t company = CompanyCreate(0, 0, "Book Line", -1);
    g_SelectedCompanyId = static_cast<int32_t>(company);
    for (int k = 0; k < 12; ++k) GetCompany(company)->territories[ids[k]].access = static_cast<uint8_t>(k % 4);
  }
};

BookStage& Stage() {
  static BookStage stage;
  return stage;
}
// Made before the benchmarks run, so that instruction counts of a benchmark
// function hold its loop alone.
const bool g_StageReady = (Stage(), true);

void DrawPair() {
  CompanyScreenLeftPageDraw(1601, 0, 0, 0, 216, 110, kPageW, kPageH, 0);
  CompanyScreenRightPageDraw(1602, 0, 0, 0, 553, 110, kPageW, kPageH, 0);
}

void BM_CompanyBookGeneralPair(benchmark::State& state) {
  Stage();
  CompanyScreenTab = 0;
  CompanyScreenPage = 0;
  for (auto _ : state) {
    DrawPair();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CompanyBookGeneralPair)->Unit(benchmark::kMicrosecond);

// Views 0 (list), 1 (access map), 2 (standing map).
void BM_CompanyBookTerritoryPair(benchmark::State& state) {
  Stage();
  CompanyScreenTab = 3;
  CompanyScreenPage = 0;
  g_GameState.company_screen_setting = static_cast<uint8_t>(state.range(0));
  for (auto _ : state) {
    DrawPair();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CompanyBookTerritoryPair)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

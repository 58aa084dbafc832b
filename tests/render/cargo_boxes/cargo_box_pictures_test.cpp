// The main view with the overview tool showing stations: a town and a
// village with their names, a coal mine, and a station on a line with cargo
// waiting and revenue earned, whose box points at it, painted headless in 16-bit and 8-bit pixels
// at zooms 7 and 5 and compared exactly with reviewed references.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/render/map_draw_fixture.h"
#include "engine/display_colours.h"
#include "platform/backend/backend_null.h"
#include "platform/core/language.h"
#include "platform/core/pool.h"
#include "platform/core/resource_cache.h"
#include "render/paint/map_paint.h"
#include "render/ground_features.h"
#include "render/map_view.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "sim/stations/station.h"
#include "tests/engine/image_fixture.h"
#include "tests/support/font_pack.h"
#include "tests/support/ground_art.h"
#include "tests/support/sprite_art.h"
#include "tests/world/world_test_fixture.h"
#include "tools/lib/art_sprites.h"
#include "tools/lib/art_terrain.h"
#include "tools/lib/datagen.h"
#include "tools/lib/kit_names.h"
#include "tools/lib/lng_writer.h"
#include "world/buildings/building.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/rotation_images.h"
#include "world/map/tile_overlay.h"
#include "world/state/game_data_init.h"
#include "world/state/object_pools.h"
#include "world/state/shared_images.h"
#include "world/state/view_notify.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"
#include "world/towns/city.h"
#include "world/track/track.h"

namespace {

constexpr int kSize = 50;
constexpr int kHouseTypes[] = {25, 26, 27, 28};
constexpr int kCoalMine = 52, kStation = 16;
// The shared sets the scene draws: the box's list and frame sets, its
// background (the fill textures).
constexpr int kSharedSets[] = {10, 32};

MapView* g_MainView = nullptr;

class CargoBoxPictures : public cdv_test::MapDrawTest {
 protected:
  cdv_test::FontPack fonts_;  // label fonts by zoom, and the box's small font
  void SetUp() override {
    MapDrawTest::SetUp();
    GroundFeatureSlotsInit();
    SetRandomSeed(12345);
    std::string texts, error;
    ASSERT_TRUE(LngFormat(DatagenLanguageTexts(), "", &texts, &error)) << error;
    g_Language = ParseLanguageText(texts.data(), static_cast<uint32_t>(texts.size()));
    MakeWorld(kSize, kSize);
    for (int w : {2, 3, 4, 5, 6, 7, 8, 9, 11}) settings_.words[w] = 3;
    settings_.words[13] = 4;
    saved_notify_ = g_ViewNotify;
    // The main screen with the overview tool in its station sub-mode.
    g_ViewNotify.FindGameViewData = [] { return g_MainView ? reinterpret_cast<int32_t*>(g_MainView) : nullptr; };
    saved_sub_mode_ = MapPaintOverviewSubMode;
    MapPaintOverviewSubMode = [] { return int32_t{1}; };
    saved_small_font_ = g_GameDataFonts[0];
    BuildWorld();
  }
  void TearDown() override {
    ReleaseSprites();
    ground_.Release();
    g_GameDataFonts[0] = saved_small_font_;
    g_ViewNotify = saved_notify_;
    MapPaintOverviewSubMode = saved_sub_mode_;
    g_MainView = nullptr;
    FreeLanguage();
    DisplayColoursFree();
    MapDrawTest::TearDown();
  }

  void ReleaseSprites() {
    for (int t : used_types_)
      for (auto& row : g_BuildingTypeImageSets[t])
        for (ImageList*& list : row) list = nullptr;
    for (int i : kSharedSets) g_SharedImages[i].images = nullptr;
    g_SharedImages[15].images = nullptr;
    sprites_.Release();
  }

  void LoadSprites() {
    for (const KitBuildingSet& b : KitBuildingSets()) {
      if (b.lowDetail || b.style != 0 || b.rotation != 0) continue;
      for (int t : used_types_)
        if (t == b.type) g_BuildingTypeImageSets[b.type][0][0] = sprites_.Add(ArtBuildingSet(b).images);
    }
    for (int i : kSharedSets) g_SharedImages[i].images = sprites_.Add(ArtSharedSprites(i));
    g_SharedImages[15].images = sprites_.Add(ArtFillTextures());
  }

  void SetTerrain(int32_t x, int32_t y, int cls) {
    const int type = g_TerrainClasses[cls].groupStart[0];
    MapCell* c = MapCellAt(x, y);
    c->b0 = static_cast<uint8_t>(type >> 2);
    c->b1 = static_cast<uint8_t>((c->b1 & 0x3F) | ((type & 3) << 6));
  }

  void BuildWorld() {
    for (int32_t y = 0; y < kSize; ++y)
      for (int32_t x = 0; x < kSize; ++x) SetTerrain(x, y, (x / 6 + y / 6) % 3);
    // The town north of the line: its name over its centre, houses around
    // it; a coal mine.
    const uint32_t town = CityCreateAt(9, 10);
    std::snprintf(GetCity(town)->name, sizeof GetCity(town)->name, "%s", "Harrow Cross");
    int n = 0;
    for (int32_t y = 6; y <= 10; y += 2)
      for (int32_t x = 5; x <= 9; x += 2, ++n) {
        if (x == 9 && y == 10) continue;
        used_types_.push_back(kHouseTypes[n % 4]);
        CreateBuilding(x, y, kHouseTypes[n % 4], 0, 0, 0, 0);
      }
    used_types_.push_back(kCoalMine);
    CreateBuilding(14, 8, kCoalMine, 0, 0, 0, 0);
    // A line along row 12 with the station.
    for (int32_t x = 1; x < 24; ++x) {
      TileOverlayAdd(x, 12, MakeTileOverlay(ArtTrackPiece(2, 6), kTerrainImagesTrack, kOverlayTrack));
      TrackPiece fresh{};
      fresh.exits = 0x44;
      MapCellAt(x, 12)->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &fresh));
      MapCellAt(x, 12)->b6 |= 0x10;
    }
    used_types_.push_back(kStation);
    CreateBuilding(10, 13, kStation, 0, 0, 0, 0);
    // Its cargo: five kinds waiting, and the year's revenue so far.
    Station* st = nullptr;
    for (uint32_t id = PoolFirst(g_StationPool); id && !st; id = PoolNext(g_StationPool, id))
      if (StationIsLive(id) && !GetStation(id)->deleted) st = GetStation(id);
    ASSERT_NE(nullptr, st);
    station_x_ = st->x, station_y_ = st->y;
    // A village just east of the station, named in the closest view too.
    const uint32_t village = CityCreateAt(st->x + 2, st->y - 1);
    std::snprintf(GetCity(village)->name, sizeof GetCity(village)->name, "%s", "Elmbury");
    const struct {
      int cargo;
      uint16_t waiting;
    } cargo[] = {{0, 37}, {1, 5}, {18, 1234}, {7, 120}, {2, 8}};
    std::memset(st->supply_level, 0, sizeof st->supply_level);
    for (const auto& c : cargo) st->supply_level[c.cargo] = 1, st->waiting[c.cargo] = c.waiting;
    st->revenue_out = 126000;  // 12 full segments and half of the 13th
    st->revenue_in = 43000;
    InvalidateMapRect(0, 0, kSize - 1, kSize - 1);
  }

  void Paint(const char* format, uint32_t code, int zoom) {
    cdv_test::UseFormat(code);
    const bool eight = code == kFormatPalette;
    if (eight) cdv_test::UseKitPalette();
    ReleaseSprites();
    ASSERT_TRUE(ground_.Load(eight));
    LoadSprites();
    BuildUiColours();
    const int w = zoom == 7 ? 420 : 320, h = zoom == 7 ? 320 : 240;
    cdv_test::OwnedBitmap bitmap(w, h, eight);
    MapView view{};
    view.zoom = 5;
    view.width = w;
    view.height = h;
    MapViewCreate(&view);
    g_MainView = &view;
    // Fonts are made for the pixel format in use.
    g_GameDataFonts[0] = ResLoadFont(1);
    NullBackendSetTicks(5000);
    ZoomViewTo(&view, zoom);
    // The station left of the middle, high enough for its box below it.
    int32_t cx, cy;
    VertexScreenPos(0, station_x_, station_y_, 0, 0, &cx, &cy);
    ScrollViewTo(&view, (cx >> (7 - zoom)) - (zoom == 7 ? 120 : 120), (cy >> (7 - zoom)) - (zoom == 7 ? 60 : 90));
    MapViewPaint(&view, &bitmap.b, 0, 0, 0, 0, kSize - 1, kSize - 1);
    g_MainView = nullptr;
    MapViewDestroy(&view);
    ResRelease(g_GameDataFonts[0]);
    g_GameDataFonts[0] = nullptr;
    char name[64];
    std::snprintf(name, sizeof name, "cargo_boxes_z%d_%s", zoom, format);
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("render/pictures", name, cdv_test::PictureOf(&bitmap.b), &message))
        << message;
  }

  ViewNotify saved_notify_;
  int32_t (*saved_sub_mode_)() = nullptr;
  Font* saved_small_font_ = nullptr;
  cdv_test::GroundArt ground_;
  cdv_test::SpriteArt sprites_;
  std::vector<int> used_types_;
  int32_t station_x_ = 0, station_y_ = 0;
};

TEST_F(CargoBoxPictures, ZoomsIn16BitAnd8Bit) {
  for (int zoom : {7, 5}) {
    Paint("rgb565", kFormatRgb565, zoom);
    Paint("8bit", kFormatPalette, zoom);
  }
}

}  // namespace

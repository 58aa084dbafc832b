// The ground of a small fixed world painted headless in 16-bit and 8-bit
// pixels at several zooms and rotations, compared exactly with reviewed
// references in tests/render/pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/render/map_draw_fixture.h"
#include "platform/backend/backend_null.h"
#include "ui/ui_manager.h"

#include "engine/display_colours.h"
#include "render/caches/visibility.h"
#include "render/map_view.h"
#include "render/render_cache.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "tests/support/font_pack.h"
#include "tests/support/main_view.h"
#include "tests/engine/image_fixture.h"
#include "tests/support/ground_art.h"
#include "tests/world/world_test_fixture.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_heights.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"
#include "world/map/rotation_images.h"
#include "world/map/map_cell.h"
#include "world/terrain/rivers.h"
#include "world/terrain/terrain_autotile.h"
#include "world/terrain/terrain_variants.h"
#include "world/towns/territory.h"
#include "world/towns/territory_borders.h"
#include "world/track/track_build.h"
#include "tests/world/track/track_world.h"

namespace {

class GroundPictures : public cdv_test::MapDrawTest {
 protected:
  cdv_test::FontPack fonts_;  // map views load their label fonts by zoom
  void SetUp() override {
    MapDrawTest::SetUp();
    cdv_test::GroundArt::Prepare();
    SetRandomSeed(12345);
    MakeWorld(50, 50);
    for (int w : {2, 3, 5, 6, 7, 8, 9, 11}) settings_.words[w] = 3;
    settings_.words[13] = 4;  // zoom 3 untextured, zoom 2 far
    BuildWorld();
  }
  void TearDown() override {
    art_.Release();
    DisplayColoursFree();
    MapDrawTest::TearDown();
  }

  // Made as the map editor and the track tool make a world, around the
  // middle that the views show: terrain classes in blocks, a hill raised by
  // the height brush, a lake with its beaches, a river running out of it, a
  // border between two territories and a company's track.
  void BuildWorld() {
    static const int kClasses[5][5] = {
        {1, 2, 3, 4, 7}, {2, 3, 12, 1, 5}, {3, 4, 1, 2, 6}, {13, 1, 2, 3, 14}, {4, 15, 3, 16, 2}};
    for (int32_t by = 0; by < 5; ++by)
      for (int32_t bx = 0; bx < 5; ++bx)
        RandomizeTerrainVariants(bx * 10, by * 10, 10, 10, kClasses[by][bx], 0, 0, 1, 0, 1);
    HeightBrush(8, 12, 0, 6, 40);
    HeightBrush(8, 12, 0, 3, 30);
    RandomizeTerrainVariants(15, 13, 7, 6, kTerrainWater, 0, 0, 1, 0, 1);
    HeightBrush(18, 15, 0, 3, -4);  // a shallow dip under the lake
    FixShoreTilesRect(0, 0, 49, 49);
    AutoTileTerrainRect(0, 0, 50, 50);
    for (int32_t y = 18; y < 50; ++y) SetTileRiver(18, y, 1, y == 49);
    Territory* west = GetTerritory(AddTerritory());
    Territory* east = GetTerritory(AddTerritory());
    east->main = west->main = 1;
    PaintTerritoryRect(0, 0, 50, 50, static_cast<int32_t>(east->id));
    PaintTerritoryRect(0, 0, 15, 50, static_cast<int32_t>(west->id));
    ResetRouteSearchSettings();
    const int32_t company = static_cast<int32_t>(TrackWorld::AddCompany(true));
    GetCompany(company)->balance[0] = 1e8;
    // A line along row 21 bridging the river, a branch over the hill and a
    // double line to the south.
    struct Route {
      int32_t x0, y0, x1, y1, single, bridge;
    } const kRoutes[] = {{2, 21, 16, 21, 1, 0}, {16, 21, 20, 21, 1, 1}, {20, 21, 47, 21, 1, 0},
                         {6, 21, 8, 6, 1, 0},   {12, 24, 16, 40, 0, 0}};
    for (const Route& r : kRoutes)
      ASSERT_EQ(BuildTrack(company, r.x0, r.y0, r.x1, r.y1, -1, -1, 0, r.single, 0, r.bridge), 1) << r.x0 << "," << r.y0;
    InvalidateMapRect(0, 0, 49, 49);
  }

  void Paint(const char* format, uint32_t code, int zoom, int rotation, bool lowDetail = false) {
    cdv_test::UseFormat(code);
    if (code == kFormatPalette) cdv_test::UseKitPalette();
    ASSERT_TRUE(art_.Load(code == kFormatPalette));
    cdv_test::OwnedBitmap bitmap(320, 200, code == kFormatPalette);
    // The moving picture paints the main view; the others a view of their own.
    std::unique_ptr<cdv_test::MainView> main;
    MapView own{};
    if (lowDetail) main.reset(new cdv_test::MainView(320, 200));
    MapView& view = main ? *main->view() : own;
    view = MapView{};
    view.zoom = 5;
    view.rotation = 0;
    view.width = 320;
    view.height = 200;
    MapViewCreate(&view);
    settings_.words[12] = lowDetail ? 1 : 0;
    NullBackendSetTicks(5000);
    RotateViewTo(&view, rotation);
    ZoomViewTo(&view, zoom);
    // Centre the middle of the map.
    int32_t cx, cy;
    VertexScreenPos(rotation, 16, 20, 0, 0, &cx, &cy);
    ScrollViewTo(&view, (cx >> (7 - zoom)) - 160, (cy >> (7 - zoom)) - 100);
    MapViewPaint(&view, &bitmap.b, 0, 0, 0, 0, 49, 49);
    MapViewDestroy(&view);
    main.reset();
    char name[64];
    std::snprintf(name, sizeof name, "ground_z%d_r%d_%s%s", zoom, rotation, format, lowDetail ? "_moving" : "");
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("render/pictures", name, cdv_test::PictureOf(&bitmap.b), &message))
        << message;
  }

  cdv_test::GroundArt art_;
};

TEST_F(GroundPictures, ZoomsAndRotationsIn16Bit) {
  for (int zoom : {7, 5, 3})
    for (int r = 0; r < 4; ++r) Paint("rgb565", kFormatRgb565, zoom, r);
}

TEST_F(GroundPictures, ZoomsIn8Bit) {
  for (int zoom : {7, 5, 3}) Paint("8bit", kFormatPalette, zoom, 1);
}

TEST_F(GroundPictures, FarAndLowDetailWhileMoving) {
  Paint("rgb565", kFormatRgb565, 2, 0);
  Paint("8bit", kFormatPalette, 2, 0);
  Paint("rgb565", kFormatRgb565, 6, 0, true);
}

}  // namespace

// The ground of a small fixed world painted headless in 16-bit and 8-bit
// pixels at several zooms and rotations, compared exactly with reviewed
// references in tests/render/pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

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
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_terrain.h"
#include "world/map/map_grid.h"
#include "world/map/tile_overlay.h"
#include "world/map/vertex_heights.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"
#include "world/map/rotation_images.h"
#include "world/map/map_cell.h"

namespace {

class GroundPictures : public cdv_test::DrawTest {
 protected:
  cdv_test::FontPack fonts_;  // map views load their label fonts by zoom
  void SetUp() override {
    cdv_test::DrawTest::SetUp();
    MapViewRotationImages = nullptr;
    StaticTablesForWorld();
    SetRandomSeed(12345);
    ASSERT_TRUE(WorldNew(50, 50));
    std::memset(&settings_, 0, sizeof settings_);
    for (int w : {2, 3, 5, 6, 7, 8, 9, 11}) settings_.words[w] = 3;
    settings_.words[13] = 4;  // zoom 3 untextured, zoom 2 far
    g_GameSettings = &settings_;
    BuildWorld();
  }
  void TearDown() override {
    art_.Release();
    g_GameSettings = nullptr;
    RenderCachesReset();
    WorldClear();
    MapViewRotationImages = LoadRotationImageSets;
    DisplayColoursFree();
    cdv_test::DrawTest::TearDown();
  }

  // Hills, a lake, a river, several terrain classes, track of every piece
  // and a territory border.
  void BuildWorld() {
    for (int32_t y = 0; y <= 50; ++y)
      for (int32_t x = 0; x <= 50; ++x) {
        const int32_t dx = x - 12, dy = y - 14;
        int32_t h = 60 - (dx * dx + dy * dy);
        if (h < 0) h = 0;
        if (x >= 26 && x <= 36 && y >= 4 && y <= 12) h = -4;
        g_VertexHeights[MapVertexIndex(x, y)].height = static_cast<int16_t>(h > 0 ? h * 2 : h);
      }
    for (int32_t y = 0; y < 50; ++y)
      for (int32_t x = 0; x < 50; ++x) {
        int cls = (x / 8 + y / 8) % 6;
        if (x >= 26 && x < 36 && y >= 4 && y < 12) cls = kTerrainWater;
        const int type = g_TerrainClasses[cls].groupStart[0];
        MapCell* c = MapCellAt(x, y);
        c->b0 = static_cast<uint8_t>(type >> 2);
        c->b1 = static_cast<uint8_t>((type & 3) << 6);
      }
    // A river down column 20, track across rows 18 and 22 and a border.
    for (int32_t y = 0; y < 50; ++y) {
      MapCellAt(20, y)->b1 |= 1;
      TileOverlayAdd(20, y, MakeTileOverlay(1 | 4, kTerrainImagesRiver, kOverlayRiver));
      TileOverlayAdd(24, y, MakeTileOverlay(2 | 8, kTerrainImagesTerritory, kOverlayTerritory));
    }
    int piece = 0;
    for (int a = 0; a < 8; ++a)
      for (int b = a + 1; b < 8; ++b, ++piece) {
        TileOverlayAdd(8 + piece % 14, 18 + 4 * (piece / 14), MakeTileOverlay(ArtTrackPiece(a, b), kTerrainImagesTrack, kOverlayTrack));
      }
    for (int32_t x = 2; x < 48; ++x) TileOverlayAdd(x, 30, MakeTileOverlay(ArtTrackPiece(2, 6), kTerrainImagesTrack, kOverlayTrack));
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

  GameSettings settings_;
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

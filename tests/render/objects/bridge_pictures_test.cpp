// Bridges as the track tool builds them, painted headless: a straight and a
// diagonal bridge over rivers and a span over a lake, in every view
// rotation, compared exactly with reviewed references. The bridge cells
// carry no drawn track of their own, so the bridge pictures must show the
// track over the whole bridge, land ends included.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/display_colours.h"
#include "platform/backend/backend_null.h"
#include "platform/core/random.h"
#include "render/map_view.h"
#include "render/paint/map_paint.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "tests/engine/image_fixture.h"
#include "tests/render/map_draw_fixture.h"
#include "tests/support/font_pack.h"
#include "tests/support/ground_art.h"
#include "tests/support/sprite_art.h"
#include "tests/world/track/track_world.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_sprites.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_heights.h"
#include "world/state/shared_images.h"
#include "world/terrain/rivers.h"
#include "world/terrain/terrain_autotile.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_variants.h"
#include "world/track/track.h"
#include "world/track/track_build.h"

namespace {

constexpr int kSize = 50;
constexpr int kBridgeEnds = 39, kSpans = 50, kSpanEnds = 54;

class BridgePictures : public cdv_test::MapDrawTest {
 protected:
  cdv_test::FontPack fonts_;
  void SetUp() override {
    MapDrawTest::SetUp();
    cdv_test::GroundArt::Prepare();
    MakeGrassWorld(kSize);
    // A lake in the south-west, a river down the middle that bends east, and
    // one across the north-east.
    RandomizeTerrainVariants(6, 26, 5, 6, kTerrainWater, 0, 0, 1, 0, 1);
    FixShoreTilesRect(0, 0, kSize - 1, kSize - 1);
    AutoTileTerrainRect(0, 0, kSize, kSize);
    for (int32_t y = 0; y <= 30; ++y) SetTileRiver(20, y, 1, 0);
    for (int32_t x = 21; x < kSize; ++x) SetTileRiver(x, 30, 1, x == kSize - 1);
    for (int32_t x = 24; x < kSize; ++x) SetTileRiver(x, 8, 1, x == kSize - 1);
    ResetRouteSearchSettings();
    const int32_t company = static_cast<int32_t>(TrackWorld::AddCompany(true));
    GetCompany(company)->balance[0] = 1e8;
    struct Route {
      int32_t x0, y0, x1, y1, dir;
    } const kRoutes[] = {{15, 14, 25, 14, -1}, {30, 3, 30, 13, -1}, {17, 33, 23, 27, 1}, {3, 28, 14, 28, -1}};
    for (const Route& r : kRoutes)
      ASSERT_EQ(BuildTrack(company, r.x0, r.y0, r.x1, r.y1, r.dir, r.dir, 0, 1, 0, 2), 1) << r.x0 << "," << r.y0;
    InvalidateMapRect(0, 0, kSize - 1, kSize - 1);
  }
  void TearDown() override {
    for (int set : {kBridgeEnds, kSpans, kSpanEnds})
      for (int r = 0; r < 4; ++r) g_SharedImages[set + r].images = nullptr;
    sprites_.Release();
    art_.Release();
    DisplayColoursFree();
    MapDrawTest::TearDown();
  }

  void Paint(const char* scene, int32_t x, int32_t y, int rotation) {
    cdv_test::UseFormat(kFormatRgb565);
    ASSERT_TRUE(art_.Load(false));
    if (!g_SharedImages[kBridgeEnds].images)
      for (int set : {kBridgeEnds, kSpans, kSpanEnds})
        for (int r = 0; r < 4; ++r) g_SharedImages[set + r].images = sprites_.Add(ArtSharedSprites(set + r));
    constexpr int kZoom = 6, kW = 384, kH = 256;
    cdv_test::OwnedBitmap bitmap(kW, kH, false);
    PaintViewCentredOn(&bitmap.b, kZoom, rotation, x, y);
    char name[64];
    std::snprintf(name, sizeof name, "bridges_%s_r%d", scene, rotation);
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("render/pictures", name, cdv_test::PictureOf(&bitmap.b), &message))
        << message;
  }

  cdv_test::GroundArt art_;
  cdv_test::SpriteArt sprites_;
};

TEST_F(BridgePictures, RiverBridgesAndALakeSpanInEveryRotation) {
  const struct {
    const char* scene;
    int32_t x, y;
  } kScenes[] = {{"straight", 20, 14}, {"across", 30, 8}, {"diagonal", 20, 30}, {"lake", 9, 28}};
  for (const auto& s : kScenes)
    for (int r = 0; r < 4; ++r) Paint(s.scene, s.x, s.y, r);
}

// The picture of a river bridge reaches over its land cells: three cells
// (three tile widths on screen) for a straight one, two cell diagonals for a
// diagonal one; a span's deck covers its whole cell.
TEST(BridgeArt, PicturesReachOverTheWholeBridge) {
  for (int r = 0; r < 4; ++r) {
    const std::vector<ImbImage> ends = ArtSharedSprites(kBridgeEnds + r);
    ASSERT_EQ(ends.size(), 128u);
    for (int v = 0; v < 8; ++v) {
      const ImbFrame& f = ends[static_cast<size_t>(2 * v)].sequences[0].frames[0];
      // Straight along a screen diagonal: 3 x 64 wide; diagonal across the
      // screen: 2 x 128 wide, or up it 2 x 64 tall.
      const bool straight = v % 2 == 0, northEast = v == 1 || v == 5;
      const bool upright = !straight && northEast == (r % 2 == 1);
      if (upright)
        EXPECT_GE(f.height, 2u * 64u) << "rotation " << r << " v " << v;
      else
        EXPECT_GE(f.width, straight ? 3u * 64u : 2u * 128u) << "rotation " << r << " v " << v;
    }
    for (int set : {kSpans, kSpanEnds}) {
      const std::vector<ImbImage> spans = ArtSharedSprites(set + r);
      // Along a map edge the deck runs a whole cell: 64 wide on screen.
      for (int k : {0, 2})
        EXPECT_GE(spans[static_cast<size_t>(k)].sequences[0].frames[0].width, 64u) << set << " " << r << " " << k;
    }
  }
}

}  // namespace

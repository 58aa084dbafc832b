// Station buildings of every orientation as the station tool places them on
// open land, painted headless in every view rotation and compared exactly
// with reviewed references: the platform stands along the three cells of
// track the station lays at its entrance.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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
#include "tools/lib/art_sprites.h"
#include "tools/lib/kit_names.h"
#include "platform/core/pool.h"
#include "render/render_cache.h"
#include "world/buildings/building.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_heights.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_autotile.h"
#include "world/terrain/terrain_variants.h"

namespace {

// Cells per side, enough for the widest layout below: places at x 6 to 41 and rows down to y 32.
constexpr int kSize = 50;

// SetUp makes bare grass and a company, PlaceRow puts up the stations of one size and Paint draws
// a view of them. The image lists are held by sprites_, and g_BuildingTypeImageSets has only plain
// pointers to them.
class StationPictures : public cdv_test::MapDrawTest {
 protected:
  cdv_test::FontPack fonts_;
  void SetUp() override {
    MapDrawTest::SetUp();
    cdv_test::GroundArt::Prepare();
    MakeGrassWorld(kSize);
    AutoTileTerrainRect(0, 0, kSize, kSize);
    ResetRouteSearchSettings();
    company_ = static_cast<int32_t>(TrackWorld::AddCompany(true));
    GetCompany(company_)->balance[0] = 1e8;
  }
  void TearDown() override {
    // Cleared before sprites_.Release() so that the global table, which outlives this test, keeps
    // no pointer to a released list.
    for (auto& rotations : g_BuildingTypeImageSets)
      for (auto& row : rotations)
        for (ImageList*& list : row) list = nullptr;
    sprites_.Release();
    art_.Release();
    DisplayColoursFree();
    MapDrawTest::TearDown();
  }

  // The station types of one size in a row of places, each placed as the
  // tool places it (the placement test first).
  void PlaceRow(int size, int32_t y0 = 12) {
    for (int o = 0; o < 8; ++o) {
      // Each size has eight consecutive types, one per orientation: size 1 gives types 8 to 15, at
      // x 6, 11 and so on to 41.
      const int type = size * 8 + o;
      const int32_t x = 6 + o * 5, y = y0;
      ASSERT_TRUE(CanPlaceBuilding(x, y, type, company_, 1, 0, 1, nullptr, nullptr, 0)) << type;
      ASSERT_NE(CreateBuilding(x, y, type, 0, company_, 0, 0), 0u) << type;
    }
    InvalidateMapRect(0, 0, kSize - 1, kSize - 1);
  }

  void Paint(const char* name, int rotation) {
    cdv_test::UseFormat(kFormatRgb565);
    ASSERT_TRUE(art_.Load(false));
    // Loads the station types, 0 to 23, for the asked rotation only. An entry already set is kept,
    // so painting a rotation again adds no second list.
    for (const KitBuildingSet& b : KitBuildingSets())
      if (!b.lowDetail && b.style == 0 && b.type < 24 && b.rotation == rotation &&
          !g_BuildingTypeImageSets[b.type][b.rotation][0])
        g_BuildingTypeImageSets[b.type][b.rotation][0] = sprites_.Add(ArtBuildingSet(b).images);
    constexpr int kZoom = 5, kW = 640, kH = 300;
    cdv_test::OwnedBitmap bitmap(kW, kH, false);
    // Cell (24, 12) is about the middle of the default row, which runs from x 6 to 41 at y 12.
    PaintViewCentredOn(&bitmap.b, kZoom, rotation, 24, 12);
    char file[64];
    std::snprintf(file, sizeof file, "stations_%s_r%d", name, rotation);
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("render/pictures", file, cdv_test::PictureOf(&bitmap.b), &message))
        << message;
  }

  int32_t company_ = 0;
  cdv_test::GroundArt art_;
  cdv_test::SpriteArt sprites_;
};

// Every platform cell of every station type lies under its picture, seen
// from the cell the map draws the picture from, in every rotation.
TEST_F(StationPictures, PicturesCoverTheirPlatformCells) {
  // Rows at y 8, 20 and 32 put each of the 24 types on the map once, so the search by type below
  // has one match.
  for (int size = 0; size < 3; ++size) PlaceRow(size, 8 + size * 12);
  // Takes the midpoint of two screen points of a cell. The front cell and the platform cell both
  // go through it, so their difference does not depend on the screen origin.
  auto centre = [](int r, int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
    int32_t tx, ty, bx, by;
    VertexScreenPos(r, x, y, 0, 0, &tx, &ty);
    VertexScreenPos(r, x, y, 0, 2, &bx, &by);
    *sx = (tx + bx) / 2, *sy = (ty + by) / 2;
  };
  for (const KitBuildingSet& set : KitBuildingSets()) {
    if (set.type >= 24 || set.style != 0 || set.lowDetail) continue;
    const ArtSet art = ArtBuildingSet(set);
    const ImbFrame& f = art.images[0].sequences[0].frames[0];
    const BuildingType& t = g_BuildingTypes[set.type];
    const Building* b = nullptr;
    for (uint32_t id = 1; id <= PoolUsedCount(g_BuildingPool) + 1 && !b; ++id)
      if (BuildingIsLive(id) && GetBuilding(id)->type == set.type) b = GetBuilding(id);
    ASSERT_NE(b, nullptr) << set.type;
    const int r = set.rotation;
    int32_t fx, fy;
    centre(r, b->front_x[r], b->front_y[r], &fx, &fy);
    for (int row = 0; row < 10; ++row)
      for (int col = 0; col < 10; ++col) {
        const uint16_t cell = t.footprint[row][col];
        // Only cells with one of the low four bits set are checked, and an anchor cell is passed
        // over even if it has one.
        if (!(cell & 0x00F) || (cell & kCellAnchor)) continue;
        int32_t sx, sy;
        // Entry [9][9] of the footprint is the building's corner cell: with corner_x 20, column 0
        // is x 11.
        centre(r, b->corner_x - 9 + col, b->corner_y - 9 + row, &sx, &sy);
        const int32_t dx = sx - fx, dy = sy - fy;
        // The frame's x and y are taken as offsets from the front cell's centre. The ranges are
        // half-open: x -10 and width 20 accept dx from -10 to 9.
        EXPECT_TRUE(dx >= f.x && dx < f.x + static_cast<int32_t>(f.width) && dy >= f.y &&
                    dy < f.y + static_cast<int32_t>(f.height))
            << "type " << set.type << " rotation " << r << " cell " << col << "," << row << " at " << dx << "," << dy;
      }
  }
}

TEST_F(StationPictures, MediumStationsOfEveryOrientationInEveryRotation) {
  PlaceRow(1);
  for (int r = 0; r < 4; ++r) Paint("medium", r);
}

}  // namespace

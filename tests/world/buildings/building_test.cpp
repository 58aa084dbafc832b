/*
 * Runs buildings through creation, preview and removal on a small world and checks what each step
 * leaves in the shared global state: map cells, vertex heights, pools, company accounts and
 * messages. CreateBuilding's fourth argument selects a real building with 0 and a preview with 1
 * or 3. Real ones lay track, charge the owner and announce news, while previews must vanish
 * without trace, which the tests verify by comparing world hashes or pool counts before and after.
 * DestroyBuilding leaves the record readable through its id, whereas DeleteBuilding is the call
 * that ends a preview.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "economy/company_accounts.h"
#include "platform/core/language.h"
#include "sim/stations/station.h"
#include "tests/support/world_hash.h"
#include "tests/world/buildings/building_world.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_production.h"
#include "world/state/game_messages.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_autotile.h"
#include "world/map/tile_overlay.h"
#include "world/state/selections.h"
#include "world/track/track.h"
#include "world/track/track_shape.h"
#include "world/map/vertex_heights.h"

namespace {

// Covers a single cell, so its corner, main cell and bounds all coincide with the position passed
// to CreateBuilding.
constexpr int kHouse = 29;
constexpr int kGrainFarm = 34;   // fields get terrain variants
constexpr int kCoffee = 62;      // fields get plantation trees
constexpr int kOilRefinery = 41;
constexpr int kSmallStation = 0; // orientation 0: platform west-east, cost 50000

class BuildingTest : public BuildingWorld {
 protected:
  // The base world has to exist first. The language text holds just the two news lines, each as a
  // number and a quoted string, and the message list is emptied so that Messages() counts from
  // zero in each test.
  void SetUp() override {
    BuildingWorld::SetUp();
    const std::string texts = "94 \"New industry near %1\"\n95 \"New industry\"\n";
    g_Language = ParseLanguageText(texts.data(), static_cast<uint32_t>(texts.size()));
    GameMessagesFreeAll();
  }
  void TearDown() override {
    FreeLanguage();
    GameMessagesFreeAll();
    BuildingWorld::TearDown();
  }
  static int Messages() {
    int n = 0;
    for (const GameMessage* m = g_GameMessageHead; m; m = m->next) ++n;
    return n;
  }
  static int16_t Height(int x, int y) { return g_VertexHeights[MapVertexIndex(x, y)].height; }
  // A track_piece of 0 means the cell has no track, so the pool is not consulted. The result is a
  // bit set in which bit d stands for an exit in direction d; PreviewExitsAt reads the separate
  // set that previews use.
  static uint8_t ExitsAt(int x, int y) {
    const uint16_t id = MapCellAt(x, y)->track_piece;
    return id ? GetTrackPiece(id)->exits : 0;
  }
  static uint8_t PreviewExitsAt(int x, int y) {
    const uint16_t id = MapCellAt(x, y)->track_piece;
    return id ? GetTrackPiece(id)->preview_exits : 0;
  }
};

TEST_F(BuildingTest, HouseRecordAndLevelling) {
  SetVertexHeight(MapVertexIndex(5, 7), 10, 0);
  SetVertexHeight(MapVertexIndex(6, 7), 10, 0);
  SetVertexHeight(MapVertexIndex(6, 8), 20, 0);
  SetVertexHeight(MapVertexIndex(5, 8), 20, 0);
  const uint32_t id = CreateBuilding(5, 7, kHouse, 0, 0, 0, 0);
  const Building* b = GetBuilding(id);
  // The unary plus copies the field into a temporary and promotes small integers to int, so the
  // macro need not bind a reference to a record field and prints byte fields as numbers.
  EXPECT_EQ(+b->corner_x, 5);
  EXPECT_EQ(+b->corner_y, 7);
  EXPECT_EQ(+b->main_x, 5);
  EXPECT_EQ(+b->main_y, 7);
  EXPECT_EQ(+b->min_x, 5);
  EXPECT_EQ(+b->max_x, 5);
  EXPECT_EQ(+b->min_y, 7);
  EXPECT_EQ(+b->max_y, 7);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(+b->front_x[r], 5);
    EXPECT_EQ(+b->front_y[r], 7);
  }
  EXPECT_EQ(+b->performance, 0.5f);
  EXPECT_EQ(+b->entrance_x, -1);
  EXPECT_EQ(+b->year_built, 1900);
  EXPECT_EQ(BuildingAt(5, 7), b);
  EXPECT_EQ(PoolUsedCount(g_CellObjectPool), 1u);
  // n = 4, target (60 + 2) / 4 + 1 = 16: each corner half-way to it.
  EXPECT_EQ(Height(5, 7), 13);
  // Traced with the target of 16: a corner at 10 goes to (10 + 16) / 2 = 13 and one at 20 to (20 +
  // 16) / 2 = 18.
  EXPECT_EQ(Height(6, 7), 13);
  EXPECT_EQ(Height(6, 8), 18);
  EXPECT_EQ(Height(5, 8), 18);
  EXPECT_EQ(+g_GameState.building_counter, 1u);
  DestroyBuilding(GetBuilding(id), 0);
  EXPECT_EQ(BuildingAt(5, 7), nullptr);
  EXPECT_EQ(+g_GameState.building_counter, 0u);
  EXPECT_EQ(Height(5, 7), 13);  // a real building's levelling stays
}

TEST_F(BuildingTest, FieldPreviewsPutTheWorldBack) {
  // Varied heights and ground features with densities up to 15.
  for (int y = 5; y < 30; ++y)
    for (int x = 5; x < 30; ++x) {
      // Gives neighbouring vertices different heights, for example (35 + 65) % 40 = 20 at (5, 5),
      // so that any levelling left behind by a preview changes the hash.
      SetVertexHeight(MapVertexIndex(x, y), (x * 7 + y * 13) % 40, 0);
      MapCell* cell = MapCellAt(x, y);
      // Only the masked bits are replaced, and the other flags in the two bytes survive. Cell (5,
      // 5) gets ground kind 10 % 3 = 1 and density 25 % 16 = 9.
      cell->b2 = static_cast<uint8_t>((cell->b2 & ~kCellGroundKindMask) | ((x + y) % 3));
      cell->b3 = static_cast<uint8_t>((cell->b3 & ~kCellDensityMask) | ((x * y) % 16));
    }
  // The terrain as the world keeps it: flags and auto-tiling settled.
  AutoTileTerrainRect(0, 0, g_MapWidth, g_MapHeight);
  TileFlagsRefreshRect(0, 0, g_MapWidth - 1, g_MapHeight - 1);
  for (int type : {kGrainFarm, kCoffee}) {
    SCOPED_TRACE(type);
    // Taken afresh for each type, after the terrain has settled, so a difference can come only
    // from this preview.
    const uint64_t before = cdv_test::WorldContentHash();
    const uint32_t id = CreateBuilding(15, 15, type, 1, 0, 0, 0);
    const Building* b = GetBuilding(id);
    EXPECT_NE(+b->saved_tiles, 0);
    // Proves that the preview really altered the world; without it the equality after deletion
    // would also hold for a preview that did nothing.
    EXPECT_NE(cdv_test::WorldContentHash(), before);
    DeleteBuilding(id);
    EXPECT_EQ(cdv_test::WorldContentHash(), before);
  }
}

TEST_F(BuildingTest, StationWithEntranceTrackPriceAndRemoval) {
  Company* owner = AddCompany(true);
  // The id is kept because the accounts are looked up again through GetCompany later, rather than
  // through the pointer returned here.
  const uint32_t ownerId = owner->id;
  g_GameState.modifiers[8] = 20;  // stations cost 1.2 times the list price
  const uint32_t id = CreateBuilding(20, 20, kSmallStation, 0, static_cast<int32_t>(ownerId), 0, 0);
  const Building* b = GetBuilding(id);
  const int ex = b->entrance_x, ey = b->entrance_y;
  int ax, ay;
  // The entrance must be the footprint's anchor cell. Type 0 is 4 x 2, so origin (20, 20) puts its
  // corner at (22, 21), and the anchor in row 9, column 7 lands on (20, 21).
  FindStationAnchor(0, 0, 20, 20, &ax, &ay);
  EXPECT_EQ(ex, ax);
  EXPECT_EQ(ey, ay);
  // An assertion rather than an expectation, since the lines below dereference the station.
  ASSERT_TRUE(StationIsLive(b->station));
  const uint32_t sid = b->station;
  EXPECT_EQ(StationAtTile(ex, ey), GetStation(sid));
  EXPECT_EQ(+GetStation(sid)->building, id);
  EXPECT_TRUE(MapCellAt(ex, ey)->b6 & kCellStation);
  // The platform runs west (6) and east (2); each neighbour points back.
  EXPECT_EQ(ExitsAt(ex, ey), (1 << 6) | (1 << 2));
  // Opposite directions differ by 4, so the east neighbour carries only bit 6 and the west
  // neighbour only bit 2.
  EXPECT_EQ(ExitsAt(ex + 1, ey), 1 << 6);
  EXPECT_EQ(ExitsAt(ex - 1, ey), 1 << 2);
  // Platform cells are tagged against other buildings.
  EXPECT_TRUE(MapCellAt(b->corner_x, b->corner_y - 1)->b1 & kCellEditorTag);
  // Price: 50000 x 1.2, paid into the stations item.
  EXPECT_EQ(+b->value, 60000u);
  EXPECT_DOUBLE_EQ(CompanyBalanceItem(GetCompany(ownerId), 1), 60000.0);
  // The station serves itself.
  EXPECT_EQ(+b->link_count, 1);
  EXPECT_EQ(Messages(), 1);  // the first station building is news as well

  // With 1 as the second argument the station is marked deleted and leaves its tile, but its pool
  // entry stays, which is why GetStation(sid) can still be read below.
  DestroyBuilding(GetBuilding(id), 1);
  EXPECT_EQ(BuildingAt(20, 20), nullptr);
  EXPECT_EQ(+GetStation(sid)->deleted, 1u);
  EXPECT_EQ(StationAtTile(ex, ey), nullptr);
  EXPECT_EQ(PoolUsedCount(g_ServiceLinkPool), 0u);
  // A second run only deletes the leftover station.
  DestroyBuilding(GetBuilding(id), 0);
  EXPECT_FALSE(StationIsLive(sid));
}

TEST_F(BuildingTest, StationPreviewLaysPreviewTrackOnly) {
  Company* owner = AddCompany(true);
  const uint32_t ownerId = owner->id;
  // Hashed after the company is added, so that the company itself does not count as a change.
  const uint64_t before = cdv_test::WorldContentHash();
  const uint32_t id = CreateBuilding(20, 20, kSmallStation, 1, static_cast<int32_t>(ownerId), 0, 0);
  const Building* b = GetBuilding(id);
  const int ex = b->entrance_x, ey = b->entrance_y;
  // A preview has no station record, and its track shows up in preview_exits while the laid exits
  // stay 0.
  EXPECT_EQ(+b->station, 0);
  EXPECT_EQ(PoolUsedCount(g_StationPool), 0u);
  EXPECT_EQ(ExitsAt(ex, ey), 0);
  EXPECT_EQ(PreviewExitsAt(ex, ey), (1 << 6) | (1 << 2));
  EXPECT_EQ(PreviewExitsAt(ex + 1, ey), 1 << 6);
  EXPECT_DOUBLE_EQ(CompanyBalanceItem(GetCompany(ownerId), 1), 0.0);
  // The preview's track is drawn in the preview layer, and goes with it.
  auto previewDrawn = [](int32_t x, int32_t y) {
    // Walks the cell's overlay list, because other layers may share the cell; only an entry in
    // layer 6 counts.
    for (const TileOverlay* o = TileOverlayFirst(x, y); o; o = o->next)
      if (TileOverlayLayerOf(*o) == 6) return true;
    return false;
  };
  EXPECT_TRUE(previewDrawn(ex, ey));
  EXPECT_TRUE(previewDrawn(ex + 1, ey));
  DeleteBuilding(id);
  EXPECT_FALSE(previewDrawn(ex, ey));
  EXPECT_FALSE(previewDrawn(ex + 1, ey));
  EXPECT_EQ(PoolUsedCount(g_TrackPiecePool), 0u);
  EXPECT_EQ(cdv_test::WorldContentHash(), before);
}

// Stations along every edge and in every corner of the map, of every type:
// built where the placement test allows, else shown as the tool's refused
// preview, whose entrance may lie off the map while a neighbour along its
// platform does not. No built station's track leads off the map, and no
// preview leaves track behind.
TEST_F(BuildingTest, StationTrackAtTheMapEdgeStaysOnTheMap) {
  Company* company = AddCompany(true);
  for (auto& t : company->territories) t.access = 0x0F;
  const int32_t owner = static_cast<int32_t>(company->id);
  const int32_t w = g_MapWidth, h = g_MapHeight;
  // Counts the exits, laid or preview, that would step outside the map. On a cell at x = 0 an exit
  // west leads to x = -1 and counts as bad.
  auto offMapExits = [&](int32_t x, int32_t y) {
    const uint16_t id = MapCellAt(x, y)->track_piece;
    if (!id) return 0;
    const TrackPiece* p = GetTrackPiece(id);
    int bad = 0;
    for (int d = 0; d < 8; ++d) {
      if (!((p->exits | p->preview_exits) >> d & 1)) continue;
      const int32_t nx = x + TrackDx[d], ny = y + TrackDy[d];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) ++bad;
    }
    return bad;
  };
  int placed = 0, previews = 0;
  for (int type = 0; type < 24; ++type)
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // Leaves a band four cells deep along each edge: columns 0 to 3 and w - 4 to w - 1, and
        // the same for rows. Inner positions are skipped.
        if (x > 3 && y > 3 && x < w - 4 && y < h - 4) continue;
        if (!FootprintFitsMap(x, y, type)) continue;
        const bool allowed = CanPlaceBuilding(x, y, type, owner, 1, 0, 1, nullptr, nullptr, 0);
        // Mode 3 creates the refused preview, so a position is exercised even when the placement
        // test turns it down.
        const uint32_t id = CreateBuilding(x, y, type, allowed ? 0 : 3, owner, 0, 0);
        ASSERT_NE(id, 0u);
        ++(allowed ? placed : previews);
        const Building* b = GetBuilding(id);
        // Looks at the entrance cell and its eight neighbours, because the track pieces beside the
        // entrance get exits too. The bounds test comes before any cell lookup, as a neighbour can
        // lie off the map.
        for (int32_t cy = b->entrance_y - 1; cy <= b->entrance_y + 1; ++cy)
          for (int32_t cx = b->entrance_x - 1; cx <= b->entrance_x + 1; ++cx)
            if (allowed && cx >= 0 && cy >= 0 && cx < w && cy < h) {
              EXPECT_EQ(offMapExits(cx, cy), 0) << "type " << type << " at " << x << "," << y;
            }
        // Copied out before DeleteBuilding, since the clearing loop needs the entrance after the
        // building is gone.
        const int32_t ex = b->entrance_x, ey = b->entrance_y;
        DeleteBuilding(id);
        // A built station's track stays as laid track: cleared for the next.
        for (int32_t cy = ey - 1; cy <= ey + 1; ++cy)
          for (int32_t cx = ex - 1; cx <= ex + 1; ++cx)
            if (allowed && cx >= 0 && cy >= 0 && cx < w && cy < h) SetTrackDirections(MapCellAt(cx, cy), 0, 0, 0);
        // Checked after each placement so that a leaked track piece is reported with the type and
        // position that caused it and cannot distort the next one.
        ASSERT_EQ(PoolUsedCount(g_TrackPiecePool), 0u) << "type " << type << " at " << x << "," << y;
      }
  // Both counters must move, otherwise one of the two branches was never exercised and the checks
  // above prove less than they seem to.
  EXPECT_GT(placed, 0);
  EXPECT_GT(previews, 0);
  EXPECT_EQ(PoolUsedCount(g_TrackPiecePool), 0u);
}

TEST_F(BuildingTest, NewKindIsAnnouncedOnce) {
  CreateBuilding(10, 10, kOilRefinery, 0, 0, 0, 0);
  ASSERT_EQ(Messages(), 1);
  // This is text 95, the form without a place name; text 94 is the one with a %1 to fill in.
  EXPECT_STREQ(g_GameMessageHead->text, "New industry");
  EXPECT_EQ(g_GameMessageHead->kind, 1u);
  CreateBuilding(20, 10, kOilRefinery, 0, 0, 0, 0);
  EXPECT_EQ(Messages(), 1);
  // Previews announce nothing; the free-edit flag keeps the news quiet but
  // still marks the kind.
  CreateBuilding(30, 30, kHouse, 1, 0, 0, 0);
  EXPECT_EQ(Messages(), 1);
  g_GameState.free_edit = 1;
  CreateBuilding(30, 30, kHouse, 0, 0, 0, 0);
  EXPECT_EQ(Messages(), 1);
  // Index 18 is the kind of the house type, not its type number 29.
  EXPECT_EQ(+g_GameState.kind_announced[18], 1);
}

TEST_F(BuildingTest, StationStyle) {
  Company* mine = AddCompany(true);
  const int32_t mineId = static_cast<int32_t>(mine->id);
  Company* theirs = AddCompany(false);
  const int32_t theirsId = static_cast<int32_t>(theirs->id);
  g_CurrentCompanyId = mineId;
  // For the current company the last argument decides the style, so 1 and 0 come back unchanged.
  EXPECT_EQ(GetBuilding(CreateBuilding(10, 10, kSmallStation, 1, mineId, 0, 1))->style, 1);
  EXPECT_EQ(GetBuilding(CreateBuilding(10, 20, kSmallStation, 1, mineId, 0, 0))->style, 0);
  // Another company's station takes its nearest town's style.
  const uint32_t cid = PoolAlloc(g_CityPool, nullptr);
  City* city = GetCity(cid);
  ASSERT_NE(city, nullptr);
  // Clears the new pool entry so that fields not set below hold zero.
  std::memset(city, 0, sizeof *city);
  city->id = static_cast<uint16_t>(cid);
  city->x = 30;
  city->y = 30;
  city->station_style = 3;
  // The requested style is 1, yet the town's 3 wins because the owner is not the current company.
  // The town at (30, 30) is the only one this test adds, ten cells from the station.
  EXPECT_EQ(GetBuilding(CreateBuilding(30, 20, kSmallStation, 1, theirsId, 0, 1))->style, 3);
}

TEST_F(BuildingTest, RemovalTakesLotsAndLinks) {
  const uint32_t sid = CreateBuilding(20, 20, kSmallStation, 0, 0, 0, 0);
  const uint32_t station = GetBuilding(sid)->station;
  const uint32_t house = CreateBuilding(21, 21, kHouse, 0, 0, 0, 0);
  // The house stands next to the station, so creating it makes the link that its removal has to
  // take away again.
  EXPECT_EQ(+GetBuilding(house)->link_count, 1);
  CargoLotCreate(GetBuilding(house), 0);
  CargoLotCreate(GetBuilding(house), 0);
  EXPECT_EQ(PoolUsedCount(g_CargoLotPool), 2u);
  DestroyBuilding(GetBuilding(house), 0);
  EXPECT_EQ(PoolUsedCount(g_CargoLotPool), 0u);
  EXPECT_EQ(+GetStation(station)->link_count, 1);  // its own building only
  EXPECT_EQ(+GetBuilding(house)->destroyed, 1);
}

}  // namespace

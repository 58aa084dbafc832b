/*
 * Checks clearing a square of map cells for a company: what it costs, what it removes and when it
 * is refused. The fixture gives one company plenty of cash and goodwill and turns off the map
 * editor and free edit, both of which lift some of the refusals. Tests put trees, track, buildings
 * or a city on the map and then either ask for the price alone or really clear. Refused calls are
 * checked by reason code, and several also by a world hash that must not change.
 */
#include "world/terrain/area_clearing.h"

#include <gtest/gtest.h>

#include "world/terrain/terrain_tools.h"
#include "tests/support/world_hash.h"
#include "tests/world/track/track_world.h"
#include "world/buildings/building_type.h"
#include "world/state/selections.h"
#include "world/towns/city.h"
#include "world/track/track_removal.h"

namespace {

class AreaClearing : public ::testing::Test {
 protected:
  void SetUp() override {
    g_MapEditorFlag = 0;
    g_GameState.free_edit = 0;
    g_FloodFillLetPass = 0;
    // The track world is a member, so it is fully built before SetUp runs and can already take a
    // company.
    id = static_cast<int32_t>(world.AddCompany(true));
    c = GetCompany(id);
    c->balance[0] = 1e6;
    c->goodwill = 5000;
  }
  // Replaces just the ground kind, with 1, and the density, and keeps the other bits of both
  // bytes.
  static void Trees(int32_t x, int32_t y, int density) {
    MapCell& cell = *TrackWorld::Cell(x, y);
    cell.b2 = static_cast<uint8_t>((cell.b2 & ~kCellGroundKindMask) | 1);
    cell.b3 = static_cast<uint8_t>((cell.b3 & ~kCellDensityMask) | density);
  }
  void Lay(int32_t x, int32_t y, uint8_t mask) { CreateTrackPiece(TrackWorld::Cell(x, y), mask, 0, 0, id, 1); }
  // The cost starts at -1 and a refusal leaves it alone, so -1 means refused, while 0 means there
  // is nothing to pay for.
  int32_t Price(int32_t x, int32_t y, int32_t r, int32_t* reason = nullptr) {
    int32_t cost = -1;
    ClearArea(id, x, y, r, 1, &cost, reason, 0, 1);
    return cost;
  }
  TrackWorld world;
  int32_t id = 0;
  Company* c = nullptr;
};

}  // namespace

TEST_F(AreaClearing, RadiusZeroClearsOneCell) {
  Trees(5, 5, 5);
  Trees(6, 5, 5);
  int32_t cost = -1, reason = -1;
  EXPECT_EQ(ClearArea(id, 5, 5, 0, 0, &cost, &reason, 0, 1), 1);
  // Five trees at 1000 each; the five on the next cell lie outside radius 0 and stay.
  EXPECT_EQ(cost, 5000);
  EXPECT_EQ(reason, 0);
  EXPECT_EQ(TileFeatureCount(TrackWorld::Cell(5, 5)), 0);
  EXPECT_EQ(TileFeatureCount(TrackWorld::Cell(6, 5)), 5);
  EXPECT_DOUBLE_EQ(c->balance[0], 1e6 - 5000);
  EXPECT_EQ(c->goodwill + 0, 5000 - (200 + 70));  // 200 + trunc(sqrt(5000))
}

TEST_F(AreaClearing, PricesOfTrackTreesAndBuildings) {
  EXPECT_EQ(Price(5, 5, 2), 0);
  Lay(5, 5, 0x44);
  EXPECT_EQ(Price(5, 5, 0), 1000);
  // An own building at a tenth of its type's cost, another's (unowned, not a
  // station) at three quarters; the sum rounds down to thousands.
  const uint32_t own = world.AddBuilding(20, 20, 1, 3, 0);
  GetBuilding(own)->owner = static_cast<uint16_t>(id);
  // The type table outlives this test, so the changed cost has to be put back at the end.
  const uint32_t typeCost = g_BuildingTypes[3].cost;
  // A tenth of 9990 is 999, which with 1000 for the track on the neighbouring cell makes 1999.
  // Radius 1 is needed to take in both.
  g_BuildingTypes[3].cost = 9990;
  Lay(20, 21, 0x11);
  EXPECT_EQ(Price(20, 20, 1), 1000);  // 1000 + 999 = 1999
  world.AddBuilding(30, 30, 1, 3, 0);
  EXPECT_EQ(Price(30, 30, 0), 7000);  // trunc(7492.5)
  g_BuildingTypes[3].cost = typeCost;
}

TEST_F(AreaClearing, Refusals) {
  Lay(5, 5, 0x44);
  TrackTrainEntry entry{};
  entry.train = static_cast<uint16_t>(world.AddTrain(1));
  // A train entry on the piece marks the track as occupied, and that alone must stop the clearing.
  TrackWorld::Piece(5, 5)->train_list = static_cast<uint16_t>(PoolAlloc(g_TrackTrainEntryPool, &entry));
  const uint64_t before = cdv_test::WorldContentHash();
  int32_t reason = 0, cost = -1;
  EXPECT_EQ(ClearArea(id, 5, 5, 1, 0, &cost, &reason, 0, 1), 0);
  EXPECT_EQ(reason, kRemoveTrain);
  EXPECT_EQ(cost, -1);
  EXPECT_EQ(ClearAreaReasonText(reason), 1123);
  EXPECT_EQ(cdv_test::WorldContentHash(), before);
  // Takes the train off again, so that the cash checks further down can use the same piece.
  TrackWorld::Piece(5, 5)->train_list = 0;

  // Another company's building.
  const uint32_t b = world.AddBuilding(10, 10, 1, 3, 0);
  const uint32_t rival = world.AddCompany(false);
  c = GetCompany(id);  // the pool may have moved
  GetBuilding(b)->owner = static_cast<uint16_t>(rival);
  EXPECT_EQ(Price(10, 10, 0, &reason), -1);
  EXPECT_EQ(reason, kClearForeignBuilding);
  // The map editor ignores who owns a building, so the same request now gets a price.
  g_MapEditorFlag = 1;
  EXPECT_NE(Price(10, 10, 0, &reason), -1);
  g_MapEditorFlag = 0;

  // Cash below the cost, except in free edit.
  c->balance[0] = 900;
  EXPECT_EQ(ClearArea(id, 5, 5, 0, 0, nullptr, &reason, 0, 1), 0);
  EXPECT_EQ(reason, kClearCash);
  EXPECT_NE(TrackWorld::Cell(5, 5)->track_piece + 0, 0);
  g_GameState.free_edit = 1;
  EXPECT_EQ(ClearArea(id, 5, 5, 0, 0, nullptr, &reason, 0, 1), 1);
  EXPECT_EQ(TrackWorld::Cell(5, 5)->track_piece + 0, 0);
  g_GameState.free_edit = 0;
}

TEST_F(AreaClearing, BadCommandsAndNoCompanyChangeNothing) {
  Trees(5, 5, 3);
  const uint64_t before = cdv_test::WorldContentHash();
  int32_t reason = 0;
  // Radius -1 and radius 51 are both out of range and are refused before anything is touched.
  EXPECT_EQ(ClearArea(id, 5, 5, -1, 0, nullptr, &reason, 0, 1), 0);
  EXPECT_EQ(ClearArea(id, 5, 5, 51, 0, nullptr, &reason, 0, 1), 0);
  // Company 0 has no cash to read outside free edit.
  EXPECT_EQ(ClearArea(0, 5, 5, 0, 0, nullptr, &reason, 0, 1), 0);
  EXPECT_EQ(reason, kClearCash);
  EXPECT_EQ(cdv_test::WorldContentHash(), before);
  g_GameState.free_edit = 1;
  EXPECT_EQ(ClearArea(0, 5, 5, 0, 0, nullptr, &reason, 0, 1), 1);
  EXPECT_EQ(TileFeatureCount(TrackWorld::Cell(5, 5)), 0);
}

// The map editor clears for nobody, as a free-edit game does, and takes the
// places on the cleared cells with it.
TEST_F(AreaClearing, TheEditorClearsForNobodyAndTakesItsPlaces) {
  g_MapEditorFlag = 1;
  const uint32_t city = CityCreateAt(8, 8);
  ASSERT_NE(city, 0u);
  Trees(8, 8, 3);
  int32_t reason = -1;
  EXPECT_EQ(ClearArea(0, 8, 8, 0, 0, nullptr, &reason, 0, 1), 1);
  // Success writes 0 over the -1 set above, so the reason is filled in even when nothing went
  // wrong.
  EXPECT_EQ(reason, 0);
  EXPECT_EQ(CityAtCellObject(8, 8), nullptr);
  EXPECT_EQ(TileFeatureCount(TrackWorld::Cell(8, 8)), 0);
  g_MapEditorFlag = 0;
}

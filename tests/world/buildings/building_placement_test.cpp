#include <gtest/gtest.h>

#include "screens/tools/build_tools.h"
#include "tests/world/buildings/building_world.h"
#include "world/buildings/cargo_query.h"
#include "world/buildings/building_placement.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"
#include "world/track/track.h"

namespace {

constexpr int kHouse = 29;        // 001
constexpr int kGrainFarm = 34;    // 6 x 6, fields inside a border
constexpr int kPort = 86;         // water cells, a water border and one land cell
constexpr int kTheatre = 90;      // 001 200: a house with its frontage east of it
constexpr int kSmallStation = 0;  // orientation 0: the platform runs west-east

class BuildingPlacementTest : public BuildingWorld {
 protected:
  static void SetWater(int x, int y) {
    for (int t = 0; t < kTerrainTypeCount; ++t)
      if (TerrainClassOfType(t) == 18) {
        MapCellSetTerrain(*MapCellAt(x, y), static_cast<uint16_t>(t));
        return;
      }
  }
  static void LayTrack(int x, int y, uint8_t exits) { CreateTrackPiece(MapCellAt(x, y), exits, 0, 0, 0, 0); }
  static bool Place(int type, int x, int y, int needGround = 0) {
    return CanPlaceBuilding(x, y, type, 0, 1, 0, 1, nullptr, nullptr, needGround);
  }
};

TEST_F(BuildingPlacementTest, GroundAndMapEdge) {
  EXPECT_TRUE(Place(kHouse, 10, 10));
  SetWater(10, 10);
  EXPECT_FALSE(Place(kHouse, 10, 10));

  // The port at (20, 20): water cells and border on rows 18..21, land at (20, 22).
  for (int y = 18; y <= 21; ++y)
    for (int x = 19; x <= 22; ++x) SetWater(x, y);
  EXPECT_TRUE(Place(kPort, 20, 20));
  SetWater(20, 22);
  EXPECT_FALSE(Place(kPort, 20, 20));
  EXPECT_FALSE(Place(kPort, 20, 19));  // its water cells on land

  // The farm's border would leave the map although its fields and buildings fit.
  EXPECT_TRUE(FootprintFitsMap(1, 10, kGrainFarm));
  EXPECT_FALSE(Place(kGrainFarm, 1, 10));
  EXPECT_TRUE(Place(kGrainFarm, 2, 10));

  // A river or a track cell refuses a house; the editor tag only city growth.
  MapCellAt(30, 30)->b1 |= kCellRiver;
  EXPECT_FALSE(Place(kHouse, 30, 30));
  MapCellAt(31, 30)->b2 |= kCellRiverBridge;
  EXPECT_FALSE(Place(kHouse, 31, 30));
  MapCellAt(32, 30)->b1 |= kCellEditorTag;
  EXPECT_TRUE(Place(kHouse, 32, 30));
  EXPECT_FALSE(CanPlaceBuilding(32, 30, kHouse, 0, 0, 0, 1, nullptr, nullptr, 0));
}

TEST_F(BuildingPlacementTest, FrontageAndGroundFlag) {
  // The theatre's house is at (10, 10) and its frontage at (11, 10).
  EXPECT_TRUE(Place(kTheatre, 10, 10, 0));
  EXPECT_FALSE(Place(kTheatre, 10, 10, 1));
  MapCellAt(11, 10)->b3 |= kCellGroundFlag;
  EXPECT_TRUE(Place(kTheatre, 10, 10, 1));
  MapCellAt(10, 10)->b3 |= kCellGroundFlag;
  EXPECT_FALSE(Place(kTheatre, 10, 10, 0));  // solid land never on ground-flag cells
}

TEST_F(BuildingPlacementTest, OtherBuildingsAndTheAllowedOne) {
  const uint32_t house = CreateBuilding(10, 10, kHouse, 0, 0, 0, 0);
  ASSERT_NE(house, 0u);
  EXPECT_FALSE(Place(kHouse, 10, 10));
  EXPECT_TRUE(CanPlaceBuilding(10, 10, kHouse, 0, 1, house, 1, nullptr, nullptr, 0));
  const uint32_t other = CreateBuilding(20, 20, kHouse, 0, 0, 0, 0);
  EXPECT_FALSE(CanPlaceBuilding(10, 10, kHouse, 0, 1, other, 1, nullptr, nullptr, 0));
  EXPECT_EQ(DemolishBuildingAt(10, 10), 1);
  EXPECT_EQ(DemolishBuildingAt(10, 10), 0);
  EXPECT_TRUE(Place(kHouse, 10, 10));
  EXPECT_FALSE(CanPlaceBuilding(10, 10, -1, 0, 1, 0, 1, nullptr, nullptr, 0));
  EXPECT_FALSE(CanPlaceBuilding(10, 10, kBuildingTypeCount, 0, 1, 0, 1, nullptr, nullptr, 0));
}

TEST_F(BuildingPlacementTest, StationEntrance) {
  const int x = 20, y = 20;
  int ex, ey;
  FindStationAnchor(0, 0, x, y, &ex, &ey);
  const uint8_t west = 1 << 6, east = 1 << 2;
  struct Case {
    const char* name;
    uint8_t atE, atB, atA;  // B east of the anchor, A west of it
    bool placed;
    int unconnected, trackNeeded;
  } cases[] = {
      {"open ground", 0, 0, 0, true, 1, 1},
      {"straight through", west | east, west, east, true, 0, 0},
      {"curve at the entrance", west | (1 << 4), 0, 0, false, -1, -1},
      {"track ending east in line", 0, west | east, 0, true, 0, 1},
      {"a diagonal touching the west neighbour", 0, 0, 1 << 5, true, 0, 1},
      // Entrance track may not turn the crossing into a T-junction.
      {"track crossing the east neighbour", 0, (1 << 0) | (1 << 4), 0, false, -1, -1},
      {"a diagonal crossing the east neighbour", 0, (1 << 1) | (1 << 5), 0, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int dx = -1; dx <= 1; ++dx) {
      MapCell* cell = MapCellAt(ex + dx, ey);
      if (cell->track_piece) DeleteTrackPiece(cell->track_piece);
      cell->track_piece = 0;
    }
    if (c.atE) LayTrack(ex, ey, c.atE);
    if (c.atB) LayTrack(ex + 1, ey, c.atB);
    if (c.atA) LayTrack(ex - 1, ey, c.atA);
    int32_t unconnected = -1, trackNeeded = -1;
    EXPECT_EQ(CanPlaceBuilding(x, y, kSmallStation, 0, 1, 0, 1, &unconnected, &trackNeeded, 0), c.placed);
    EXPECT_EQ(unconnected, c.unconnected);
    EXPECT_EQ(trackNeeded, c.trackNeeded);
  }
  // Without the entrance test the outputs are left alone.
  int32_t unconnected = -1;
  EXPECT_TRUE(CanPlaceBuilding(x, y, kSmallStation, 0, 1, 0, 0, &unconnected, nullptr, 0));
  EXPECT_EQ(unconnected, -1);
}

TEST_F(BuildingPlacementTest, BiggerStationReplacesItsOwn) {
  const uint32_t small = CreateBuilding(20, 20, kSmallStation, 0, 0, 0, 0);
  const uint32_t elsewhere = CreateBuilding(30, 30, kSmallStation, 0, 0, 0, 0);
  constexpr int kMediumStation = 8;
  EXPECT_FALSE(CanPlaceBuilding(20, 20, kMediumStation, 0, 1, 0, 1, nullptr, nullptr, 0));
  EXPECT_TRUE(CanPlaceBuilding(20, 20, kMediumStation, 0, 1, small, 1, nullptr, nullptr, 0));
  EXPECT_FALSE(CanPlaceBuilding(20, 20, kMediumStation, 0, 1, elsewhere, 1, nullptr, nullptr, 0));
}

TEST_F(BuildingPlacementTest, StationAcrossTrack) {
  // Anchor (20, 20), track running east: the station fits on open ground and
  // not where a house stands on its station house cell.
  EXPECT_TRUE(StationFitsOnTrack(20, 20, 0, 0, 0, 2));
  CreateBuilding(20, 19, kHouse, 0, 0, 0, 0);
  EXPECT_FALSE(StationFitsOnTrack(20, 20, 0, 0, 0, 2));
  EXPECT_FALSE(StationFitsOnTrack(49, 20, 0, 0, 0, 2));
}

}  // namespace

namespace {

class BuildDirectionTest : public BuildingPlacementTest {};

TEST_F(BuildDirectionTest, ChosenOrientationTurnsWithTheView) {
  // Without a map view the rotation is 0: choice c gives orientation c + 5.
  for (int32_t choice = 0; choice < 8; ++choice) {
    BuildToolParams[2] = choice;
    int32_t type = 8 + 3;  // medium station, any orientation
    FindBuildDirectionNear(&type, 10, 10);
    EXPECT_EQ(type, 8 + ((choice + 5) & 7));
  }
}

TEST_F(BuildDirectionTest, AutomaticOrientation) {
  BuildToolParams[2] = 8;
  // Open ground: every site needs track and touches none, so no orientation
  // is accepted and the type stays.
  int32_t type = 5;
  FindBuildDirectionNear(&type, 40, 40);
  EXPECT_EQ(type, 5);
  // Track running north-south through (20, 20) makes the stations across it
  // straight-through sites: orientation 2 or 6 (platform north-south).
  for (int y = 15; y <= 25; ++y) LayTrack(20, y, (1 << 0) | (1 << 4));
  type = 0;
  FindBuildDirectionNear(&type, 20, 20);
  EXPECT_TRUE(type == 2 || type == 6) << type;
  // Water all around: nothing fits within 3 and the type stays.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 12; ++x) SetWater(x, y);
  type = 13;
  FindBuildDirectionNear(&type, 5, 5);
  EXPECT_EQ(type, 13);
}

}  // namespace

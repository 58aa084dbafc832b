#include <gtest/gtest.h>

#include "screens/tools/build_tools.h"
#include "tests/world/buildings/building_world.h"
#include "world/buildings/service_link.h"

namespace {

constexpr int kHouse = 29;      // 1 x 1
constexpr int kGrainFarm = 34;  // 6 x 6: fields inside a border, two solid cells
constexpr int kSmallStation = 0;
constexpr int kMediumStation = 8;
constexpr int kLargeStation = 16;

class ServiceLinkTest : public BuildingWorld {};

TEST_F(ServiceLinkTest, CatchmentByDistanceAndRadius) {
  struct Case {
    int stationType, type, x, y;
    bool inRange;
    int distance;
  } cases[] = {
      {kSmallStation, kHouse, 12, 10, true, 2},   // distance 2
      {kSmallStation, kHouse, 12, 12, true, 2},   // 2.83 truncated
      {kSmallStation, kHouse, 13, 10, false, 0},  // 3
      {kMediumStation, kHouse, 13, 12, true, 3},
      {kMediumStation, kHouse, 14, 10, true, 4},
      {kLargeStation, kHouse, 18, 10, true, 8},
      {kLargeStation, kHouse, 30, 10, false, 0},  // 20 cells: the quick test refuses
      // The farm covers cells 18..23 with its border; its fields reach (19, 20).
      {kSmallStation, kGrainFarm, 20, 20, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " at " << c.x << "," << c.y);
    const int ax = c.type == kGrainFarm ? 16 : 10, ay = c.type == kGrainFarm ? 20 : 10;
    Station* s = PutStationRecord(c.stationType, ax, ay);
    const Building* b = PutRecord(c.type, c.x, c.y);
    int32_t d = -1;
    EXPECT_EQ(ServiceLinkInRange(b, GetBuilding(s->building), &d), c.inRange);
    if (c.inRange) {
      EXPECT_EQ(d, c.distance);
    }
  }
}

TEST_F(ServiceLinkTest, FieldsCountButTheirBorderDoesNot) {
  // Anchor (16, 20): the border cell (18, 20) is 2 away, the nearest field 3.
  const Building* farm = PutRecord(kGrainFarm, 20, 20);
  EXPECT_FALSE(ServiceLinkInRange(farm, GetBuilding(PutStationRecord(kSmallStation, 16, 20)->building), nullptr));
  // Anchor (17, 20): the field (19, 20) is 2 away; the farm's buildings are 4.47.
  int32_t d = -1;
  EXPECT_TRUE(ServiceLinkInRange(farm, GetBuilding(PutStationRecord(kSmallStation, 17, 20)->building), &d));
  EXPECT_EQ(d, 2);
}

TEST_F(ServiceLinkTest, PreviewStationUsesTheToolsAnchorAndType) {
  const Building* house = PutRecord(kHouse, 14, 10);
  Building* preview = PutRecord(kSmallStation, 10, 10);
  g_PreviewStationType = kMediumStation;
  g_PreviewStationAnchor = {10, 10};
  EXPECT_TRUE(ServiceLinkInRange(house, preview, nullptr));
  g_PreviewStationType = kSmallStation;
  EXPECT_FALSE(ServiceLinkInRange(house, preview, nullptr));
  g_PreviewStationAnchor = {-1, -1};
  EXPECT_FALSE(ServiceLinkInRange(house, preview, nullptr));
}

TEST_F(ServiceLinkTest, StationBuildingsServeOnlyThemselves) {
  Station* a = PutStationRecord(kSmallStation, 10, 10);
  Station* b = PutStationRecord(kSmallStation, 11, 11);
  const uint32_t aId = a->id, bId = b->id;
  RelinkStation(aId);
  a = GetStation(aId);
  ASSERT_EQ(+a->link_count, 1);
  EXPECT_EQ(+GetServiceLink(a->link_head)->building, +a->building);
  EXPECT_EQ(+GetBuilding(GetStation(bId)->building)->link_count, 0);
}

TEST_F(ServiceLinkTest, RelinkAndRemoveKeepBothListsAndCounts) {
  const uint32_t s1 = PutStationRecord(kSmallStation, 10, 10)->id;
  const uint32_t s2 = PutStationRecord(kSmallStation, 13, 10)->id;
  const uint32_t near1 = PutRecord(kHouse, 9, 12)->id;   // only s1
  const uint32_t both = PutRecord(kHouse, 12, 11)->id;   // s1 and s2
  const uint32_t far = PutRecord(kHouse, 30, 30)->id;    // neither
  RelinkBuilding(both);
  RelinkStation(s1);
  // s1: its own building, near1 and both (both was already linked by RelinkBuilding
  // and is linked again: relinking never removes).
  Building* b = GetBuilding(both);
  EXPECT_EQ(+b->link_count, 3);
  EXPECT_EQ(+GetStation(s1)->link_count, 4);
  EXPECT_EQ(+GetStation(s2)->link_count, 1);
  // Newest first in both lists.
  EXPECT_EQ(+GetServiceLink(b->link_head)->station, s1);
  EXPECT_EQ(+GetServiceLink(GetStation(s2)->link_head)->building, both);
  EXPECT_EQ(+GetServiceLink(b->link_head)->distance, 2);

  RemoveBuildingLinks(both);
  b = GetBuilding(both);
  EXPECT_EQ(+b->link_head, 0u);
  EXPECT_EQ(+b->link_count, 0);
  // One link of the building leaves each station's list.
  EXPECT_EQ(+GetStation(s1)->link_count, 3);
  EXPECT_EQ(+GetStation(s2)->link_count, 0);
  EXPECT_EQ(+GetStation(s2)->link_head, 0u);
  EXPECT_EQ(PoolUsedCount(g_ServiceLinkPool), 3u);

  RemoveStationLinks(s1);
  EXPECT_EQ(+GetStation(s1)->link_count, 0);
  EXPECT_EQ(+GetBuilding(near1)->link_count, 0);
  EXPECT_EQ(+GetBuilding(both)->link_count, 0);
  EXPECT_EQ(+GetBuilding(far)->link_count, 0);
  EXPECT_EQ(PoolUsedCount(g_ServiceLinkPool), 1u);  // the second link of both, whose list was already cleared
}

}  // namespace

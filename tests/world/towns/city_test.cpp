#include "world/towns/city.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/language.h"
#include "scenario/game_file_header.h"
#include "tests/world/towns/city_world.h"
#include "world/state/game_messages.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_class.h"

namespace {

TEST_F(CityWorld, NoCityOwnsNothing) {
  EXPECT_EQ(CityAtCell(10, 10, 0), 0u);
  EXPECT_EQ(CityAtCell(10, 10, 1), 0u);
  EXPECT_EQ(NearestCity(10, 10), -1);
  CityRecomputeBounds();  // nothing to do, nothing to break
}

TEST_F(CityWorld, CreateRefusesAnOccupiedCentreAndDeleteTakesTheCityOff) {
  const uint32_t a = CityCreateAt(5, 6);
  ASSERT_NE(a, 0u);
  EXPECT_EQ(CityCreateAt(5, 6), 0u);
  const City* c = GetCity(a);
  EXPECT_EQ(+c->size_class, 2);
  EXPECT_EQ(+c->station_style, 1);
  EXPECT_EQ(+c->growth_percent, 100u);
  EXPECT_GE(+c->random_factor, 80);
  EXPECT_LE(+c->random_factor, 120);
  EXPECT_EQ(+c->kind_weights[52], 100);
  EXPECT_EQ(+c->max_x, g_MapWidth - 1);
  EXPECT_STREQ(c->name, "Unnamed Town Of Longe");  // text 29 cut to 21 characters
  EXPECT_EQ(CityAtCellObject(5, 6), c);
  EXPECT_EQ(CityAtCellObject(6, 6), nullptr);

  const uint32_t b1 = AddBuilding(18, 5, 7), b2 = AddBuilding(18, 6, 7);
  GetBuilding(b1)->city = GetBuilding(b2)->city = static_cast<uint16_t>(a);
  CityLinkBuilding(GetCity(a), GetBuilding(b1));
  CityLinkBuilding(GetCity(a), GetBuilding(b2));
  EXPECT_EQ(+GetCity(a)->building_head, b2);
  CityDeleteAtCell(5, 6);
  EXPECT_FALSE(CityIsLive(a));
  EXPECT_EQ(+GetBuilding(b1)->city, 0);
  EXPECT_EQ(+GetBuilding(b2)->next_in_city, 0);
  EXPECT_EQ(CityAtCellObject(5, 6), nullptr);
}

TEST_F(CityWorld, UnlinkKeepsTheRestOfTheList) {
  const uint32_t a = Town(20, 20, 2);
  uint32_t b[3];
  for (int i = 0; i < 3; ++i) {
    b[i] = AddBuilding(18, 20 + i, 21);
    GetBuilding(b[i])->city = static_cast<uint16_t>(a);
    CityLinkBuilding(GetCity(a), GetBuilding(b[i]));
  }
  CityUnlinkBuilding(GetCity(a), GetBuilding(b[1]));  // middle
  EXPECT_EQ(+GetCity(a)->building_head, b[2]);
  EXPECT_EQ(+GetBuilding(b[2])->next_in_city, b[0]);
  EXPECT_EQ(+GetBuilding(b[1])->city, 0);
  CityUnlinkBuilding(GetCity(a), GetBuilding(b[1]));  // no longer listed: nothing changes
  EXPECT_EQ(+GetCity(a)->building_head, b[2]);
  CityUnlinkBuilding(GetCity(a), GetBuilding(b[2]));  // head
  EXPECT_EQ(+GetCity(a)->building_head, b[0]);
}

TEST_F(CityWorld, RelinkMovesBuildingsToTheTownOwningTheirCell) {
  const uint32_t a = Town(20, 20, 2);
  uint32_t b[3];
  for (int i = 0; i < 3; ++i) {
    b[i] = AddBuilding(18, 20 + 3 * i, 20);
    GetBuilding(b[i])->city = static_cast<uint16_t>(a);
    CityLinkBuilding(GetCity(a), GetBuilding(b[i]));
  }
  const uint32_t c = Town(27, 20, 2);  // nearer to the third building
  CitiesRelinkAllBuildings();
  EXPECT_EQ(+GetBuilding(b[0])->city, a);
  EXPECT_EQ(+GetBuilding(b[1])->city, a);
  EXPECT_EQ(+GetBuilding(b[2])->city, c);
  EXPECT_EQ(+GetCity(c)->building_head, b[2]);
  EXPECT_EQ(+GetBuilding(b[2])->next_in_city, 0);
  // Pool order: the first building left and rejoined first, so it is now last.
  EXPECT_EQ(+GetCity(a)->building_head, b[1]);
  EXPECT_EQ(+GetBuilding(b[1])->next_in_city, b[0]);
  EXPECT_EQ(+GetBuilding(b[0])->next_in_city, 0);
}

TEST_F(CityWorld, CellOwnershipByRadiusDistanceAndKind) {
  // Town A (size 0, radius 4) at (10,10); town B (size 0) at (16,10); area C at
  // (40,40); area D at (30,10). Rectangles are the whole map.
  const uint32_t a = Town(10, 10, 0), b = Town(16, 10, 0), c = Area(40, 40), d = Area(30, 10);
  struct Case {
    int32_t x, y;
    uint32_t owner;
  } cases[] = {
      {10, 14, a},  // d² 16 = radius²: inside
      {10, 15, d},  // one step out: the nearest area
      {13, 10, a},  // d² 9 to both: the earlier town keeps it
      {14, 10, b},  // nearer B
      {12, 13, a},  // d² 13 to A, 25 to B (outside its radius)
      {40, 36, c},
      {35, 25, c},  // d² 250 to C and to D: the earlier area keeps it
  };
  for (const Case& k : cases) EXPECT_EQ(CityAtCell(k.x, k.y, 0), k.owner) << k.x << "," << k.y;
  const uint32_t e = Town(10, 16, 0);
  EXPECT_EQ(CityAtCell(10, 13, 0), a);  // 9 and 9
  EXPECT_EQ(CityAtCell(10, 14, 0), e);  // 16 and 4
}

TEST_F(CityWorld, RectanglesLimitOwnershipUnlessIgnored) {
  const uint32_t a = Town(10, 10, 1), area = Area(30, 30);
  CityRecomputeBounds();
  const City* t = GetCity(a);
  EXPECT_EQ(+t->min_x, 4);  // radius 6
  EXPECT_EQ(+t->max_x, 16);
  EXPECT_EQ(+t->min_y, 4);
  EXPECT_EQ(+t->max_y, 16);
  // The area owns every other cell of the map.
  const City* ar = GetCity(area);
  EXPECT_EQ(+ar->min_x, 0);
  EXPECT_EQ(+ar->max_x, g_MapWidth - 1);
  EXPECT_EQ(+ar->land_cells + t->land_cells, static_cast<uint32_t>(g_MapWidth * g_MapHeight));
  // Shrink the area's rectangle: cells outside it belong to nobody unless
  // bounds are ignored.
  GetCity(area)->min_x = 20;
  EXPECT_EQ(CityAtCell(5, 30, 0), 0u);
  EXPECT_EQ(CityAtCell(5, 30, 1), area);
}

TEST_F(CityWorld, BoundsCountLandAndGiveAnEmptyTownTheWholeMap) {
  const uint32_t a = Town(10, 10, 0);
  const uint32_t b = Town(10, 10, 0);  // same centre, later: owns nothing
  SetClass(10, 10, kTerrainWater);
  SetClass(11, 10, 8);
  SetClass(12, 10, 3);
  CityRecomputeBounds();
  // Radius 4: 49 cells within d² <= 16, two of them not land.
  EXPECT_EQ(+GetCity(a)->land_cells, 47u);
  EXPECT_EQ(+GetCity(a)->min_x, 6);
  EXPECT_EQ(+GetCity(b)->land_cells, 0u);
  EXPECT_EQ(+GetCity(b)->min_x, 0);
  EXPECT_EQ(+GetCity(b)->max_y, g_MapHeight - 1);
  // A map without areas leaves far cells to nobody.
  EXPECT_EQ(CityAtCell(40, 40, 0), 0u);
}

TEST_F(CityWorld, NearestTownAndLabelsUnderTheAlternateEconomy) {
  const uint32_t a = Town(10, 10, 0);
  const uint32_t label = Town(20, 20, 0);
  GetCity(label)->kind = 2;
  Area(21, 21);
  EXPECT_EQ(NearestCity(19, 19), static_cast<int32_t>(a));
  g_GameFileHeader.alternate_economy = 1;
  EXPECT_EQ(NearestCity(19, 19), static_cast<int32_t>(label));
  SetClass(20, 20, kTerrainWater);  // a label on water is never chosen
  EXPECT_EQ(NearestCity(19, 19), static_cast<int32_t>(a));
  g_GameFileHeader.alternate_economy = 0;
  // Whole distances tie (both 3): the lower id wins.
  const uint32_t b = Town(16, 10, 0);
  EXPECT_EQ(NearestCity(13, 10), static_cast<int32_t>(a));
  EXPECT_EQ(NearestCity(14, 10), static_cast<int32_t>(b));
}

TEST_F(CityWorld, StationNamesTakeTheSlotsInOrder) {
  const uint32_t a = Town(20, 20, 0);  // radius 4: near below 5 cells
  std::strcpy(GetCity(a)->name, "Brackwater Crossing Hi");
  GetCity(a)->name[21] = 0;
  struct Case {
    int32_t x, y;
    const char* name;
  } cases[] = {
      {30, 20, "Brackwater Crossing H North"},  // far: slot 0 is not eligible
      {24, 20, "Brackwater Crossing H Central"},
      {20, 20, "Brackwater Crossing H South"},
      {20, 20, "Brackwater Crossing H East"},
      {20, 20, "Brackwater Crossing H West"},
      {20, 20, "Brackwater Crossing H Road"},
      {20, 20, "Brackwater Crossing H Goods Ya"},  // fallback, cut to 30
  };
  for (const Case& k : cases) {
    char name[31];
    std::memset(name, 'x', sizeof name);
    CityMakeStationName(GetCity(a), name, k.x, k.y);
    EXPECT_STREQ(name, k.name);
  }
  EXPECT_EQ(+GetCity(a)->name_suffix_bits, 0x3f);
}

TEST_F(CityWorld, NearStationsAndOpportunityValue) {
  const uint32_t a = Town(20, 20, 2);
  CityRecomputeBounds();
  City* c = GetCity(a);
  c->production = 1.0f;
  c->served_production = 0.5f;
  c->house_count = 5;
  const uint32_t company = AddCompany(0);
  MapCellAt(20, 20)->territory = 3;
  // Company 0: the production term with the house factor only.
  EXPECT_EQ(CityOpportunityValue(c, 0), 51000);  // 30000 × 1.7
  c->house_count = 8;
  EXPECT_EQ(CityOpportunityValue(c, 0), 60000);
  EXPECT_EQ(CityOpportunityValue(c, static_cast<int32_t>(company)), 0);  // no rights
  GetCompany(company)->territories[3].access = 3;
  EXPECT_EQ(CityOpportunityValue(c, static_cast<int32_t>(company)), 60000);
  c->connection_bonus = 250000;
  EXPECT_EQ(CityOpportunityValue(c, static_cast<int32_t>(company)), 90000);
  // A foreign station near the centre divides by 3; a far one counts not.
  const uint32_t other = AddCompany(0);
  AddStation(other, 26, 20);  // 6 cells
  AddStation(other, 29, 20);  // 9 cells: not near
  EXPECT_EQ(CityCountNearStations(c), 1);
  EXPECT_EQ(CityNthNearStation(c, 2), 0u);
  EXPECT_EQ(CityOpportunityValue(c, static_cast<int32_t>(company)), 30000);
  const uint32_t own = AddStation(company, 20, 22);
  GetStation(own)->deleted = 1;  // deleted stations still count
  EXPECT_EQ(CityCountNearStations(c), 2);
  EXPECT_EQ(CityNthNearStation(c, 2), own);
  EXPECT_EQ(CityOpportunityValue(c, static_cast<int32_t>(company)), 0);
  c->kind = 1;
  EXPECT_EQ(CityOpportunityValue(c, 0), 0);
}

// The value looks only at the stations in the columns of the city's
// rectangle: it divides by as many near stations as the plain walk counts,
// those on the rectangle's first and last columns and at the ends of the
// column order included, and a station of the company's anywhere among them
// still zeroes it.
TEST_F(CityWorld, OpportunityCountsWhatThePlainWalkCounts) {
  const uint32_t a = Town(30, 30, 2);
  CityRecomputeBounds();
  City* c = GetCity(a);
  c->production = 1.0f;
  c->served_production = 0.5f;
  c->house_count = 5;  // 30000 x 1.7
  const uint32_t company = AddCompany(0), other = AddCompany(0);
  MapCellAt(30, 30)->territory = 3;
  GetCompany(company)->territories[3].access = 3;
  const int32_t minX = c->min_x, maxX = c->max_x;
  ASSERT_GT(maxX - minX, 8);
  for (const int32_t x : {maxX + 1, 31, minX - 1, 2, maxX, 30 + 8, minX, 30 - 8, 60}) AddStation(other, x, 30);
  const int32_t n = CityCountNearStations(c);
  ASSERT_GE(n, 3);
  const std::vector<CityStationSpot> spots = CityStationSpots(static_cast<int32_t>(company));
  EXPECT_EQ(CityOpportunityValue(c, static_cast<int32_t>(company), spots), 51000 / (2 * n + 1));
  AddStation(company, 30, 31);
  EXPECT_EQ(CityOpportunityValue(c, static_cast<int32_t>(company)), 0);
}

TEST_F(CityWorld, BonusOfferedOnlyToUnservedTownsAndResetByDate) {
  const uint32_t served = Town(10, 10, 3), area = Area(40, 40), open = Town(30, 30, 3);
  CityRecomputeBounds();
  AddStation(AddCompany(0), 12, 10);
  CityOfferConnectionBonus();
  EXPECT_EQ(+GetCity(served)->connection_bonus, 0u);
  EXPECT_EQ(+GetCity(area)->connection_bonus, 0u);
  EXPECT_EQ(+GetCity(open)->connection_bonus, 400000u);
  GameMessage* m = GameMessagePop();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(+m->kind, 2u);
  EXPECT_EQ(+m->args[0], 30);
  EXPECT_EQ(+m->args[2], -1);
  EXPECT_EQ(std::string(m->text), "Bonus for Unnamed Town Of Longe: $400,000");
  GameMessageFree(m);
  // Nothing else qualifies: 500 tries find nothing.
  CityOfferConnectionBonus();
  EXPECT_EQ(GameMessagePop(), nullptr);

  g_GameState.clock = 1000;
  g_GameState.economy_counter = 7;
  City* c = GetCity(open);
  c->deliveries_in = 5;
  c->growth_percent = 250;
  CityResetForDate(c);
  EXPECT_EQ(+c->connection_bonus, 0u);
  EXPECT_EQ(+c->growth_percent, 100u);
  EXPECT_EQ(+c->deliveries_in, 0);
  EXPECT_EQ(+g_GameState.economy_counter, 0u);
  EXPECT_EQ(+c->protected_until, 1000u + 1935360u);
}


// The owners gathered for a rectangle give every cell of it (and any cell
// outside, asked of all cities) the city CityAtCell gives, with the cities'
// rectangles and without: towns of every size overlapping, at equal
// distances (the first in pool order wins), areas and a map label,
// rectangles cut short. The bounds, recomputed block by block, are those the
// plain walk over every cell finds.
TEST_F(CityWorld, OwnersOfARectangleAreThoseOfEveryCity) {
  const uint32_t a = Town(20, 20, 4), b = Town(26, 20, 2);
  Town(23, 14, 0);
  Town(23, 26, 3);
  Town(8, 8, 1);
  Area(30, 30);
  Area(12, 35);
  Area(47, 3);
  Town(40, 12, 2, 2);  // a map label
  Town(44, 44, 4);
  SetClass(21, 20, kTerrainWater);
  SetClass(47, 47, kTerrainWater);
  CityRecomputeBounds();
  // The plain walk's bounds and land cells.
  struct Bounds {
    int32_t minX = 9999, minY = 9999, maxX = -1, maxY = -1;
    uint32_t land = 0;
  };
  std::vector<Bounds> plain(g_CityPool->capacity + 1);
  for (int32_t x = 0; x < g_MapWidth; ++x)
    for (int32_t y = 0; y < g_MapHeight; ++y)
      if (const uint32_t id = CityAtCell(x, y, 1)) {
        Bounds& p = plain[id];
        p.minX = std::min(p.minX, x);
        p.minY = std::min(p.minY, y);
        p.maxX = std::max(p.maxX, x);
        p.maxY = std::max(p.maxY, y);
        const int cls = TerrainClassOfType(MapCellTerrain(*MapCellAt(x, y)));
        p.land += cls != kTerrainWater && cls != 8;
      }
  for (uint32_t n = 0; const City* c = CityNth(n); ++n) {
    SCOPED_TRACE(testing::Message() << "city " << c->id);
    const Bounds& p = plain[c->id];
    if (p.maxX < 0) continue;  // none: the whole map
    EXPECT_EQ(+c->min_x, p.minX);
    EXPECT_EQ(+c->min_y, p.minY);
    EXPECT_EQ(+c->max_x, p.maxX);
    EXPECT_EQ(+c->max_y, p.maxY);
    EXPECT_EQ(+c->land_cells, p.land);
  }
  // b's rectangle reaches back over a's side (the cell between them is at
  // the same distance from both) and ends below; a's is cut on the left.
  GetCity(b)->min_x = 0;
  GetCity(b)->max_y = 22;
  GetCity(a)->min_x = 12;
  uint32_t owned = 0, cells = 0;
  // Rectangles of 7 x 7 cells all over the map and beyond its edges, each
  // cell and those around it.
  for (const int32_t ignoreBounds : {0, 1})
    for (int32_t y0 = -4; y0 < 50; y0 += 3)
      for (int32_t x0 = -4; x0 < 50; x0 += 3) {
        const CityOwners owners(x0, y0, x0 + 6, y0 + 6, ignoreBounds);
        for (int32_t y = y0 - 2; y <= y0 + 8; ++y)
          for (int32_t x = x0 - 2; x <= x0 + 8; ++x) {
            const uint32_t id = CityAtCell(x, y, ignoreBounds);
            ASSERT_EQ(owners.At(x, y), id) << x << "," << y << " in " << x0 << "," << y0 << " " << ignoreBounds;
            owned += id != 0;
            ++cells;
          }
      }
  EXPECT_EQ(CityAtCell(23, 20, 0), a);
  EXPECT_GT(owned, 0u);
  EXPECT_LT(owned, cells);
}

}  // namespace

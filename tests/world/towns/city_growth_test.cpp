/*
 * Checks how towns gain and lose buildings, how the economy pass drives that, and how sites are
 * judged. EconomyUpdateIndustriesCities sets the industry rates and grows the cities, while
 * CityUpdateGrowth works on one city, adding buildings up to its targets or removing them through
 * CityRemoveBuilding. Results are read back through the city's building list, the production
 * counts and the random generator's state. Growth draws random numbers, so tests that depend on
 * the outcome set the seed just before the call.
 */
#include "world/towns/city_growth.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/random.h"
#include "tests/world/towns/city_world.h"
#include "world/buildings/building_kind_table.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/selections.h"

namespace {


// Starts each test from a neutral economy: the present year equals the start year, so no game
// years have passed, and industry rates stand at 100 with nothing excluded. Tests that need an
// older game move start_date back.
class Growth : public CityWorld {
 protected:
  void SetUp() override {
    CityWorld::SetUp();
    g_GameState.price_level = 1.0f;
    g_GameState.economy_state = 2;
    g_GameState.date.year = 1900;
    g_GameState.start_date.year = 1900;
    g_GameState.clock = 10 * kMinutesPerYear;
    g_GameState.economy_counter = 0;
    g_GameState.building_counter = 0;
    for (IndustryTypeSetting& k : g_GameFileHeader.industry_types) {
      k.excluded = 0;
      k.rate = 100;
    }
  }
  // These switches are globals that change or stop growth, so a value left set would leak into the
  // next test.
  void TearDown() override {
    g_MapEditorFlag = 0;
    g_GameState.free_edit = 0;
    g_CityGrowthBoost = 0;
    CityWorld::TearDown();
  }
  // The results come in the order houses, other buildings, and summed size weight.
  static void Counts(City* c, int32_t* h, int32_t* b, int32_t* w) { CityIndustryProduction(c, h, b, w); }
  // Houses of the city, owned by nobody, on a row of cells below the centre.
  static void AddHouses(uint32_t city, int n, uint16_t owner = 0) {
    // Forty cells to a row: 60 houses fill row 40 and the first 20 cells of row 41.
    for (int i = 0; i < n; ++i) {
      const uint32_t b = AddBuilding(18, i % 40, 40 + i / 40);
      GetBuilding(b)->city = static_cast<uint16_t>(city);
      GetBuilding(b)->owner = owner;
      // Ratings rise from 100 without repeats, so there is one weakest house and no tie.
      GetBuilding(b)->rating = static_cast<uint16_t>(100 + i);
      CityLinkBuilding(GetCity(city), GetBuilding(b));
      ++g_GameState.building_counter;
    }
  }
};

TEST_F(Growth, NothingHappensInTheEditorOrAnUnforcedFreeEditPass) {
  Town(25, 25, 2);
  const uint32_t seed = GetRandomSeed();
  // A marker that differs from the clock. A pass that ran would overwrite it with the current
  // time.
  g_GameState.last_economy_pass = 5;
  g_MapEditorFlag = 1;
  // The editor blocks even a forced pass, while free edit blocks only an unforced one.
  EconomyUpdateIndustriesCities(1);
  g_MapEditorFlag = 0;
  g_GameState.free_edit = 1;
  EconomyUpdateIndustriesCities(0);
  EXPECT_EQ(+g_GameState.last_economy_pass, 5u);
  EXPECT_EQ(GetRandomSeed(), seed);
  EXPECT_EQ(PoolUsedCount(g_BuildingPool), 0u);
}

TEST_F(Growth, ScarcityByKindCount) {
  const int kinds[] = {3, 5, 5, 7, 7, 7};
  for (int k : kinds) AddBuilding(static_cast<uint8_t>(k), 1, 1);
  EconomyUpdateIndustriesCities(0);
  // The fewer buildings of a kind stand, the higher its rate: none gives 500, one 250, two 166 and
  // three 100.
  EXPECT_EQ(+g_GameFileHeader.industry_types[2].rate, 500u);
  EXPECT_EQ(+g_GameFileHeader.industry_types[3].rate, 250u);
  EXPECT_EQ(+g_GameFileHeader.industry_types[5].rate, 166u);
  EXPECT_EQ(+g_GameFileHeader.industry_types[7].rate, 100u);
  EXPECT_EQ(+g_GameState.last_economy_pass, 10 * kMinutesPerYear);
  // A forced pass puts the rate back to 100, even for kind 2, which still has no building.
  EconomyUpdateIndustriesCities(1);
  EXPECT_EQ(+g_GameFileHeader.industry_types[2].rate, 100u);
}

TEST_F(Growth, ForcedGrowthFillsATownToItsTargets) {
  const uint32_t id = Town(25, 25, 2);
  City* c = GetCity(id);
  SetRandomSeed(777);
  CityUpdateGrowth(c, 0, 1);
  // The factor is read back after the call because the expected targets are worked out from it.
  const int32_t rf = c->random_factor;
  // Year 0 of the game: growth percent (p × 0 + 1200) / 15 = 80.
  EXPECT_EQ(+c->growth_percent, 80u);
  int32_t h, b, w;
  Counts(c, &h, &b, &w);
  // Fractions are dropped at each step. A factor of 100 gives 12, then 12 × 80 / 100 = 9, and as
  // that is above 5 the town ends with 8 houses.
  const int32_t houseTarget = static_cast<int32_t>(12 * rf / 100.0) * 80 / 100;
  EXPECT_EQ(h, houseTarget > 5 ? houseTarget - 1 : std::max(houseTarget, 1));
  int32_t n = static_cast<int32_t>(6 * rf / 100.0) * 80 / 100;
  n = std::max(n, 1);
  if (n > 5) --n;
  // A lower bound only: a building adds its kind's sizeWeight, not 1, so the total need not land
  // exactly on n.
  EXPECT_GE(w, n);
  EXPECT_GT(b, 0);
  EXPECT_EQ(+c->house_count, h);
  // Houses start close to the centre: the first one within one cell.
  uint16_t at = c->building_head, first = 0;
  // The walk keeps the last house it meets as the first one built, which relies on new buildings
  // being linked in at the head of the list.
  for (; at; at = GetBuilding(at)->next_in_city)
    if (GetBuilding(at)->kind == 18) first = at;
  ASSERT_NE(first, 0);
  EXPECT_LE(std::abs(GetBuilding(first)->x - 25), 1);
  EXPECT_LE(std::abs(GetBuilding(first)->y - 25), 1);
}

TEST_F(Growth, GrowthDrawsStayInTheirOrder) {
  // A golden replay of a forced scenario-start pass over two towns and an
  // area: the buildings made and the generator's state after it.
  Town(12, 12, 1);
  Town(36, 14, 3);
  const uint32_t area = Area(25, 40);
  CityRecomputeBounds();
  GetCity(area)->growth_level = 3;
  // Seeded after the towns and the area are made, so that their creation cannot shift the
  // sequence.
  SetRandomSeed(4242);
  EconomyUpdateIndustriesCities(1);
  EXPECT_EQ(PoolUsedCount(g_BuildingPool), 60u);
  // The building count could match by chance. The generator's state also changes when a draw is
  // added or dropped.
  EXPECT_EQ(GetRandomSeed(), 0x78d938cbu);
}

TEST_F(Growth, ProtectedTownsLoseNothing) {
  const uint32_t id = Town(25, 25, 0);
  g_GameState.start_date.year = 1880;  // past the first 12 years
  AddHouses(id, 60);
  City* c = GetCity(id);
  // One minute past the clock is enough to protect the town. The second call has the same
  // arguments, so protection alone explains the difference.
  c->protected_until = g_GameState.clock + 1;
  CityUpdateGrowth(c, 50 * kMinutesPerYear, 0);
  int32_t h, b, w;
  Counts(c, &h, &b, &w);
  EXPECT_EQ(h, 60);
  c->protected_until = 0;
  CityUpdateGrowth(c, 50 * kMinutesPerYear, 0);
  Counts(c, &h, &b, &w);
  EXPECT_LT(h, 60);
}

TEST_F(Growth, ShrinkingEndsWhenNothingCanBeRemoved) {
  // Every house is owned: nothing can go, and the pressure is far below -1.
  const uint32_t id = Town(25, 25, 0);
  g_GameState.start_date.year = 1880;
  AddHouses(id, 60, 3);
  City* c = GetCity(id);
  // The test passes only if this call returns: shrinking has to stop once a removal fails, because
  // the pressure itself never eases.
  CityUpdateGrowth(c, 50 * kMinutesPerYear, 0);
  int32_t h, b, w;
  Counts(c, &h, &b, &w);
  EXPECT_EQ(h, 60);
}

TEST_F(Growth, AlternateEconomyHasNoHousesAndRemovesNothing) {
  g_GameFileHeader.alternate_economy = 1;
  const uint32_t id = Town(25, 25, 0);
  AddHouses(id, 3);  // kind 18 is an ordinary kind here
  City* c = GetCity(id);
  // Three unowned buildings stand here, yet the removal is refused under this economy.
  EXPECT_FALSE(CityRemoveBuilding(c, 0));
  int32_t h, b, w;
  Counts(c, &h, &b, &w);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(w, 3 * BuildingKindTable[18].sizeWeight);
}

TEST_F(Growth, RemovalTakesTheWeakestFreeBuilding) {
  const uint32_t id = Town(25, 25, 0);
  AddHouses(id, 3);
  City* c = GetCity(id);
  const uint32_t weak = AddBuilding(5, 30, 30), owned = AddBuilding(5, 31, 30), station = AddBuilding(5, 32, 30);
  // The owned building and the station's are rated lower, at 1, so picking by rating alone would
  // take one of them first.
  GetBuilding(weak)->rating = 50;
  GetBuilding(owned)->rating = 1;
  GetBuilding(owned)->owner = 2;
  GetBuilding(station)->rating = 1;
  GetBuilding(station)->station = 4;
  for (uint32_t b : {weak, owned, station}) {
    GetBuilding(b)->city = static_cast<uint16_t>(id);
    CityLinkBuilding(c, GetBuilding(b));
  }
  EXPECT_TRUE(CityRemoveBuilding(c, 0));
  EXPECT_TRUE(GetBuilding(weak)->destroyed);
  EXPECT_FALSE(GetBuilding(owned)->destroyed);
  // With 0 the houses are not considered, though three free ones remain. With 1 the next call
  // takes a house.
  EXPECT_FALSE(CityRemoveBuilding(c, 0));  // only the owned and the station's are left
  EXPECT_TRUE(CityRemoveBuilding(c, 1));
}

TEST_F(Growth, SiteClassesFromFeaturesAndSlope) {
  // Kind and density are or-ed in unshifted, so they must fit their masks; the other bits of both
  // bytes are kept.
  auto feature = [](int32_t x, int32_t y, int kind, int density) {
    MapCell* cell = MapCellAt(x, y);
    cell->b6 |= 0x04;
    cell->b2 = static_cast<uint8_t>((cell->b2 & ~kCellGroundKindMask) | kind);
    cell->b3 = static_cast<uint8_t>((cell->b3 & ~kCellDensityMask) | density);
  };
  int32_t f = -1, s = -1;
  SiteTerrainClasses(10, 10, &f, &s);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(s, 0);
  feature(12, 10, 1, 1);  // 16 of 192: figure 8
  SiteTerrainClasses(10, 10, &f, &s);
  EXPECT_EQ(f, 1);
  feature(10, 10, 3, 31);  // kind 3 counts not
  SiteTerrainClasses(10, 10, &f, &s);
  EXPECT_EQ(f, 1);
  feature(10, 10, 2, 2);  // (64 + 16) × 100 / 192 = 41
  SiteTerrainClasses(10, 10, &f, &s);
  EXPECT_EQ(f, 2);
  // At the corner only cells inside the map count in the divisor: 32 × 100 / 112 = 28, where 192
  // would give 16.
  feature(0, 0, 1, 1);  // corner: 32 of 112 visited weight, figure 28
  SiteTerrainClasses(0, 0, &f, &s);
  EXPECT_EQ(f, 2);
  const struct {
    int16_t rise;
    int32_t cls;
  } slopes[] = {{1, 0}, {2, 1}, {5, 1}, {6, 2}, {-6, 2}};
  for (const auto& k : slopes) {
    // The two vertices lie diagonally across the cell. Only the size of the difference matters: -6
    // gives the same class as 6.
    g_VertexHeights[MapVertexIndex(21, 21)].height = static_cast<int16_t>(100 + k.rise);
    g_VertexHeights[MapVertexIndex(20, 20)].height = 100;
    SiteTerrainClasses(20, 20, &f, &s);
    EXPECT_EQ(s, k.cls) << k.rise;
  }
}

TEST_F(Growth, StationSiteNearTheCentre) {
  const uint32_t id = Town(25, 25, 2);
  const uint32_t company = AddCompany(0);  // may lay track everywhere
  for (CompanyTerritoryBlock& t : GetCompany(company)->territories) t.access = 0x0f;
  int32_t x = -1, y = -1, o = -1, size = -1;
  EXPECT_FALSE(CityFindStationSite(GetCity(id), company, 2, 2, 1, &x, &y, &o, &size));
  // Asserted, because the position, direction and size checked below mean something only when a
  // site was found.
  ASSERT_TRUE(CityFindStationSite(GetCity(id), company, 2, 0, 2, &x, &y, &o, &size));
  EXPECT_EQ(size, 2);
  EXPECT_EQ(o, 4);  // (d + 2) mod 8
  EXPECT_LE(std::abs(x - 25) + std::abs(y - 25), 1);  // a full run everywhere: nearness decides
  // Cells with track, rivers or buildings are never chosen; near the map's
  // edge nothing is.
  const uint32_t edge = Town(1, 1, 2);
  EXPECT_FALSE(CityFindStationSite(GetCity(edge), company, 2, 0, 2, &x, &y, &o, &size));
}

}  // namespace

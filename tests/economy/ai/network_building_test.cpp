// How computer companies lay out their railways, on generated worlds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "economy/ai/ai_players.h"
#include "economy/ai/network_building.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "platform/core/random.h"
#include "tests/support/ai_world.h"
#include "tests/support/world_hash.h"
#include "world/state/game_data_access.h"
#include "world/state/rosters.h"
#include "world/buildings/building.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/towns/city_growth.h"
#include "world/state/object_pools.h"
#include "world/track/track.h"
#include "world/towns/city.h"

namespace {

using cdv_test::AiWorld;

TEST(AiNetwork, PairDistancesThirteenToUnder75AfterTheNearAdjustment) {
  struct Case {
    int32_t d, adjusted;  // 0: never a pair
  } cases[] = {{0, 0}, {12, 0}, {13, 18}, {24, 21}, {25, 25}, {74, 74}, {75, 0}, {99, 0}};
  for (const Case& k : cases) EXPECT_EQ(AiPairDistance(k.d), k.adjusted) << k.d;
}

TEST(AiNetwork, TownsTooCloseOrTooFarNeverFormAFirstPair) {
  for (int32_t dx : {12, 90}) {
    AiWorld world(7002, 128);
    ASSERT_TRUE(world.SetupAt({{20, 60}, {20 + dx, 60}}, 0)) << world.failure;
    ASSERT_GT(CityOpportunityValue(GetCity(world.cities[0]), 0) >> 10, 0);
    EXPECT_EQ(AiCanFoundNetwork(), 0) << dx;
  }
}

TEST(AiNetwork, PlanningOnlyChangesNothing) {
  AiWorld world(7003, 96);
  ASSERT_TRUE(world.Setup(0)) << world.failure;
  const uint64_t before = cdv_test::WorldContentHash();
  const uint32_t pieces = PoolUsedCount(g_TrackPiecePool);
  const uint32_t seed = GetRandomSeed();
  ASSERT_NE(AiCanFoundNetwork(), 0);
  EXPECT_NE(GetRandomSeed(), seed);  // it draws like a real run
  EXPECT_EQ(cdv_test::WorldContentHash(), before);
  EXPECT_EQ(PoolUsedCount(g_TrackPiecePool), pieces);
}

TEST(AiNetwork, AComputerFoundedCompanyIsNamedFromItsFirstTwoTowns) {
  AiWorld world(7004, 96);
  ASSERT_TRUE(world.Setup(1)) << world.failure;
  g_GameState.option_flags[1] = 0;  // founds whenever a pair can be built
  const uint32_t investor = world.players[0];
  GetPlayer(investor)->next_decision_minute = 0;
  g_GameState.clock += 1440;
  AiInvestorMonthly(investor);
  const Company* c = LiveCompany(GetPlayer(investor)->chaired_company);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(+c->named, 1);
  EXPECT_EQ(+c->station_count, 2u);
  const std::string name(c->name, strnlen(c->name, sizeof c->name));
  int towns = 0;
  for (uint32_t id : world.cities) {
    const City* t = GetCity(id);
    if (name.find(std::string(t->name, strnlen(t->name, sizeof t->name))) != std::string::npos) ++towns;
  }
  EXPECT_GE(towns, 2) << name;
  // He took his shares at the launch price.
  EXPECT_GT(+GetPlayer(investor)->holdings[CompanyListIndex(c)], 0);
}

TEST(AiNetwork, NoExpansionAboveTheStationLimitOrBelow400000) {
  AiWorld world(7005, 96);
  ASSERT_TRUE(world.Setup(0)) << world.failure;
  const uint32_t id = CompanyCreate(0, -1, nullptr, 1000000);
  ASSERT_NE(id, 0u);
  struct Case {
    uint8_t level;
    uint32_t stations;
    double cash;
  } cases[] = {{0, 16, 5000000.0}, {1, 21, 5000000.0}, {2, 25, 5000000.0}, {7, 16, 5000000.0}, {0, 2, 399999.0}};
  g_AiCompanyId = id;
  for (const Case& k : cases) {
    FileHeaderBlock()[35189] = k.level;
    Company* c = GetCompany(id);
    c->station_count = k.stations;
    c->balance[kBalanceEquity] += c->balance[kBalanceCash] - k.cash;
    c->balance[kBalanceCash] = k.cash;
    const uint32_t seed = GetRandomSeed();
    EXPECT_FALSE(AiExpandNetwork()) << +k.level << "/" << k.stations;
    EXPECT_EQ(GetRandomSeed(), seed) << +k.level << "/" << k.stations;
  }
  FileHeaderBlock()[35189] = 0;
  g_AiCompanyId = 0;
}

// A station site is sought only on free cells within four steps of a town's
// centre. Once houses cover them, no computer company can ever serve the
// town: it is in no pair a company could found, and a company with money
// founds nothing there.
TEST(AiNetwork, ATownWhoseCentreIsBuiltUpOffersNoStationSite) {
  AiWorld world(7007, 96);
  ASSERT_TRUE(world.SetupAt({{24, 48}, {64, 48}}, 0)) << world.failure;
  ASSERT_NE(AiCanFoundNetwork(), 0);
  City* town = GetCity(world.cities[1]);
  const int32_t cx = town->x, cy = town->y;
  const int32_t house = BuildingTypeOfKind(18, 0);
  for (int32_t y = cy - 4; y <= cy + 4; ++y)
    for (int32_t x = cx - 4; x <= cx + 4; ++x)
      if (std::abs(x - cx) + std::abs(y - cy) <= 4 && CanPlaceBuilding(x, y, house, 0, 0, 0, 1, nullptr, nullptr, 0)) {
        ASSERT_NE(CreateBuilding(x, y, house, 0, -1, static_cast<int32_t>(town->id), -1), 0u);
      }
  town = GetCity(world.cities[1]);
  for (int32_t d : {0, 2, 4, 6})
    for (int32_t size = 0; size < 3; ++size) {
      int32_t x = 0, y = 0, o = 0, s = 0;
      EXPECT_FALSE(CityFindStationSite(town, 0, d, size, size, &x, &y, &o, &s)) << d << "/" << size;
    }
  EXPECT_EQ(AiCanFoundNetwork(), 0);
  const uint32_t id = CompanyCreate(0, -1, nullptr, 1000000);
  ASSERT_NE(id, 0u);
  GetCompany(id)->next_decision_minute = 0;
  g_GameState.clock += 1440;
  AiCompanyThink(id);
  EXPECT_EQ(+GetCompany(id)->station_count, 0u);
  EXPECT_EQ(PoolUsedCount(g_TrackPiecePool), 0u);
}

// The same holds a company with a network and money back: with every town
// it does not serve built up at the centre it expands no more.
TEST(AiNetwork, ACompanyWithMoneyExpandsOnlyToTownsWithRoomAtTheCentre) {
  for (const bool builtUp : {false, true}) {
    AiWorld world(7008, 128);
    ASSERT_TRUE(world.SetupAt({{20, 60}, {50, 60}, {80, 60}}, 0)) << world.failure;
    auto fill = [](uint32_t townId) {
      const City* town = GetCity(townId);
      const int32_t cx = town->x, cy = town->y;
      const int32_t house = BuildingTypeOfKind(18, 0);
      for (int32_t y = cy - 4; y <= cy + 4; ++y)
        for (int32_t x = cx - 4; x <= cx + 4; ++x)
          if (std::abs(x - cx) + std::abs(y - cy) <= 4 && CanPlaceBuilding(x, y, house, 0, 0, 0, 1, nullptr, nullptr, 0))
            CreateBuilding(x, y, house, 0, -1, static_cast<int32_t>(townId), -1);
    };
    const uint32_t id = CompanyCreate(0, -1, nullptr, 1000000);
    ASSERT_NE(id, 0u);
    GetCompany(id)->next_decision_minute = 0;
    g_GameState.clock += 1440;
    AiCompanyThink(id);
    ASSERT_EQ(+GetCompany(id)->station_count, 2u) << builtUp;
    if (builtUp)
      for (uint32_t town : world.cities)
        if (CityCountNearStations(GetCity(town)) == 0) fill(town);
    Company* c = GetCompany(id);
    c->balance[kBalanceEquity] += c->balance[kBalanceCash] - 5000000.0;
    c->balance[kBalanceCash] = 5000000.0;
    g_AiCompanyId = id;
    EXPECT_EQ(AiExpandNetwork(), !builtUp) << builtUp;
    g_AiCompanyId = 0;
    EXPECT_EQ(+GetCompany(id)->station_count, builtUp ? 2u : 3u) << builtUp;
  }
}

TEST(AiNetwork, StationSizeGrowsWithTheBuildingsNearTheCentre) {
  AiWorld world(7006, 96);
  ASSERT_TRUE(world.SetupAt({{48, 48}}, 0)) << world.failure;
  int32_t byCity = -1, toBuild = -1;
  City* town = GetCity(world.cities[0]);
  town->size_class = 0;
  AiCityStationSize(town->id, &byCity, &toBuild);
  EXPECT_EQ(byCity, 0);
  EXPECT_GE(toBuild, byCity);
  town->size_class = 4;
  AiCityStationSize(town->id, &byCity, &toBuild);
  EXPECT_EQ(byCity, 2);
  EXPECT_EQ(toBuild, 2);
  EXPECT_EQ(AiDistanceToNetwork(10, 10), 99999);
}


// The sizes counted over the buildings gathered by column are those of the
// walk over every building, for towns near the map's edges too, as houses
// and other buildings (standing, destroyed, previews, some off the map's
// columns) are added within reach of them one by one.
TEST(AiNetwork, StationSizesByColumnAreThoseOfTheWholeWalk) {
  AiWorld world(7007, 96);
  ASSERT_TRUE(world.Setup(0, 16)) << world.failure;
  uint32_t differentSizes = 0;
  for (int32_t added = 0; added < 160; ++added) {
    const City* near = GetCity(world.cities[static_cast<size_t>(Random(0, static_cast<int>(world.cities.size()) - 1))]);
    Building record{};
    const uint32_t id = PoolAlloc(g_BuildingPool, &record);
    ASSERT_NE(id, 0u);
    Building* b = GetBuilding(id);
    b->id = static_cast<uint16_t>(id);
    b->kind = static_cast<uint8_t>(Random(0, 1) ? 18 : 5);
    b->x = static_cast<int16_t>(near->x + Random(-16, 16));
    b->y = static_cast<int16_t>(near->y + Random(-16, 16));
    b->destroyed = static_cast<uint8_t>(Random(0, 9) == 0);
    b->preview = static_cast<uint8_t>(Random(0, 9) == 0);
    const AiStationSizeCounter counter;
    for (const uint32_t town : world.cities)
      for (const uint8_t sizeClass : {0, 1}) {
        GetCity(town)->size_class = sizeClass;
        int32_t plain[2] = {-1, -1}, fast[2] = {-2, -2};
        AiCityStationSize(town, &plain[0], &plain[1]);
        counter.Sizes(town, &fast[0], &fast[1]);
        ASSERT_EQ(fast[0], plain[0]) << town << " after " << added;
        ASSERT_EQ(fast[1], plain[1]) << town << " after " << added;
        differentSizes += plain[1] != plain[0];
      }
  }
  // The buildings moved some towns' sizes past the one their class gives.
  EXPECT_GT(differentSizes, 0u);
}

}  // namespace

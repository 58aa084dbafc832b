#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "economy/company_accounts.h"
#include "platform/core/random.h"
#include "scenario/game_file_header.h"
#include "tests/world/buildings/building_world.h"
#include "world/buildings/building_production.h"
#include "world/buildings/service_link.h"
#include "world/state/game_date.h"
#include "world/state/object_pools.h"
#include "world/towns/territory.h"

namespace {

constexpr int kHouse = 29;       // kind 18
constexpr int kGrainFarm = 34;   // kind 16, slot 0 until 1904, slot 1 with a boost from 1905
constexpr int kSteelMill = 57;   // kind 32
constexpr int kOilRefinery = 41; // kind 25, cost 500000
constexpr int kWeaponsWorks = 118;  // kind 46
constexpr int kToolWorks = 59;      // kind 36
constexpr int kSmallStation = 0;

class BuildingProductionTest : public BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    g_GameState.economy_state = 2;
    g_GameFileHeader.map_options[0] = 0;
    g_GameState.production_option = 0;
  }
  // Minutes until the slot's next timed lot, found by running the pass with
  // the timer one minute short of and then exactly one interval back.
  static uint32_t IntervalOf(Building* b, int slot, uint32_t guess) {
    const int before = LotCount(b);
    b->last_production[slot] = g_GameState.clock - (guess - 1);
    BuildingProduceTimed(b, 0);
    if (LotCount(b) != before) return 0;
    b->last_production[slot] = g_GameState.clock - guess;
    BuildingProduceTimed(b, 0);
    return LotCount(b) == before + 1 && b->last_production[slot] == g_GameState.clock ? guess : 0;
  }
  static void FreezeOtherSlots(Building* b, int slot) {
    for (int s = 0; s < 4; ++s)
      if (s != slot) b->last_production[s] = g_GameState.clock;
  }
};

TEST_F(BuildingProductionTest, TimedIntervals) {
  ProductionRowOf(18).slots[0].rate = 0.5f;
  struct Case {
    int type, year, slot;
    uint32_t interval;
  } cases[] = {
      {kGrainFarm, 1900, 0, 241920},  // rate 2: half a year
      {kGrainFarm, 1935, 1, 220147},  // 241920 x 0.91 = 220147.2
      {kGrainFarm, 1955, 1, 198374},  // x 0.82
      {kGrainFarm, 1975, 1, 176601},  // x 0.73
      {kHouse, 1900, 0, 967680},      // rate 0.5: two years
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " in " << c.year);
    SetYear(c.year);
    Building* b = PutRecord(c.type, 10, 10);
    FreezeOtherSlots(b, c.slot);
    EXPECT_EQ(IntervalOf(b, c.slot, c.interval), c.interval);
  }
  g_GameState.economy_state = 4;  // factor 1.16
  SetYear(1900);
  Building* b = PutRecord(kGrainFarm, 10, 10);
  FreezeOtherSlots(b, 0);
  EXPECT_EQ(IntervalOf(b, 0, 208551), 208551u);  // 241920 / 1.16
  g_FastProduction = 1;
  EXPECT_EQ(IntervalOf(b, 0, 104275), 104275u);
  g_FastProduction = 0;
}

TEST_F(BuildingProductionTest, EconomyStateFromFilesIsClamped) {
  g_GameState.economy_state = 77;
  Building* b = PutRecord(kGrainFarm, 10, 10);
  FreezeOtherSlots(b, 0);
  EXPECT_EQ(IntervalOf(b, 0, 208551), 208551u);
}

TEST_F(BuildingProductionTest, IntervalIsAtLeastOneMinute) {
  // Huge modifiers, the 1970s and fast production would make the interval 0.
  SetYear(1975);
  g_GameState.modifiers[94] = 32000;
  g_GameState.modifiers[95 + 19] = 32000;
  g_FastProduction = 1;
  Building* b = PutRecord(kGrainFarm, 10, 10);
  FreezeOtherSlots(b, 1);
  b->last_production[1] = g_GameState.clock - 10;
  BuildingProduceTimed(b, 0);
  EXPECT_EQ(LotCount(b), 10);
  EXPECT_EQ(+b->last_production[1], g_GameState.clock);
  g_FastProduction = 0;
}

TEST_F(BuildingProductionTest, BoostedGrainUsesItsStock) {
  SetYear(1906);
  Building* b = PutRecord(kGrainFarm, 10, 10);
  const int stock = ProductionRowOf(16).slots[1].inputs[0].stockIndex;
  b->stock[stock] = 0.5f;
  EXPECT_DOUBLE_EQ(BuildingProductionRate(b, 1), 3.0);
  FreezeOtherSlots(b, 1);
  b->last_production[1] = g_GameState.clock - 161280;  // a third of a year
  BuildingProduceTimed(b, 0);
  // Lots count in the first slot with their cargo.
  EXPECT_EQ(LotCount(b), 1);
  EXPECT_EQ(b->produced[0], 1);
  EXPECT_EQ(+b->stock[stock], 0.0f);
  EXPECT_DOUBLE_EQ(BuildingProductionRate(b, 1), 2.0);
}

TEST_F(BuildingProductionTest, DeliveryBatches) {
  // Steel: one unit each of cargo 18 and 27 make two lots.
  Building* mill = PutRecord(kSteelMill, 10, 10);
  AddCargoDelivery(mill, 18);
  EXPECT_EQ(LotCount(mill), 0);
  AddCargoDelivery(mill, 27);
  EXPECT_EQ(LotCount(mill), 2);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(+mill->stock[i], 0.0f);
  EXPECT_EQ(+mill->deliveries, 2);

  // Weapons in 1906: three units of cargo 6 and one of 31 make four lots.
  SetYear(1906);
  Building* works = PutRecord(kWeaponsWorks, 20, 20);
  AddCargoDelivery(works, 6);
  AddCargoDelivery(works, 6);
  AddCargoDelivery(works, 31);
  EXPECT_EQ(LotCount(works), 0);
  AddCargoDelivery(works, 6);
  EXPECT_EQ(LotCount(works), 4);
  EXPECT_EQ(works->produced[0], 4);
}

TEST_F(BuildingProductionTest, LotCapAndItsMapOption) {
  Building* b = PutRecord(kGrainFarm, 10, 10);
  b->waiting[0] = 50;
  CargoLotCreate(b, 19);
  EXPECT_EQ(LotCount(b), 0);
  b->waiting[0] = 49;
  CargoLotCreate(b, 19);
  EXPECT_EQ(LotCount(b), 1);
  EXPECT_EQ(+b->waiting[0], 50);
  g_GameFileHeader.map_options[0] = 1;
  CargoLotCreate(b, 19);
  EXPECT_EQ(+b->waiting[0], 51);
  BuildingRecountStock(b, 0, 0);
  EXPECT_EQ(+b->waiting[0], 2);
}

TEST_F(BuildingProductionTest, AllowanceUnderMapOption1) {
  g_GameFileHeader.map_options[0] = 1;
  Building* b = PutRecord(kGrainFarm, 10, 10);
  BuildingProduceTimed(b, 0);
  EXPECT_EQ(LotCount(b), 0);
  b->control = static_cast<uint8_t>(5 << 1 | 1);
  BuildingProduceTimed(b, 0);
  EXPECT_EQ(LotCount(b), 5);  // 2, 2, then 1
  EXPECT_EQ(b->control, 1);
  BuildingProduceTimed(b, 0);
  EXPECT_EQ(LotCount(b), 5);
}

TEST_F(BuildingProductionTest, NewLotCountsAtLinkedStations) {
  Station* s = PutStationRecord(kSmallStation, 10, 10);
  const uint32_t sid = s->id;
  Building* house = PutRecord(kHouse, 11, 10);
  ServiceLinkAdd(house->id, sid, 1);
  CargoLotCreate(house, 0);
  EXPECT_EQ(+GetStation(sid)->lots_produced, 1);
  EXPECT_EQ(+GetStation(sid)->waiting[0], 1);
  EXPECT_EQ(BuildingNthLink(house, 0, nullptr), GetStation(sid));
  EXPECT_EQ(BuildingNthLink(house, 1, nullptr), nullptr);
}

TEST_F(BuildingProductionTest, TimerStagger) {
  Building* b = PutRecord(kHouse, 10, 10);
  const uint32_t now = g_GameState.clock;
  SetRandomSeed(99);
  int k[4];
  for (int& v : k) v = Random(0, 100);
  SetRandomSeed(99);
  BuildingInitProductionTimers(b);
  const ProductionRow& row = ProductionRowOf(18);
  for (int s = 0; s < 4; ++s) {
    const double r = row.slots[s].rate <= 0.1f ? 1.0 : row.slots[s].rate;
    const double stagger = row.slots[s].output == 0 ? 1.25 : row.slots[s].output == 1 ? 1.1 : 1.42;
    uint32_t expected = now;
    if (row.slots[s].firstYear > 1900) expected = YearsToMinutes(row.slots[s].firstYear);
    expected = static_cast<uint32_t>(static_cast<int32_t>(expected - stagger * (k[s] * (483840 / r) / 100)));
    EXPECT_EQ(+b->last_production[s], expected) << "slot " << s;
  }
  // A preview draws nothing.
  b->preview = 1;
  const uint32_t seed = GetRandomSeed();
  BuildingInitProductionTimers(b);
  EXPECT_EQ(GetRandomSeed(), seed);
  EXPECT_EQ(+b->last_production[0], now);
}

TEST_F(BuildingProductionTest, YearEndRatingAndIndustryIncome) {
  struct Case {
    bool human;
    float performance;
    int produced;
    int rating;
    double income;
    int profit;
  } cases[] = {
      {true, 0.43f, 5, 80, -25000, -25},   // nothing delivered: 0.43 x 0.7 = 0.301
      {false, 0.43f, 5, 90, -12500, -12},  // computer owner: (80 + 100) / 2
      {true, 1.0f, 0, 135, 43750, 43},     // nothing made or delivered: p = 0.5
      {false, 1.0f, 0, 140, 50000, 50},    // above 99: + 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rating);
    Company* owner = AddCompany(c.human);
    const uint32_t ownerId = owner->id;
    Building* b = PutRecord(kOilRefinery, 10, 10);
    b->owner = static_cast<uint16_t>(ownerId);
    b->performance = c.performance;
    b->produced[0] = static_cast<uint8_t>(c.produced);
    BuildingYearEndPerformance(b);
    EXPECT_EQ(+b->rating, c.rating);
    EXPECT_EQ(+b->profit, c.profit);
    EXPECT_DOUBLE_EQ(CompanyIncomeThisYear(GetCompany(ownerId), 3), c.income);
  }
}

TEST_F(BuildingProductionTest, PerformanceSmoothing) {
  // Two of four lots delivered: ratio 0.5. The refinery's one slot turns
  // cargo 14 into cargo 30 and is expected to take 4 lots (3.5 after the
  // halving above 3) while both cargos are in use, else 0.5.
  struct Case {
    bool inUse;
    float performance;
    int rating, profit;
  } cases[] = {
      {true, 0.51607144f, 101, 1},   // use 2 / 3.5; p = 0.536 rises: 0.5 x 0.55 + p x 0.45
      {false, 0.8375f, 133, 41},     // use 2 / 0.5, limited to 2; p = 1.25
  };
  for (const Case& c : cases) {
    g_GameState.cargo_in_use[14] = g_GameState.cargo_in_use[30] = c.inUse ? 1 : 0;
    Building* b = PutRecord(kOilRefinery, 10, 10);
    b->produced[0] = 4;
    b->delivered[0] = 2;
    BuildingYearEndPerformance(b);
    EXPECT_FLOAT_EQ(+b->performance, c.performance);
    EXPECT_EQ(+b->rating, c.rating);
    EXPECT_EQ(+b->profit, c.profit);
  }
  // Station buildings keep their performance.
  Building* station = GetBuilding(PutStationRecord(kSmallStation, 20, 20)->building);
  BuildingYearEndPerformance(station);
  EXPECT_EQ(+station->performance, 0.5f);
}

TEST_F(BuildingProductionTest, ValueOfIndustries) {
  Building* b = PutRecord(kOilRefinery, 10, 10);
  EXPECT_EQ(BuildingValue(b->id, 0), 500000u);
  g_GameState.modifiers[13] = 50;
  EXPECT_EQ(BuildingValue(b->id, 0), 750000u);
  b->owner = 1;
  b->value = 123456;
  EXPECT_EQ(BuildingValue(b->id, 0), 123456u);
}


// Within a production pass each territory's factor of a cargo is read once:
// a week of timed production over farms, mills and houses in territories of
// their own modifiers (one gone, one none) and the game's gives every
// building the timers, lots and stock the plain calls give it.
TEST_F(BuildingProductionTest, APassReadsEachFactorOnceAndProducesAsThePlainCalls) {
  SetYear(1935);
  g_GameState.modifiers[94] = 10;
  g_GameState.modifiers[95 + ProductionRowOf(16).slots[1].output] = -30;
  uint32_t territories[3];
  for (uint32_t& t : territories) {
    Territory record{};
    t = PoolAlloc(g_TerritoryPool, &record);
    GetTerritory(t)->id = t;
  }
  GetTerritory(territories[0])->modifiers[94] = 60;
  for (int c = 0; c < 20; ++c) GetTerritory(territories[1])->modifiers[95 + c] = static_cast<int16_t>(5 * c - 40);
  PoolFree(g_TerritoryPool, territories[2]);
  std::vector<Building*> buildings;
  SetRandomSeed(7);
  const int types[] = {kGrainFarm, kSteelMill, kHouse, kOilRefinery, kWeaponsWorks};
  for (int i = 0; i < 40; ++i) {
    Building* b = PutRecord(types[i % 5], 4 + (i % 8) * 5, 4 + (i / 8) * 5);
    b->territory = static_cast<uint8_t>(i % 4 == 3 ? 0 : territories[i % 4]);
    for (int k = 0; k < 4; ++k) b->stock[k] = static_cast<float>(Random(0, 3));
    for (int s = 0; s < 4; ++s) b->last_production[s] = g_GameState.clock - static_cast<uint32_t>(Random(0, 1500000));
    buildings.push_back(b);
  }
  std::vector<Building> before;
  for (const Building* b : buildings) before.push_back(*b);
  auto week = [&](bool pass) {
    std::vector<Building> after;
    {
      std::unique_ptr<BuildingProductionPass> production(pass ? new BuildingProductionPass : nullptr);
      for (Building* b : buildings) BuildingProduceTimed(b, 0);
    }
    for (size_t i = 0; i < buildings.size(); ++i) {
      after.push_back(*buildings[i]);
      *buildings[i] = before[i];
    }
    return after;
  };
  const std::vector<Building> plain = week(false), passed = week(true);
  uint32_t lots = 0;
  for (size_t i = 0; i < buildings.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "building " << i);
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(+passed[i].last_production[s], +plain[i].last_production[s]);
      EXPECT_EQ(+passed[i].produced[s], +plain[i].produced[s]);
      lots += plain[i].produced[s] - before[i].produced[s];
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(+passed[i].stock[k], +plain[i].stock[k]);
  }
  EXPECT_GT(lots, 20u);
}

}  // namespace

// A game started in another year than its map's: what the buildings take
// follows the new date at once, each stock staying with its cargo. A tool
// works (kind 36) takes iron ore only until 1876.
TEST_F(BuildingProductionTest, ANewDateBringsTheStockListsOfItsYear) {
  SetYear(1850);
  const ProductionRow& row = ProductionRowOf(36);
  ASSERT_EQ(std::vector<int>(row.stockCargo, row.stockCargo + 3), (std::vector<int>{27, 6, 20}));
  Building* b = PutRecord(kToolWorks, 10, 10);
  b->stock[0] = 2.0f, b->stock[1] = 1.0f, b->stock[2] = 0.5f;
  DateRecord d;
  SetDateRecord(&d, 1880, 1, 1, 0, 0);
  SetGameDate(d);
  EXPECT_EQ(std::vector<int>(row.stockCargo, row.stockCargo + 3), (std::vector<int>{6, 20, 127}));
  EXPECT_FLOAT_EQ(+b->stock[0], 1.0f);  // steel
  EXPECT_FLOAT_EQ(+b->stock[1], 0.5f);  // aluminium
  EXPECT_FLOAT_EQ(+b->stock[2], 0.0f);  // the ore is gone
}

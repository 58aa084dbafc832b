#include "sim/stations/station_purchase.h"

#include <gtest/gtest.h>

#include "economy/company_accounts.h"
#include "screens/manager/screen_manager.h"
#include "sim/stations/station.h"
#include "tests/support/world_hash.h"
#include "tests/world/buildings/building_world.h"
#include "ui/ui_repaint.h"
#include "world/buildings/building_placement.h"
#include "world/map/cell_object.h"
#include "world/state/game_messages.h"
#include "world/map/map_grid.h"
#include "world/state/selections.h"

namespace {

constexpr uint32_t kTelephone = 1u << 3;
constexpr uint32_t kMedium = 1u << 1;
constexpr uint32_t kLarge = 1u << 2;

class StationPurchase : public BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    owner_ = AddCompany(true)->id;
  }
  void TearDown() override {
    GameMessagesFreeAll();
    g_CurrentScreenMode = 0;
    g_SelectedStationId = 0;
    BuildingWorld::TearDown();
  }
  // A station built the way the station tool builds it, at list price; its
  // price is taken off the books so that the tests see only the purchase.
  uint32_t Build(int type, int32_t x = 20, int32_t y = 20) {
    const uint32_t building = CreateBuilding(x, y, type, 0, static_cast<int32_t>(owner_), 0, 0);
    EXPECT_NE(building, 0u);
    const uint32_t station = GetBuilding(building)->station;
    EXPECT_TRUE(StationIsLive(station));
    Company* c = GetCompany(owner_);
    CompanyPostBalance(c, kBalanceStations, -CompanyBalanceItem(c, kBalanceStations));
    cash_ = CompanyBalanceItem(c, kBalanceCash);
    credit_ = CompanyIncomeThisYear(c, kIncomeOther);
    return station;
  }
  Building* BuildingOf(uint32_t station) { return GetBuilding(GetStation(station)->building); }
  double Stations() { return CompanyBalanceItem(GetCompany(owner_), kBalanceStations); }
  double Paid() { return cash_ - CompanyBalanceItem(GetCompany(owner_), kBalanceCash); }
  double Credit() { return credit_ - CompanyIncomeThisYear(GetCompany(owner_), kIncomeOther); }
  // Cells of the map that hold a node of the building.
  int CellsHolding(uint32_t building) {
    int n = 0;
    for (int32_t y = 0; y < g_MapHeight; ++y)
      for (int32_t x = 0; x < g_MapWidth; ++x)
        n += CellObjectContains(*MapCellAt(x, y), kCellObjectBuilding, building) ? 1 : 0;
    return n;
  }

  uint32_t owner_ = 0;
  double cash_ = 0;
  double credit_ = 0;
};

TEST_F(StationPurchase, SmallToLargeRebuildsAndCreditsTheSmallStation) {
  g_GameState.modifiers[8] = 20;  // improvements cost 1.2 times the list price
  const uint32_t s = Build(3);    // small, orientation 3
  Building* b = BuildingOf(s);
  const uint32_t valueBefore = b->value;
  ASSERT_EQ(GetStation(s)->improvements, 1u);

  StationBuyImprovements(s, kLarge);

  EXPECT_EQ(+b->type, 19);  // large, orientation 3
  EXPECT_EQ(+GetStation(s)->size, 2);
  EXPECT_EQ(GetStation(s)->improvements, 1u | kLarge);
  // 200000 x 1.2 paid; the small station's 50000 written off as income.
  EXPECT_DOUBLE_EQ(Paid(), 240000.0);
  EXPECT_DOUBLE_EQ(Stations(), 240000.0 - 50000.0);
  EXPECT_DOUBLE_EQ(Credit(), 50000.0);
  EXPECT_EQ(+b->value, valueBefore + 190000u);
  // The larger footprint stands on the map once, the station serving itself.
  int footprint = 0;
  for (int32_t y = b->min_y; y <= b->max_y; ++y)
    for (int32_t x = b->min_x; x <= b->max_x; ++x)
      footprint += CellObjectContains(*MapCellAt(x, y), kCellObjectBuilding, b->id) ? 1 : 0;
  EXPECT_EQ(CellsHolding(b->id), footprint);
  EXPECT_GE(GetStation(s)->link_count, 1);
  EXPECT_EQ(RepaintHoldCount, 0);
}

// Bit, starting size, and what follows: the new type row, the size, the
// credit and the price at list price.
struct Enlargement {
  uint32_t bits;
  int type;
  int newType;
  int newSize;
  double credit;
  double price;
};

TEST_F(StationPurchase, EnlargementsByStartingSize) {
  const Enlargement cases[] = {
      {kMedium, 5, 13, 1, 50000, 100000},
      {kLarge, 13, 21, 2, 100000, 200000},
      // Bit 2 wins when both are asked: the target is large, both rows paid.
      {kMedium | kLarge, 2, 18, 2, 50000, 300000},
      // Already that size or larger: not rebuilt, no credit, charged in full.
      {kMedium, 13, 13, 1, 0, 100000},
      {kMedium, 21, 21, 2, 0, 100000},
      {kLarge, 21, 21, 2, 0, 200000},
  };
  int32_t x = 6;
  for (const Enlargement& c : cases) {
    SCOPED_TRACE(c.type * 100 + static_cast<int>(c.bits));
    const uint32_t s = Build(c.type, x, 25);
    x += 7;
    const uint32_t value = BuildingOf(s)->value;
    StationBuyImprovements(s, c.bits);
    EXPECT_EQ(+BuildingOf(s)->type, c.newType);
    EXPECT_EQ(+GetStation(s)->size, c.newSize);
    EXPECT_DOUBLE_EQ(Credit(), c.credit);
    EXPECT_DOUBLE_EQ(Paid(), c.price);
    EXPECT_DOUBLE_EQ(Stations(), c.price - c.credit);
    EXPECT_EQ(static_cast<double>(BuildingOf(s)->value), value + c.price - c.credit);
    EXPECT_GT(CellsHolding(BuildingOf(s)->id), 0);
  }
}

TEST_F(StationPurchase, TelephoneAloneLeavesTheMapAndIsChargedAgainWhenOwned) {
  g_GameState.modifiers[8] = -50;  // half price
  const uint32_t s = Build(0);
  Building* b = BuildingOf(s);
  const int16_t box[4] = {b->min_x, b->min_y, b->max_x, b->max_y};
  StationBuyImprovements(s, kTelephone);
  EXPECT_EQ(+b->type, 0);
  EXPECT_EQ(+GetStation(s)->size, 0);
  EXPECT_EQ(+b->min_x, box[0]);
  EXPECT_EQ(+b->max_y, box[3]);
  EXPECT_DOUBLE_EQ(Paid(), 40000.0);
  EXPECT_DOUBLE_EQ(Stations(), 40000.0);
  EXPECT_DOUBLE_EQ(Credit(), 0.0);
  EXPECT_EQ(GetStation(s)->improvements, 1u | kTelephone);
  // Owned already: the screens never offer it, but a request pays again.
  StationBuyImprovements(s, kTelephone);
  EXPECT_DOUBLE_EQ(Paid(), 80000.0);
  EXPECT_EQ(GetStation(s)->improvements, 1u | kTelephone);
}

TEST_F(StationPurchase, ShownStationGetsItsBitsThroughTheScreenWithRepaintsFree) {
  const uint32_t s = Build(0);
  g_CurrentScreenMode = 2;
  g_SelectedStationId = static_cast<int32_t>(s);
  RepaintHoldCount = 3;
  StationBuyImprovements(s, kTelephone | (1u << 7));
  EXPECT_EQ(RepaintHoldCount, 3);
  RepaintHoldCount = 0;
  EXPECT_EQ(GetStation(s)->improvements, 1u | kTelephone | (1u << 7));
  EXPECT_DOUBLE_EQ(Paid(), 96000.0);
}

TEST_F(StationPurchase, UnknownOrDestroyedStationsAreRefused) {
  const uint32_t other = Build(8);
  DestroyBuilding(BuildingOf(other), 1);
  const uint64_t before = cdv_test::WorldFullHash();
  StationBuyImprovements(0, kTelephone);
  StationBuyImprovements(999, kLarge);
  StationBuyImprovements(other, kLarge | kTelephone);
  EXPECT_EQ(cdv_test::WorldFullHash(), before);
}

// The purchase's limits, one check each, as the window and the executor ask.
TEST_F(StationPurchase, RefusalsOfTheWindowAndTheCommand) {
  g_GameState.option_flags[kRuleStationImprovements] = 1;
  g_GameState.date.year = 1850;
  const uint32_t s = Build(5, 20, 20);  // small
  Company* c = GetCompany(owner_);
  for (auto& t : c->territories) t.access = 0xFF;
  c->balance[kBalanceCash] = 1e7;
  EXPECT_EQ(StationPurchaseRefusal(GetStation(s), kLarge), 0);
  EXPECT_EQ(StationPurchaseRefusal(GetStation(s), kMedium | kLarge), kStationPurchaseNotOffered);
  EXPECT_EQ(StationPurchaseRefusal(GetStation(s), 1u << 5 | 1u << 6), kStationPurchaseNotOffered);
  EXPECT_EQ(StationPurchaseRefusal(GetStation(s), 1u), kStationPurchaseNotOffered) << "the size it has";
  c->balance[kBalanceCash] = 150000;
  EXPECT_EQ(StationPurchaseRefusal(GetStation(s), kLarge), kTextStationCashShort);
  EXPECT_EQ(StationPurchaseRefusal(GetStation(s), kMedium), 0);
  g_GameState.free_edit = 1;
  EXPECT_EQ(StationPurchaseRefusal(GetStation(s), kLarge), 0);
  g_GameState.free_edit = 0;
  g_GameState.option_flags[kRuleStationImprovements] = 0;
  EXPECT_EQ(StationPurchaseRefusal(GetStation(s), kMedium), kTextStationRuleOff);
  g_GameState.option_flags[kRuleStationImprovements] = 1;
  GetStation(s)->improvements = (1u << 30) - 1;
  EXPECT_EQ(StationPurchaseRefusal(GetStation(s), kMedium), kTextStationNothingToBuy);
}

// The bigger building: type + 16 for a small station made large, + 8 for one
// size up; refused where the bigger building has no room.
TEST_F(StationPurchase, EnlargedTypesAndTheirRoom) {
  g_GameState.option_flags[kRuleStationImprovements] = 1;
  g_GameState.date.year = 1850;
  GetCompany(owner_)->balance[kBalanceCash] = 1e7;
  for (auto& t : GetCompany(owner_)->territories) t.access = 0xFF;
  const uint32_t small = Build(5, 10, 20), medium = Build(13, 24, 20);
  EXPECT_EQ(StationEnlargedBuildingType(GetStation(small), kLarge), 21);
  EXPECT_EQ(StationEnlargedBuildingType(GetStation(small), kMedium), 13);
  EXPECT_EQ(StationEnlargedBuildingType(GetStation(medium), kLarge), 21);
  EXPECT_EQ(StationEnlargedBuildingType(GetStation(small), kTelephone), -1);
  EXPECT_TRUE(StationEnlargementHasRoom(GetStation(small), kLarge));
  // A neighbour where the large building would stand.
  Building* b = BuildingOf(small);
  bool blocked = false;
  for (int32_t d = 1; d <= 3 && !blocked; ++d)
    for (int32_t x : {b->min_x - d, b->max_x + d})
      if (!blocked && CreateBuilding(x, b->y, 0, 0, static_cast<int32_t>(owner_), 0, 0))
        blocked = !StationEnlargementHasRoom(GetStation(small), kLarge);
  ASSERT_TRUE(blocked);
  EXPECT_EQ(StationPurchaseRefusal(GetStation(small), kLarge), kTextStationNoRoom);
  EXPECT_EQ(StationPurchaseRefusal(GetStation(small), 1u << 7), 0) << "a saloon needs no room";
}

}  // namespace

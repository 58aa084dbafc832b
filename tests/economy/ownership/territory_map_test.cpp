// The territory map's hit test, the offers of the territory box, and the
// industry purchase a peer's command may make.
#include <gtest/gtest.h>

#include "economy/territory/territory_rights.h"
#include "tests/economy/finance_world.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/territory.h"

namespace {

constexpr uint16_t kWaterType = 612;

class TerritoryMap : public FinanceWorld {
 protected:
  void SetUp() override {
    FinanceWorld::SetUp();
    ASSERT_TRUE(MapGridCreate(80, 80));
    TerrainTablesInit();
  }
  void TearDown() override {
    MapGridFree();
    g_TerritoryMapPictureRect = nullptr;
    FinanceWorld::TearDown();
  }
};

TEST_F(TerritoryMap, ThePointMapsToACellOfTheMap) {
  const uint32_t shown = AddTerritory(0, 0, 0, 0, 0, 0);
  const uint32_t hidden = AddTerritory(0, 0, 0, 0, 0, 0);
  const uint32_t child = AddTerritory(0, 0, 0, 0, 0, 0);
  GetTerritory(shown)->shown = 1;
  GetTerritory(shown)->main = 1;
  GetTerritory(hidden)->main = 1;  // hidden, part of no parent
  GetTerritory(child)->parent = static_cast<uint8_t>(shown);
  MapCellAt(0, 0)->territory = static_cast<uint8_t>(shown);
  MapCellAt(1, 0)->territory = static_cast<uint8_t>(hidden);
  MapCellAt(2, 0)->territory = static_cast<uint8_t>(child);
  MapCellAt(3, 0)->territory = static_cast<uint8_t>(shown);
  MapCellSetTerrain(*MapCellAt(3, 0), kWaterType);
  ASSERT_EQ(TerrainClassOfType(kWaterType), kTerrainWater);
  MapCellAt(5, 0)->territory = static_cast<uint8_t>(shown);
  // A picture of 80 x 80 pixels, one a cell: at (200, 100) the edge lifts
  // no column; at (400, 100) column 405 lies 6 rows higher.
  struct Case {
    int32_t x, y, left, territory;
  } cases[] = {{200, 100, 200, static_cast<int32_t>(shown)},
               {201, 100, 200, -1},  // hidden without a parent
               {202, 100, 200, static_cast<int32_t>(shown)},  // a sub-territory stands for its parent
               {203, 100, 200, -1},  // water
               {199, 100, 200, -1},  // left of the picture
               {200, 180, 200, -1},  // below the map
               {405, 94, 400, static_cast<int32_t>(shown)},
               {405, 100, 400, -1},  // row 6: no territory
               {800, 100, 200, -1},  // beyond the edge table
               {-1, 100, -300, -1}};
  for (const Case& k : cases)
    EXPECT_EQ(TerritoryAtPicturePoint(k.x, k.y, k.left, 100, 80, 80), k.territory) << k.x << "," << k.y;
  EXPECT_EQ(TerritoryAtMapPoint(200, 100), -1);  // no picture shown
  g_TerritoryMapPictureRect = [](int32_t* l, int32_t* t, int32_t* w, int32_t* h) {
    *l = 200, *t = 100, *w = 80, *h = 80;
    return true;
  };
  EXPECT_EQ(TerritoryAtMapPoint(200, 100), static_cast<int32_t>(shown));
}

TEST_F(TerritoryMap, TheBoxOffersWhatTheCompanyLacks) {
  const uint32_t t = AddTerritory(0, 0, 0, 0, 0, 0);
  Company* c = Found(-1);
  const int32_t id = static_cast<int32_t>(c->id);
  GetTerritory(t)->for_sale[0] = GetTerritory(t)->for_sale[1] = 1;
  EXPECT_EQ(TerritoryAccessPurchasable(id, static_cast<int32_t>(t)), 1);
  c->territories[t].access = 4;
  EXPECT_EQ(TerritoryAccessPurchasable(id, static_cast<int32_t>(t)), 0);
  GetTerritory(t)->restricted = 1;
  EXPECT_EQ(TerritoryAccessPurchasable(id, static_cast<int32_t>(t)), 2);
  c->territories[t].access = 2;
  EXPECT_EQ(TerritoryAccessPurchasable(id, static_cast<int32_t>(t)), 1);
}

// Bought only with the track right, and once: the second buy of a batch
// finds it owned.
TEST_F(TerritoryMap, AnIndustryIsBoughtOnceWithTheTrackRight) {
  const uint32_t t = AddTerritory(0, 0, 0, 0, 0, 0);
  Company* c = Found(-1);
  const uint32_t b = AddBuilding(5, 0, static_cast<uint8_t>(t));
  const double cash = c->balance[kBalanceCash];
  c->territories[t].access = 4;  // building purchase is not enough
  CompanyBuySellIndustry(c, b, 1);
  EXPECT_EQ(GetBuilding(b)->owner == 0, true);
  c->territories[t].access = 2;
  CompanyBuySellIndustry(c, b, 1);
  CompanyBuySellIndustry(c, b, 1);
  EXPECT_EQ(GetBuilding(b)->owner == c->id, true);
  const double price = GetBuilding(b)->value;
  EXPECT_DOUBLE_EQ(c->balance[kBalanceCash], cash - price);
  EXPECT_DOUBLE_EQ(c->balance[kBalanceIndustries], price);
}

}  // namespace

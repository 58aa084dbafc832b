/*
 * Checks the cargo lookups: the group and display type of a cargo, the car that carries it in a
 * given year, its slot in an industry's production row, and the set of cargoes in use. The answers
 * depend on global state, namely the cargo, vehicle and production tables, the game date and bytes
 * of the file header. SetUp therefore runs the table initialisers before each test, and the tests
 * change the date or header before they ask.
 */
#include "world/buildings/cargo_query.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sim/stations/cargo_type.h"
#include "sim/trains/vehicle_type.h"
#include "world/state/game_data_access.h"
#include "tests/world/state/static_data_world.h"
#include "world/buildings/production_table.h"

namespace {

class CargoQueries : public ::testing::Test {
 protected:
  StaticDataWorld world_;
  void SetUp() override {
    CargoTypesInit();
    VehicleTablesInit();
    ProductionTableReset();
  }
  // Lists the flagged cargoes in ascending order, so a comparison also fails on an unexpected
  // cargo. It only reads the flags; UpdateCargoInUse has to run first.
  static std::vector<int> InUse() {
    std::vector<int> v;
    for (int c = 0; c < kCargoTypeCount; ++c)
      if (GameCargoInUseFlags()[c]) v.push_back(c);
    return v;
  }
};

TEST_F(CargoQueries, DisplayTypeAndGroup) {
  const int groups[][2] = {{0, 0}, {35, 35}, {36, 36}, {37, 37}, {38, 38}, {39, 39},
                           {40, 39}, {41, 36}, {42, 36}, {43, 43}, {127, 127}};
  for (const auto& g : groups) EXPECT_EQ(CargoTypeGroup(g[0]), g[1]) << g[0];
  for (int c = 36; c <= 42; ++c) EXPECT_EQ(CargoDisplayType(c), 42);
  EXPECT_EQ(CargoDisplayType(35), 35);
  EXPECT_EQ(CargoDisplayType(127), 127);
  // Both lookups depend on this flag: with it 40 gave group 39 and display type 42, without it 40
  // stands for itself.
  g_CargoTypes[40].groupFlag = 0;
  EXPECT_EQ(CargoTypeGroup(40), 40);
  EXPECT_EQ(CargoDisplayType(40), 40);
}

TEST_F(CargoQueries, CarForCargoThisYear) {
  // Cargo 44 gets 0 in 1845 and row 88 by 1850. A later car need not have a higher row: cargo 18
  // goes from 139 to 98.
  struct Case { int cargo, year, row; } cases[] = {
      {0, 1840, 121}, {0, 1900, 123}, {0, 1990, 125}, {44, 1850, 88}, {44, 1845, 0},
      {18, 1900, 139}, {18, 1909, 98}, {17, 1800, 109}, {36, 1900, 163}};
  for (const Case& c : cases) {
    StaticDataWorld::SetDate(c.year, 1);
    EXPECT_EQ(CarTypeForCargo(c.cargo), c.row) << c.cargo << " in " << c.year;
  }
}

TEST_F(CargoQueries, IndustrySlotOfACargo) {
  EXPECT_EQ(IndustryCargoSlot(10, 5), 0);
  EXPECT_EQ(IndustryCargoSlot(20, 5), -1);
  EXPECT_EQ(IndustryCargoSlot(1, 18), 1);
  EXPECT_EQ(IndustryCargoSlot(38, 1), -1);
  // 127 is not refused: it equals the output of an empty slot, and row 0 is empty from slot 0 on.
  EXPECT_EQ(IndustryCargoSlot(127, 0), 0);
  FileHeaderBlock()[kHeaderAlternateEconomy] = 1;
  EXPECT_EQ(IndustryCargoSlot(38, 1), 2);
  EXPECT_EQ(IndustryCargoSlot(20, 1), 0);
  EXPECT_EQ(IndustryCargoSlot(24, 200), 0);  // kinds from outside are clamped
}

TEST_F(CargoQueries, CargoInUse) {
  UpdateCargoInUse();
  const std::vector<int> normal = InUse();
  EXPECT_EQ(normal, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                      22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 38, 40, 41, 44, 45}));
  // Switching the bauxite mine off takes its cargo out of use.
  FileHeaderBlock()[kHeaderKindRecords + 9 * 4] = 1;
  // The flags are a stored result, so a header change shows only after another call.
  UpdateCargoInUse();
  EXPECT_FALSE(GameCargoInUseFlags()[29]);
  EXPECT_TRUE(GameCargoInUseFlags()[20]);
  // The alternate economy uses only the interchangeable kinds.
  FileHeaderBlock()[kHeaderAlternateEconomy] = 1;
  UpdateCargoInUse();
  EXPECT_EQ(InUse(), (std::vector<int>{36, 37, 38, 39, 40, 41, 42}));
}

TEST_F(CargoQueries, CargoInUseOfTheSpecialScenario) {
  ASSERT_TRUE(MapGridCreate(300, 500));
  ActiveCompanyAdd(StaticDataWorld::AddCompany(0));
  ActivePlayerAdd(StaticDataWorld::AddPlayer());
  FileHeaderBlock()[kHeaderSilenceByte] = 1;
  const uint32_t year = 1941;
  std::memcpy(FileHeaderBlock() + kHeaderStartYear, &year, 4);
  UpdateCargoInUse();
  EXPECT_EQ(InUse(), (std::vector<int>{32, 33, 34}));
  // A second active company is enough to end the special case, with the map, year and header byte
  // unchanged.
  ActiveCompanyAdd(StaticDataWorld::AddCompany(0));
  UpdateCargoInUse();
  EXPECT_NE(InUse(), (std::vector<int>{32, 33, 34}));
}

}  // namespace

// The engine data sheet, in its pop-up, played by script.
#include "screens/popups/engine_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/language.h"
#include "sim/stations/cargo_type.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/vehicle_type.h"
#include "tests/support/command_input.h"
#include "tests/support/headless_game.h"
#include "tests/support/world_records.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_data_access.h"
#include "world/state/selections.h"

namespace {

using cdv_test::PlayerScript;

// Checks the data sheet of engines and cars in two ways: directly, through the functions that give
// its loads, costs and text, and on screen, by opening the pop-up under a PlayerScript. The script
// has to be filled before the pop-up opens, because the open call returns only once the box has
// closed. Loads and town lines follow the game year, so those tests set the date before they build
// a sheet.
class EngineSheet : public cdv_test::HeadlessGame {
 protected:
  static constexpr int kFood = 10;
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    items.push_back("carbkg.imb");
    // These are the vehicles whose sheets the pop-up tests open: engine and tender of model 0, the
    // food car and the engine of model 3. A test that opens another vehicle needs its picture
    // added here.
    for (int v :
         {static_cast<int>(g_EngineModels[0].engineVehicleType), static_cast<int>(g_EngineModels[0].tenderVehicleType),
          CarTypeForCargo(kFood), static_cast<int>(g_EngineModels[3].engineVehicleType)}) {
      char name[32];
      // The precision takes at most five characters of the prefix, so the name stays well inside
      // the 32 bytes.
      std::snprintf(name, sizeof name, "cr1%.*s.imb", 5, g_VehicleTypes[v].prefix);
      items.push_back(name);
    }
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    // The cost functions are asked for g_CurrentCompanyId, so a company must exist and be current
    // before a test body runs.
    SetCurrentCompany(static_cast<int32_t>(cdv_test::AddTestCompany(cdv_test::AddTestPlayer())));
  }
};

TEST_F(EngineSheet, LoadsByYearReliabilityWordsAndCostLevels) {
  // The years sit on both sides of the steps: 1849 still gives 20 and 1850 gives 30, 1879 still 30
  // and 1880 gives 40.
  for (auto c : {std::pair<int, uint32_t>{1829, 10}, {1849, 20}, {1850, 30}, {1879, 30}, {1880, 40}, {1910, 50}})
    EXPECT_EQ(EnginePanelLoadForYear(c.first), c.second) << c.first;
  // A reliability below zero gets the same word as zero: -20 and 0 both give 1251.
  for (auto c : {std::pair<int, int>{60, 1262}, {0, 1251}, {4, 1252}, {-20, 1251}, {49, 1261}})
    EXPECT_EQ(EngineReliabilityWord(c.first), c.second) << c.first;
  // Cost level 0: running costs 5 % and upkeep 15 % above the base level 1.
  const int model = 0, cls = g_EngineModels[model].engineClass;
  // Level 1 is measured first as the divisor, so the checks hold whatever the model's prices are:
  // a running cost of 100 here must become 105 at level 0 and 95 at level 2.
  FileHeaderBlock()[kHeaderCostLevel + cls] = 1;
  const double running = EngineSheetRunningCost(model, g_CurrentCompanyId);
  const double upkeep = EngineSheetMaintenance(model, g_CurrentCompanyId);
  FileHeaderBlock()[kHeaderCostLevel + cls] = 0;
  EXPECT_NEAR(EngineSheetRunningCost(model, g_CurrentCompanyId) / running, 1.05, 1e-9);
  EXPECT_NEAR(EngineSheetMaintenance(model, g_CurrentCompanyId) / upkeep, 1.15, 1e-9);
  FileHeaderBlock()[kHeaderCostLevel + cls] = 2;
  EXPECT_NEAR(EngineSheetRunningCost(model, g_CurrentCompanyId) / running, 0.95, 1e-9);
  // The header block is shared state, so the last level tried is not left in it.
  FileHeaderBlock()[kHeaderCostLevel + cls] = 0;
}

TEST_F(EngineSheet, MailCarsShowTheirWeightAndText65Only) {
  int mailCar = -1;
  // The second condition stops at the first match; with none, mailCar stays -1 and the assertion
  // ends the test before it is used as a row.
  for (int v = 0; v < kVehicleTypeCount && mailCar < 0; ++v)
    if (g_VehicleTypes[v].kind == kVehicleCar && g_VehicleTypes[v].cargo == 44) mailCar = v;
  ASSERT_GE(mailCar, 0);
  const std::string mail = EngineSheetText(mailCar);
  EXPECT_NE(mail.find(GetText(65)), std::string::npos);
  EXPECT_NE(mail.find("Weight"), std::string::npos);
  EXPECT_EQ(mail.find(GetText(210)), std::string::npos);
  // Coal is the counter-check: text 210 does appear on an ordinary car's sheet, so its absence
  // from the mail car's means something.
  const std::string coal = EngineSheetText(CarTypeForCargo(2));
  EXPECT_NE(coal.find(GetText(210)), std::string::npos);
  EXPECT_NE(coal.find(GetText(101)), std::string::npos);
}

// A car's takers are preceded by the town lines while its year limits last.
TEST_F(EngineSheet, CarsNameTheTownsThatTakeTheirCargoWhileTheLimitsLast) {
  int cargo = -1;
  // The gap must exceed one year, or small + 1 would not fall strictly between the two limits.
  for (int c = 0; c < kCargoCounted && cargo < 0; ++c)
    if (g_CargoTypes[c].townDemandUntilSmall + 1 < g_CargoTypes[c].townDemandUntilLarge && CarTypeForCargo(c) >= 0)
      cargo = c;
  ASSERT_GE(cargo, 0);
  const int small = g_CargoTypes[cargo].townDemandUntilSmall, large = g_CargoTypes[cargo].townDemandUntilLarge;
  const int car = CarTypeForCargo(cargo);
  struct Case {
    int year;
    bool large, small;
  };
  // Both limits include their own year. With limits 1880 and 1890, 1880 shows both lines, 1881 and
  // 1890 only text 103, and 1891 neither.
  for (const Case& k : {Case{small, true, true}, Case{small + 1, true, false}, Case{large, true, false},
                        Case{large + 1, false, false}}) {
    SetGameDateAndClock(k.year, 6, 1);
    const std::string sheet = EngineSheetText(car);
    EXPECT_EQ(sheet.find(GetText(103)) != std::string::npos, k.large) << k.year;
    EXPECT_EQ(sheet.find(GetText(104)) != std::string::npos, k.small) << k.year;
  }
}

TEST_F(EngineSheet, ATenderShowsItsEngineWithTheLoadOfTheYear) {
  const int tender = g_EngineModels[0].tenderVehicleType;
  ASSERT_EQ(g_VehicleTypes[tender].kind, kVehicleTender);
  SetGameDateAndClock(1849, 6, 1);
  EnginePanelState seen{};
  PlayerScript p;
  // The state is copied while the box is open, since closing it sets the type back to -1.
  p.UntilBox().Do([&] { seen = EnginePanelNow(); }).Picture("engine_sheet").Key(13);
  OpenEngineInfoPopup(-1, -1, tender, 0, "");
  EXPECT_TRUE(p.Done());
  EXPECT_EQ(seen.type, g_EngineModels[0].engineVehicleType);
  EXPECT_EQ(seen.tender, tender);
  EXPECT_EQ(seen.load, 20u);
  EXPECT_EQ(EnginePanelNow().type, -1);
  // 1850: cars of 30 tons.
  SetGameDateAndClock(1850, 6, 1);
  PlayerScript q;
  q.UntilBox().Do([&] { seen = EnginePanelNow(); }).Key(13);
  OpenEngineInfoPopup(-1, -1, g_EngineModels[0].engineVehicleType, 0, "");
  EXPECT_EQ(seen.load, 30u);
}

// A food car's sheet names the industries that make food and, under them,
// the towns and industries that take it: the lists run down to the bottom
// of the pop-up.
TEST_F(EngineSheet, ACarsSheetListsItsTakersBelowItsMakers) {
  const int car = CarTypeForCargo(kFood);
  ASSERT_GE(car, 0);
  SetGameDateAndClock(1860, 6, 1);
  // Without the town lines the picture would not show the full lists, so the year is checked
  // first.
  ASSERT_NE(EngineSheetText(car).find(GetText(104)), std::string::npos);
  PlayerScript p;
  p.UntilBox().Picture("car_sheet").Key(13);
  OpenEngineInfoPopup(-1, -1, car, 0, "");
  EXPECT_TRUE(p.Done());
}

// The pop-up a right press on a train opens is the narrow help box: an
// electric engine's long figures keep clear of their labels, and the speed
// table with its turned grade label stays inside the sheet.
TEST_F(EngineSheet, TheHelpPopUpHoldsTheWholeSheet) {
  const int model = 3;
  ASSERT_EQ(static_cast<int>(g_EngineModels[model].engineClass), 2);
  const struct {
    const char* picture;
    int year;
    bool car;
  } cases[] = {{"engine_sheet_help", 1980, false}, {"car_sheet_help", 1860, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    SetGameDateAndClock(c.year, 6, 1);
    const int type = c.car ? CarTypeForCargo(kFood) : g_EngineModels[model].engineVehicleType;
    PlayerScript p;
    // The help box has no button to press; the right button's release, event 5, closes it.
    p.UntilBox().Picture(c.picture).Do([] { cdv_test::PushPointer(5, 200, 200, 0); });
    OpenEngineInfoPopup(-1, -1, type, 1, "");
    EXPECT_TRUE(p.Done());
  }
}

TEST_F(EngineSheet, RowsOutsideTheTableOpenNothing) {
  // The rows tried are one before the table, one past its last row and one far beyond. No script
  // is waiting, so the call must return by itself.
  for (int row : {-1, kVehicleTypeCount, 100000}) {
    OpenEngineInfoPopup(-1, -1, row, 0, "");
    EXPECT_EQ(EnginePanelNow().type, -1) << row;
  }
  OpenEngineInfoPopupForItem(-1, -1, 9999, 0, "");
}

}  // namespace

// The improvement purchase window played as a player, opened from the
// station detail screen: exclusive ticks, the highlighted row alone, the
// cash refusal that keeps it open, nothing left to buy, and the command
// the screen sends.
#include "screens/stations/station_buy.h"

#include <gtest/gtest.h>

#include "economy/company_accounts.h"
#include "platform/core/language.h"
#include "screens/stations/station_screen.h"
#include "sim/commands/command_record.h"
#include "sim/stations/station_purchase.h"
#include "world/buildings/building.h"
#include "world/buildings/building_placement.h"
#include "tests/screens/stations/station_screen_world.h"
#include "tests/support/list_bar.h"
#include "tests/support/world_records.h"

namespace {

using cdv_test::PlayerScript;

class StationBuy : public cdv_test::StationScreens {
 protected:
  void SetUp() override {
    StationScreens::SetUp();
    // Both restaurants and the telegraph are offered; the telephone not yet.
    SetGameDateAndClock(1900, 6, 1);
    station = Station(company, "Brook Halt", 10, 10, 1u << 0);
    g_SelectedStationId = static_cast<int32_t>(station);
  }
  void Cash(double amount) { CompanyPostIncome(GetCompany(company), kIncomeOther, amount); }
  static bool Open() { return UiFindControl(kStationBuyList) != nullptr; }
  // The script's first steps: every box answered OK, the improvement window
  // opened from the station screen.
  static void OpenWindow(PlayerScript* p) {
    p->AnswerEveryBox([](const std::string&) { return 104; });
    p->Do([] { SetScreen(2, 1); }).Click(kStationBuyButton).Until(Open);
  }
  uint32_t BoughtBits(size_t i) const {
    return reinterpret_cast<const CmdBuyStationImprovements*>(commands().at(i).data())->improvements;
  }
  uint32_t station = 0;
};

TEST_F(StationBuy, TicksOfAPairAreExclusiveAndTheTickedRowsAreBought) {
  Cash(2000000);
  PlayerScript p;
  OpenWindow(&p);
  p.Click(kStationBuyCheckBase + 1)
      .Click(kStationBuyCheckBase + 2)
      .Do([] { EXPECT_EQ(StationBuyChecks[1], 0u); })
      .Click(kStationBuyCheckBase + 5)
      .Click(kStationBuyCheckBase + 6)
      .Do([] {
        EXPECT_EQ(StationBuyChecks[5], 0u);
        EXPECT_EQ(StationBuyChecks[2], 1u);
        EXPECT_EQ(StationBuyChecks[6], 1u);
      })
      .Picture("station_buy")
      .Click(kStationBuyButtonBuy);
  ASSERT_TRUE(p.Run());
  // The game ticks under the window and may post its own notices; no refusal.
  for (const std::string& box : p.boxes())
    for (int text : {345, 346, 347}) EXPECT_EQ(box.find(GetText(text)), std::string::npos) << box;
  EXPECT_FALSE(Open());
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), uint32_t{kCmdBuyStationImprovements});
  EXPECT_EQ(BoughtBits(0), (1u << 2) | (1u << 6));
  // The command ran here: the station has the rows, the screen shows them.
  EXPECT_EQ(GetStation(station)->improvements & ((1u << 2) | (1u << 6)), (1u << 2) | (1u << 6));
  EXPECT_NE(UiFindControl(kStationPictureBase + 2), nullptr);
  EXPECT_NE(UiFindControl(kStationPictureBase + 6), nullptr);
}

TEST_F(StationBuy, WithNothingTickedTheHighlightedRowIsBought) {
  Cash(2000000);
  PlayerScript p;
  OpenWindow(&p);
  p.Do([] {
    EXPECT_EQ(StationBuyHighlighted, 1);  // the first row offered: the medium size
  }).Click(kStationBuyButtonBuy);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(BoughtBits(0), 1u << 1);
}

// Short of cash, a game's window stays open with its refusal and cancel sends
// nothing. Free building and the map editor ask no money of a purchase, in
// the window as in the command that buys.
TEST_F(StationBuy, ShortOfCashOnlyAGameRefuses) {
  const struct {
    const char* name;
    uint32_t freeEdit;
    int32_t editor;
    bool bought;
  } cases[] = {{"a game", 0, 0, false}, {"free building", 1, 0, true}, {"the map editor", 0, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    commands().clear();
    GetStation(station)->improvements = 1u << 0;
    g_GameState.free_edit = c.freeEdit;
    g_MapEditorFlag = c.editor;
    PlayerScript p;
    OpenWindow(&p);
    p.Click(kStationBuyCheckBase + 2).Click(kStationBuyButtonBuy);
    if (!c.bought) p.Do([] { EXPECT_TRUE(Open()); }).Click(kStationBuyButtonCancel);
    const bool ran = p.Run();
    g_GameState.free_edit = 0;
    g_MapEditorFlag = 0;
    ASSERT_TRUE(ran);
    int refusals = 0;
    for (const std::string& box : p.boxes()) refusals += box.find(GetText(345)) != std::string::npos;
    EXPECT_EQ(refusals, c.bought ? 0 : 1);
    EXPECT_FALSE(Open());
    ASSERT_EQ(commands().size(), c.bought ? 1u : 0u);
    EXPECT_EQ(GetStation(station)->improvements & (1u << 2), c.bought ? 1u << 2 : 0u);
  }
}

// No room for the bigger building keeps the window open with its highlight
// back, as a short purse does: the highlighted row's picture, words and price
// are shown again, and a buy with nothing ticked then buys that row, as the
// window shows it would.
TEST_F(StationBuy, NoRoomForTheBiggerBuildingKeepsTheHighlight) {
  Cash(2000000);
  for (auto& t : GetCompany(company)->territories) t.access = 0xFF;
  const uint32_t building = CreateBuilding(20, 20, 5, 0, static_cast<int32_t>(company), 0, 0);
  ASSERT_NE(building, 0u);
  const uint32_t small = GetBuilding(building)->station;
  ASSERT_TRUE(StationIsLive(small));
  // Neighbours where the large building would stand.
  const Building* b = GetBuilding(building);
  for (int32_t d = 1; d <= 3 && StationEnlargementHasRoom(GetStation(small), 1u << 2); ++d)
    for (int32_t x : {b->min_x - d, b->max_x + d})
      if (StationEnlargementHasRoom(GetStation(small), 1u << 2))
        CreateBuilding(x, b->y, 0, 0, static_cast<int32_t>(company), 0, 0);
  ASSERT_FALSE(StationEnlargementHasRoom(GetStation(small), 1u << 2));
  ASSERT_TRUE(StationEnlargementHasRoom(GetStation(small), 1u << 1));
  g_SelectedStationId = static_cast<int32_t>(small);
  int32_t highlighted = -1;
  PlayerScript p;
  OpenWindow(&p);
  p.Click(kStationBuyCheckBase + 2)
      .Click(kStationBuyCheckBase + 5)
      .Click(kStationBuyButtonBuy)
      .Do([&] { highlighted = StationBuyHighlighted; })
      .Click(kStationBuyCheckBase + 2)
      .Click(kStationBuyCheckBase + 5)
      .Click(kStationBuyButtonBuy);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(highlighted, 1);  // the medium size, the first row offered
  // The game ticks under the window and may post its own notices.
  int refusals = 0;
  for (const std::string& box : p.boxes()) refusals += box.find(GetText(346)) != std::string::npos;
  EXPECT_EQ(refusals, 1);
  EXPECT_FALSE(Open());
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(BoughtBits(0), 1u << 1);
}

// The world runs under the window: a station gone, or no longer the
// company's, when the window closes gets no command.
TEST_F(StationBuy, AStationLostUnderTheWindowGetsNothing) {
  Cash(2000000);
  for (int lost = 0; lost < 2; ++lost) {
    SCOPED_TRACE(lost);
    PlayerScript p;
    OpenWindow(&p);
    p.Click(kStationBuyCheckBase + 7)
        .Do([&] {
          if (lost == 0) GetStation(station)->deleted = 1;
          else GetStation(station)->owner = rival;
        })
        .Click(kStationBuyButtonBuy);
    ASSERT_TRUE(p.Run());
    EXPECT_FALSE(Open());
    EXPECT_TRUE(commands().empty());
    GetStation(station)->deleted = 0;
    GetStation(station)->owner = company;
  }
}

TEST_F(StationBuy, NothingLeftToBuyOpensNoWindow) {
  GetStation(station)->improvements = (1u << 30) - 1;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(2, 1); }).Click(kStationBuyButton);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 1u);
  EXPECT_NE(p.boxes()[0].find(GetText(347)), std::string::npos);
  EXPECT_TRUE(commands().empty());
}

}  // namespace

namespace {

// The station screens' lists have their scroll bars as high as the lists:
// the company's stations and the buildings to buy.
TEST_F(StationBuy, EachStationListsBarIsAsHighAsTheList) {
  Cash(2000000);
  cdv_test::ExpectBarsFitOpenedLists({
      {"stations", [](PlayerScript& p) { p.Do([] { SetScreen(6, 1); }); }, 1201, 0},
      {"buildings", [](PlayerScript& p) { p.Do([] { SetScreen(2, 1); }).Click(kStationBuyButton).Until(Open); },
       kStationBuyList, kStationBuyButtonCancel},
  });
}

}  // namespace

// The main screen with its panels filled: the train tab's rows and a
// delivery report on the info panel, compared exactly with the reviewed
// picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/screens/panels/panels_game.h"
#include "engine/draw/primitives.h"
#include "screens/panels/side_panel_rows.h"
#include "screens/stations/station_cargo_painter.h"
#include "sim/stations/station.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train_life.h"
#include "engine/display_colours.h"
#include "ui/ui_repaint.h"
#include "tests/support/command_input.h"
#include "tests/support/ground_art.h"
#include "world/buildings/cargo_query.h"
#include "world/state/calendar.h"

namespace {

class PanelsPicture : public cdv_test::PanelsGame {
 protected:
  void SetUp() override {
    cdv_test::GroundArt::Prepare();
    PanelsGame::SetUp();
    ASSERT_TRUE(art_.Load(false));
    UsePictureSettings();
  }
  void TearDown() override {
    PanelsGame::TearDown();
    art_.Release();
  }
  // Two trains of the company on the train tab, a delivery report on the
  // info panel, the screen compared with the picture.
  void TrainTabAndADeliveryReport(const std::string& picture) {
    const uint32_t east = cdv_test::AddTestStation(company_);
    std::strcpy(GetStation(east)->name, "Eastfield");
    const uint32_t a = cdv_test::AddTestTrain(company_, {east});
    const uint32_t b = cdv_test::AddTestTrain(company_);
    GetTrain(a)->current_stop = 0;
    TrainAddUnit(GetTrain(a), g_EngineModels[0].engineVehicleType, -1, -1, 0);
    for (int c = 0; c < 3; ++c) TrainAddUnit(GetTrain(a), CarTypeForCargo(c), -1, -1, 0);
    GetTrain(b)->broken_down = 1;
    GetTrain(b)->crashed = 1;
    SidePanelFillTrains();
    cdv_test::PlayerScript script;
    script.Do([] { SetSidePanelTab(1, 0); });
    script.Do([&] {
      DeliveryReport r{};
      r.total = 24000;
      r.own_share = 0.8f;
      r.count = 2;
      r.kinds[0] = 0;
      r.kinds[1] = 2;
      r.revenues[0] = 16000;
      r.revenues[1] = 8000;
      r.station_fees = 1500;
      std::strcpy(r.station, "Eastfield");
      std::strcpy(r.previous, "Westmoor");
      TickerPostDelivery(&r);
    });
    script.Picture(picture);
    ASSERT_TRUE(script.Run());
    EXPECT_EQ(InfoPanelPage, 6);
    EXPECT_EQ(SidePanelTab, 1);
  }
  cdv_test::GroundArt art_;
};

// The station tab: rows of stations that supply three and six kinds, with
// both revenue tallies, each row's cars, labels and tallies inside its row.
class StationRowsPicture : public PanelsPicture {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = PanelsPicture::Items();
    items.push_back("side05_0.imb");
    return items;
  }
};

TEST_F(StationRowsPicture, StationTabRows) {
  const struct {
    const char* name;
    int kinds;
    int32_t out, in;
  } stations[] = {{"Eastfield", 3, 25000, 9000}, {"Westmoor", 6, 120000, 0}, {"Northgate", 1, 0, 40000}};
  for (const auto& st : stations) {
    Station* s = GetStation(cdv_test::AddTestStation(company_));
    std::strcpy(s->name, st.name);
    for (int k = 0; k < st.kinds; ++k) {
      s->supply_level[k] = k == 1 ? 2 : 1;
      s->waiting[k] = static_cast<uint16_t>(3 + 4 * k);
    }
    s->revenue_out = st.out;
    s->revenue_in = st.in;
  }
  SidePanelFillStations();
  // The row holds the compact picture: the section (275 wide from x + 1)
  // with the tallies right of it (from x + w - 101, 100 wide), and the
  // labels 70 down, 10 high.
  for (int32_t id : {313, 339}) {
    ListBox* list = List(id);
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->s.rowW, 1u + 275u + 101u) << id;
    EXPECT_GE(list->s.rowH, 80u) << id;
  }
  cdv_test::PlayerScript script;
  script.Do([] { SetSidePanelTab(0, 1); });
  script.Picture("main_screen_station_rows");
  // The tall lists, the frame behind the whole of each row.
  script.Click(222);
  script.Picture("main_screen_station_rows_tall");
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(SidePanelTab, 0);
  EXPECT_EQ(SidePanelMode, 1);
}

// A station row's text lines for the kinds beyond the pictures hold a name
// and its amount, pushed to the line's right end: with big amounts the two
// stay a space apart (a long name is cut short), never run into each other.
TEST_F(StationRowsPicture, OverflowNamesAndAmountsStayApart) {
  constexpr int x = 100, y = 100, w = 380, h = 80, kinds = 9;
  Station* s = GetStation(cdv_test::AddTestStation(company_));
  std::strcpy(s->name, "Eastfield");
  for (int k = 0; k < kinds; ++k) {
    s->supply_level[k] = 1;
    s->waiting[k] = 999;
  }
  const StationCargoColumns cols = StationCargoColumnsFor(kinds, StationCargoLayout::kCompact);
  ASSERT_EQ(cols.textColumns, 1);
  const int c = 275 / cols.columnSlots, start = (275 - cols.columnSlots * c) / 2;
  const int lineX = x + 1 + start + cols.pictureKinds * c + 1, lineW = c - 5;
  FillBox(&ScreenBitmap, 0, 0, 1024, 768, 0, 0, 0, 0, 0, 0);
  SidePanelDrawStationRow(313, 0, "", static_cast<int>(s->id), x, y, w, h, 0);
  const auto* px = static_cast<const uint16_t*>(ScreenBitmap.pixels);
  for (int row = 0; row < kinds - cols.pictureKinds; ++row) {
    SCOPED_TRACE(row);
    const int top = y + 8 - 1 + 10 * row + 13;
    std::vector<bool> ink(static_cast<size_t>(lineW), false);
    for (int dx = 0; dx < lineW; ++dx)
      for (int dy = 0; dy < 10; ++dy)
        if (px[(top + dy) * 1024 + lineX + dx]) ink[static_cast<size_t>(dx)] = true;
    const auto first = std::find(ink.begin(), ink.end(), true);
    ASSERT_NE(first, ink.end()) << "the line is drawn";
    const auto last = std::find(ink.rbegin(), ink.rend(), true).base();
    // The widest blank between the name's first ink and the amount's last.
    int widest = 0, run = 0;
    for (auto it = first; it != last; ++it) {
      run = *it ? 0 : run + 1;
      widest = std::max(widest, run);
    }
    EXPECT_GE(widest, 4) << "name and amount run together";  // wider than between letters
  }
}

// A row's title and its section heading stand clear of the cars however
// many wait: the rows above the cars are the same with one car waiting as
// with a full stack, for a kind in each picture column.
TEST_F(StationRowsPicture, AFullStackOfCarsStaysUnderTheHeading) {
  constexpr int x = 100, y = 100, w = 380, h = 80, kinds = 3;
  Station* s = GetStation(cdv_test::AddTestStation(company_));
  std::strcpy(s->name, "Eastfield");
  auto rowsAbove = [&](uint16_t waiting) {
    for (int k = 0; k < kinds; ++k) {
      s->supply_level[k] = 1;
      s->waiting[k] = waiting;
    }
    FillBox(&ScreenBitmap, 0, 0, 1024, 768, 0, 0, 0, 0, 0, 0);
    SidePanelDrawStationRow(313, 0, "", static_cast<int>(s->id), x, y, w, h, 0);
    // The title and the heading: down to the heading's last row.
    const auto* px = static_cast<const uint16_t*>(ScreenBitmap.pixels);
    std::vector<uint16_t> out;
    for (int r = y; r < y + 8 + 8 + 8; ++r) out.insert(out.end(), px + r * 1024 + x, px + r * 1024 + x + w);
    return out;
  };
  const std::vector<uint16_t> one = rowsAbove(1);
  EXPECT_NE(std::count(one.begin(), one.end(), 0), static_cast<long>(one.size())) << "the heading is drawn";
  EXPECT_TRUE(rowsAbove(99) == one) << "the cars reach into the heading";
}

// The player tab of a game with margin trading: in the panel's narrow rows
// each player's net worth on margin stands on a line of its own under his
// cash, red when he is short of it; one player deep in debt on margin, one
// rich beyond a billion.
TEST_F(PanelsPicture, PlayerRowsWithMarginTrading) {
  g_GameState.margin_checks = 1;
  GetCompany(company_)->share_price = 40.0f;
  const struct {
    const char* name;
    double cash;
    int32_t held;
  } players[] = {{"Augusta Wrenfield-Hollingsworth", -2750000, 60000}, {"Tobias Marlowe", 1.25e9, 20000}};
  Player* first = GetPlayer(player_);
  ASSERT_NE(first, nullptr);
  std::strcpy(first->name, players[0].name);
  first->cash = players[0].cash;
  first->holdings[0] = players[0].held;
  Player* second = GetPlayer(cdv_test::AddTestPlayer());
  ASSERT_NE(second, nullptr);
  std::strcpy(second->name, players[1].name);
  second->cash = players[1].cash;
  second->holdings[0] = players[1].held;
  SidePanelFillPlayers();
  cdv_test::PlayerScript script;
  script.Do([] { SetSidePanelTab(2, 1); });
  script.Picture("main_screen_player_rows_margin");
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(SidePanelTab, 2);
}

TEST_F(PanelsPicture, TrainTabAndADeliveryReport) { TrainTabAndADeliveryReport("main_screen_panels"); }

// News about the company on the info panel: its logo (slot 0) in the corner
// of the panel's board, the text in the middle.
TEST_F(PanelsPicture, NewsOfACompanyBesideItsLogo) {
  GetCompany(company_)->logo_slot = 0;
  cdv_test::PlayerScript script;
  script.Do([this] { TickerPost("Deepford Rail lays its first mile", 1, static_cast<int32_t>(company_), 0, 0); });
  script.Picture("main_screen_company_news");
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(InfoPanelPage, 7);
}

// The same in 8-bit colour under the main screen's palette (1); the panel's
// movie plays nothing there.
TEST_F(PanelsPicture, TrainTabAndADeliveryReportInEightBitColour) {
  cdv_test::UseEightBitScreen(1);
  ShadeTablesRebuild();
  art_.Release();
  ASSERT_TRUE(art_.Load(true));
  UiInvalidateScreen();
  TrainTabAndADeliveryReport("main_screen_panels_8bit");
}

}  // namespace

// The side panel: its lists hold the live records of the current company and
// the rosters, its selections are its own, and clicks on rows and tabs
// select and show the objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/company_founding.h"
#include "economy/player.h"
#include "engine/draw/primitives.h"
#include "platform/backend/backend.h"
#include "platform/core/textformat.h"
#include "scenario/end/scenario_end.h"
#include "screens/panels/side_panel_rows.h"
#include "sim/commands/command_record.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train_life.h"
#include "tests/screens/panels/panels_game.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_repaint.h"
#include "platform/core/image_list.h"
#include "world/state/shared_images.h"
#include "world/buildings/cargo_query.h"

namespace {

using cdv_test::PlayerScript;

class SidePanel : public cdv_test::PanelsGame {};

TEST_F(SidePanel, ListsHoldOnlyLiveRecordsOfTheCurrentCompany) {
  const uint32_t other = cdv_test::AddTestCompany(0);
  const uint32_t s1 = cdv_test::AddTestStation(company_);
  cdv_test::AddTestStation(other);
  const uint32_t s3 = cdv_test::AddTestStation(company_);
  const uint32_t t1 = cdv_test::AddTestTrain(company_);
  cdv_test::AddTestTrain(other);
  SidePanelFillStations();
  SidePanelFillTrains();
  EXPECT_EQ(Rows(313), (std::vector<int32_t>{static_cast<int32_t>(s1), static_cast<int32_t>(s3)}));
  EXPECT_EQ(Rows(317), (std::vector<int32_t>{static_cast<int32_t>(t1)}));
  GetStation(s1)->deleted = 1;
  SidePanelFillStations();
  EXPECT_EQ(Rows(313), (std::vector<int32_t>{static_cast<int32_t>(s3)}));
  // The companies in play, and the row to found one until the player has
  // where the game allows one founding each.
  SidePanelFillCompanies();
  EXPECT_EQ(Rows(321), (std::vector<int32_t>{static_cast<int32_t>(company_), static_cast<int32_t>(other), -1}));
  g_GameState.option_flags[kRuleRepeatedFounding] = 0;
  GetPlayer(player_)->companies_founded = 1;
  SidePanelFillCompanies();
  EXPECT_EQ(Rows(321), (std::vector<int32_t>{static_cast<int32_t>(company_), static_cast<int32_t>(other)}));
  // The editor's two extra player rows.
  g_MapEditorFlag = 1;
  SidePanelFillPlayers();
  EXPECT_EQ(Rows(325), (std::vector<int32_t>{static_cast<int32_t>(player_), -1, -2}));
  g_MapEditorFlag = 0;
  SidePanelFillPlayers();
  EXPECT_EQ(Rows(325), (std::vector<int32_t>{static_cast<int32_t>(player_)}));
}

// The inked columns of a row's second line (its white figures), from the
// text's left edge to the row's right one.
std::vector<bool> SecondLineInk(int x, int y, int w) {
  std::vector<bool> ink;
  for (int cx = x + 45; cx < x + w; ++cx) {
    bool any = false;
    for (int cy = y + 19; cy < y + 35 && !any; ++cy) {
      const uint16_t p = static_cast<const uint16_t*>(ScreenBitmap.pixels)[cy * ScreenBitmap.width + cx];
      any = (p >> 11) >= 28 && ((p >> 5) & 63) >= 56 && (p & 31) >= 28;
    }
    ink.push_back(any);
  }
  return ink;
}
// The widest run of blank columns between the first and the last inked one.
int WidestGap(const std::vector<bool>& ink) {
  int widest = 0, run = 0;
  bool started = false;
  for (bool i : ink) {
    if (i) {
      if (started) widest = std::max(widest, run);
      started = true;
      run = 0;
    } else {
      ++run;
    }
  }
  return widest;
}

// In the panel's rows (272 wide) a row's two figures stand apart, and both
// within the row: a company's cash of seven places and its profit, a
// player's cash and holdings without margin trading.
TEST_F(SidePanel, ARowShowsItsTwoFiguresApartWithinTheRow) {
  constexpr int x = 100, y = 100, w = 272, h = 54;
  ASSERT_EQ(ScreenBitmap.width, 1024u);
  GetCompany(company_)->balance[kBalanceCash] = 1295000;
  FillBox(&ScreenBitmap, x, y, w, h, 0, 0, 0, 0, 0, 0);
  DrawCompanyListItem(321, 0, "", static_cast<int>(company_), x, y, w, h, 0);
  const std::vector<bool> company = SecondLineInk(x, y, w);
  EXPECT_GE(WidestGap(company), 20) << "the cash runs into the profit";

  g_GameState.margin_checks = 0;
  FillBox(&ScreenBitmap, x, y, w, h, 0, 0, 0, 0, 0, 0);
  DrawPlayerListItem(325, 0, "", static_cast<int>(player_), x, y, w, h, 0);
  const std::vector<bool> player = SecondLineInk(x, y, w);
  EXPECT_GE(WidestGap(player), 20) << "no holdings beside the cash";
}

TEST_F(SidePanel, SelectionsAreThePanelsOwn) {
  const uint32_t s = cdv_test::AddTestStation(company_);
  const uint32_t t = cdv_test::AddTestTrain(company_);
  SidePanelFillStations();
  SidePanelFillTrains();
  g_SelectedStationId = 77;
  SelectStation(static_cast<int32_t>(s));
  EXPECT_EQ(SidePanelStation, static_cast<int32_t>(s));
  EXPECT_EQ(g_SelectedStationId, 77) << "the detail screens' selection is left alone";
  EXPECT_EQ(List(313)->selected, 0);
  EXPECT_EQ(InfoPanelPage, 3);
  // Station 0 clears the selection and leaves the info panel as it was.
  SelectStation(0);
  EXPECT_EQ(SidePanelStation, 0);
  EXPECT_EQ(List(313)->selected, -1);
  EXPECT_EQ(InfoPanelPage, 3);
  // A train off the map is selected but not shown.
  SelectTrain(static_cast<int32_t>(t));
  EXPECT_EQ(List(317)->selected, 0);
  EXPECT_EQ(InfoPanelPage, 3);
  GetTrain(t)->on_map = 1;
  SelectTrain(0);
  SelectTrain(static_cast<int32_t>(t));
  EXPECT_EQ(InfoPanelPage, 2);
}

TEST_F(SidePanel, TallAndShortListsKeepEachTabsRow) {
  std::vector<uint32_t> trains;
  for (int i = 0; i < 6; ++i) trains.push_back(cdv_test::AddTestTrain(company_));
  SidePanelFillTrains();
  SidePanelFillPlayers();
  SelectTrain(static_cast<int32_t>(trains[4]));
  ASSERT_EQ(SidePanelMode, 0);
  EXPECT_LE(List(317)->s.rowsPerPage, 4u);
  PlayerScript script;
  script.Click(222);
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(SidePanelMode, 1);
  EXPECT_GT(List(317)->s.rowsPerPage, 4u) << "the working id is on the tall list";
  EXPECT_EQ(List(317)->selected, 4);
  EXPECT_TRUE(List(317)->state & 1);
  EXPECT_FALSE(List(343)->state & 1);
  PlayerScript back;
  back.Click(222);
  ASSERT_TRUE(back.Run());
  EXPECT_EQ(SidePanelMode, 0);
  EXPECT_EQ(List(317)->selected, 4);
  EXPECT_EQ(SidePanelTrain, static_cast<int32_t>(trains[4]));
}

// The company rows drawn, counted through the list's row painter.
int g_CompanyRowsDrawn = 0;
void CountedCompanyRow(int listId, int row, const char* text, int item, int x, int y, int w, int h, int selected) {
  ++g_CompanyRowsDrawn;
  DrawCompanyListItem(listId, row, text, item, x, y, w, h, selected);
}

// With the game paused, a change of the cash (as a command makes it) shows in
// the company's row and the status bar within the panel's next refresh, as
// it does while the clock runs.
TEST_F(SidePanel, PausedCashShowsWithinASecond) {
  uint32_t now = BackendGetTicks();
  // The main loop's passes over a second and a bit, a tenth of a second apart.
  auto passes = [&now] {
    for (int step = 0; step < 12; ++step) {
      NullBackendSetTicks(now += 110);
      PlayerScript pass;
      ASSERT_TRUE(pass.Run());
    }
  };
  for (uint32_t speed : {0u, 3u}) {
    g_GameState.game_speed = speed;
    SidePanelFillCompanies();
    SetSidePanelTab(3, 1);
    WindowSendMessage(UiFindControl(321)->window, 128, 321, reinterpret_cast<uintptr_t>(&CountedCompanyRow), 0);
    passes();
    const uint32_t clock = g_GameState.clock;
    g_CompanyRowsDrawn = 0;
    const double before = CompanyBalanceItem(GetCompany(company_), kBalanceCash);
    CompanyPostBalance(GetCompany(company_), 3, -120000);
    ASSERT_NE(CompanyBalanceItem(GetCompany(company_), kBalanceCash), before);
    passes();
    EXPECT_GT(g_CompanyRowsDrawn, 0) << "speed " << speed;
    char cash[96];
    FormatMoney(cash, sizeof cash, 1, 95, CompanyBalanceItem(GetCompany(company_), kBalanceCash));
    Control* money = UiFindControl(267);
    ASSERT_NE(money, nullptr);
    const char* shown = EditTextOf(money);
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(shown, cash) << "speed " << speed;
    if (speed == 0) {
      EXPECT_EQ(g_GameState.clock, clock) << "the clock stood still";
    }
  }
}

class SidePanelClicks : public cdv_test::PanelsGame {};

TEST_F(SidePanelClicks, RowAndTabClicksSelectAndShow) {
  cdv_test::AddTestStation(company_);
  const uint32_t s2 = cdv_test::AddTestStation(company_);
  SidePanelFillStations();
  SetSidePanelTab(1, 0);
  EXPECT_TRUE(List(317)->enable & 1);
  EXPECT_FALSE(List(313)->enable & 1);
  SetSidePanelTab(0, 0);
  PlayerScript script;
  PressRow(313, 1, 1, &script);
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(SidePanelStation, static_cast<int32_t>(s2));
  EXPECT_EQ(List(313)->selected, 1);
  EXPECT_EQ(InfoPanelPage, 3);
  EXPECT_EQ(g_InfoPanelObjectId, static_cast<int32_t>(s2));
}

// The four tab buttons clicked as a player does, in a shuffled order: each
// shows its tab's list and group, the trains' tab its selected train.
TEST_F(SidePanelClicks, TabButtonsChooseTheirTabs) {
  const uint32_t t = cdv_test::AddTestTrain(company_);
  GetTrain(t)->on_map = 1;
  SidePanelFillTrains();
  SelectTrain(static_cast<int32_t>(t));
  InfoPanelShow(0, -1, 0, 0);
  struct Case {
    int32_t button, tab, list;
  } const cases[] = {{258, 1, 317}, {260, 2, 325}, {259, 3, 321}, {257, 0, 313}, {258, 1, 317}};
  for (const Case& c : cases) {
    PlayerScript script;
    script.Click(c.button);
    ASSERT_TRUE(script.Run());
    EXPECT_EQ(SidePanelTab, c.tab) << c.button;
    for (int32_t list : {313, 317, 321, 325})
      EXPECT_EQ((List(list)->enable & 1) != 0, list == c.list) << c.button << " list " << list;
  }
  EXPECT_EQ(InfoPanelPage, 2) << "the trains' tab shows its train";
  EXPECT_EQ(g_InfoPanelObjectId, static_cast<int32_t>(t));
}

// A player whose own company has gone (liquidated, or merged away) finds the
// row to found another in the company list as far as the game's rules 21
// (players may found) and 27 (more than once) allow, and a double-click on
// it opens the founding box.
TEST_F(SidePanelClicks, TheFoundingRowFollowsTheGamesFoundingRules) {
  struct Case {
    const char* name;
    uint8_t playersFound, repeatedFounding;
    bool offered;
  } const cases[] = {
      {"more than one founding each", 1, 1, true},
      {"one founding each", 1, 0, false},
      {"no founding by players", 0, 1, false},
  };
  Player* p = GetPlayer(player_);
  p->companies_founded = 1;
  p->cash = 250000;
  p->last_founding_minute = 0;
  if (g_GameState.clock < kFoundingIntervalMinutes) g_GameState.clock = kFoundingIntervalMinutes;
  CompanyLiquidate(GetCompany(company_), 0);
  SetSidePanelTab(3, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_GameState.option_flags[kRulePlayersFound] = c.playersFound;
    g_GameState.option_flags[kRuleRepeatedFounding] = c.repeatedFounding;
    SidePanelFillCompanies();
    EXPECT_EQ(Rows(321), c.offered ? std::vector<int32_t>{-1} : std::vector<int32_t>{});
    if (!c.offered) continue;
    PlayerScript script;
    PressRow(321, 0, 1, &script);
    PressRow(321, 0, 1, &script);
    script.UntilBox().Key(27);
    ASSERT_TRUE(script.Run());
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_NE(script.boxes()[0].find(GetText(146)), std::string::npos) << script.boxes()[0];
    EXPECT_EQ(ActiveCompanyCount(), 0u) << "the box was cancelled";
  }
}

TEST_F(SidePanel, TheRunModeIconSendsTheNextMode) {
  const uint32_t t = cdv_test::AddTestTrain(company_);
  GetTrain(t)->run_mode = 3;
  SetSidePanelTab(1, 0);
  SidePanelFillTrains();
  ASSERT_NE(UiFindControl(7000), nullptr);
  PlayerScript script;
  script.Click(7000);
  ASSERT_TRUE(script.Run());
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), static_cast<uint32_t>(kCmdSetTrainRunMode));
  CmdSetTrainRunMode cmd;
  std::memcpy(&cmd, commands()[0].data(), sizeof cmd);
  EXPECT_EQ(+cmd.train, t);
  EXPECT_EQ(+cmd.run_mode, 0);
}

// A crashed, broken-down or out-of-service train keeps its mode: its icon
// sends nothing.
TEST_F(SidePanel, TheRunModeIconOfATrainOutOfActionSendsNothing) {
  const uint32_t t = cdv_test::AddTestTrain(company_);
  SetSidePanelTab(1, 0);
  SidePanelFillTrains();
  for (uint8_t Train::*state : {&Train::crashed, &Train::broken_down, &Train::out_of_service}) {
    GetTrain(t)->*state = 1;
    PlayerScript script;
    script.Click(7000);
    ASSERT_TRUE(script.Run());
    EXPECT_TRUE(commands().empty());
    GetTrain(t)->*state = 0;
  }
  PlayerScript again;
  again.Click(7000);
  ASSERT_TRUE(again.Run());
  EXPECT_EQ(commands().size(), 1u) << "the icon of a train in action sends its mode";
}

// An empty car is drawn darker in the consist strip, unless the map's
// option draws empty cars like loaded ones.
TEST_F(SidePanel, EmptyCarsAreDarkUnlessTheMapSaysOtherwise) {
  const uint32_t t = cdv_test::AddTestTrain(company_);
  TrainAddUnit(GetTrain(t), CarTypeForCargo(0), -1, -1, 0);
  auto strip = [t](uint8_t option) {
    PlainCarsMapOption() = option;
    FillBox(&ScreenBitmap, 0, 0, 296, 54, 0, 0, 0, 0, 0, 0);
    DrawTrainListItem(317, 0, "", static_cast<int>(t), 0, 0, 296, 54, 0);
    std::vector<uint16_t> px;
    for (int y = 2; y < 54; ++y)
      for (int x = 3; x < 120; ++x) px.push_back(static_cast<const uint16_t*>(ScreenBitmap.pixels)[y * 1024 + x]);
    return px;
  };
  const std::vector<uint16_t> dark = strip(0), plain = strip(1);
  PlainCarsMapOption() = 0;
  EXPECT_NE(dark, plain);
  EXPECT_NE(dark, std::vector<uint16_t>(dark.size(), 0)) << "the car is drawn";
}

// On the screen the consist strip stands under the run-mode icon and the
// caption, inside its row: the pixels an empty car changes (dark, or plain
// when the map says so) lie below the caption's line and above the row's
// end.
TEST_F(SidePanel, TheConsistStandsUnderTheCaptionInsideItsRow) {
  const uint32_t t = cdv_test::AddTestTrain(company_);
  TrainAddUnit(GetTrain(t), g_EngineModels[0].engineVehicleType, -1, -1, 0);
  TrainAddUnit(GetTrain(t), CarTypeForCargo(0), -1, -1, 0);
  SidePanelFillTrains();
  auto screen = [](uint8_t option) {
    PlainCarsMapOption() = option;
    PlayerScript script;
    script.Do([] { SetSidePanelTab(1, 1); });
    script.Do([] { UiInvalidateScreen(); });
    EXPECT_TRUE(script.Run());
    UiUpdateScreen(1, 0);
    return cdv_test::ScreenBytes();
  };
  const std::vector<uint8_t> dark = screen(0), plain = screen(1);
  PlainCarsMapOption() = 0;
  ListBox* list = List(317);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(Rows(317).size(), 1u);
  const int top = ControlScreenY(list) + static_cast<int>(list->s.rowsTop);
  const int rowH = static_cast<int>(list->s.rowH);
  int first = -1, last = -1;
  for (size_t i = 0; i < dark.size(); i += 2)
    if (dark[i] != plain[i] || dark[i + 1] != plain[i + 1]) {
      const int y = static_cast<int>(i / 2) / ScreenBitmap.width;
      if (first < 0) first = y;
      last = y;
    }
  ASSERT_GE(first, 0) << "the empty car is drawn";
  EXPECT_GE(first - top, 7 + 12) << "under the caption's line";
  EXPECT_LT(last - top, rowH) << "inside the row";
}

// A train row draws its speed gauge 43 pixels left of the row's right edge
// and 47 above its foot: every frame stays inside the row, right of the
// widest caption (one load box) and above the first row of load boxes, so
// that neither the caption nor the boxes run under it.
TEST_F(SidePanel, TheSpeedGaugeKeepsClearOfTheCaptionAndTheLoadBoxes) {
  constexpr int kRowH = 54;
  ImageList* gauges = g_SharedImages[25].images;
  ASSERT_NE(gauges, nullptr);
  const TrainLoadBoxes boxes = TrainLoadBoxesFor(0);
  int32_t dx = 0, dy = 0;
  ASSERT_TRUE(TrainLoadBoxAt(boxes, 0, &dx, &dy));
  const int captionEnd = -boxes.captionRight - 10;  // caption at x + 28, width R - captionRight - x - 38
  for (uint32_t f = 0; f < 50; ++f) {
    SCOPED_TRACE(f);
    Image* image = ImageListGet(gauges, f);
    ASSERT_NE(image, nullptr);
    int32_t b[4] = {0, 0, 0, 0};
    ImageFrameBounds(b, image, 0);
    const int left = -43 + b[0], top = -47 + b[1];
    EXPECT_GE(left, captionEnd);
    EXPECT_LE(left + b[2], 0);
    EXPECT_GE(top, -kRowH);
    EXPECT_LE(top + b[3], dy);
  }
}

TEST(SidePanelSums, LoadBoxes) {
  struct Case {
    int32_t load, boxes, tenths, lastDx, lastDy;
    bool lastShown;
  } const cases[] = {
      {0, 1, 0, -10, -29, true},          // one blank box
      {25, 3, 5, -20, -29, true},
      {459, 46, 9, -235, -28, true},      // a full first row
      {460, 47, 0, -10, -33, true},       // the second row starts
      {1380, 139, 0, 0, 0, false},        // past three rows: not drawn
      {-5, 0, 0, 0, 0, false},            // a negative estimate draws none
  };
  for (const Case& c : cases) {
    const TrainLoadBoxes b = TrainLoadBoxesFor(c.load);
    EXPECT_EQ(b.boxes, c.boxes) << c.load;
    EXPECT_EQ(b.tenths, c.tenths) << c.load;
    int32_t dx = 0, dy = 0;
    EXPECT_EQ(TrainLoadBoxAt(b, b.boxes - 1, &dx, &dy), c.lastShown) << c.load;
    if (c.lastShown) {
      EXPECT_EQ(dx, c.lastDx) << c.load;
      EXPECT_EQ(dy, c.lastDy) << c.load;
    }
  }
  // Rows past the third are never drawn.
  const TrainLoadBoxes many = TrainLoadBoxesFor(5000);
  int32_t dx = 0, dy = 0;
  EXPECT_TRUE(TrainLoadBoxAt(many, 137, &dx, &dy));
  EXPECT_FALSE(TrainLoadBoxAt(many, 138, &dx, &dy));
}

TEST(SidePanelSums, LegProgress) {
  struct Case {
    int32_t n, p, len, pos;
    float f;
  } const cases[] = {
      {0, 0, 64, 0, -1.0f},      // no leg: no line
      {1, 0, 64, 10, 0.0f},      {4, 4, 64, 0, 1.0f},     {4, 0, 64, 16, 0.0f},  // before the middle of the first
      {4, 0, 64, 64, 32.0f / 224.0f},                    {4, 3, 64, 64, 1.0f},  // the end
      {4, 1, 64, 32, 64.0f / 192.0f},                    {4, 2, 0, 10, -1.0f},  // a piece of no length
      {3, 1, 64, 63, 95.0f / 128.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(TrainLegProgress(c.n, c.p, c.len, c.pos), c.f) << c.n << " " << c.p << " " << c.pos;
}

}  // namespace


// A player who has scrolled down the company list and picked a company keeps
// his place and his row when the list is filled again, as it is whenever a
// company is founded or leaves, a company's name changes or the current
// player does; a row that has gone takes the highlight with it.
TEST_F(SidePanelClicks, ARefilledListKeepsItsPlaceAndItsRow) {
  std::vector<uint32_t> companies{company_};
  for (int i = 0; i < 11; ++i) companies.push_back(cdv_test::AddTestCompany(0));
  SidePanelFillCompanies();
  SetSidePanelTab(3, 0);
  ListBox* list = List(321);
  ASSERT_NE(list->bar, nullptr);
  ASSERT_LT(list->s.rowsPerPage, companies.size());
  PlayerScript script;
  // Two presses on the bar's track below its thumb, then a press on the
  // second row in view.
  for (int i = 0; i < 2; ++i)
    script.Do([list] {
      PlayerScript::ClickAt(ControlScreenX(list->bar) + list->bar->w / 2,
                            ControlScreenY(list->bar) + list->bar->h - 20, 1);
    });
  PressRow(321, 1, 1, &script);
  ASSERT_TRUE(script.Run());
  const int top = list->top, row = list->selected;
  ASSERT_GT(top, 0) << "the bar scrolled the list";
  ASSERT_EQ(row, top + 1);
  const uint32_t picked = companies[static_cast<size_t>(row)];
  ASSERT_EQ(SidePanelCompany, static_cast<int32_t>(picked));

  struct Case {
    const char* change;
    std::function<void()> make;
    int top, selected;
  } const cases[] = {
      {"a company is founded", [] { CompanyCreate(0, 3, "Newcomer Rail", 500000); }, top, row},
      {"a company in view leaves", [&] { CompanyDelete(GetCompany(companies[static_cast<size_t>(top)])); },
       top, row - 1},
      {"the picked company leaves", [&] { CompanyDelete(GetCompany(picked)); }, top, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.make();
    PlayerScript idle;
    ASSERT_TRUE(idle.Run());
    EXPECT_EQ(list->top, c.top);
    EXPECT_EQ(list->selected, c.selected);
  }
  EXPECT_EQ(SidePanelCompany, static_cast<int32_t>(picked)) << "the refills leave the panel's selection alone";

  // The founding row is an action, not a record: once a company is founded
  // it is not left highlighted.
  ASSERT_EQ(Rows(321).back(), -1);
  PlayerScript toTheEnd;
  // Presses on the bar's lower arrow.
  for (int i = 0; i < 12; ++i)
    toTheEnd.Do([list] {
      PlayerScript::ClickAt(ControlScreenX(list->bar) + list->bar->w / 2,
                            ControlScreenY(list->bar) + list->bar->h - 4, 1);
    });
  toTheEnd.Do([list] {
    int x = 0, y = 0;
    RowPoint(321, ListBoxCount(list) - 1 - list->top, &x, &y);
    PlayerScript::ClickAt(x, y, 1);
  });
  ASSERT_TRUE(toTheEnd.Run());
  ASSERT_EQ(list->selected, ListBoxCount(list) - 1);
  CompanyCreate(0, 4, "Latecomer Rail", 500000);
  PlayerScript idle;
  ASSERT_TRUE(idle.Run());
  EXPECT_EQ(list->selected, -1);
}

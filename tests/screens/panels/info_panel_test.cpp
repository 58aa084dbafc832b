// The info panel's pages: which requests it takes, which control group
// each page shows, the lock, and saved panel words that name nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "render/map_view.h"
#include "screens/manager/screen_manager.h"
#include "screens/panels/info_panel_paint.h"
#include "sim/trains/train_commands.h"
#include "ui/control.h"
#include "ui/controls/control_base.h"
#include "scenario/end/scenario_end.h"
#include "tests/screens/panels/panels_game.h"
#include "tests/support/world_hash.h"

namespace {

using cdv_test::PlayerScript;

class InfoPanel : public cdv_test::PanelsGame {
 protected:
  static bool Shown(int32_t group) {
    for (int32_t id : {274, 251, 265, 254}) {
      Control* c = UiFindControl(id);
      if (c && c->group == group) return (c->enable & 1) != 0;
    }
    return false;
  }
};

TEST_F(InfoPanel, PagesAndTheirControlGroups) {
  const uint32_t train = cdv_test::AddTestTrain(company_);
  const uint32_t station = cdv_test::AddTestStation(company_);
  struct Case {
    int32_t page, id, shownPage, group;
  } const cases[] = {
      {4, -1, 0, 275}, {5, -1, 0, 275}, {3, static_cast<int32_t>(station), 3, 271},
      {6, 0, 6, 272},  {2, static_cast<int32_t>(train), 2, 271},  {0, -1, 0, 275},
      {2, 999, 0, 275},  // a dead train is refused
      {1, -1, 0, 275},   // panel movies are off
  };
  for (const Case& c : cases) {
    InfoPanelShow(c.page, c.id, 0, 0);
    EXPECT_EQ(InfoPanelPage, c.shownPage) << c.page;
    for (int32_t g : {271, 272, 273, 275}) EXPECT_EQ(Shown(g), g == c.group) << c.page << " group " << g;
  }
}

// The delivery report's font, which no control uses, is held with the main
// window, so that each draw of the report finds it loaded; it goes with the
// window.
TEST_F(InfoPanel, TheMainWindowHoldsTheDeliveryReportFont) {
  Font* font = ControlLoadFont(kInfoPanelDeliveryFont);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(ResUseCount(font), 2);  // the window's use and this one
  ResRelease(font);
  ScreenWindowsDestroy();
  EXPECT_EQ(ResUseCount(font), 0);
}

TEST_F(InfoPanel, TheLockKeepsThePageAndAnIdChangeRestartsTheTime) {
  const uint32_t a = cdv_test::AddTestStation(company_);
  const uint32_t b = cdv_test::AddTestStation(company_);
  NullBackendSetTicks(5000);
  InfoPanelShow(3, static_cast<int32_t>(a), 0, 0);
  EXPECT_EQ(InfoPanelShownAt, 5000u);
  NullBackendSetTicks(7000);
  InfoPanelShow(3, static_cast<int32_t>(a), 0, 0);
  EXPECT_EQ(InfoPanelShownAt, 5000u) << "the same page and id";
  InfoPanelShow(3, static_cast<int32_t>(b), 0, 0);
  EXPECT_EQ(InfoPanelShownAt, 7000u);
  EXPECT_EQ(g_InfoPanelObjectId, static_cast<int32_t>(b));
  // The lock button, pressed as a player does.
  PlayerScript script;
  script.Click(270);
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(+g_GameState.InfoPanelLock, 1u);
  InfoPanelShow(0, -1, 0, 1);
  EXPECT_EQ(InfoPanelPage, 3);
  PlayerScript again;
  again.Click(270);
  ASSERT_TRUE(again.Run());
  EXPECT_EQ(+g_GameState.InfoPanelLock, 0u);
}

// The train and station pages keep their object in the saved follow words,
// which are the panel's own: the world's hash does not see them.
TEST_F(InfoPanel, TrainAndStationPagesAreSavedAsTheFollowedPage) {
  const uint32_t train = cdv_test::AddTestTrain(company_);
  const uint32_t station = cdv_test::AddTestStation(company_);
  const uint64_t before = cdv_test::WorldFullHash();
  struct Case {
    int32_t page, id, followPage, followId;
  } const cases[] = {{3, static_cast<int32_t>(station), 3, static_cast<int32_t>(station)},
                     {0, -1, 3, static_cast<int32_t>(station)},  // the plain page keeps the last
                     {2, static_cast<int32_t>(train), 2, static_cast<int32_t>(train)},
                     {2, 999, 2, static_cast<int32_t>(train)}};  // a dead train is refused
  for (const Case& c : cases) {
    InfoPanelShow(c.page, c.id, 0, 0);
    EXPECT_EQ(+g_GameState.follow_page, c.followPage) << c.page << " " << c.id;
    EXPECT_EQ(+g_GameState.follow_id, c.followId) << c.page << " " << c.id;
  }
  g_GameState.InfoPanelLock = 1;
  EXPECT_EQ(cdv_test::WorldFullHash(), before);
}

TEST_F(InfoPanel, SavedWordsNamingNothingOpenOnThePlainPage) {
  const uint32_t station = cdv_test::AddTestStation(company_);
  struct Case {
    int32_t page, id;
    bool kept;
  } const cases[] = {{3, static_cast<int32_t>(station), true}, {3, 4000, false}, {2, 1, false},
                     {9, 1, false}, {3, -7, false}};
  for (const Case& c : cases) {
    InfoPanelShow(c.page == 3 && c.kept ? 3 : 0, c.id, 0, 1);
    g_GameState.InfoPanelLock = 1;
    g_GameState.follow_page = c.page;
    g_GameState.follow_id = c.id;
    InfoPanelCheckSaved();
    EXPECT_EQ(+g_GameState.InfoPanelLock, c.kept ? 1u : 0u) << c.page << " " << c.id;
    if (!c.kept) {
      EXPECT_EQ(+g_GameState.follow_page, -1);
    }
    g_GameState.InfoPanelLock = 0;
  }
}

// A ticker message about a train captions that train's page, zoomed in; a
// station or another train picked in the side panel afterwards is shown
// without that caption, at the usual zoom.
TEST_F(InfoPanel, ATickerCaptionStaysWithItsTrain) {
  const uint32_t broken = cdv_test::AddTestTrain(company_);
  const uint32_t other = cdv_test::AddTestTrain(company_);
  GetTrain(broken)->on_map = 1;
  GetTrain(other)->on_map = 1;
  cdv_test::AddTestStation(company_);
  SidePanelFillStations();
  SidePanelFillTrains();
  const std::vector<int32_t> trains = Rows(317);
  const int otherRow =
      static_cast<int>(std::find(trains.begin(), trains.end(), static_cast<int32_t>(other)) - trains.begin());
  auto zoom = [] { return MapViewOfData(GameViewData(UiFindControl(254)))->zoom; };
  const std::string text = "Train 1 has broken down.";
  struct Case {
    int32_t tab, list, row, page;
  } const cases[] = {{257, 313, 0, 3}, {258, 317, otherRow, 2}};
  for (const Case& c : cases) {
    TickerPost(text.c_str(), 7, 0, 0, static_cast<int32_t>(broken));
    ASSERT_EQ(InfoPanelPage, 2);
    EXPECT_EQ(cdv_test::ControlText(355), text);
    EXPECT_EQ(zoom(), 7);
    PlayerScript script;
    script.Click(c.tab);
    PressRow(c.list, c.row, 1, &script);
    ASSERT_TRUE(script.Run());
    EXPECT_EQ(InfoPanelPage, c.page) << c.list;
    EXPECT_EQ(cdv_test::ControlText(355), "") << c.list;
    EXPECT_EQ(zoom(), kInfoPanelDefaultZoom) << c.list;
  }
}

// The followed view's hover names its train: by the train's own name, or by
// its number while it has none, as the train's other screens do.
TEST_F(InfoPanel, TheFollowedViewNamesItsTrain) {
  const uint32_t train = cdv_test::AddTestTrain(company_);
  GetTrain(train)->on_map = 1;
  char number[32], expected[96];
  FormatNumber(number, sizeof number, 1, 10, 1, TrainOrdinal(GetTrain(train)) + 1.0);
  FormatText(expected, sizeof expected, GetText(200), number);
  struct Case {
    const char* name;
    std::string shown;
  } const cases[] = {{"", expected}, {"X", expected}, {"Comet", "Comet"}};
  for (const Case& c : cases) {
    std::snprintf(GetTrain(train)->name, sizeof GetTrain(train)->name, "%s", c.name);
    InfoPanelShow(0, -1, 0, 1);
    SidePanelFillTrains();
    SetSidePanelTab(1, 0);
    // A press a while after the last: not a double click, which opens the
    // train's screen.
    NullBackendSetTicks(BackendGetTicks() + 1000);
    PlayerScript script;
    PressRow(317, 0, 1, &script);
    ASSERT_TRUE(script.Run());
    ASSERT_EQ(InfoPanelPage, 2) << c.name;
    const Control* view = UiFindControl(254);
    char hover[96];
    FormatText(hover, sizeof hover, GetText(241), c.shown.c_str());
    EXPECT_STREQ(view && view->statusText ? view->statusText : "", hover) << c.name;
  }
}

TEST_F(InfoPanel, DeliveryReportText) {
  DeliveryReport r{};
  r.total = 1000;
  r.own_share = 0.8f;
  r.count = 1;
  r.kinds[0] = 0;
  r.revenues[0] = 1000;
  std::strcpy(r.station, "East");
  std::strcpy(r.previous, "West{[C6]}");
  char text[2048];
  InfoPanelDeliveryText(r, text, sizeof text);
  const std::string s = text;
  EXPECT_NE(s.find("(20%)"), std::string::npos) << s;
  EXPECT_NE(s.find("[C6]-"), std::string::npos) << s;
  EXPECT_NE(s.find(GetText(136)), std::string::npos) << s;
  EXPECT_EQ(s.find("{[C6]}"), std::string::npos) << "names never obey mark-up";
  // A trip of no own track (an arrival before the train moved): the whole
  // revenue goes to the track of others, the net is nothing.
  r.own_share = 0.0f;
  InfoPanelDeliveryText(r, text, sizeof text);
  EXPECT_NE(std::string(text).find("(100%)"), std::string::npos) << text;
  EXPECT_NE(std::string(text).find("[C6]-$1K"), std::string::npos) << text;
  r.own_share = 1.0f;
  InfoPanelDeliveryText(r, text, sizeof text);
  EXPECT_EQ(std::string(text).find(GetText(136)), std::string::npos) << "no deductions, no net row";
  HideMoneyMapOption() = 1;
  InfoPanelDeliveryText(r, text, sizeof text);
  HideMoneyMapOption() = 0;
  EXPECT_EQ(std::string(text).find(GetText(133)), std::string::npos);
}

}  // namespace

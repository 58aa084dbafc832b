// The main screen played by input events through the real message loop:
// the toolbar's rows and refusals, the speed gauge, the overview keys, the
// keys passed on, the speed keys' centre message, the frame's modes and view
// sizes, edge scrolling, and track dragged between two towns with two stations placed, whose commands equal a table
// and rebuild the same world when submitted directly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/net_session.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "render/overview/overview_map.h"
#include "render/views/map_view_list.h"
#include "scenario/events/event_firing.h"
#include "scenario/files/saving.h"
#include "scenario/settings.h"
#include "scenario/undo/undo.h"
#include "screens/dialogs/small_dialogs.h"
#include "screens/panels/info_panel.h"
#include "screens/panels/side_panel.h"
#include "sim/commands/command_execute.h"
#include "sim/commands/command_record.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_life.h"
#include "tests/screens/main/main_screen_game.h"
#include "tests/support/list_bar.h"
#include "tests/support/world_hash.h"
#include "ui/controls/button.h"
#include "ui/controls/mini_map.h"
#include "ui/controls/picture.h"
#include "ui/input/input_queue.h"
#include "ui/status_line.h"
#include "ui/ui_messages.h"
#include "world/buildings/building.h"
#include "world/buildings/building_type.h"
#include "world/state/calendar.h"
#include "world/state/object_pools.h"
#include "world/state/view_state.h"
#include "world/state/world_life.h"
#include "world/track/track_build.h"

namespace {

using cdv_test::MainScreenGame;
using cdv_test::PlayerScript;

class MainScreen : public MainScreenGame {
 protected:
  bool Checked(int32_t id) {
    const Control* c = UiFindControl(id);
    return c && (c->state & kStateChecked);
  }
};

TEST_F(MainScreen, ToolbarRowsChooseToolsAndRefuseWithTheirTexts) {
  struct Case {
    const char* what;
    int32_t button;
    int flagOff;  // an option byte switched off, -1 none
    bool noCompany;
    double cash;
    uint32_t freeEdit;
    int32_t text;  // 0: no box
    int32_t mode;  // the tool after the click
  } const cases[] = {
      {"track", 206, -1, false, 1000, 0, 0, 4},
      {"track not allowed", 206, 13, false, 1000, 0, 23, 0},
      {"track without a company", 206, -1, true, 1000, 0, 337, 0},
      {"track without cash", 206, -1, false, 0, 0, 338, 0},
      {"track without cash in free-edit", 206, -1, false, 0, 1, 0, 4},
      {"bulldozer", 207, -1, false, 0, 0, 0, 8},
      {"bulldozer not allowed", 207, 26, false, 1000, 0, 23, 0},
      {"bulldozer without a company", 207, -1, true, 1000, 0, 339, 0},
      {"bulldozer without a company in free-edit", 207, -1, true, 1000, 1, 0, 8},
      {"station", 208, -1, false, 1000, 0, 0, 14},
      {"station not allowed", 208, 14, false, 1000, 0, 23, 0},
      {"station without a company", 208, -1, true, 1000, 0, 340, 0},
      {"station without cash", 208, -1, false, -5, 0, 341, 0},
      {"trains not allowed", 212, 12, false, 1000, 0, 23, 0},
      {"trains without a company", 212, -1, true, 1000, 0, 342, 0},
      {"stock market not allowed", 213, 2, false, 1000, 0, 23, 0},
      {"overview", 221, -1, false, 1000, 0, 0, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int f : {2, 12, 13, 14, 26}) g_GameState.option_flags[f] = f != c.flagOff;
    g_GameState.free_edit = c.freeEdit;
    SetMainScreenEditorMode(0);
    g_CurrentCompanyId = c.noCompany ? -1 : static_cast<int32_t>(company_);
    GetCompany(company_)->balance[0] = c.cash;
    PlayerScript script;
    script.AnswerEveryBox([](const std::string&) { return 104; });
    script.Click(c.button);
    ASSERT_TRUE(script.Run());
    EXPECT_EQ(BuildToolMode, c.mode);
    if (c.text) {
      ASSERT_EQ(script.boxes().size(), 1u);
      EXPECT_EQ(script.boxes()[0], GetText(c.text));
      // The refused button itself is unchecked.
      EXPECT_FALSE(Checked(c.button));
    } else {
      EXPECT_TRUE(script.boxes().empty());
    }
    // Clicking it again puts the tool away.
    if (c.mode) {
      PlayerScript off;
      off.Click(c.button);
      ASSERT_TRUE(off.Run());
      EXPECT_EQ(BuildToolMode, 0);
    }
  }
  g_GameState.free_edit = 0;
}

TEST_F(MainScreen, TheGaugeDragSetsTheSpeedOnlyWhenItChanges) {
  g_GameState.game_speed = 3;
  const int32_t base = SpeedGaugeBase();
  const Control* gauge = UiFindControl(352);
  ASSERT_NE(gauge, nullptr);
  const int gx = gauge->window->x + gauge->x + gauge->w / 2;
  struct Case {
    int y;
    int32_t speed;
  } const cases[] = {{base - 40, 10}, {base + 200, 0}, {base + 5 + 26, 0}, {base + 5 + 13, 5}};
  for (const Case& c : cases) EXPECT_EQ(SpeedAtGaugeY(c.y), c.speed) << c.y;
  commands().clear();
  PlayerScript script;
  script.Do([&] {
    cdv_test::PushPointer(6, gx, base + 10, 0);
    cdv_test::PushPointer(2, gx, base + 10, 0x400);
    cdv_test::PushPointer(6, gx, base - 30, 0x400);
    cdv_test::PushPointer(3, gx, base - 30, 0);
  });
  ASSERT_TRUE(script.Run());
  std::vector<int> speeds;
  for (size_t i = 0; i < commands().size(); ++i)
    if (CommandType(i) == kCmdSetGameSpeed) speeds.push_back(commands()[i][13]);
  // The press lands on speed 9 (from 3), the drag above the top on 10.
  EXPECT_EQ(speeds, (std::vector<int>{9, 10}));
  EXPECT_EQ(+g_GameState.game_speed, 10u);
  // A drag that does not change the speed sends nothing.
  commands().clear();
  PlayerScript same;
  same.Do([&] {
    cdv_test::PushPointer(2, gx, base - 30, 0x400);
    cdv_test::PushPointer(6, gx, base - 20, 0x400);
    cdv_test::PushPointer(3, gx, base - 20, 0);
  });
  ASSERT_TRUE(same.Run());
  EXPECT_TRUE(commands().empty());
}

// The needle lies over the gauge and is where a player takes hold of it: a
// press on the needle drags the speed as a press beside it does.
TEST_F(MainScreen, TheGaugeDragsFromItsNeedle) {
  g_GameState.game_speed = 3;
  UpdateSpeedGauge();
  const int32_t base = SpeedGaugeBase();
  const Control* needle = UiFindControl(353);
  ASSERT_NE(needle, nullptr);
  const int nx = needle->window->x + needle->x + needle->w / 2, ny = needle->window->y + needle->y + needle->h / 2;
  PlayerScript script;
  script.Do([&] {
    cdv_test::PushPointer(6, nx, ny, 0);
    cdv_test::PushPointer(2, nx, ny, 0x400);
    cdv_test::PushPointer(6, nx, base - 30, 0x400);
    cdv_test::PushPointer(3, nx, base - 30, 0);
  });
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(+g_GameState.game_speed, 10u);
}

// The pointer resting on the screen's edge scrolls the map that way, also
// where an 800 x 600 display's pointer reaches it (the screen's column 1022
// and row 766 at most); with edge scrolling off it does not.
TEST_F(MainScreen, ThePointerAtTheScreensEdgesScrollsTheMap) {
  MapView* v = MapViewOfData(FindGameViewData());
  ASSERT_NE(v, nullptr);
  struct Case {
    int x, y, dx, dy;
    uint8_t on;
  } const cases[] = {
      {512, 0, 0, -1, 1}, {1022, 0, 1, -1, 1}, {1022, 384, 1, 0, 1}, {1022, 766, 1, 1, 1}, {512, 766, 0, 1, 1},
      {0, 766, -1, 1, 1}, {0, 384, -1, 0, 1},  {0, 0, -1, -1, 1},    {1022, 384, 0, 0, 0},
  };
  auto sign = [](int n) { return n > 0 ? 1 : n < 0 ? -1 : 0; };
  for (const Case& c : cases) {
    settings_.edgeScroll = c.on;
    ScrollViewTo(v, 1000, 1000);
    PlayerScript p;
    p.Do([&] { PlayerScript::MoveTo(c.x, c.y); });
    // Past the hot spot's first delay; then the view moves, or (off) twenty
    // quiet passes go by.
    p.Do([] { NullBackendSetTicks(BackendGetTicks() + 250); });
    int passes = 0;
    p.Until([&] { return c.on ? v->origin_x != 1000 || v->origin_y != 1000 : ++passes > 20; });
    p.Do([] { PlayerScript::MoveTo(512, 300); });
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(sign(v->origin_x - 1000), c.dx) << c.x << "," << c.y;
    EXPECT_EQ(sign(v->origin_y - 1000), c.dy) << c.x << "," << c.y;
  }
}

// The cursor keys scroll the map by 60 pixels (180 with Ctrl) also while the
// side panel's list shows a chosen train: the list leaves them to the map and
// its choice stays.
TEST_F(MainScreen, CursorKeysScrollTheMapPastTheSidePanelsList) {
  MapView* v = MapViewOfData(FindGameViewData());
  ASSERT_NE(v, nullptr);
  const uint32_t first = cdv_test::AddTestTrain(company_);
  cdv_test::AddTestTrain(company_);
  SidePanelFillTrains();
  SetSidePanelTab(1, 0);
  SelectTrain(static_cast<int32_t>(first));
  const auto* list = static_cast<const ListBox*>(UiFindControl(317));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->selected, 0);
  struct Case {
    uint32_t key, mods;
    int dx, dy;
  } const cases[] = {
      {273, 0, 0, -60}, {274, 0, 0, 60}, {276, 0, -60, 0}, {275, 0, 60, 0}, {273, 4, 0, -180}, {274, 4, 0, 180},
  };
  for (const Case& c : cases) {
    ScrollViewTo(v, 1000, 1000);
    PlayerScript p;
    p.Key(c.key, c.mods);
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(v->origin_x - 1000, c.dx) << c.key << " " << c.mods;
    EXPECT_EQ(v->origin_y - 1000, c.dy) << c.key << " " << c.mods;
  }
  EXPECT_EQ(list->selected, 0);
}

// A press on the info panel's small view takes the main view to what the
// page shows: the middle of the station building's cell or of the train's
// lead unit's cell comes to the middle of the full-width view.
TEST_F(MainScreen, ThePanelsSmallViewTakesTheMainViewThere) {
  MapView* v = MapViewOfData(FindGameViewData());
  ASSERT_NE(v, nullptr);
  Building b{};
  b.x = 30;
  b.y = 12;
  const uint32_t building = PoolAlloc(g_BuildingPool, &b);
  const uint32_t station = cdv_test::AddTestStation(company_);
  GetStation(station)->building = building;
  TrainUnit u{};
  u.x = 18;
  u.y = 25;
  u.sub_x = 5;
  u.sub_y = 60;
  u.placed = 1;
  const uint32_t train = cdv_test::AddTestTrain(company_);
  GetTrain(train)->lead_unit = PoolAlloc(g_TrainUnitPool, &u);
  GetTrain(train)->on_map = 1;
  struct Case {
    int32_t page;
    uint32_t id;
    int32_t x, y;
  } const cases[] = {{3, station, 30, 12}, {2, train, 18, 25}};
  RotateViewTo(v, 0);
  for (const Case& c : cases) {
    ScrollViewTo(v, 1000, 1000);
    InfoPanelShow(c.page, static_cast<int32_t>(c.id), 0, 1);
    PlayerScript p;
    p.Click(254);
    ASSERT_TRUE(p.Run());
    // The flat map seen unturned: a cell's middle at full resolution.
    const int shift = 7 - v->zoom;
    EXPECT_EQ(v->origin_x, ((64 * (c.x - c.y)) >> shift) - 512) << c.page;
    EXPECT_EQ(v->origin_y, ((32 * (c.x + c.y) + 32) >> shift) - 243) << c.page;
  }
  InfoPanelShow(0, 0, 0, 1);
}

// Pause says so across the middle of the screen for two seconds, and then
// leaves nothing there; so do the speed keys.
TEST_F(MainScreen, ASpeedKeyShowsItsCentreMessageForTwoSeconds) {
  g_GameState.game_speed = 3;
  const int x0 = 100, y0 = 214, w = 824, h = 130;
  auto box = [&] {
    std::vector<uint16_t> px;
    const uint16_t* p = static_cast<const uint16_t*>(ScreenBitmap.pixels);
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) px.push_back(p[y * ScreenBitmap.width + x]);
    return px;
  };
  UiUpdateScreen(1, 1);
  std::vector<uint16_t> before = box();
  for (uint32_t key : {19u, 61u}) {  // Pause, then "=" from the pause
    PlayerScript p;
    p.Key(key);
    p.Until([] { return UiCentreMessage() != nullptr; });
    ASSERT_TRUE(p.Run()) << key;
    UiUpdateScreen(1, 0);
    EXPECT_NE(box(), before) << key;
    before = box();
    // The update after the two seconds drops the message, the next one
    // paints its box again.
    NullBackendSetTicks(BackendGetTicks() + 2100);
    UiUpdateScreen(1, 0);
    EXPECT_EQ(UiCentreMessage(), nullptr) << key;
    UiUpdateScreen(1, 0);
    // Nothing of it stays: the box is as the whole screen drawn again has it.
    const std::vector<uint16_t> expired = box();
    UiUpdateScreen(1, 1);
    EXPECT_EQ(expired, box()) << key;
  }
  EXPECT_EQ(+g_GameState.game_speed, 1u);
}

TEST_F(MainScreen, OverviewKeysOpenSwitchAndClose) {
  PlayerScript script;
  script.Key('7')
      .Do([] {
        EXPECT_EQ(BuildToolMode, 17);
        EXPECT_EQ(BuildToolParams[0], 1);
      })
      .Key('8')
      .Do([&] {
        EXPECT_EQ(BuildToolMode, 17);
        EXPECT_EQ(BuildToolParams[0], 2);
        EXPECT_TRUE(Checked(221));
      })
      .Key('8')
      .Do([&] {
        EXPECT_EQ(BuildToolMode, 0);
        EXPECT_FALSE(Checked(221));
      });
  ASSERT_TRUE(script.Run());
}

// The side panel's lists, tall and short under each tab, have their scroll
// bars as high as the lists.
TEST_F(MainScreen, EachSidePanelListsBarIsAsHighAsTheList) {
  PlayerScript script;
  script.Do([] {
    for (int32_t id : {313, 317, 321, 325, 339, 343, 347, 351}) cdv_test::ExpectBarFitsList(id);
  });
  ASSERT_TRUE(script.Run());
}

// Idle messages: ten minutes of play are marked once in the settings' own
// byte (not in the grade-label word beside it), and the tutorial starts once,
// only on its map loaded from its saved game.
TEST_F(MainScreen, IdleMarksTenMinutesOnceAndStartsTheTutorialOnlyOnItsMap) {
  SetSettingsU32(kSettingsTutorialHints, 1);
  std::memset(HintTimers, 0, sizeof HintTimers);
  UiMessage idle{};
  NullBackendSetTicks(1000);
  MainScreenProc(&idle);
  NullBackendSetTicks(1000 + 600001);
  MainScreenProc(&idle);
  EXPECT_EQ(SettingsU8(kSettingsTenMinutesPlayed), 1);
  EXPECT_EQ(GameSettingsWord(kSettingsWordGradeLabels), 0u);
  EXPECT_EQ(g_GameState.tutorial, 0);

  // The tutorial's map: 300 x 300, two players, early 1870, a loaded game.
  struct Case {
    int width, month, players, loaded;
    bool starts;
  } const kCases[] = {{300, 2, 2, 1, true}, {300, 3, 2, 1, false}, {300, 1, 1, 1, false},
                      {300, 1, 2, 0, false}, {299, 1, 2, 1, false}};
  for (const Case& c : kCases) {
    ScreenWindowsDestroy();
    WorldClear();
    ASSERT_TRUE(WorldNew(c.width, 300));
    for (int i = 0; i < c.players; ++i) cdv_test::AddTestPlayer();
    SetDateRecord(&g_GameState.date, 1870, c.month, 1, 0, 0);
    g_LoadedGame = c.loaded;
    SetSettingsU32(kSettingsTutorialStarted, 0);
    MainScreenProc(&idle);
    EXPECT_EQ(g_GameState.tutorial, c.starts ? 1 : 0) << c.width << " " << c.month << " " << c.players;
    EXPECT_EQ(SettingsU32(kSettingsTutorialStarted), c.starts ? 1u : 0u);
    EXPECT_EQ(g_EventTestMode, 0);
    if (c.starts) {
      // Once per user.
      g_GameState.tutorial = 0;
      MainScreenProc(&idle);
      EXPECT_EQ(g_GameState.tutorial, 0);
    }
  }
  g_LoadedGame = 0;
  std::memset(HintTimers, 0, sizeof HintTimers);
}

TEST_F(MainScreen, FunctionKeysWithoutAModifierPassOn) {
  UiMessage m{};
  m.code = 7;
  for (uint32_t key = 286; key <= 293; ++key) {
    m.b = key;
    m.d = 0;
    EXPECT_EQ(MainScreenProc(&m), 1) << key;
    m.d = 4;
    EXPECT_EQ(MainScreenProc(&m), 0) << key;
  }
}

TEST_F(MainScreen, EscapeDropsTheDragThenTheTrackTool) {
  SetBuildTool(4, 1, -1, -1, -1, -1);
  TrackDragActive = 1;
  PlayerScript script;
  script.Key(27).Do([] {
    EXPECT_EQ(TrackDragActive, 0);
    EXPECT_EQ(BuildToolMode, 4);
  });
  script.Key(27).Do([] { EXPECT_EQ(BuildToolMode, 0); });
  // A right press drops a drag too, and keeps the tool.
  script.Do([] {
    SetBuildTool(4, 1, -1, -1, -1, -1);
    TrackDragActive = 1;
  });
  script.ClickPoint(500, 250, 2).Do([] {
    EXPECT_EQ(TrackDragActive, 0);
    EXPECT_EQ(BuildToolMode, 4);
  });
  ASSERT_TRUE(script.Run());
}

// Escape that leaves a box's text field is spent there: its release does
// not put the track tool away as well.
TEST_F(MainScreen, EscapeLeavingATextFieldKeepsTheTrackTool) {
  SetBuildTool(4, 1, -1, -1, -1, -1);
  PlayerScript p;
  p.Key('f', 4).UntilBox().Type("oak").Key(27);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(p.boxes(), std::vector<std::string>{GetText(2866)});
  EXPECT_EQ(BuildToolMode, 4);
  SetBuildTool(0, 0, -1, -1, -1, -1);
}

// Ctrl and Shift with 1, 2 or 3 time the screen's updates and say so on the
// bottom line, only in a debugging run.
TEST_F(MainScreen, TheTimingKeysWorkOnlyWhenDebugging) {
  const int level = g_LogLevel;
  struct Case {
    int level;
    uint32_t key;
    const char* said;
  } const cases[] = {{0, '1', ""},
                     {1, '1', "Blit 1024 x 768 To Screen - No Redrawing - "},
                     {1, '2', "Redraw Screen - No Blit - "},
                     {1, '3', "Change X/Y and Blit - "}};
  for (const Case& c : cases) {
    g_LogLevel = c.level;
    UiShowBottomMessage("", 0);
    PlayerScript p;
    p.Key(c.key, 4 | 1);
    ASSERT_TRUE(p.Run());
    const std::string said = UiBottomMessage() ? UiBottomMessage() : "";
    EXPECT_EQ(said.substr(0, std::strlen(c.said)), c.said) << said;
    if (!*c.said) {
      EXPECT_EQ(said, "");
    }
  }
  g_LogLevel = level;
}

// The train keys and the detail key take what the side panel has chosen (a
// train just bought, a company clicked in its list), not what a detail
// screen showed last.
TEST_F(MainScreen, KeysTakeWhatTheSidePanelHasChosen) {
  const uint32_t train = cdv_test::AddTestTrain(company_);
  const uint32_t other = cdv_test::AddTestCompany(cdv_test::AddTestPlayer());
  SetSidePanelTab(1, 0);
  SelectTrain(static_cast<int32_t>(train));
  g_SelectedTrainId = 0;
  g_SelectedCompanyId = static_cast<int32_t>(company_);
  FollowedTrain = 0;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Key('t', 4).Do([&] { EXPECT_EQ(FollowedTrain, train); });
  p.Do([&] {
    SetSidePanelTab(3, 0);
    SelectCompany(other);
  });
  p.Key('d').Do([&] {
    EXPECT_EQ(g_CurrentScreenMode, 4);
    EXPECT_EQ(g_SelectedCompanyId, static_cast<int32_t>(other));
  });
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(p.boxes().empty());
  SetScreen(1, 1);
}

// The detail key on a tab with nothing to show is refused as the detail
// screens' other ways in are, with the tab's text, and the map stays; a
// choice that went (a train sold) gives way to the tab's first record.
TEST_F(MainScreen, TheDetailKeyRefusesAnEmptyTabAndPassesOverAChoiceThatWent) {
  struct Case {
    const char* what;
    int32_t tab;
    bool companyGone, ownTrains;
    int32_t text;  // 0: no box
    int screen;
  } const cases[] = {
      {"stations, none", 0, false, false, 348, 1},
      {"trains, none", 1, false, false, 349, 1},
      {"trains, the chosen one sold", 1, false, true, 0, 3},
      {"companies, none in play", 3, true, false, 336, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t kept = 0;
    if (c.ownTrains) {
      const uint32_t sold = cdv_test::AddTestTrain(company_);
      kept = cdv_test::AddTestTrain(company_);
      SetSidePanelTab(1, 0);
      SelectTrain(static_cast<int32_t>(sold));
      TrainDelete(sold);
    }
    if (c.companyGone) CompanyDelete(GetCompany(company_));
    SetSidePanelTab(c.tab, 0);
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Key('d');
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(g_CurrentScreenMode, c.screen);
    EXPECT_EQ(p.boxes(), c.text ? std::vector<std::string>{GetText(c.text)} : std::vector<std::string>{});
    if (c.ownTrains) {
      EXPECT_EQ(g_SelectedTrainId, static_cast<int32_t>(kept));
      TrainDelete(kept);
    }
    SetScreen(1, 1);
  }
}

// In the map editor a press on the date asks for a year: a year typed sets
// 1 January of it; Escape in the box leaves the date as it was.
TEST_F(MainScreen, TheEditorsYearBoxSetsTheYearOrLeavesTheDateOnEscape) {
  SetMainScreenEditorMode(1);
  struct Case {
    const char* typed;
    uint32_t endKey;
    int32_t year, month, day;
  } const cases[] = {{"1900", 13, 1900, 1, 1}, {"1777", 13, 1850, 5, 17}, {"1910", 27, 1850, 5, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetDateRecord(&g_GameState.date, 1850, 5, 17, 8, 30);
    PlayerScript p;
    p.Click(266).UntilBox().Key(8).Key(8).Key(8).Key(8).Type(c.typed).Key(c.endKey);
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(p.boxes(), std::vector<std::string>{GetText(416)});
    EXPECT_EQ(static_cast<int32_t>(g_GameState.date.year), c.year);
    EXPECT_EQ(static_cast<int32_t>(g_GameState.date.month), c.month);
    EXPECT_EQ(static_cast<int32_t>(g_GameState.date.day), c.day);
  }
  SetMainScreenEditorMode(0);
}

// The editor's undo button says what a press does: after a tool is chosen
// it undoes (undo face and text); after the undo it redoes (redo face and
// text); after the redo nothing is kept and it is inactive.
TEST_F(MainScreen, TheEditorsUndoButtonShowsWhetherItUndoesOrRedoes) {
  g_MapEditorFlag = 1;
  SetMainScreenEditorMode(1);
  settings_.words[kUndoSettingWord] = 1;
  struct Step {
    const char* what;
    int32_t click;
    uint16_t frame;
    bool active;
    int32_t text;  // the status text while active
  } const steps[] = {
      {"a tool chosen", 204, 18, true, 49},
      {"undone", 210, 41, true, 50},
      {"redone", 210, 18, false, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    PlayerScript p;
    p.Click(s.click);
    ASSERT_TRUE(p.Run());
    const auto* button = static_cast<const Button*>(UiFindControl(210));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->normalFrame, s.frame);
    EXPECT_EQ(button->pressedFrame, s.frame + 1);
    EXPECT_EQ((button->state & kStateActive) != 0, s.active);
    if (s.text) {
      EXPECT_STREQ(button->statusText, GetText(s.text));
    }
  }
  SetBuildTool(0, 1, -1, -1, -1, -1);
  g_MapEditorFlag = 0;
  SetMainScreenEditorMode(0);
}

TEST_F(MainScreen, FramesOfAGameAFreeEditGameAndTheEditor) {
  struct Case {
    int32_t editor;
    uint32_t freeEdit;
    int32_t trackX, trackY, undoVisible, overviewVisible, terrainVisible;
  } const cases[] = {
      {0, 0, 16, 85, 1, 1, 0},
      {0, 1, 16, 272, 1, 1, 1},
      {1, 0, 16, 272, 1, 0, 1},
  };
  for (const Case& c : cases) {
    g_GameState.free_edit = c.freeEdit;
    SetMainScreenEditorMode(c.editor);
    const Control* track = UiFindControl(206);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->x, c.trackX);
    EXPECT_EQ(track->y, c.trackY);
    EXPECT_EQ(ControlIsVisible(UiFindControl(221)), c.overviewVisible != 0) << c.editor << c.freeEdit;
    EXPECT_EQ(ControlIsVisible(UiFindControl(201)), c.terrainVisible != 0) << c.editor << c.freeEdit;
    EXPECT_EQ(FreeEditFlag, c.editor || c.freeEdit ? 1 : 0);
  }
  g_GameState.free_edit = 0;
  SetMainScreenEditorMode(0);
}

TEST_F(MainScreen, ViewSizesKeepTheCentre) {
  MapView* v = MapViewOfData(FindGameViewData());
  ASSERT_NE(v, nullptr);
  for (int size : {0, 3, 1, 4, 2, 0}) {
    const int cx = v->origin_x + v->width / 2, cy = v->origin_y + v->height / 2;
    settings_.words[kSettingsWordViewSize] = static_cast<uint32_t>(size);
    ApplyMainViewLayout();
    const ViewRect& r = kMainViewRects[size];
    const Control* c = UiFindControl(253);
    EXPECT_EQ(c->x, r.x0);
    EXPECT_EQ(c->w, r.x1 - r.x0 + 1);
    EXPECT_EQ(v->width, r.x1 - r.x0 + 1);
    EXPECT_EQ(v->height, r.y1 - r.y0 + 1);
    EXPECT_NEAR(v->origin_x + v->width / 2, cx, 1) << size;
    EXPECT_NEAR(v->origin_y + v->height / 2, cy, 1) << size;
  }
}

TEST_F(MainScreen, AFileWithoutAViewAndANewMapOpenOnTheMiddleAndASavedViewAsSaved) {
  // The main window is made again with a new world: its view is looked up
  // each time.
  const auto view = [] { return MapViewOfData(FindGameViewData()); };
  const auto cellAtCentre = [&view](int* x, int* y) {
    MapView* v = view();
    if (v) g_UiGameHooks.screenToTile(v, v->width / 2, v->height / 2, x, y, 0);
  };
  ASSERT_NE(view(), nullptr);
  // A map written where no main view was has zeros for the view's words.
  for (int rotation : {0, 1, 2, 3}) {
    ViewState none{};
    none.words[kViewWordRotation] = static_cast<uint32_t>(rotation);
    ViewStateRestore(none, 1);
    int x = -1, y = -1;
    cellAtCentre(&x, &y);
    EXPECT_NEAR(x, g_MapWidth / 2, 1) << rotation;
    EXPECT_NEAR(y, g_MapHeight / 2, 1) << rotation;
  }
  // A new blank map in the editor opens on its middle too.
  ASSERT_TRUE(NewBlankMap(60, 90, 0));
  ASSERT_NE(view(), nullptr);
  {
    int x = -1, y = -1;
    cellAtCentre(&x, &y);
    EXPECT_NEAR(x, 30, 1);
    EXPECT_NEAR(y, 45, 1);
  }
  ViewState saved{};
  ViewStateCapture(saved);
  ViewState moved = saved;
  moved.words[kViewWordZoom] = 4;
  moved.words[kViewWordCentreX] = 40;
  moved.words[kViewWordCentreY] = 12;
  moved.words[kViewWordRotation] = 0;
  ViewStateRestore(moved, 1);
  EXPECT_EQ(view()->zoom, 4);
  EXPECT_EQ(view()->origin_x, 40);
  EXPECT_EQ(view()->origin_y, 12);
  ViewStateRestore(saved, 1);
}

TEST_F(MainScreen, TheZoomButtonsZoomAsTheirTextsSay) {
  MapView* v = MapViewOfData(FindGameViewData());
  ASSERT_NE(v, nullptr);
  ZoomViewTo(v, 4);
  const struct {
    const char* text;
    int change;
  } cases[] = {{"Zoom in", 1}, {"Zoom out", -1}};
  for (const auto& c : cases) {
    int32_t id = 0;
    for (int32_t k = 216; k <= 219; ++k)
      if (const Control* b = UiFindControl(k))
        if ((b->statusText && std::strcmp(b->statusText, c.text) == 0) ||
            (b->helpText && std::strcmp(b->helpText, c.text) == 0))
          id = k;
    ASSERT_NE(id, 0) << c.text;
    const int32_t before = v->zoom;
    PlayerScript p;
    p.Click(id);
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(v->zoom, before + c.change) << c.text;
  }
}

TEST_F(MainScreen, CompassFramesFollowTheRotation) {
  MapView* v = MapViewOfData(FindGameViewData());
  for (int r = 0; r < 4; ++r) {
    RotateViewTo(v, r);
    for (int k = 0; k < 5; ++k) {
      const Control* c = UiFindControl(280 + k);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(static_cast<const Picture*>(c)->frame, 5 * r + k);
    }
  }
  RotateViewTo(v, 0);
}

// A main window made again is set up again, also when it comes at the
// address of the window freed just before (the allocator reuses it).
TEST_F(MainScreen, AWindowMadeAgainIsSetUpAgain) {
  for (int round = 0; round < 2; ++round) {
    ScreenWindowsDestroy();
    g_CurrentScreenMode = 0;
    SetScreen(1, 1);
    const Control* overview = UiFindControl(269);
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(static_cast<const MiniMap*>(overview)->mapDrawCallback, &PaintMapControl) << round;
  }
}

TEST_F(MainScreen, MoneyTextIsTheCompanysCashUnlessHidden) {
  GetCompany(company_)->balance[0] = 123000;
  DrawStatusMoney();
  EXPECT_NE(cdv_test::ControlText(267).find("123"), std::string::npos) << cdv_test::ControlText(267);
  g_GameState.free_edit = 1;
  DrawStatusMoney();
  EXPECT_EQ(cdv_test::ControlText(267), "");
  g_GameState.free_edit = 0;
}

TEST_F(MainScreen, PaintersAreRefusedAndHiddenWithPeers) {
  g_GameState.free_edit = 1;
  cdv_test::OpenTestSession(cdv_test::kInputHostId);
  SetMainScreenEditorMode(0);
  // The frame offers none of them.
  for (int32_t id : {201, 202, 203, 204, 205, 209}) EXPECT_FALSE(ControlIsVisible(UiFindControl(id))) << id;
  // A click that reaches one anyway is refused with text 23.
  UiPostMessage(101, 202, kStateVisible | kStateActive, 0);
  PlayerScript script;
  script.AnswerEveryBox([](const std::string&) { return 104; });
  script.Click(202);
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(BuildToolMode, 0);
  ASSERT_EQ(script.boxes().size(), 1u);
  EXPECT_EQ(script.boxes()[0], GetText(23));
  EXPECT_FALSE(Checked(202));
  NetClose();
  g_GameState.free_edit = 0;
}

}  // namespace

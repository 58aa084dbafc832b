// The game input hands an ended scenario to its end on the next message,
// outside the set-up and campaign screens, once.
#include "screens/manager/game_input.h"
#include "screens/main/main_screen.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/video.h"
#include "platform/core/engine_settings.h"
#include "platform/core/language.h"
#include "scenario/end/scenario_end.h"
#include "scenario/game_file_header.h"
#include "screens/tools/build_tools.h"
#include "sim/clock/game_clock.h"
#include "tests/support/headless_game.h"
#include "screens/manager/screen_manager.h"
#include "screens/main/view_handlers.h"
#include "ui/ui_manager.h"
#include "world/state/view_notify.h"

namespace {
int g_Boxes = 0;
}  // namespace

TEST(GameInput, AnEndedScenarioTakesTheNextMessage) {
  const ViewNotify installed = g_ViewNotify;
  g_ViewNotify.ShowMessageBox = [](const char*, int, int, int) {
    ++g_Boxes;
    return 102;  // play on
  };
  struct Case { int screen; bool handled; } const cases[] = {{1, true}, {4, true}, {11, false}, {12, false}};
  for (const Case& c : cases) {
    g_Boxes = 0;
    g_CurrentScreenMode = c.screen;
    ScenarioResult() = 4;
    ScenarioEndHandled() = 0;
    UiMessage key{};
    key.code = 5;
    const int answer = DispatchGameEvent(&key);
    EXPECT_EQ(ScenarioEndHandled(), c.handled ? 1 : 0) << c.screen;
    if (c.handled) {
      EXPECT_EQ(answer, 0) << c.screen;  // the message is dropped
      EXPECT_EQ(g_Boxes, 1);
      // Handled once: the next message goes its way.
      g_Boxes = 0;
      DispatchGameEvent(&key);
      EXPECT_EQ(g_Boxes, 0);
    }
  }
  ScenarioResult() = 0;
  ScenarioEndHandled() = 0;
  g_CurrentScreenMode = 0;
  g_ViewNotify = installed;
}

// The UI reaches the display keys and the game events only through its hooks,
// which the screens install with their other handlers.
TEST(GameInput, TheScreensInstallTheirRoutingHooks) {
  g_UiGameHooks.displayKeys = nullptr;
  g_UiGameHooks.gameEvent = nullptr;
  InstallViewHandlers();
  // The main screen sees a right press during a track drag first, then the
  // display keys everything.
  EXPECT_EQ(g_UiGameHooks.displayKeys, &MainScreenInputFirst);
  EXPECT_EQ(g_UiGameHooks.gameEvent, &DispatchGameEvent);
}

// The game keys and the display keys played through the real loop.
namespace {

using cdv_test::PlayerScript;

class GameKeys : public cdv_test::HeadlessGame {
 protected:
  void SetUp() override {
    HeadlessGame::SetUp();
    g_GameState.game_speed = 7;
  }
  int8_t Step(size_t i) { return static_cast<int8_t>(commands().at(i)[12]); }
};

TEST_F(GameKeys, PauseStopsTheClockAndResumesAtTheSpeedItStopped) {
  PlayerScript p;
  p.Key(19).Do([] { EXPECT_EQ(+g_GameState.game_speed, 0u); }).Key(19);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(commands().size(), 2u);
  EXPECT_EQ(CommandType(0), 11u);
  EXPECT_EQ(commands()[0].size(), 14u);
  EXPECT_EQ(Step(0), -7);
  EXPECT_EQ(Step(1), 7);
  EXPECT_EQ(+g_GameState.game_speed, 7u);
}

TEST_F(GameKeys, SpeedKeysAtTheLimitsStillSendTheirStep) {
  struct Case { uint32_t speed, key; int step; uint32_t after; } const cases[] = {
      {10, 61, 1, 10}, {10, 270, 1, 10}, {0, 45, -1, 0}, {0, 269, -1, 0}, {3, 61, 1, 4}, {3, 45, -1, 2}};
  for (const Case& c : cases) {
    g_GameState.game_speed = c.speed;
    commands().clear();
    PlayerScript p;
    p.Key(c.key);
    ASSERT_TRUE(p.Run());
    ASSERT_EQ(commands().size(), 1u) << c.key;
    EXPECT_EQ(Step(0), c.step);
    EXPECT_EQ(+g_GameState.game_speed, c.after) << c.speed << " " << c.key;
  }
}

TEST_F(GameKeys, NothingToReadOrRepeatIsSaidInABox) {
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Key('n').Key('d', 4).Key('d');
  ASSERT_TRUE(p.Run());
  // "d" alone repeats nothing: it is the map's detail key, which the
  // company's empty station tab refuses.
  EXPECT_EQ(p.boxes(), (std::vector<std::string>{GetText(343), GetText(2246), GetText(348)}));
}

// The box a key opens offers its keys to the game again: the same key
// pressed in it opens no second box over it, however often it is pressed.
TEST_F(GameKeys, AKeyPressedInItsOwnBoxOpensNoSecond) {
  struct Case { uint32_t key, mods; int text; } const cases[] = {{'a', 0, 389}, {'n', 0, 343}, {'d', 4, 2246}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int depth = -1;
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Key(c.key, c.mods).UntilBox().Key(c.key, c.mods).Key(c.key, c.mods);
    p.Do([&] { depth = ModalDepth; }).Click(104);
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(p.boxes(), std::vector<std::string>{GetText(c.text)});
    EXPECT_EQ(ModalDepth, 0);
  }
}

TEST_F(GameKeys, OnTheSetUpAndCampaignScreensOnlyTheRepeatKeyIsAnswered) {
  for (int screen : {11, 12}) {
    g_CurrentScreenMode = screen;
    commands().clear();
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Key(19).Key(61).Key('n').Key('a').Key('d', 4);
    ASSERT_TRUE(p.Run());
    EXPECT_TRUE(commands().empty()) << screen;
    EXPECT_EQ(p.boxes(), std::vector<std::string>{GetText(2246)}) << screen;
  }
  g_CurrentScreenMode = 1;
}

TEST_F(GameKeys, TheAutosaveWaitsForTheToolAndForOpenBoxesAndKeepsTheName) {
  std::snprintf(g_GameFileHeader.name, sizeof g_GameFileHeader.name, "%s", "My line");
  const std::string file = ui_->dirs().Prefs("games/Autosave.gm2");
  g_AutosaveDue = 1;
  BuildToolMode = 3;
  {
    PlayerScript p;
    p.Key('x');
    ASSERT_TRUE(p.Run());
  }
  EXPECT_EQ(g_AutosaveDue, 1);
  BuildToolMode = 0;
  // A box open at the month end: no save under it, one after it.
  {
    PlayerScript p;
    p.UntilBox().Do([] { EXPECT_EQ(g_AutosaveDue, 1); }).Key(13);
    ShowMessageBox("Month end", 1);
  }
  EXPECT_EQ(g_AutosaveDue, 1);
  {
    PlayerScript p;
    p.Key('x');
    ASSERT_TRUE(p.Run());
  }
  EXPECT_EQ(g_AutosaveDue, 0);
  FILE* f = std::fopen(file.c_str(), "rb");
  EXPECT_NE(f, nullptr) << file;
  if (f) std::fclose(f);
  EXPECT_STREQ(g_GameFileHeader.name, "My line");
}

TEST_F(GameKeys, RefusedDisplaySwitchesSayWhyAndKeepTheDisplay) {
  // No mode of this display is available in any depth.
  DisplayModeEntry saved[2][4];
  std::memcpy(saved, ModeAvailability, sizeof saved);
  std::memset(ModeAvailability, 0, sizeof ModeAvailability);
  ASSERT_NE(g_EngineSettings, nullptr);
  const uint32_t mode = g_EngineSettings->word[kEngineSettingDisplayMode];
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { g_EngineSettings->word[kEngineSettingDisplayMode] = 0; })
      .KeyDown(284)
      .KeyUp(284)
      .KeyUp(285)
      .Do([] { g_EngineSettings->word[kEngineSettingDisplayMode] = 1; })
      .KeyUp(285)
      .Do([] { ColourDepthIndex = 1; })  // 8-bit: no 16-bit mode either
      .KeyUp(284)
      .Do([] { ColourDepthIndex = 0; });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(p.boxes(),
            (std::vector<std::string>{GetText(2249), GetText(2251), GetText(2252), GetText(2247)}));
  EXPECT_EQ(g_EngineSettings->word[kEngineSettingDisplayMode], 1u);
  g_EngineSettings->word[kEngineSettingDisplayMode] = mode;
  std::memcpy(ModeAvailability, saved, sizeof saved);
  // F12 is not a key at debug level 0.
  UiMessage up{};
  up.code = 8;
  up.b = 293;
  EXPECT_EQ(HandleDisplayKeys(&up), 1);
  up.code = 7;
  up.b = 284;
  EXPECT_EQ(HandleDisplayKeys(&up), 1);  // key down does not act
}

}  // namespace

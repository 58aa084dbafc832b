// The windows of a scenario's end played through the real loop: the win/lose
// window that only its button closes, the high-score tables that a key or a
// press closes, and a won scenario's whole end on the next message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/language.h"
#include "scenario/end/scenario_end.h"
#include "scenario/end/win_lose.h"
#include "scenario/hiscore/hiscore.h"
#include "screens/dialogs/hiscore_window.h"
#include "screens/dialogs/win_lose_window.h"
#include "screens/manager/screen_manager.h"
#include "tests/support/headless_game.h"
#include "ui/controls/picture.h"
#include "ui/movie/movie_control.h"
#include "ui/ui_manager.h"
#include "scenario/settings.h"
#include "tests/support/command_input.h"
#include "world/state/game_state.h"
#include "world/state/selections.h"

namespace {

using cdv_test::PlayerScript;

bool Open(int32_t id) { return UiFindControl(id) != nullptr; }

class ScenarioEndWindows : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    // The window starts its movie, which opens the sound effects: the
    // button then plays its press.
    for (const char* n : {"winlose.win", "winlose.imb", "hiscore.win", "hiscore.imb", "buttu61m.raw", "buttd61m.raw"})
      items.push_back(n);
    return items;
  }
  void TearDown() override {
    ScenarioResult() = 0;
    ScenarioEndHandled() = 0;
    g_CurrentScreenMode = 0;
    HeadlessGame::TearDown();
  }
};

TEST_F(ScenarioEndWindows, TheWinLoseWindowShowsTheResultAndClosesOnlyByItsButton) {
  struct Case { int32_t result; uint32_t movie; const char* picture; } const cases[] = {
      {3, 10, "win_lose"}, {1, 10, nullptr}, {4, 11, nullptr}};
  for (const Case& c : cases) {
    int frame = -1;
    uint32_t movie = 0;
    std::string text;
    bool stillOpen = false;
    PlayerScript p;
    p.Until([] { return Open(kWinLoseButton); }).Do([&] {
      frame = static_cast<Picture*>(UiFindControl(kWinLosePicture))->frame;
      movie = static_cast<MovieControl*>(UiFindControl(kWinLoseMovie))->movie;
      text = cdv_test::ControlText(kWinLoseText);
    });
    if (c.picture) p.Picture(c.picture);
    // Enter, Esc and a press beside the button leave it open.
    p.Key(13).Key(27).ClickPoint(300, 100).Do([&] { stillOpen = Open(kWinLoseButton); }).Click(kWinLoseButton);
    WinLoseShow("The railway reached the coast in time. The shareholders cheer.", c.result);
    EXPECT_TRUE(p.Done()) << c.result;
    EXPECT_EQ(frame, c.result);
    EXPECT_EQ(movie, c.movie);
    EXPECT_EQ(text, "The railway reached the coast in time. The shareholders cheer.");
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(Open(kWinLoseButton));
    EXPECT_EQ(ModalDepth, 0);
  }
}

TEST_F(ScenarioEndWindows, TheHighScoresCloseByAKeyOrAPress) {
  struct Case { bool key; int hold; const char* picture; } const cases[] = {
      {true, 1, "high_scores"}, {false, 0, nullptr}};
  for (const Case& c : cases) {
    PlayerScript p;
    p.Until([] { return Open(kHiscoreTableControl); });
    if (c.picture) p.Picture(c.picture);
    if (c.key)
      p.Key('x');
    else
      p.ClickPoint(512, 380);
    // From a result the second default entry is framed and the hold stays
    // for the caller; from the set-up screen nothing is framed or held.
    HiscoreShow(c.hold, c.hold, kHiscoreScenarioTable, c.hold ? 1 : -1);
    EXPECT_TRUE(p.Done());
    EXPECT_FALSE(Open(kHiscoreTableControl));
    EXPECT_EQ(RepaintHoldCount, c.hold);
    RepaintHoldCount = 0;
  }
}

TEST_F(ScenarioEndWindows, AWonScenarioEndsThroughItsWindowsOnTheNextMessage) {
  g_CurrentScreenMode = 1;
  ScenarioResult() = 3;
  ScenarioEndHandled() = 0;
  PlayerScript p;
  p.Key('x')  // the message the end takes
      .Until([] { return Open(kWinLoseButton); })
      .Click(kWinLoseButton)
      .UntilBox()
      .Click(103)  // do not play on
      .UntilBox()
      .Type("Ada Lane")
      .Key(13)
      .Until([] { return Open(kHiscoreTableControl); })
      .Key(' ');
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(ScenarioEndHandled(), 1);
  EXPECT_EQ(p.boxes(), (std::vector<std::string>{GetText(2207), GetText(2762)}));
  HiscoreFile tables;
  HiscoreLoad(&tables);
  bool entered = false;
  for (uint32_t i = 0; i < tables.count[kHiscoreScenarioTable]; ++i)
    entered = entered || std::strcmp(tables.entry[kHiscoreScenarioTable][i].name, "Ada Lane") == 0;
  EXPECT_TRUE(entered);
  EXPECT_EQ(RepaintHoldCount, 0);
  EXPECT_EQ(g_CurrentScreenMode, 11);  // back to the set-up screen
}

// The name box of a new high score offers the name the winner played
// under, not the settings' name; the player's confirming it enters that name.
TEST_F(ScenarioEndWindows, TheHighScoreNameBoxOffersTheWinnersName) {
  GameSettings settings{};
  std::strcpy(reinterpret_cast<char*>(&settings) + kSettingsPlayerName, "Player");
  g_GameSettings = &settings;
  const uint32_t winner = cdv_test::AddTestPlayer();
  std::strcpy(GetPlayer(winner)->name, "Elias Marsh");
  SetCurrentPlayer(static_cast<int32_t>(winner));
  g_CurrentScreenMode = 1;
  ScenarioResult() = 3;
  ScenarioEndHandled() = 0;
  std::string offered;
  PlayerScript p;
  p.Key('x')
      .Until([] { return Open(kWinLoseButton); })
      .Click(kWinLoseButton)
      .UntilBox()
      .Click(103)
      .UntilBox()
      .Do([&] { offered = cdv_test::ControlText(106); })
      .Key(13)
      .Until([] { return Open(kHiscoreTableControl); })
      .Key(' ');
  const bool ran = p.Run();
  g_GameSettings = nullptr;
  ASSERT_TRUE(ran);
  EXPECT_EQ(offered, "Elias Marsh");
  HiscoreFile tables;
  HiscoreLoad(&tables);
  bool entered = false;
  for (uint32_t i = 0; i < tables.count[kHiscoreScenarioTable]; ++i)
    entered = entered || std::strcmp(tables.entry[kHiscoreScenarioTable][i].name, "Elias Marsh") == 0;
  EXPECT_TRUE(entered);
}

}  // namespace

// The windows of a scenario's end played through the real loop: the win/lose
// window that only its button closes, the high-score tables that a key or a
// press closes, and a won scenario's whole end on the next message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/backend_jpeg.h"
#include "platform/backend/backend_null.h"
#include "platform/core/language.h"
#include "platform/port/jorv_config.h"
#include "scenario/end/scenario_end.h"
#include "scenario/end/win_lose.h"
#include "scenario/events/condition.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/hiscore/hiscore.h"
#include "scenario/settings.h"
#include "screens/dialogs/hiscore_window.h"
#include "screens/dialogs/win_lose_window.h"
#include "screens/manager/screen_manager.h"
#include "sim/clock/game_tick.h"
#include "tests/support/command_input.h"
#include "tests/support/headless_game.h"
#include "tools/lib/smjpeg_writer.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/picture.h"
#include "ui/movie/movie_control.h"
#include "ui/ui_manager.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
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
  void SetUp() override {
    HeadlessGame::SetUp();
    PutKitMoviesSilent();
  }
  void TearDown() override {
    jorv_remove_config("nosound");
    ScenarioResult() = 0;
    ScenarioEndHandled() = 0;
    g_CurrentScreenMode = 0;
    HeadlessGame::TearDown();
  }
};

// The kit writes movie pictures and the backend decodes them: builds without
// libjpeg (the cross build) play the movies' sound only.
bool MoviePicturesPlay() {
  BackendJpeg* decoder = BackendJpegCreate();
  const bool decodes = decoder != nullptr;
  BackendJpegDestroy(decoder);
  return decodes && JpegAvailable();
}

MovieControl* WinLoseMovie() { return AsMovieControl(UiFindControl(kWinLoseMovie)); }

// The movie plays as time goes by, a little each pass of the loop, to its
// held last picture (a data set without it has nothing to play).
bool MovieHeldAtItsEnd() {
  MovieControl* m = WinLoseMovie();
  if (!m) return false;
  if (!m->reader || m->endTold) return true;
  NullBackendSetTicks(BackendGetTicks() + 20);
  return false;
}

// Whether the movie's bay shows a picture: not black all over.
bool MovieBayShowsAPicture() {
  UiUpdateScreen(1, 0);
  Control* c = UiFindControl(kWinLoseMovie);
  const auto* px = static_cast<const uint16_t*>(ScreenBitmap.pixels);
  int lit = 0;
  for (int y = 0; y < c->h; ++y)
    for (int x = 0; x < c->w; ++x) lit += px[(ControlScreenY(c) + y) * ScreenBitmap.width + ControlScreenX(c) + x] != 0;
  return lit > c->w * c->h / 2;
}

TEST_F(ScenarioEndWindows, TheWinLoseWindowShowsTheResultAndClosesOnlyByItsButton) {
  // A game under way: its ticks drive the window's movie.
  g_GameState.world_running = 1;
  g_CurrentScreenMode = 1;
  struct Case { int32_t result; uint32_t movie; const char* picture; } const cases[] = {
      {3, 10, "win_lose"}, {1, 10, nullptr}, {4, 11, nullptr}};
  for (const Case& c : cases) {
    int frame = -1;
    uint32_t movie = 0;
    std::string text;
    bool stillOpen = false, shown = false;
    PlayerScript p;
    p.Until([] { return Open(kWinLoseButton); }).Do([&] {
      frame = static_cast<Picture*>(UiFindControl(kWinLosePicture))->frame;
      movie = WinLoseMovie()->movie;
      text = cdv_test::ControlText(kWinLoseText);
    });
    // The result's movie plays in its bay and its last picture stays.
    p.Until(MovieHeldAtItsEnd).Do([&] { shown = MovieBayShowsAPicture(); });
    if (c.picture && MoviePicturesPlay()) p.Picture(c.picture);
    // Enter, Esc and a press beside the button leave it open.
    p.Key(13).Key(27).ClickPoint(300, 100).Do([&] { stillOpen = Open(kWinLoseButton); }).Click(kWinLoseButton);
    WinLoseShow("The railway reached the coast in time. The shareholders cheer.", c.result);
    EXPECT_TRUE(p.Done()) << c.result;
    EXPECT_EQ(frame, c.result);
    EXPECT_EQ(movie, c.movie);
    if (MoviePicturesPlay()) {
      EXPECT_TRUE(shown) << "the movie's bay stayed black";
    }
    EXPECT_EQ(text, "The railway reached the coast in time. The shareholders cheer.");
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(Open(kWinLoseButton));
    EXPECT_EQ(ModalDepth, 0);
  }
}

// A month-end question that can give the scenario up, by its first or its
// second answer: the player is asked either way, and the window that tells
// the loss repeats the question he answered; the other answer plays on.
TEST_F(ScenarioEndWindows, AQuestionAnsweredToTheEndIsTheWindowsText) {
  const std::string question = "The bank calls in its loans. Hand the railway over to it?";
  struct Case {
    int endingSet;
    int32_t answer;
    uint8_t result;
    const char* picture;
  } const cases[] = {{1, 103, 4, "win_lose_question"}, {0, 102, 4, nullptr}, {0, 103, 0, nullptr}};
  // The player of this machine, alone in the game: the one the end is for.
  SetCurrentPlayer(static_cast<int32_t>(cdv_test::AddTestPlayer()));
  EventRecord scratch;
  EventInit(&scratch);
  scratch.trigger_type = kTriggerMonthEnd;
  scratch.message_mode = kMessageQuestion;
  EventTexts* texts = EventTextsOfRecord(&scratch);
  texts->texts[0] = question;
  texts->texts[1] = "Hold on";
  texts->texts[2] = "Hand it over";
  char error[256];
  ConditionErrorText e{error, sizeof error, 0};
  ASSERT_TRUE(EventPrepareCondition(&scratch, "True", &e)) << error;
  const uint32_t id = EventAddToPool(&scratch);
  ASSERT_NE(id, 0u);
  EventDestroy(&scratch, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endingSet * 1000 + c.answer);
    EventRecord* event = GetEvent(id);
    ASSERT_NE(event, nullptr);
    std::memset(event->effects, 0, sizeof event->effects);
    event->effects[c.endingSet][4] = 1;  // the scenario is lost
    event->has_fired = 0;
    ScenarioResult() = 0;
    ScenarioEndHandled() = 0;
    AtTheMonthsLastMinute();
    std::string asked, shown;
    PlayerScript p;
    p.UntilBox().Do([&] { asked = cdv_test::ControlText(101); }).Click(c.answer);
    if (c.result) {
      p.Until([] { return Open(kWinLoseButton); }).Until(MovieHeldAtItsEnd).Do([&] {
        shown = cdv_test::ControlText(kWinLoseText);
      });
      if (c.picture && MoviePicturesPlay()) p.Picture(c.picture);
      p.Click(kWinLoseButton).UntilBox().Click(102);  // play on
    }
    // A fifth of a second of play runs into the month end.
    g_LastStepTime = g_LastAnimationTime = BackendGetTicks();
    NullBackendSetTicks(BackendGetTicks() + 200);
    GameTick();
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(asked, question);
    EXPECT_EQ(ScenarioResult(), c.result);
    EXPECT_EQ(shown, c.result ? question : "");
    EXPECT_FALSE(Open(kWinLoseButton));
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

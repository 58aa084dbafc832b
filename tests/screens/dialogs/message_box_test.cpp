// The message box played by script through the real message loop: strips,
// pages, buttons and keys by style, the input box, placement beside a point,
// the help box and boxes nested in a filter.
#include "screens/dialogs/message_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "scenario/events/event_firing.h"
#include "scenario/settings.h"
#include "sim/clock/game_tick.h"
#include "sim/clock/sim_trace.h"
#include "world/state/game_state.h"
#include "tests/support/headless_game.h"
#include "ui/input/input_queue.h"
#include "ui/controls/button.h"
#include "ui/controls/control_base.h"
#include "ui/ui_manager.h"
#include "ui/windows/window.h"
#include "world/state/view_notify.h"

namespace {

using cdv_test::PlayerScript;

class MessageBox : public cdv_test::HeadlessGame {};

bool Shown(int32_t id) {
  Control* c = UiFindControl(id);
  return c && ControlIsVisible(c);
}

TEST_F(MessageBox, StripsGrowTheBoxByWhatTheTextAndContentNeed) {
  // Without text the need is the content height less 59: 1..45 pixels take
  // one strip, 46 two.
  struct Case { int content; int strips; } const cases[] = {{-1, 0}, {59, 0}, {60, 1}, {104, 1}, {105, 2}, {151, 3}};
  for (const Case& c : cases) {
    int height = 0;
    PlayerScript p;
    p.UntilBox().Do([&] { height = CurrentMessageBox()->h; }).Key(13);
    EXPECT_EQ(ShowMessageBox("", 1, -1, -1, nullptr, 0, c.content), 104) << c.content;
    EXPECT_EQ(height, 381 + 46 * c.strips) << c.content;
    EXPECT_TRUE(p.Done());
  }
  EXPECT_EQ(CurrentMessageBox(), nullptr);
}

TEST_F(MessageBox, EachStyleHasItsButtonsCaptionsAndKeys) {
  struct Case {
    int style;
    uint32_t key;
    int result;
    bool yesNo;
    const char* first;
    const char* second;
  } const cases[] = {
      {1, 13, 104, false, "OK", ""},       {1, 27, 104, false, "OK", ""},   {6, 27, 104, false, "Cancel", ""},
      {2, 'o', 102, true, "OK", "Cancel"}, {2, 'c', 103, true, "OK", "Cancel"}, {2, 13, 102, true, "OK", "Cancel"},
      {7, 27, 103, true, "Retry", "Cancel"}, {3, 'y', 102, true, "Yes", "No"}, {3, 'n', 103, true, "Yes", "No"},
      {3, 27, 103, true, "Yes", "No"},
  };
  for (const Case& c : cases) {
    bool yes = false, no = false, ok = false;
    std::string first, second;
    PlayerScript p;
    p.UntilBox()
        .Do([&] {
          yes = Shown(102), no = Shown(103), ok = Shown(104);
          Button* b = static_cast<Button*>(UiFindControl(c.yesNo ? 102 : 104));
          first = b && b->caption ? b->caption : "";
          Button* n = static_cast<Button*>(UiFindControl(103));
          second = c.yesNo && n && n->caption ? n->caption : "";
        })
        .Key(c.key);
    EXPECT_EQ(ShowMessageBox("Go on?", c.style), c.result) << c.style << " " << c.key;
    EXPECT_EQ(yes, c.yesNo);
    EXPECT_EQ(no, c.yesNo);
    EXPECT_EQ(ok, !c.yesNo);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST_F(MessageBox, ALongTextSplitsAtTheNewlineNearestItsMiddle) {
  // Lines of one length: the middle falls on the newline between the two
  // halves; the blanks after it are skipped.
  std::string first, second;
  for (int i = 10; i < 24; ++i) first += "Line " + std::to_string(i) + " of the report's first half\n";
  for (int i = 10; i < 24; ++i) second += "Line " + std::to_string(i) + " of the report's later half\n";
  ASSERT_EQ(first.size(), second.size());
  const std::string text = first + "\n\t " + second;
  std::string page1, page2, back;
  bool nextShown = false, prevShown = true;
  PlayerScript p;
  p.UntilBox()
      .Do([&] {
        page1 = cdv_test::ControlText(101);
        nextShown = Shown(134);
        prevShown = Shown(133);
      })
      .Picture("message_box_two_pages")
      .Click(134)
      .Do([&] { page2 = cdv_test::ControlText(101); })
      .Click(133)
      .Do([&] { back = cdv_test::ControlText(101); })
      .Key(13);
  EXPECT_EQ(ShowMessageBox(text.c_str(), 1), 104);
  EXPECT_TRUE(p.Done());
  EXPECT_TRUE(nextShown);
  EXPECT_FALSE(prevShown);
  // Page one ends at the newline before the blank line; page two starts at
  // the next character that is not blank.
  EXPECT_EQ(page1, first);
  EXPECT_EQ(page2, second);
  EXPECT_EQ(back, page1);
}

TEST_F(MessageBox, ALongTextWithoutNewlinesStaysOnOnePageOfEightStrips) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "word" + std::to_string(i) + " ";
  int height = 0;
  bool next = true;
  PlayerScript p;
  p.UntilBox().Do([&] { height = CurrentMessageBox()->h, next = Shown(134); }).Key(13);
  EXPECT_EQ(ShowMessageBox(text.c_str(), 1), 104);
  EXPECT_EQ(height, 381 + 8 * 46);
  EXPECT_FALSE(next);
}

TEST_F(MessageBox, TextsPastTheirLimitAreCut) {
  const std::string text(5000, 'x');
  size_t shown = 0;
  PlayerScript p;
  p.UntilBox().Do([&] { shown = cdv_test::ControlText(101).size(); }).Key(13);
  EXPECT_EQ(ShowMessageBox(text.c_str(), 1), 104);
  EXPECT_EQ(shown, 2003u);
}

TEST_F(MessageBox, AnInputBoxCopiesTheTextBackUnlessCancelled) {
  struct Case { uint32_t button; int result; const char* kept; } const cases[] = {{102, 102, "Ann"}, {103, 103, "Bob"}};
  for (const Case& c : cases) {
    char buf[8] = "Bob";
    PlayerScript p;
    p.UntilBox().Click(106).Key(8).Key(8).Key(8).Type("Ann").Key(13).Click(static_cast<int32_t>(c.button));
    EXPECT_EQ(ShowMessageBox("Your name?", 2, -1, -1, buf, 7), c.result);
    EXPECT_STREQ(buf, c.kept);
  }
}

TEST_F(MessageBox, StyleFiveEditsAtOnceAndEndsWithTheEdit) {
  char buf[31] = "Old name";
  PlayerScript p;
  p.UntilBox().Picture("input_box").Key(8).Key(8).Key(8).Key(8).Type("Rail").Key(13);
  EXPECT_TRUE(ShowInputBox("Name the line:", 5, buf, 30));
  EXPECT_STREQ(buf, "Old Rail");
  EXPECT_TRUE(p.Done());
  // Esc restores the text and ends the box with the edit, as its cancel:
  // the caller keeps what it had.
  {
    PlayerScript q;
    q.UntilBox().Type("xyz").Key(27);
    EXPECT_EQ(ShowMessageBox("Name the line:", 5, -1, -1, buf, 30), 103);
    EXPECT_STREQ(buf, "Old Rail");
    EXPECT_TRUE(q.Done());
  }
}

TEST_F(MessageBox, ABoxPlacedNearTheBottomRightCornerGoesAboveLeftOfIt) {
  int x = 1000, y = 740;
  MessageBoxPlaceNear(&x, &y, 489, 381);
  EXPECT_EQ(x, 1000 - 489 - 5);
  EXPECT_LT(y + 381, 740);
  int wx = 0, wy = 0;
  PlayerScript p;
  p.UntilBox().Do([&] { wx = CurrentMessageBox()->x, wy = CurrentMessageBox()->y; }).Key(13);
  ShowMessageBox("Here", 1, 1000, 740, nullptr, 0, -1, nullptr, nullptr, 1);
  EXPECT_EQ(wx, x - 24);
  EXPECT_EQ(wy, y > 50 ? y - 40 : y);
}

TEST_F(MessageBox, TheHelpBoxClosesOnTheRightButtonsRelease) {
  int height = 0;
  bool shortEnd = false, longEnd = true;  // ornaments 109 and 110
  PlayerScript p;
  p.UntilBox()
      .Do([&] {
        height = CurrentMessageBox()->h;
        shortEnd = Shown(109), longEnd = Shown(110);
      })
      .Picture("help_box")
      .ClickPoint(500, 400, 2);
  EXPECT_EQ(ShowMessageBox("Lays track between two points.", 4, 100, 100), 0);
  // A short text makes the small help box: its short ornament shows.
  EXPECT_EQ(height, 293);
  EXPECT_TRUE(shortEnd);
  EXPECT_FALSE(longEnd);
}

int InnerFilter(Window*, UiMessage* msg) {
  if (msg->code == 203 && msg->a == 102) {
    // A box of its own inside the outer box's filter.
    EXPECT_EQ(ShowMessageBox("Inner", 1), 104);
    return 0;  // the outer box stays open
  }
  return 1;
}

TEST_F(MessageBox, ABoxOpenedInAnotherBoxsFilterRestoresTheOuterBox) {
  Window* outer = nullptr;
  std::string outerText;
  PlayerScript p;
  p.UntilBox()
      .Do([&] { outer = CurrentMessageBox(); })
      .Click(102)
      .UntilBox(1)
      .Key(13)
      .Until([&] { return ModalDepth == 1; })
      .Do([&] { outerText = cdv_test::ControlText(101); })
      .Click(103);
  EXPECT_EQ(ShowMessageBox("Outer", 3, -1, -1, nullptr, 0, -1, nullptr, InnerFilter), 103);
  EXPECT_NE(outer, nullptr);
  EXPECT_EQ(outerText, "Outer");
  EXPECT_EQ(CurrentMessageBox(), nullptr);
}

}  // namespace

namespace {

// An event's question through the model's notification: its two answers are
// the captions of the yes and no buttons.
TEST_F(MessageBox, AnEventQuestionCarriesItsOwnCaptions) {
  const char* saved[2] = {g_EventAnswerCaptions[0], g_EventAnswerCaptions[1]};
  g_EventAnswerCaptions[0] = "Build the bridge";
  g_EventAnswerCaptions[1] = "Wait a year";
  std::string yes, no;
  cdv_test::PlayerScript p;
  p.UntilBox()
      .Do([&] {
        yes = static_cast<Button*>(UiFindControl(102))->caption;
        no = static_cast<Button*>(UiFindControl(103))->caption;
      })
      .Picture("yes_no_captions")
      .Click(103);
  EXPECT_EQ(g_ViewNotify.ShowMessageBox("The river town asks for a bridge. Will you pay for it?", 3, 0, 0), 103);
  EXPECT_EQ(yes, "Build the bridge");
  EXPECT_EQ(no, "Wait a year");
  g_EventAnswerCaptions[0] = saved[0];
  g_EventAnswerCaptions[1] = saved[1];
}

}  // namespace

namespace {

int g_MonthEnds = 0;
int g_TicksInBox = 0;
uint32_t g_ClockAtQuestion = 0;

// A question asked in the month end, as an event's is: the box ticks the
// game on every message, but the world's step it was opened from does not
// run again under it, even where the settings let the world run under
// boxes; the month end goes on once the box closes.
TEST_F(MessageBox, AQuestionInTheMonthEndTicksTheGameWithNoNestedMonthEnd) {
  LoadSettings();
  g_GameSettings->words[20] = 1;  // the world runs under boxes
  AtTheMonthsLastMinute();
  const uint8_t month = g_GameState.date.month;
  const ViewNotify installed = g_ViewNotify;
  g_ViewNotify.AmbientSoundTick = [] { ++g_TicksInBox; };
  g_MonthEnds = 0;
  g_SimTrace = [](const char* call, int32_t, int32_t) {
    if (std::string(call) != "EndOfMonth") return;
    if (++g_MonthEnds > 1) return;
    g_TicksInBox = 0;
    g_ClockAtQuestion = g_GameState.clock;
    EXPECT_EQ(ShowMessageBox("The town council asks for a new station. Agree?", 3), 102);
  };
  uint32_t clockInBox = 0;
  int ticks = 0;
  PlayerScript p;
  p.UntilBox();
  // Seconds pass while the player thinks, keys going to the box.
  for (int i = 0; i < 5; ++i) p.Do([] { NullBackendSetTicks(BackendGetTicks() + 1000); }).Key('x');
  p.Do([&] { clockInBox = g_GameState.clock, ticks = g_TicksInBox; }).Click(102);
  // A fifth of a second of play runs into the month end.
  g_LastStepTime = g_LastAnimationTime = BackendGetTicks();
  NullBackendSetTicks(BackendGetTicks() + 200);
  GameTick();
  g_SimTrace = nullptr;
  g_ViewNotify = installed;
  EXPECT_TRUE(p.Done());
  EXPECT_EQ(g_MonthEnds, 1);
  EXPECT_GE(ticks, 5);
  EXPECT_EQ(clockInBox, g_ClockAtQuestion);
  // The month end finished and the clock went on into the next month.
  EXPECT_NE(g_GameState.date.month, month);
  EXPECT_GT(g_GameState.clock, g_ClockAtQuestion);
  g_CurrentScreenMode = 0;
  FreeSettings();
}

}  // namespace

namespace {

// A box with a time-out closes by itself (result 0) only where the settings
// ask for it; otherwise it waits for the player however long he takes.
TEST_F(MessageBox, ATimeOutClosesTheBoxOnlyWhenTheSettingsSaySo) {
  LoadSettings();
  struct Case { uint32_t autoClose; int result; bool openAfter; } const cases[] = {{0, 104, true}, {1, 0, false}};
  for (const Case& c : cases) {
    std::memcpy(reinterpret_cast<uint8_t*>(g_GameSettings) + 451, &c.autoClose, sizeof c.autoClose);
    bool open = false;
    PlayerScript p;
    p.UntilBox()
        .Do([] {
          NullBackendSetTicks(BackendGetTicks() + 4500);
          // The pointer moves: no key or press, which would stop the time-out.
          InputEvent e{};
          e.type = 6;
          e.x = 10;
          e.y = 10;
          InputQueuePush(e);
        })
        .Do([&] { open = CurrentMessageBox() != nullptr; });
    if (c.openAfter) p.Key(13);
    EXPECT_EQ(ShowMessageBox("The train has arrived.", 1, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 4000), c.result)
        << c.autoClose;
    EXPECT_EQ(open, c.openAfter) << c.autoClose;
    EXPECT_EQ(CurrentMessageBox(), nullptr);
  }
  FreeSettings();
}

}  // namespace

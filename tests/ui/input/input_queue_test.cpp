/*
 * Feeds made-up events to the input queue, either pushed directly or sent through the backend
 * event handlers, and compares what comes out. The small builders make the events, the handlers or
 * PumpSDLEvents turn backend events into queue entries, and Drain empties the queue for
 * comparison. Key repeat depends on the null backend's clock, so a test sets the ticks before it
 * asks for a repeat. The queue, the repeat table, the modifiers and the display settings are
 * globals, which the fixture resets around each test.
 */
#include "ui/input/input_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "scenario/settings.h"
#include "ui/input/event_pump.h"
#include "ui/ui_manager.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "sim/commands/command_queue.h"
#include "tests/support/main_view.h"

namespace {

// A queue entry with all other fields zero, for pushing straight into the queue past the backend
// handlers.
InputEvent Ev(uint32_t type, uint32_t key = 0) {
  InputEvent e{};
  e.type = type;
  e.key = key;
  return e;
}

// Symbols below 128 double as their own character. Larger ones, such as the modifier keys, carry
// character 0.
BackendEvent Key(bool down, uint32_t sym, uint32_t mod = 0) {
  BackendEvent e{};
  e.type = down ? kBackendEventKeyDown : kBackendEventKeyUp;
  e.sym = sym;
  e.mod = mod;
  e.unicode = static_cast<uint16_t>(sym < 128 ? sym : 0);
  return e;
}

// button is the one that changed, while state is the mask of buttons held during a motion.
BackendEvent Mouse(BackendEventType type, int x, int y, uint8_t button = 0, uint8_t state = 0) {
  BackendEvent e{};
  e.type = type;
  e.x = static_cast<int16_t>(x);
  e.y = static_cast<int16_t>(y);
  e.button = button;
  e.state = state;
  return e;
}

// Loops on the count and not on the popped type, because an empty queue pops type 0 and a middle
// button event is queued with type 0 too. Popping merges runs of moves, so the result can be
// shorter than what was pushed.
std::vector<InputEvent> Drain() {
  std::vector<InputEvent> out;
  while (InputQueueCount() > 0) out.push_back(InputQueuePop());
  return out;
}

class InputQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    InputQueueClear();
    std::memset(KeyRepeatTable, 0, sizeof KeyRepeatTable);
    InputModifiers = 0;
    // A fixed starting time that the repeat tests count from.
    NullBackendSetTicks(10000);
    InitSettings();
    // Loads settings only when none are there, and remembers it so that TearDown frees just what
    // this fixture loaded.
    loaded_ = !g_GameSettings;
    if (loaded_) LoadSettings();
  }
  void TearDown() override {
    InputQueueClear();
    std::memset(KeyRepeatTable, 0, sizeof KeyRepeatTable);
    InputModifiers = 0;
    g_VideoShrink = g_VideoPan = 0;
    // Must come before FreeSettings, since it writes through g_GameSettings.
    g_GameSettings->panMode = g_GameSettings->smallDisplay = 0;
    g_EngineSettings->word[kEngineSettingDisplayMode] = 1;
    if (loaded_) FreeSettings();  // the next test loads its own
  }
  bool loaded_ = false;
};

TEST_F(InputQueue, AFullQueueLosesItsNewestEvent) {
  for (uint32_t i = 1; i <= 31; ++i) InputQueuePush(Ev(7, i));
  std::vector<uint32_t> keys;
  for (const InputEvent& e : Drain()) keys.push_back(e.key);
  std::vector<uint32_t> expected;
  // The queue holds 30 events. The 31st push replaces the last one queued, so 30 is lost while 1
  // to 29 and 31 remain.
  for (uint32_t i = 1; i <= 29; ++i) expected.push_back(i);
  expected.push_back(31);
  EXPECT_EQ(keys, expected);
}

TEST_F(InputQueue, RunsOfMovesCollapseToTheNewest) {
  InputEvent m1 = Ev(6), m2 = Ev(6), m3 = Ev(6);
  m1.x = 1;
  m2.x = 2;
  m3.x = 3;
  InputQueuePush(m1);
  InputQueuePush(m2);
  InputQueuePush(Ev(7, 65));
  InputQueuePush(m3);
  // Peek shows the oldest move as it is; merging happens in Pop, which skips ahead to x = 2. The
  // key press between them keeps the third move out of that run.
  EXPECT_EQ(InputQueuePeek().x, 1);
  InputEvent e = InputQueuePop();
  EXPECT_EQ(e.type, 6u);
  EXPECT_EQ(e.x, 2);
  EXPECT_EQ(InputQueuePop().type, 7u);
  e = InputQueuePop();
  EXPECT_EQ(e.x, 3);
  // An empty queue answers with type 0 from both Pop and Peek.
  EXPECT_EQ(InputQueuePop().type, 0u);
  EXPECT_EQ(InputQueuePeek().type, 0u);
}

TEST_F(InputQueue, RemoveTypeKeepsTheOthersInOrder) {
  InputQueuePush(Ev(6));
  InputQueuePush(Ev(6));
  InputQueueRemoveType(6);
  EXPECT_EQ(InputQueueCount(), 0);
  InputQueuePush(Ev(7, 1));
  InputQueuePush(Ev(6));
  InputQueuePost(42);
  InputQueuePush(Ev(8, 1));
  InputQueueRemoveType(6);
  std::vector<uint32_t> seen;
  // Packs type and key into one number: 701 is type 7 with key 1. The 142 shows that
  // InputQueuePost queues type 1 with its argument as the key.
  for (const InputEvent& e : Drain()) seen.push_back(e.type * 100 + e.key);
  EXPECT_EQ(seen, (std::vector<uint32_t>{701, 142, 801}));
}

TEST_F(InputQueue, TakeKeyRemovesItsPressesAndReleasesOnly) {
  EXPECT_FALSE(InputQueueTakeKey(27));
  InputQueuePush(Ev(8, 27));  // a release alone is no press
  InputQueuePush(Ev(2));
  EXPECT_FALSE(InputQueueTakeKey(27));
  InputQueuePush(Ev(7, 27));
  InputQueuePush(Ev(7, 65));
  InputQueuePush(Ev(8, 27));
  InputQueuePost(27);
  // Takes out the press of 27 and both its releases, even the one queued before the press. The
  // posted command 27 has the same number but another type, so it stays as 127.
  EXPECT_TRUE(InputQueueTakeKey(27));
  std::vector<uint32_t> seen;
  for (const InputEvent& e : Drain()) seen.push_back(e.type * 100 + e.key);
  EXPECT_EQ(seen, (std::vector<uint32_t>{200, 765, 127}));
}

TEST_F(InputQueue, HeldKeysRepeatAt400600And800Milliseconds) {
  HandleSdlKeyEvent(Key(true, 97));
  ASSERT_EQ(InputQueueCount(), 1);
  InputQueueClear();
  std::vector<uint32_t> repeats;
  for (uint32_t t = 10000; t <= 10850; t += 10) {
    NullBackendSetTicks(t);
    if (InputAutoRepeat()) repeats.push_back(t - 10000);
  }
  // A repeat needs more than the delay to have passed, so in steps of 10 the first comes at 410,
  // not 400. The next ones count from the repeat before, each after more than 200: 410 + 210 =
  // 620, then 830.
  EXPECT_EQ(repeats, (std::vector<uint32_t>{410, 620, 830}));
  const InputEvent e = InputQueuePop();
  EXPECT_EQ(e.type, 7u);
  EXPECT_EQ(e.key, 97u);
  EXPECT_EQ(e.character, 97u);
}

TEST_F(InputQueue, NoRepeatWhileFifteenAreQueuedOrAfterFocusLoss) {
  HandleSdlKeyEvent(Key(true, 97));
  // With the press itself this makes 15 queued events, which holds the repeat back. Popping one
  // leaves 14 and lets it through.
  for (int i = 0; i < 14; ++i) InputQueuePush(Ev(1));
  NullBackendSetTicks(11000);
  EXPECT_EQ(InputAutoRepeat(), 0);
  InputQueuePop();
  EXPECT_EQ(InputAutoRepeat(), 1);
  InputQueueClear();
  BackendEvent lost{};
  lost.type = kBackendEventActive;
  lost.gain = 0;
  lost.state = kBackendAppInputFocus;
  // Losing input focus forgets the held keys, since their releases may never arrive. Without that,
  // key 97 would repeat again at 12000.
  HandleSdlActiveEvent(lost);
  NullBackendSetTicks(12000);
  EXPECT_EQ(InputAutoRepeat(), 0);
}

TEST_F(InputQueue, KeyUpStopsTheRepeatAndSymbolsPastTheTableAreIgnored) {
  HandleSdlKeyEvent(Key(true, 322));  // the last SDL 1.2 symbol still repeats
  HandleSdlKeyEvent(Key(true, 5000));
  NullBackendSetTicks(11000);
  InputQueueClear();
  EXPECT_EQ(InputAutoRepeat(), 1);
  // Once 322 is up nothing repeats, which also shows that 5000 was never entered in the table.
  HandleSdlKeyEvent(Key(false, 322));
  NullBackendSetTicks(12000);
  EXPECT_EQ(InputAutoRepeat(), 0);
}

// A key released under another symbol than it was pressed with (a layout
// switched meanwhile) ends the repeat all the same; a release of a held
// key ends only its own.
TEST_F(InputQueue, AReleaseUnderAnotherSymbolStillEndsTheRepeat) {
  HandleSdlKeyEvent(Key(true, 97));
  HandleSdlKeyEvent(Key(true, 98));
  HandleSdlKeyEvent(Key(false, 98));
  NullBackendSetTicks(11000);
  InputQueueClear();
  EXPECT_EQ(InputAutoRepeat(), 1);
  // 235 was never pressed, so the release fits no held key and ends the repeat of 97, which would
  // otherwise go on for ever.
  HandleSdlKeyEvent(Key(false, 235));
  NullBackendSetTicks(12000);
  EXPECT_EQ(InputAutoRepeat(), 0);
}

TEST_F(InputQueue, ModifiersAndButtonsGoIntoTheFlags) {
  HandleSdlKeyEvent(Key(true, 306));  // left Ctrl
  HandleSdlKeyEvent(Key(true, 304));  // left Shift
  HandleSdlMouseEvent(Mouse(kBackendEventMouseButtonDown, 5, 6, 3));
  HandleSdlKeyEvent(Key(false, 305));  // the right Ctrl clears the shared bit
  HandleSdlMouseEvent(Mouse(kBackendEventMouseButtonUp, 5, 6, 3));
  const std::vector<InputEvent> e = Drain();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].flags, 4u);
  EXPECT_EQ(e[1].flags, 6u);
  EXPECT_EQ(e[2].type, 4u);
  // 4 is Ctrl, 2 is Shift and 0x800 the held right button, which the press already includes. The
  // release drops it again, while 512 marks both button events but not the key event between them.
  EXPECT_EQ(e[2].flags, 512u | 0x800 | 6);
  EXPECT_EQ(e[3].flags, 0x800u | 2);
  EXPECT_EQ(e[4].type, 5u);
  EXPECT_EQ(e[4].flags, 512u | 2);
}

TEST_F(InputQueue, DisplayMappingOfThePointer) {
  struct Case {
    int shrink, pan, x, y, wantX, wantY;
  };
  // In pan mode the offset is a third of the display position, at most (223, 167).
  const Case cases[] = {
      {1, 0, 800, 600, 1024, 768}, {1, 0, 1, 1, 1, 1},         {0, 0, 800, 600, 800, 600},
      {0, 1, 799, 599, 1022, 766}, {0, 1, 30, 3, 40, 4},        {0, 1, 100, 100, 133, 133},
  };
  for (const Case& c : cases) {
    g_VideoShrink = c.shrink;
    g_VideoPan = c.pan;
    HandleSdlMouseEvent(Mouse(kBackendEventMouseButtonDown, c.x, c.y, 1));
    const InputEvent e = InputQueuePop();
    EXPECT_EQ(e.type, 2u);
    EXPECT_EQ(e.x, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(e.y, c.wantY) << c.x << "," << c.y;
  }
}

TEST_F(InputQueue, ShortcutsQueueNoKey) {
  VideoInit(1);
  // Drops what VideoInit wrote, so that the journal holds only the effects of the shortcuts.
  NullBackendResetJournal();
  // The modifier masks cover both sides of the keyboard: 0x40 and 0x80 are left and right Ctrl,
  // 0x100 and 0x200 left and right Alt.
  HandleSdlKeyEvent(Key(true, 103, 0x40));   // Ctrl+G
  HandleSdlKeyEvent(Key(true, 122, 0x80));   // Ctrl+Z
  HandleSdlKeyEvent(Key(true, 13, 0x100));   // Alt+Return
  EXPECT_EQ(InputQueueCount(), 0);
  EXPECT_STREQ(NullBackendJournal(), "iconify;windowed;");
  EXPECT_EQ(g_EngineSettings->word[kEngineSettingDisplayMode], 0u);
  HandleSdlKeyEvent(Key(true, 13, 0x200));   // back to full screen
  EXPECT_EQ(g_EngineSettings->word[kEngineSettingDisplayMode], 1u);
  // Makes the backend refuse the toggle. The display mode setting must then keep its value, or it
  // would no longer match the display.
  NullBackendAllowFullScreenToggle(0);
  HandleSdlKeyEvent(Key(true, 13, 0x100));   // a failed toggle changes nothing
  NullBackendAllowFullScreenToggle(1);
  EXPECT_EQ(g_EngineSettings->word[kEngineSettingDisplayMode], 1u);
  HandleSdlKeyEvent(Key(true, 103));         // "g" alone is a key
  EXPECT_EQ(InputQueueCount(), 1);
  VideoShutdown();
}

// Alt+Return toggles the display between window and full screen as it
// stands: a panning 800 x 600 display still pans in its window, and a window
// of the whole screen made full screen does not start panning because the
// settings ask for 800 x 600. A click lands where the display shows it.
TEST_F(InputQueue, APointerAfterAltReturnLandsWhereTheDisplayShowsIt) {
  struct Case {
    const char* what;
    uint32_t mode;
    int wantX, wantY;
  };
  const Case cases[] = {
      {"panning 800 x 600 to a window", 2, 133, 133},
      {"window to full screen with 800 x 600 chosen", 0, 100, 100},
  };
  for (const Case& c : cases) {
    // Both cases ask for a panning small display and differ only in the mode, which must be set
    // before VideoInit opens the display. After the toggle the first case still maps 100 to 100 +
    // 33, the second leaves it at 100.
    g_GameSettings->smallDisplay = g_GameSettings->panMode = 1;
    g_EngineSettings->word[kEngineSettingDisplayMode] = c.mode;
    VideoInit(1);
    NullBackendClearEvents();
    // The toggle is queued ahead of the click, so one pump handles both and the click is mapped by
    // the display as it is after the switch.
    NullBackendPushEvent(Key(true, 13, 0x100));
    NullBackendPushEvent(Key(false, 13, 0x100));
    NullBackendPushEvent(Mouse(kBackendEventMouseMotion, 100, 100));
    NullBackendPushEvent(Mouse(kBackendEventMouseButtonDown, 100, 100, 1));
    PumpSDLEvents();
    std::vector<InputEvent> presses;
    for (const InputEvent& e : Drain())
      if (e.type == 2) presses.push_back(e);
    // An assert, because the lines below read the first element.
    ASSERT_EQ(presses.size(), 1u) << c.what;
    EXPECT_EQ(presses[0].x, c.wantX) << c.what;
    EXPECT_EQ(presses[0].y, c.wantY) << c.what;
    VideoShutdown();
  }
}

// Filled by the scroll hook, which captures nothing and so needs a global.
std::vector<std::pair<int, int>> g_Scrolls;

TEST_F(InputQueue, MiddleButtonQueuesNothingButTypeZeroAndDragsTheView) {
  cdv_test::MainView main;
  main.data()[kViewWordOriginX] = 500;
  main.data()[kViewWordOriginY] = 300;
  g_Scrolls.clear();
  g_UiGameHooks.viewScrollTo = [](MapView*, int x, int y) { g_Scrolls.push_back({x, y}); };
  HandleSdlMouseEvent(Mouse(kBackendEventMouseButtonDown, 100, 100, 2));
  HandleSdlMouseEvent(Mouse(kBackendEventMouseMotion, 90, 130, 0, 2));
  HandleSdlMouseEvent(Mouse(kBackendEventMouseButtonUp, 90, 130, 2));
  HandleSdlMouseEvent(Mouse(kBackendEventMouseMotion, 50, 50, 0, 2));  // the drag has ended
  HandleSdlMouseEvent(Mouse(kBackendEventMouseButtonDown, 90, 130, 4));  // the wheel: nothing
  // The view moves against the pointer: it went 10 left and 30 down, so the origin goes from (500,
  // 300) to (510, 270). The motion after the release adds no second entry.
  EXPECT_EQ(g_Scrolls, (std::vector<std::pair<int, int>>{{510, 270}}));
  std::vector<uint32_t> types;
  for (const InputEvent& e : Drain()) types.push_back(e.type);
  // The press and the release each queue type 0, which keeps the two moves apart when popping.
  // Wheel button 4 adds nothing.
  EXPECT_EQ(types, (std::vector<uint32_t>{0, 6, 0, 6}));
  g_UiGameHooks.viewScrollTo = nullptr;
}

TEST_F(InputQueue, IconifyingPausesAndRestoringResumes) {
  BackendEvent lost{}, gained{};
  lost.type = gained.type = kBackendEventActive;
  lost.state = gained.state = kBackendAppActive;
  gained.gain = 1;
  CommandPoolsCreate();
  GameStateReset();
  const int32_t immediate = ImmediateSpeedCommands;
  // Lets a speed change take effect within the handler call, so game_speed can be checked straight
  // after. The old value is put back at the end.
  ImmediateSpeedCommands = 1;
  g_GameState.game_speed = 5;
  HandleSdlActiveEvent(lost);
  EXPECT_EQ(SavedGameSpeed, 5);
  EXPECT_EQ(uint32_t{g_GameState.game_speed}, 0u);
  HandleSdlActiveEvent(gained);
  EXPECT_EQ(uint32_t{g_GameState.game_speed}, 5u);
  HandleSdlActiveEvent(gained);  // a second gain does not speed the game up
  EXPECT_EQ(uint32_t{g_GameState.game_speed}, 5u);
  // A game already paused when the window is iconified must stay paused on return, not come back
  // at the speed of 5 saved earlier.
  g_GameState.game_speed = 0;
  HandleSdlActiveEvent(lost);
  HandleSdlActiveEvent(gained);
  EXPECT_EQ(uint32_t{g_GameState.game_speed}, 0u);
  ImmediateSpeedCommands = immediate;
  CommandPoolsDestroy();
}
}  // namespace

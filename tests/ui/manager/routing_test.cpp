#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "tests/support/game_dirs.h"
#include "tests/ui/ui_test_support.h"
#include "ui/manager/overlay_state.h"
#include "ui/controls/button.h"
#include "ui/ui_messages.h"

namespace {
using ui_test::AddTestControl;
using ui_test::Desc;
using ui_test::KeyEnder;
using ui_test::Msg;
using ui_test::TestControl;
using ui_test::UiTest;

std::vector<std::string> g_Log;
int LogDefault(UiMessage* m) {
  g_Log.push_back("default " + std::to_string(m->code));
  return 1;
}

class Routing : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_Log.clear();
    g_UiGameHooks.defaultHandler = LogDefault;
  }
};

TEST_F(Routing, ARewriteStartsAgainAtTheCaptureControl) {
  Window* low = Shown(0, 0, 64, 48);
  Window* top = Shown(0, 0, 30, 30);
  TestControl* below = AddTestControl(low, Desc(1, 0, 0, 64, 48));
  TestControl* button = AddTestControl(top, Desc(2, 5, 5, 10, 10));
  Window* far = Loose(0, 0, 1, 1);
  TestControl* capture = AddTestControl(far, Desc(3, 0, 0, 1, 1));
  CaptureControl = capture;
  UiMessage m = Msg(2, 0, 0, 0, 8, 8);
  EXPECT_EQ(UiRouteMessage(&m), 1);
  EXPECT_EQ(m.code, 202u);
  ASSERT_EQ(capture->seen.size(), 2u);
  EXPECT_EQ(capture->seen[0].code, 2u);
  EXPECT_EQ(capture->seen[1].code, 202u);
  ASSERT_EQ(button->seen.size(), 2u);
  EXPECT_EQ(button->seen[1].code, 202u);
  // The window below saw only the rewritten message.
  ASSERT_EQ(below->seen.size(), 1u);
  EXPECT_EQ(below->seen[0].code, 202u);
  EXPECT_EQ(g_Log, std::vector<std::string>{"default 202"});
  CaptureControl = nullptr;
}

// Removes its own window when it sees message 150.
struct Closer : TestControl {
  using TestControl::TestControl;
  int HandleMessage(UiMessage* m) override {
    if (m->code == 150) {
      Window* w = window;
      UiRemoveWindow(w);
      delete w;
      return 1;  // this object is gone with the window's controls
    }
    return TestControl::HandleMessage(m);
  }
};

TEST_F(Routing, AWindowMayRemoveItselfWhileRouting) {
  Window* low = Shown(0, 0, 64, 48);
  TestControl* below = AddTestControl(low, Desc(1, 0, 0, 64, 48));
  Window* top = Shown(0, 0, 30, 30);
  WindowAddControl(top, new Closer(Desc(2, 0, 0, 5, 5)));
  EXPECT_EQ(UiPostMessage(150, 9, 0, 0), 1);
  EXPECT_EQ(WindowListTop, low);
  ASSERT_EQ(below->seen.size(), 1u);
  EXPECT_EQ(below->seen[0].code, 150u);
}

// Rewrites every message it sees without consuming it.
struct Restless : TestControl {
  using TestControl::TestControl;
  int HandleMessage(UiMessage* m) override {
    ++m->b;
    return 1;
  }
};

TEST_F(Routing, AHandlerThatRewritesForEverStillLetsRoutingEnd) {
  Window* w = Shown(0, 0, 10, 10);
  WindowAddControl(w, new Restless(Desc(1, 0, 0, 5, 5)));
  UiMessage m = Msg(150, 9);
  EXPECT_EQ(UiRouteMessage(&m), 1);
  EXPECT_EQ(m.b, 64u);
  EXPECT_EQ(g_Log, std::vector<std::string>{"default 150"});
}

TEST_F(Routing, IdleMessagesReachTheDefaultHandlerAndTheScreens) {
  const UiMessage m = UiGetMessage();
  EXPECT_EQ(m.code, 0u);
  UiMessage copy = m;
  EXPECT_EQ(UiDispatchMessage(&copy), 1);
  EXPECT_EQ(g_Log, std::vector<std::string>{"default 0"});
}

// The screens install their display keys and game events at start-up; the UI
// alone (without them) passes every message on and dispatches nothing.
std::vector<uint32_t> g_DisplaySeen;
int TakeKeys(UiMessage* m) {
  g_DisplaySeen.push_back(m->code);
  return m->code == 7 ? 0 : 1;
}
int GameEvents(UiMessage* m) {
  g_Log.push_back("game " + std::to_string(m->code));
  if (m->code == 150) m->code = 151;  // rewritten: routed once more
  return m->code == 9 ? 0 : 1;
}

TEST_F(Routing, WithoutTheScreensHooksKeysPassAndNothingIsDispatched) {
  InputEvent key{};
  key.type = 7;
  key.key = 32;
  InputQueuePush(key);
  const UiMessage m = UiGetMessage();
  EXPECT_EQ(m.code, 7u);
  struct Case { uint32_t code; } const cases[] = {{0}, {9}, {150}};
  for (const Case& c : cases) {
    g_Log.clear();
    UiMessage msg = Msg(c.code);
    EXPECT_EQ(UiDispatchMessage(&msg), 1) << c.code;
    EXPECT_EQ(msg.code, c.code);
    EXPECT_EQ(g_Log, std::vector<std::string>{"default " + std::to_string(c.code)});
  }
}

TEST_F(Routing, TheScreensTakeDisplayKeysBeforeRouting) {
  g_UiGameHooks.displayKeys = TakeKeys;
  g_DisplaySeen.clear();
  InputEvent key{};
  key.type = 7;
  key.key = 32;
  InputQueuePush(key);
  // The key is consumed; the next message (idle, the queue being empty) comes out.
  const UiMessage m = UiGetMessage();
  EXPECT_EQ(m.code, 0u);
  EXPECT_EQ(g_DisplaySeen, (std::vector<uint32_t>{7, 0}));
}

TEST_F(Routing, TheScreensSeeWhatTheWindowsLeft) {
  g_UiGameHooks.gameEvent = GameEvents;
  struct Case { uint32_t code; int answer; std::vector<std::string> log; } const cases[] = {
      {0, 1, {"default 0", "game 0"}},
      {9, 0, {"default 9", "game 9"}},  // consumed by the screens
      {150, 1, {"default 150", "game 150", "default 151", "game 151"}},
  };
  for (const Case& c : cases) {
    g_Log.clear();
    UiMessage msg = Msg(c.code);
    EXPECT_EQ(UiDispatchMessage(&msg), c.answer) << c.code;
    EXPECT_EQ(g_Log, c.log) << c.code;
  }
}

TEST_F(Routing, AConsumedMessageStopsAtItsWindow) {
  Window* low = Shown(0, 0, 64, 48);
  TestControl* below = AddTestControl(low, Desc(1, 0, 0, 64, 48));
  Window* top = Shown(0, 0, 30, 30);
  TestControl* eater = AddTestControl(top, Desc(2, 0, 0, 5, 5));
  eater->consumeCode = 7;
  UiMessage key = Msg(7, 0, 65);
  EXPECT_EQ(UiRouteMessage(&key), 0);
  EXPECT_TRUE(below->seen.empty());
  EXPECT_TRUE(g_Log.empty());
  // While the key hold is up, keys skip every control.
  ControlKeysHold = 1;
  key = Msg(7, 0, 65);
  EXPECT_EQ(UiRouteMessage(&key), 1);
  ControlKeysHold = 0;
  EXPECT_EQ(g_Log, std::vector<std::string>{"default 7"});
}

TEST_F(Routing, GroupMessagesReachEveryWindow) {
  Window* a = Shown(0, 0, 10, 10);
  Window* b = Shown(20, 0, 10, 10);
  TestControl* ca = AddTestControl(a, Desc(1, 0, 0, 5, 5, kControlPicture, 0, 77));
  TestControl* cb = AddTestControl(b, Desc(2, 0, 0, 5, 5, kControlPicture, 0, 77));
  ca->enable = cb->enable = 0;
  EXPECT_EQ(UiPostMessage(111, 77, 1, 0), 1);
  EXPECT_EQ(ca->enable, 1);
  EXPECT_EQ(cb->enable, 1);
  EXPECT_EQ(UiFindControl(2), cb);
  EXPECT_EQ(UiFindControl(5), nullptr);
}

// Modal loops: the idle hook plays the script and moves the clock on.
std::vector<InputEvent> g_Script;
void ScriptedIdle() {
  NullBackendSetTicks(BackendGetTicks() + 100);
  if (!g_Script.empty()) {
    InputQueuePush(g_Script.front());
    g_Script.erase(g_Script.begin());
  }
}

InputEvent KeyDown() {
  InputEvent e{};
  e.type = 7;
  e.key = 32;
  return e;
}

int g_ProcCalls = 0;
int CountingProc(Window*, UiMessage*) {
  ++g_ProcCalls;
  return 1;
}

TEST_F(Routing, AModalLoopTimesOutAfterItsTimeWithoutInput) {
  g_UiGameHooks.idle = ScriptedIdle;
  g_Script.clear();
  const uint32_t start = BackendGetTicks();
  RepaintHoldCount = 3;
  EXPECT_EQ(UiDoModal(nullptr, CountingProc, 0, 0, 0, 5000), 0u);
  const uint32_t waited = BackendGetTicks() - start;
  EXPECT_GT(waited, 5000u);
  EXPECT_LE(waited, 5300u);
  EXPECT_EQ(ModalDepth, 0);
  EXPECT_EQ(RepaintHoldCount, 3);  // restored
  RepaintHoldCount = 0;
}

int g_EndAfter = 0;
int EndingProc(Window*, UiMessage* m) {
  if (BackendGetTicks() >= static_cast<uint32_t>(g_EndAfter)) {
    m->code = 201;
    m->a = 42;
  }
  return 0;
}

TEST_F(Routing, AKeyCancelsTheTimeOutForGood) {
  g_UiGameHooks.idle = ScriptedIdle;
  g_Script = {KeyDown()};
  g_EndAfter = static_cast<int>(BackendGetTicks() + 12000);
  EXPECT_EQ(UiDoModal(nullptr, EndingProc, 0, 0, 0, 5000), 42u);
  EXPECT_GE(BackendGetTicks(), static_cast<uint32_t>(g_EndAfter));
}

TEST_F(Routing, AModalWindowEndsWhenAControlTurnsAMessageInto201) {
  Window* box = Loose(10, 10, 20, 20);
  WindowAddControl(box, new KeyEnder(Desc(1, 0, 0, 5, 5), 3));
  g_UiGameHooks.idle = ScriptedIdle;
  g_Script = {KeyDown()};
  EXPECT_EQ(UiDoModal(box, nullptr, 5, 0, 0, 0), 3u);
  EXPECT_EQ(WindowListTop, box);  // the owner removes it
  EXPECT_EQ(box->tag, 5u);
  UiRemoveWindow(box);
}

// The windows from the bottom up, at most limit of them (a list linked into
// itself would go on for ever).
std::vector<Window*> ListedWindows(int limit = 16) {
  std::vector<Window*> out;
  for (Window* w = WindowListBottom; w && static_cast<int>(out.size()) < limit; w = w->next) out.push_back(w);
  return out;
}

TEST_F(Routing, AddingAListedWindowBringsItToTheTopOfItsLayer) {
  Window* bottom = Shown(0, 0, 64, 48);
  Window* box = Shown(10, 10, 20, 20);
  Window* other = Shown(30, 30, 20, 20);
  Window* above = Shown(0, 0, 5, 5, 2);
  UiAddWindow(box, 1, 1, 7);
  EXPECT_EQ(ListedWindows(), (std::vector<Window*>{bottom, other, box, above}));
  EXPECT_EQ(box->tag, 7u);
  UiAddWindow(above, 2, 1, 0);  // already the top one: stays so
  EXPECT_EQ(ListedWindows(), (std::vector<Window*>{bottom, other, box, above}));
  EXPECT_EQ(WindowListTop, above);
  EXPECT_EQ(above->prev, box);
}

// A dialog that checks what was typed and runs its loop again when the check
// fails: the box is still listed when the second loop adds it.
TEST_F(Routing, ADialogRunningItsModalLoopAgainKeepsTheWindowListSound) {
  Window* screen = Shown(0, 0, 64, 48);
  TestControl* under = AddTestControl(screen, Desc(1, 0, 0, 64, 48));
  Window* box = Loose(10, 10, 20, 20);
  WindowAddControl(box, new KeyEnder(Desc(1, 0, 0, 5, 5), 1));
  g_UiGameHooks.idle = ScriptedIdle;
  g_Script = {KeyDown(), KeyDown()};
  EXPECT_EQ(UiDoModal(box, nullptr, 0, 0, 0, 0), 1u);  // the check fails: again
  EXPECT_EQ(UiDoModal(box, nullptr, 0, 0, 0, 0), 1u);
  EXPECT_EQ(ListedWindows(), (std::vector<Window*>{screen, box}));
  // The loop is over; a message routed now passes the box and reaches the screen.
  EXPECT_EQ(UiPostMessage(150, 9, 0, 0), 1);
  ASSERT_EQ(under->seen.size(), 1u);
  UiRemoveWindow(box);
  EXPECT_EQ(ListedWindows(), (std::vector<Window*>{screen}));
}

int g_SeenByProc = 0;
int EndOnThird(Window*, UiMessage* m) {
  if (++g_SeenByProc == 3) {
    m->code = 201;
    m->a = 8;
  }
  return 0;
}

// Without a window the loop routes to every window; the default handler (the
// game's keys and its tick) still sees each message once.
TEST_F(Routing, AModalLoopWithoutAWindowCallsTheDefaultHandlerOncePerMessage) {
  Window* screen = Shown(0, 0, 64, 48);
  TestControl* under = AddTestControl(screen, Desc(1, 0, 0, 64, 48));
  g_UiGameHooks.idle = ScriptedIdle;
  g_Script = {KeyDown()};
  g_SeenByProc = 0;
  EXPECT_EQ(UiDoModal(nullptr, EndOnThird, 0, 0, 0, 0), 8u);
  // The third message ended the loop before the default handler's turn.
  EXPECT_EQ(g_SeenByProc, 3);
  EXPECT_EQ(g_Log.size(), 2u);
  EXPECT_FALSE(under->seen.empty());  // the windows were offered the messages
}

TEST_F(Routing, AModalLoopWithAnEditEndsWithTheEdit) {
  Window* box = Shown(10, 10, 20, 20);
  TestControl* edit = AddTestControl(box, Desc(12, 0, 0, 5, 5, kControlTextEdit));
  EXPECT_EQ(UiDoModal(nullptr, nullptr, 0, 12, 0, 3000), 0u);
  EXPECT_TRUE(edit->style & kStyleEditTimeOut);
}

TEST_F(Routing, StatusTextPriorityExpiryAndRefresh) {
  Window* bar = Shown(0, 0, 64, 10);
  bar->statusBarId = 40;
  TestControl* shown = AddTestControl(bar, Desc(40, 0, 0, 64, 10));
  EXPECT_EQ(UiSetStatusText("two", 2, 1, 0, 5), 1);
  ASSERT_EQ(shown->seen.size(), 1u);
  EXPECT_EQ(shown->seen[0].code, 113u);
  EXPECT_EQ(shown->seen[0].a, 40u);
  EXPECT_STREQ(reinterpret_cast<const char*>(shown->seen[0].b), "two");
  EXPECT_EQ(UiSetStatusText("one", 1, 1, 0, 5), 0);  // refused: "two" has not expired
  EXPECT_STREQ(UiStatusText(), "two");
  NullBackendSetTicks(BackendGetTicks() + 1500);
  EXPECT_EQ(UiSetStatusText("two", 2, 1, 0, 5), 0);  // the same text refreshes its expiry
  NullBackendSetTicks(BackendGetTicks() + 1500);
  EXPECT_EQ(UiSetStatusText("one", 1, 1, 0, 5), 0);
  NullBackendSetTicks(BackendGetTicks() + 600);
  EXPECT_EQ(UiSetStatusText("one", 1, 1, 0, 5), 1);
  EXPECT_STREQ(UiStatusText(), "one");
  UiSetStatusText("sticky", 3, 1, 1, 9);
  NullBackendSetTicks(BackendGetTicks() + 100000);
  EXPECT_EQ(UiSetStatusText("low", 1, 1, 0, 5), 0);
  UiExpireStatusText(9);
  EXPECT_EQ(UiSetStatusText("low", 1, 1, 0, 5), 1);
  UiStatusTextDisable();
  UiStatusTextDisable();
  EXPECT_STREQ(UiStatusText(), "");
  UiStatusTextEnable();
  EXPECT_EQ(UiSetStatusText("refused", 99, 1, 0, 5), 0);
  UiStatusTextEnable();
  UiStatusTextEnable();  // never below 0
  NullBackendSetTicks(BackendGetTicks() + 2);  // the forced empty text has expired
  EXPECT_EQ(UiSetStatusText("again", 99, 1, 0, 5), 1);
  // The forced empty text over an empty one expires as soon.
  NullBackendSetTicks(BackendGetTicks() + 2001);
  EXPECT_EQ(UiSetStatusText("", 1, 1, 0, 5), 1);
  UiStatusTextDisable();
  UiStatusTextEnable();
  NullBackendSetTicks(BackendGetTicks() + 2);
  EXPECT_EQ(UiSetStatusText("low", 1, 1, 0, 5), 1);
}

// The main screen's status bar has id 40; a dialog above it has an "OK"
// button that happens to have id 40 too.
TEST_F(Routing, AStatusTextGoesToTheStatusBarsOwnWindowOnly) {
  UiOverlaysFree();  // no status text left from before
  Window* screen = Shown(0, 0, 64, 48);
  screen->statusBarId = 40;
  TestControl* bar = AddTestControl(screen, Desc(40, 0, 40, 64, 8));
  TestControl* tool = AddTestControl(screen, Desc(3, 0, 20, 20, 10, kControlPicture, 1));
  SetString(&tool->statusText, "Build a station");
  Window* dialog = Shown(40, 0, 24, 20);
  ButtonDesc ok;
  static_cast<ControlDesc&>(ok) = Desc(40, 2, 2, 20, 10, kControlButton);
  ok.caption = "OK";
  Button* button = ButtonCreate(nullptr, &ok);
  WindowAddControl(dialog, button);
  ui_test::Queue(6, 5, 25);  // the pointer comes over the tool
  ui_test::RunQueuedInput();
  EXPECT_EQ(HoveredControl, tool);
  EXPECT_STREQ(UiStatusText(), "Build a station");
  EXPECT_STREQ(button->caption, "OK");
  bool shown = false;
  for (const UiMessage& m : bar->seen)
    shown = shown || (m.code == 113 && m.a == 40 && std::strcmp(reinterpret_cast<const char*>(m.b), "Build a station") == 0);
  EXPECT_TRUE(shown);
}

TEST_F(Routing, DynamicIds) {
  for (uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(UiAllocId(), 60000 + i);
  EXPECT_EQ(UiAllocId(), 0u);
  UiFreeId(60005);
  UiFreeId(59999);  // not a dynamic id: ignored
  EXPECT_EQ(UiAllocId(), 60005u);
  for (uint32_t i = 0; i < 1000; ++i) UiFreeId(60000 + i);
}

TEST_F(Routing, ScreenshotNumbersRunFrom000To999) {
  char deep[] = "shot%1.pcx", flat[] = "flat%1.pcx";
  char* texts[12] = {};
  texts[10] = deep;
  texts[11] = flat;
  LanguageTable table{12, texts};
  LanguageTable* saved = g_Language;
  g_Language = &table;
  std::vector<std::string> names;
  char name[64];
  for (int i = 0; i < 1001; ++i) {
    ScreenshotName(name, sizeof name, i % 2);
    names.push_back(name);
  }
  g_Language = saved;
  EXPECT_EQ(names[0], "flat000.pcx");
  EXPECT_EQ(names[1], "shot001.pcx");
  EXPECT_EQ(names[999], "shot999.pcx");
  EXPECT_EQ(names[1000], "flat000.pcx");
}
// A new run starts its numbers again at 000: a screenshot takes the next
// number without a picture, and the pictures already taken are kept.
TEST_F(Routing, AScreenshotKeepsThePicturesAlreadyTaken) {
  cdv_test::GameDirs dirs;
  char deep[] = "shot%1.pcx", flat[] = "flat%1.pcx";
  char* texts[12] = {};
  texts[10] = deep;
  texts[11] = flat;
  LanguageTable table{12, texts};
  LanguageTable* saved = g_Language;
  g_Language = &table;
  char probe[64];
  ScreenshotName(probe, sizeof probe, 1);
  const int next = (std::atoi(probe + 4) + 1) % 1000;
  auto name = [](int n) {
    char b[16];
    std::snprintf(b, sizeof b, "shot%03d.pcx", n % 1000);
    return std::string(b);
  };
  for (int k : {0, 1}) {
    FILE* f = std::fopen(dirs.Prefs(name(next + k)).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("kept", f);
    std::fclose(f);
  }
  ScreenshotSavePcx(1);
  g_Language = saved;
  for (int k : {0, 1}) {
    FILE* f = std::fopen(dirs.Prefs(name(next + k)).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char back[8] = {};
    EXPECT_EQ(std::fread(back, 1, sizeof back, f), 4u);
    std::fclose(f);
    EXPECT_STREQ(back, "kept");
  }
  FILE* taken = std::fopen(dirs.Prefs(name(next + 2)).c_str(), "rb");
  EXPECT_NE(taken, nullptr);
  if (taken) std::fclose(taken);
}
}  // namespace

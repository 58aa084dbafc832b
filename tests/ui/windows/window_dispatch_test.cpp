// A window's controls change while a message is offered to them: handlers
// and the idle hook remove controls below, above and themselves, with the
// player's press and release going through the program's loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ui_test_support.h"
#include "ui/controls/button.h"
#include "ui/ui_messages.h"

namespace {
using ui_test::AddTestControl;
using ui_test::Desc;
using ui_test::Queue;
using ui_test::RunQueuedInput;
using ui_test::TestControl;
using ui_test::UiTest;

enum class Actor { kIdleDuringHold, kHandlerOn203 };
enum class Target { kLow, kUnder, kButton, kHigh };

Window* g_Window = nullptr;
Control* g_Targets[4] = {};
Control* g_Button = nullptr;
int g_Remove = -1;  // the target still to remove, -1 none
std::vector<uint32_t> g_Defaults;

void RemoveTarget() {
  if (g_Remove < 0) return;
  Control* c = g_Targets[g_Remove];
  g_Remove = -1;
  WindowRemoveControl(g_Window, c);
}

// The idle hook of a screen that rebuilds its window while a button is held.
void RebuildingIdle() {
  if (PressedControl != nullptr && PressedControl == g_Button) RemoveTarget();
}

int RecordDefault(UiMessage* m) {
  if (m->code != 0 && m->code != 6) g_Defaults.push_back(m->code);
  return 1;
}

// The control right under the button: a list's row that deletes controls
// when the button above it is clicked.
struct RowControl : TestControl {
  using TestControl::TestControl;
  bool removeOn203 = false;
  int HandleMessage(UiMessage* m) override {
    if (m->code == 203 && m->a == 5 && removeOn203) {
      seen.push_back(*m);
      RemoveTarget();  // may be this very object
      return 1;
    }
    return TestControl::HandleMessage(m);
  }
};

class WindowDispatchTest : public UiTest {};

TEST_F(WindowDispatchTest, RemovingControlsWhileAMessageIsOfferedIsSafe) {
  struct Case {
    const char* name;
    Actor actor;
    Target target;
    std::vector<uint32_t> defaults;  // what reaches the default handler
    bool lowSees203;
  } const cases[] = {
      {"idle removes the control under the held button", Actor::kIdleDuringHold, Target::kUnder, {203}, true},
      {"idle removes a control above", Actor::kIdleDuringHold, Target::kHigh, {203}, true},
      // The button is gone: its hold ends, the release is an ordinary one.
      {"idle removes the held button itself", Actor::kIdleDuringHold, Target::kButton, {3}, false},
      {"a handler removes the control below it", Actor::kHandlerOn203, Target::kLow, {203}, false},
      {"a handler removes itself", Actor::kHandlerOn203, Target::kUnder, {203}, true},
      {"a handler removes the button above it", Actor::kHandlerOn203, Target::kButton, {203}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_Window = Shown(0, 0, 64, 48);
    TestControl* low = AddTestControl(g_Window, Desc(1, 0, 0, 64, 48, kControlPicture, 0));
    RowControl* under = new RowControl(Desc(2, 5, 5, 40, 30, kControlPicture, 1));
    WindowAddControl(g_Window, under);
    ButtonDesc bd;
    static_cast<ControlDesc&>(bd) = Desc(5, 10, 10, 20, 10, kControlButton, 2);
    Button* button = ButtonCreate(nullptr, &bd);
    WindowAddControl(g_Window, button);
    TestControl* high = AddTestControl(g_Window, Desc(9, 50, 30, 10, 10, kControlPicture, 3));
    g_Targets[0] = low;
    g_Targets[1] = under;
    g_Targets[2] = button;
    g_Targets[3] = high;
    g_Button = button;
    g_Remove = static_cast<int>(c.target);
    g_Defaults.clear();
    g_UiGameHooks.defaultHandler = RecordDefault;
    if (c.actor == Actor::kIdleDuringHold)
      g_UiGameHooks.idle = RebuildingIdle;
    else
      under->removeOn203 = true;

    Queue(2, 15, 15, 0x400);
    Queue(6, 16, 15, 0x400);
    Queue(3, 16, 15);
    RunQueuedInput();

    EXPECT_EQ(g_Remove, -1);  // the removal happened
    EXPECT_EQ(g_Defaults, c.defaults);
    if (c.target != Target::kLow) {
      bool saw203 = false;
      for (const UiMessage& m : low->seen) saw203 = saw203 || m.code == 203;
      EXPECT_EQ(saw203, c.lowSees203);
    }
    g_UiGameHooks = UiGameHooks{};
    UiRemoveWindow(g_Window);
    WindowDestroy(g_Window, 1);
    g_Window = nullptr;
  }
}

// Closes the window below its own when it sees message 150.
struct BoxCloser : TestControl {
  using TestControl::TestControl;
  Window* other = nullptr;
  int HandleMessage(UiMessage* m) override {
    if (m->code == 150 && other) {
      UiRemoveWindow(other);
      WindowDestroy(other, 1);
      other = nullptr;
    }
    return TestControl::HandleMessage(m);
  }
};

TEST_F(WindowDispatchTest, AHandlerMayCloseTheWindowBelowWhileRouting) {
  Window* bottom = Shown(0, 0, 64, 48);
  TestControl* seen = AddTestControl(bottom, Desc(1, 0, 0, 64, 48));
  Window* middle = Shown(0, 0, 40, 40);
  AddTestControl(middle, Desc(2, 0, 0, 40, 40));
  Window* top = Shown(0, 0, 20, 20);
  BoxCloser* closer = new BoxCloser(Desc(3, 0, 0, 5, 5));
  closer->other = middle;
  WindowAddControl(top, closer);
  EXPECT_EQ(UiPostMessage(150, 9, 0, 0), 1);
  ASSERT_EQ(seen->seen.size(), 1u);
  EXPECT_EQ(seen->seen[0].code, 150u);
  EXPECT_EQ(WindowListTop, top);
  EXPECT_EQ(top->prev, bottom);
}
}  // namespace

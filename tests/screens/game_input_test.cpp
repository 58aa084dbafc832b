// The game input hands an ended scenario to its end on the next message,
// outside the set-up and campaign screens, once.
#include "screens/game_input.h"

#include <gtest/gtest.h>

#include "scenario/end/scenario_end.h"
#include "screens/screen_manager.h"
#include "screens/view_handlers.h"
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
  EXPECT_EQ(g_UiGameHooks.displayKeys, &HandleDisplayKeys);
  EXPECT_EQ(g_UiGameHooks.gameEvent, &DispatchGameEvent);
}

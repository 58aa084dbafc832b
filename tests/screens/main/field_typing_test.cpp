// A field typed in on the main screen, played through the real message loop:
// the world steps under it exactly as under a box, so alone it stands still
// unless the settings let the world run on under dialogs; the field's keys
// still go to the field.
#include <gtest/gtest.h>

#include <string>

#include "net/chat.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "scenario/settings.h"
#include "tests/screens/main/main_screen_game.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_manager.h"
#include "world/state/game_state.h"

namespace {

using cdv_test::MainScreenGame;
using cdv_test::PlayerScript;

constexpr uint32_t kCtrl = 4, kTab = 9, kReturn = 13, kLeft = 276;
constexpr int32_t kBoxField = 106;
constexpr int kRunOnUnderDialogs = 20;

// The field of that id while it is being typed in (its caret shows).
bool Typing(int32_t id) {
  const Control* c = UiFindControl(id);
  return IsTextEdit(c) && static_cast<const TextEdit*>(c)->shown != nullptr;
}

class FieldTyping : public MainScreenGame {};

TEST_F(FieldTyping, TheWorldStepsUnderAFieldOnlyWhereItRunsOnUnderDialogs) {
  struct Case {
    const char* what;
    uint32_t key, mods;  // the key that opens the field
    int32_t field;
    uint32_t runOn;
  } const cases[] = {
      {"find a place, frozen", 'f', kCtrl, kBoxField, 0},
      {"find a place, running on", 'f', kCtrl, kBoxField, 1},
      {"chat line, frozen", kTab, 0, kChatEditId, 0},
      {"chat line, running on", kTab, 0, kChatEditId, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings_.words[kRunOnUnderDialogs] = c.runOn;
    g_GameState.game_speed = 10;
    uint32_t opened = 0, typed = 0;
    std::string text;
    PlayerScript p;
    p.Key(c.key, c.mods).Until([&] { return Typing(c.field); }).Do([&] { opened = g_GameState.clock; });
    // The player takes his time over the keys: five seconds of them.
    for (int second = 0; second < 5; ++second) p.Do([] { NullBackendSetTicks(BackendGetTicks() + 1000); }).Key(kLeft);
    p.Type("Zx").Key(8).Do([&] {
      typed = g_GameState.clock;
      text = static_cast<const TextEdit*>(UiFindControl(c.field))->shown;
    });
    p.Key(kReturn);
    p.AnswerEveryBox([](const std::string&) { return 104; });  // no place of that name
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(typed > opened, c.runOn != 0) << opened << " " << typed;
    EXPECT_EQ(text.substr(0, 1), "Z");  // the keys went to the field, caret after the "Z"
    EXPECT_EQ(text.size(), 2u);
    EXPECT_EQ(ModalDepth, 0);
  }
}

}  // namespace

// No screen has a handler yet: the idle message runs the game tick and the
// quit message its handler, the default handler runs a due autosave, and
// nothing else is answered.
#include "screens/game_input.h"

#include <cstring>
#include <string>

#include "platform/core/language.h"
#include "sim/clock/game_tick.h"
#include "scenario/end/scenario_end.h"
#include "scenario/files/file_notices.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "screens/build_tools.h"
#include "screens/message_box.h"
#include "screens/screen_manager.h"
#include "sim/clock/game_clock.h"

namespace {
constexpr int32_t kAutosaveNameText = 2901;
}  // namespace

// A due autosave runs at an idle moment outside the set-up and campaign
// screens and while no tool is chosen, under the autosave name; the game
// keeps its own name.
int GameKeyHandler(UiMessage* msg) {
  if (msg && msg->code == 0 && g_AutosaveDue && g_CurrentScreenMode != 11 && g_CurrentScreenMode != 12 &&
      BuildToolMode == 0) {
    g_AutosaveDue = 0;
    char kept[sizeof g_GameFileHeader.name];
    std::memcpy(kept, g_GameFileHeader.name, sizeof kept);
    SaveGame(GetText(kAutosaveNameText), 0);
    std::memcpy(g_GameFileHeader.name, kept, sizeof kept);
  }
  return 1;
}

void InstallFileNotices() {
  g_FileNotices.message = [](int32_t, const char* text) { ShowMessageBox(text, 1); };
  g_FileNotices.resetTool = [] { SetBuildTool(0, 0, -1, -1, -1, -1); };
  g_FileNotices.editorActive = [] { return static_cast<int>(g_MapEditorActive); };
}

int DispatchGameEvent(UiMessage* msg) {
  // An ended scenario takes the next message; the set-up and campaign
  // screens leave it for the game they lead to.
  if (g_CurrentScreenMode != 11 && g_CurrentScreenMode != 12 && ScenarioEndPending()) {
    ScenarioFinish();
    return 0;
  }
  if (msg->code == 0) GameTick();
  if (msg->code == 1) return HandleQuitMessage(static_cast<int>(msg->a));
  return 1;
}

// The display keys come with the screens that own them; until then every
// message passes.
int HandleDisplayKeys(UiMessage*) { return 1; }

int HandleQuitMessage(int) { return 0; }

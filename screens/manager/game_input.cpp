// The game's top-level input: the display keys seen before any window, the
// default handler with the autosave and the game keys, and the dispatch of
// what is left to the current screen.
#include "screens/manager/game_input.h"

#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "engine/video.h"
#include "platform/core/engine_settings.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "scenario/end/scenario_end.h"
#include "scenario/files/file_notices.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "scenario/settings.h"
#include "screens/chat/chat_window.h"
#include "screens/tools/build_tools.h"
#include "screens/dialogs/message_box.h"
#include "screens/news/newspaper.h"
#include "screens/manager/screen_manager.h"
#include "screens/movies/movie_windows.h"
#include "screens/company/year_end_report.h"
#include "sim/clock/game_clock.h"
#include "sim/clock/game_tick.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/messages/game_message.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "world/state/game_state.h"

namespace {

constexpr int32_t kAutosaveNameText = 2901;
constexpr uint32_t kCtrl = 4;
enum Key : uint32_t {
  kKeyTab = 9, kKeyPause = 19, kKeyMinus = 45, kKeyEquals = 61, kKeyA = 97, kKeyD = 100, kKeyN = 110,
  kKeyPadMinus = 269, kKeyPadPlus = 270, kKeyF3 = 284, kKeyF4 = 285, kKeyF12 = 293, kKeyPrint = 316,
};

bool SetUpOrCampaign() { return g_CurrentScreenMode == 11 || g_CurrentScreenMode == 12; }

void Notice(int text) { ShowMessageBox(GetText(text), 1); }

// A step of the game speed, run on every peer; the executor keeps the
// speed within its limits.
void SendSpeedStep(int step) {
  CmdSetGameSpeed c{};
  CommandInit(&c, kCmdSetGameSpeed);
  c.step = static_cast<int8_t>(step);
  CommandSubmit(&c.header);
}

bool Available(int depth, int mode) {
  return depth >= 0 && depth < 2 && mode >= 0 && mode < 4 && ModeAvailability[depth][mode].available != 0;
}

int DisplayMode() {
  return g_EngineSettings ? static_cast<int>(g_EngineSettings->word[kEngineSettingDisplayMode]) : 0;
}

void ToggleDepth() {
  const int depth = ColourDepthIndex == 1 ? 1 : 0, other = 1 - depth;
  if (!Available(other, DisplayMode())) {
    Notice(depth == 1 ? 2247 : 2249);
    return;
  }
  SetColourDepth(other);
  UiShowCentreMessage(GetText(depth == 1 ? 2248 : 2250), 1, 3000);
}

void ToggleFullScreen() {
  const int depth = ColourDepthIndex == 1 ? 1 : 0;
  if (DisplayMode() == 0) {
    const int full = g_GameSettings && g_GameSettings->smallDisplay ? 2 : 1;
    if (Available(depth, full))
      SetScreenMode(full);
    else
      Notice(2251);
    return;
  }
  if (Available(depth, 0) || Available(1 - depth, 0))
    SetScreenMode(0);
  else
    Notice(2252);
}

// A box a key opens runs a modal loop that offers its keys here again: while
// it is open the same key opens nothing more, else each press stacks another
// box (and another loop on the stack) over the last.
enum BoxKey : uint32_t { kBoxKeyRepeat = 1, kBoxKeyReport = 2, kBoxKeyNews = 4 };
uint32_t g_BoxKeysOpen = 0;

template <class Open>
void OpenOnce(BoxKey key, Open open) {
  if (g_BoxKeysOpen & key) return;
  g_BoxKeysOpen |= key;
  open();
  g_BoxKeysOpen &= ~static_cast<uint32_t>(key);
}

}  // namespace

// A due autosave runs at an idle moment outside the set-up and campaign
// screens, while no tool is chosen and no modal loop runs (a box of the
// month end may still be open while the year end waits), under the autosave
// name; the game keeps its own name.
int GameKeyHandler(UiMessage* msg) {
  if (!msg) return 1;
  if (msg->code == 0 && g_AutosaveDue && !SetUpOrCampaign() && BuildToolMode == 0 && ModalDepth == 0) {
    g_AutosaveDue = 0;
    char kept[sizeof g_GameFileHeader.name];
    std::memcpy(kept, g_GameFileHeader.name, sizeof kept);
    SaveGame(GetText(kAutosaveNameText), 0);
    std::memcpy(g_GameFileHeader.name, kept, sizeof kept);
  }
  if (msg->code != 7) return 1;
  const uint32_t key = static_cast<uint32_t>(msg->b);
  if (key == kKeyTab) return ChatWindowRun() ? 0 : 1;
  if (key == kKeyD) {
    if (!(msg->d & kCtrl)) return 1;
    OpenOnce(kBoxKeyRepeat, [] {
      if (g_LastShown)
        GameMessageDispatch(g_LastShown);
      else
        Notice(2246);
    });
    return 0;
  }
  if (SetUpOrCampaign()) return 1;
  switch (key) {
    case kKeyPause: {
      const int speed = static_cast<int>(g_GameState.game_speed);
      SendSpeedStep(speed != 0 ? -speed : static_cast<int8_t>(g_GameState.resume_speed & 0xFF));
      return 0;
    }
    case kKeyMinus:
    case kKeyPadMinus: SendSpeedStep(-1); return 0;
    case kKeyEquals:
    case kKeyPadPlus: SendSpeedStep(1); return 0;
    case kKeyA: OpenOnce(kBoxKeyReport, [] { ShowYearEndReport(); }); return 0;
    case kKeyN:
      OpenOnce(kBoxKeyNews, [] {
        if (const uint32_t story = NewspaperNewestStory())
          OpenNewspaper(story);
        else
          Notice(343);
      });
      return 0;
    default: return 1;
  }
}

void InstallFileNotices() {
  g_FileNotices.message = [](int32_t, const char* text) { ShowMessageBox(text, 1); };
  g_FileNotices.resetTool = [] { SetBuildTool(0, 0, -1, -1, -1, -1); };
  g_FileNotices.editorActive = [] { return static_cast<int>(g_MapEditorFlag); };
}

int DispatchGameEvent(UiMessage* msg) {
  // An ended scenario takes the next message; the set-up and campaign
  // screens leave it for the game they lead to.
  if (!SetUpOrCampaign() && ScenarioEndPending()) {
    ScenarioFinish();
    return 0;
  }
  CloseFinishedMovieWindow();
  if (msg->code == 0) {
    ScreenLoopKeep();
    GameTick();
  }
  if (msg->code == 1) {
    HandleQuitMessage(static_cast<int>(msg->b));
    return 0;
  }
  return ScreenHandle(msg);
}

int HandleDisplayKeys(UiMessage* msg) {
  if (!msg || msg->code != 8) return 1;
  switch (static_cast<uint32_t>(msg->b)) {
    case kKeyF3: ToggleDepth(); return 0;
    case kKeyF4: ToggleFullScreen(); return 0;
    case kKeyF12:
      if (g_LogLevel == 0) return 1;
      ScreenshotSavePcx(0);
      return 0;
    case kKeyPrint: ScreenshotSavePcx(1); return 0;
    default: return 1;
  }
}

int HandleQuitMessage(int) { return 0; }

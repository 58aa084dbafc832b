// Game start-up, the main loop and the game's shutdown hook.
#include "app/startup/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/files.h"
#include "engine/core/engine.h"
#include "engine/music/cd_music.h"
#include "engine/splash/splash.h"
#include "engine/video.h"
#include "net/net_setup.h"
#include "platform/core/file_slot.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/memtrack.h"
#include "platform/core/pack.h"
#include "platform/core/strutil.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"
#include "platform/core/option_blocks.h"
#include "render/map_view.h"
#include "render/raster.h"
#include "scenario/settings.h"
#include "screens/manager/screen_manager.h"
#include "screens/manager/game_input.h"
#include "screens/panels/info_hooks.h"
#include "screens/main/view_handlers.h"
#include "ui/cursor.h"
#include "ui/input/event_pump.h"
#include "ui/ui_manager.h"
#include "ui/windows/win_text.h"
#include "world/state/game_data_init.h"
#include "world/state/idle_pump.h"
#include "render/tile_screen.h"
#include "world/state/world_life.h"

int g_GameStartCount = 0;
bool MainPackFound = false;

namespace {
constexpr int kMainViewId = 253;

// Each row overrides the rows above it when either of its texts matches.
struct LanguageGuess {
  const char* text28;
  const char* text67;
  int index;
};
const LanguageGuess kLanguageGuesses[] = {
    {"Echec", "ce nouveau", 2},
    {"Vorsitzenden", "neues", 1},
    {"Fallimento", "disponsibile una nuova", 3},
    {"Fracaso", "un nuevo edificio", 4},
};

void GuessLanguage() {
  LanguageIndex = 0;
  const char* t28 = GetText(kTextLanguageProbeA);
  const char* t67 = GetText(kTextLanguageProbeB);
  for (const LanguageGuess& g : kLanguageGuesses)
    if (StrFind(t28, g.text28, 0) || StrFind(t67, g.text67, 0)) LanguageIndex = g.index;
}

// A settings file from a start that fell back to 800x600 by itself goes back
// to the full-size display.
void RepairDisplaySettings() {
  if (!g_GameSettings || !g_EngineSettings) return;
  if (g_GameSettings->forcedSmall) {
    if (g_GameSettings->smallDisplay || g_EngineSettings->word[kEngineSettingDisplayMode] == 2) {
      g_GameSettings->smallDisplay = 0;
      g_EngineSettings->word[kEngineSettingDisplayMode] = 1;
    }
  }
  g_GameSettings->forcedSmall = 0;
}

// The main pack must be in one of the three directories; one that is there
// but cannot be opened is named with what is wrong with it.
void CheckMainPack() {
  FileSearch found;
  cdv::UniqueFd fd(OpenAlongSearchPath("./data/cdv.pk2", &found));
  if (fd) return;
  if (found.error == ENOENT)
    ShutDown(GetText(kTextMainPackMissing));
  else
    FatalSearchFailure("./data/cdv.pk2", found);
}

void InstallGameHooks() {
  g_EnsureCampaignMap = EnsureCampaignMap;
  g_IdlePumpInput = PumpSDLEvents;
  InstallViewHandlers();
  InstallMapViewHooks();
  g_UiGameHooks.rightClickFirst = OpenInfoPopupForControl;
  g_UiGameHooks.rightClickSecond = ShowControlHelpBox;
  g_UiGameHooks.viewInvalidate = InvalidateViewRect;
  g_UiGameHooks.idle = IdlePump;
  CurrentViewId = kMainViewId;
  EngineIdleHook = IdlePump;
  g_VideoFormatChangeHook = OnDisplayModeChanged;
  EngineShutdownHook = GameShutdown;
  g_VideoResizeHook = OnRepaint;
}
}  // namespace

void GameInit() {
  if (++g_GameStartCount == 1) {
    g_UiGameHooks.defaultHandler = GameKeyHandler;
    g_LogLevel = 0;
    LoadLanguage();
    GuessLanguage();
    LoadSettings();
    RepairDisplaySettings();
    CheckMainPack();
    MainPackFound = true;
    ProbeCdDrive();
    // The engine's waits pump events from its first one on.
    EngineEventPumpHook = PumpSDLEvents;
    EngineInit();
    UiInit();
    RasterInit();
    InstallGameHooks();
    InstallFileNotices();
    GameDataInit();
    const char* layout = PackHasItemNamed("setupo.win")  ? "setupo.win"
                         : PackHasItemNamed("setup.win") ? "setup.win"
                                                         : "set.win";
    std::snprintf(SetupLayoutName, sizeof SetupLayoutName, "%s", layout);
  }
  if (g_EngineSettings && g_GameSettings && g_EngineSettings->word[kEngineSettingDisplayMode] == 2) g_GameSettings->smallDisplay = 1;
}

void GameShutdown() {
  LogPrint("Game Shutdown");
  if (g_GameStartCount <= 0 || --g_GameStartCount > 0) return;
  WorldFree();
  FreeLanguage();
  FreeSettings();
  FreeOptionBlocks();  // the UI's and the rasterizer's blocks of the settings file
  UiShutdown();
  RasterShutdown();
  EngineShutdown();
  MemTrackReportLeaks();
}

void GameWinMain() {
  GameInit();
  CursorHide(g_UiCursor, 0);
  ++RepaintHoldCount;
  CdMusicPause();
  OpenSetupScreen();
  RepaintHoldCount = 0;
  ShowSplashScreen();
  CursorShow(g_UiCursor, 0);
  CursorSet(g_UiCursor, 0);
  CursorShow(g_UiCursor, 1);
  CursorShow(g_UiCursor, 1);
  CdMusicResume();
  CdMusicPlayCategory(0);
  for (;;) {
    PumpSDLEvents();
    UiMessage msg = UiGetMessage();
    UiDispatchMessage(&msg);
    UiIdle();
  }
}

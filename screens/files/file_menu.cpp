/*
 * Runs the file options menu and the loading and saving behind it. OpenFileOptions fits the
 * captions to the mode, waits for a choice, and takes the window down before it acts on the
 * result. Where both could hold, the editor is tested before the campaign, in the captions as well
 * as in loading and saving. MenuLoadGame reads a file's header first, because a campaign file may
 * lead to the campaign screen and not to a game.
 */
#include "screens/files/file_menu.h"

#include <algorithm>
#include <string>

#include "engine/draw/bitmap.h"
#include "net/net_players.h"
#include "net/net_setup.h"
#include "platform/core/fatal_stop.h"
#include "platform/core/file_slot.h"
#include "platform/core/language.h"
#include "render/sound/ambient_sounds.h"
#include "scenario/end/scenario_end.h"
#include "scenario/events/event_firing.h"
#include "scenario/files/file_notices.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "screens/campaign/campaign.h"
#include "screens/dialogs/message_box.h"
#include "screens/files/file_requester.h"
#include "screens/manager/screen_manager.h"
#include "sim/clock/game_tick.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/selections.h"

namespace {

constexpr const char* kLayout = "fileopt.win";
constexpr int32_t kTextLeave = 357, kTextQuit = 358, kTextEditorLoad = 439, kTextEditorSave = 440,
                  kTextNetworkNoLoad = 2738, kTextCampaignLoad = 2739, kTextCampaignSave = 2740, kTextToCampaign = 2741,
                  kTextToCampaignHelp = 2742, kTextGiveUp = 2743, kTextGiveUpHelp = 2744, kTextNetworkNoRestart = 2745,
                  kTextNoScenarioMap = 2746, kTextLoadFailed = 2939;
constexpr int kCampaignScreen = 12;
constexpr int32_t kScenarioStartTrigger = 6;
constexpr uint8_t kStatusAbandoned = 4;

bool Campaign() { return g_GameFileHeader.campaign_game != 0; }
bool Editor() { return g_MapEditorFlag != 0; }
// A count below 2 is treated as playing alone.
bool NetworkPlay() { return NetGetPlayerCount() >= 2; }

void Box(int32_t textId) { ShowMessageBox(GetText(textId), 1); }

// With help at 0 no help message is sent, so the control keeps the help it has.
void Caption(Window* w, unsigned id, int32_t caption, int32_t help = 0) {
  WindowSendMessage(w, 113, id, reinterpret_cast<uintptr_t>(GetText(caption)), 0);
  if (help) WindowSendMessage(w, 112, id, reinterpret_cast<uintptr_t>(GetText(help)), 0);
}

// Outside a campaign this starts the scenario's map again; in a campaign it goes to the campaign
// screen, whether or not a result was recorded on the way.
void Restart() {
  if (!Campaign()) {
    // The name may fill its array without a terminator, so its length is bounded by the array's
    // size.
    const std::string map(g_GameFileHeader.start_map, strnlen(g_GameFileHeader.start_map, sizeof g_GameFileHeader.start_map));
    // An empty name and one of spaces alone both count as blank.
    const bool blank = map.find_first_not_of(' ') == std::string::npos;
    if (NetworkPlay())
      Box(kTextNetworkNoRestart);
    else if (blank)
      Box(kTextNoScenarioMap);
    else
      StartScenario(map.c_str());
    return;
  }
  // Back to the campaign: a scenario left unfinished counts as given up,
  // and the campaign's progress is saved under its own name. An index the
  // status table does not have writes nothing.
  GameOptions& o = g_GameOptions;
  // Only a result of 0 is replaced, so one already recorded is kept and no autosave is written.
  if (o.scenario_index >= 0 && o.scenario_index < static_cast<int32_t>(sizeof o.best_results) &&
      o.best_results[o.scenario_index] == 0) {
    o.best_results[o.scenario_index] = kStatusAbandoned;
    o.last_result = kStatusAbandoned;
    // Set before the save: in a campaign file MenuLoadGame takes 0 here to mean a save made
    // between two scenarios.
    o.autosave = 0;
    char name[64];
    CampaignAutosaveName(o.scenario_index, o.campaign_kind, name, sizeof name);
    SaveGame(name, 0);
  }
  SetScreen(kCampaignScreen, 1);
}

void Briefing() {
  // The start events again: their messages show, their effects are not
  // applied a second time.
  const int32_t saved = g_EventTestMode;
  g_EventTestMode = 1;
  EventsFire(kScenarioStartTrigger);
  // The earlier value is put back, not 0, so a test mode that was already on stays on.
  g_EventTestMode = saved;
}

}  // namespace

// Each message that arrives also drives a game tick, so the game's clock is served while the menu
// is open. A press of a menu button is turned into code 201 and answered with 1; other messages
// get 0. The range test needs the menu's ids to lie between the load and briefing ids.
int FileOptionsProc(Window*, UiMessage* m) {
  GameTick();
  if (m->code == 203 && m->a >= kFileMenuLoad && m->a <= kFileMenuBriefing) {
    m->code = 201;
    return 1;
  }
  return 0;
}

void OpenFileOptions() {
  Window* w = new Window;
  WindowInit(w);
  // Half the screen less a fixed offset, held at 0 by the load call. At 1024 by 768 this gives 284
  // and 60; at 800 by 600 it gives 172 and -24, which becomes 0.
  const int x = static_cast<int>(ScreenBitmap.width) / 2 - 228, y = static_cast<int>(ScreenBitmap.height) / 2 - 324;
  // When the layout does not load, the window is released and the menu closes without a word.
  if (!WindowLoad(w, std::max(0, x), std::max(0, y), kLayout)) {
    WindowDestroy(w, 1);
    return;
  }
  if (Editor()) {
    Caption(w, kFileMenuLoad, kTextEditorLoad);
    Caption(w, kFileMenuSave, kTextEditorSave);
  } else if (Campaign()) {
    Caption(w, kFileMenuLoad, kTextCampaignLoad);
    Caption(w, kFileMenuSave, kTextCampaignSave);
    // Results 1 to 4 mean the scenario is already decided, so the button offers the way to the
    // campaign; any other value makes it an offer to give up. Both captions lead to the same
    // Restart.
    const uint8_t result = ScenarioResult();
    if (result >= 1 && result <= 4)
      Caption(w, kFileMenuRestart, kTextToCampaign, kTextToCampaignHelp);
    else
      Caption(w, kFileMenuRestart, kTextGiveUp, kTextGiveUpHelp);
  }
  const uint32_t result = UiDoModal(w, FileOptionsProc, 1, 0, 1, 0);
  {
    // The hold ends with this block, so the screen is updated once, with the menu gone, before any
    // box or screen the choice opens.
    RepaintHold hold;
    UiRemoveWindow(w);
    WindowDestroy(w, 1);
  }
  UiUpdateScreen(1, 0);
  switch (result) {
    case kFileMenuLoad: MenuLoadGame(); break;
    case kFileMenuSave: MenuSaveGame(); break;
    case kFileMenuLeave:
      // Only the answer 102 goes ahead; any other leaves the game as it is.
      if (ShowMessageBox(GetText(kTextLeave), 3) == 102) OpenSetupScreen();
      break;
    case kFileMenuQuit:
      if (ShowMessageBox(GetText(kTextQuit), 3) == 102) {
        StopAmbientSounds();
        ShutDown(nullptr);
      }
      break;
    case kFileMenuRestart: Restart(); break;
    case kFileMenuBriefing: Briefing(); break;
    default: break;
  }
}

void MenuSaveGame() {
  std::string name;
  if (Editor()) {
    // The editor's "Save map": the map under a name typed or picked.
    if (FileRequesterRun(kRequesterSaveMap, &name, nullptr)) SaveMap(name.c_str());
    return;
  }
  // A requester that returns false ends the save with nothing written.
  if (!FileRequesterRun(Campaign() ? kRequesterCampaignSave : kRequesterSaveGame, &name, nullptr)) return;
  // A save that fails says so itself (text 2936); the old file stays whole.
  SaveGame(name.c_str(), 0);
}

void MenuLoadGame() {
  // Refused before the requester opens, so a network player is not asked for a file that could not
  // be loaded.
  if (NetworkPlay()) {
    Box(kTextNetworkNoLoad);
    return;
  }
  const int mode = Editor() ? kRequesterEditorMap : Campaign() ? kRequesterCampaignLoad : kRequesterLoadGame;
  std::string name;
  if (!FileRequesterRun(mode, &name, nullptr)) return;
  if (Editor()) {
    LoadMap(name.c_str());
    return;
  }
  std::string file = name + ".gm2";
  // The .gm2 file is preferred when both exist. The .gam name is taken without a test, since a
  // missing file makes the header read below fail and is reported there.
  if (!GameFileExists(file.c_str(), 1, 0)) file = name + ".gam";
  GameFileHeader* header = new GameFileHeader();
  GameOptions options{};
  std::string why;
  const bool read = ReadFileHeader(file.c_str(), header, &options, &why);
  // The header is looked at only after a good read, and freed as soon as this one flag is taken,
  // so none of the returns below has to free it.
  const bool campaign = read && header->campaign_game != 0;
  delete header;
  if (!read) {
    // The chosen file went or was damaged since it was listed.
    FileNoticeMessage(kTextLoadFailed, file.c_str(), why.c_str());
    return;
  }
  // The check is optional: with no function set, loading goes on. If it returns false the load
  // stops here, before the current options are touched.
  if (campaign && g_EnsureCampaignMap && !g_EnsureCampaignMap(CampaignOfKind(options.campaign_kind))) return;
  if (campaign && options.autosave == 0) {
    // Saved between two scenarios: the campaign screen goes on from its
    // progress.
    g_GameOptions = options;
    SetScreen(kCampaignScreen, 1);
    return;
  }
  // The loader puts the file's options in place only once the load succeeds.
  LoadGame(name.c_str(), 0);
}

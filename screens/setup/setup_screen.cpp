#include "screens/setup/setup_screen.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/display_colours.h"
#include "engine/draw/primitives.h"
#include "engine/music/cd_music.h"
#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "engine/text/text_layout.h"
#include "engine/video.h"
#include "net/chat.h"
#include "net/lobby.h"
#include "net/lobby_files.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "net/session_record.h"
#include "platform/backend/backend.h"
#include "platform/core/fatal_stop.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resource_cache.h"
#include "platform/port/jorv_options.h"
#include "scenario/files/file_notices.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "scenario/hiscore/hiscore.h"
#include "scenario/settings.h"
#include "screens/campaign/campaign.h"
#include "screens/credits/credits.h"
#include "screens/dialogs/message_box.h"
#include "screens/popups/two_slider.h"
#include "screens/players/player_identity.h"
#include "screens/dialogs/small_dialogs.h"
#include "screens/files/file_requester.h"
#include "screens/manager/screen_manager.h"
#include "screens/setup/setup_pages.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "economy/character_table.h"
#include "platform/core/file_slot.h"
#include "platform/port/jorv_paths.h"
#include "sim/clock/game_tick.h"
#include "ui/controls/control_base.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/hot_spot.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "world/state/idle_pump.h"
#include "world/terrain/heightmap_import.h"
#include "ui/controls/text_edit.h"
#include "ui/cursor.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

int32_t g_SetupPage = 1;
int32_t g_LobbyNoMaps = 0;
int32_t g_LobbyMapMode = 1;
int32_t g_LobbyAutoNetworkRequest = 0;

namespace {

// The session list as the lobby shows it: 0-based rows over the session
// layer's 1-based list; names end within their field.
int32_t NetSessionCount() { return NetGetSessionCount(); }
int32_t NetSessionIdAt(int32_t index) {
  const NetSessionInfo* s = NetGetSession(index + 1);
  if (!s) return -1;
  uint32_t id;
  std::memcpy(&id, s->session_id, 4);
  return static_cast<int32_t>(id);
}
std::string NetSessionNameAt(int32_t index) {
  const NetSessionInfo* s = NetGetSession(index + 1);
  return s ? std::string(s->name, strnlen(s->name, sizeof s->name)) : std::string();
}
int32_t NetSessionPlayersAt(int32_t index) {
  const NetSessionInfo* s = NetGetSession(index + 1);
  return s ? static_cast<int32_t>(s->player_count) : 0;
}
std::string OwnAddressText() {
  char text[32];
  NetGetOwnAddressText(text, sizeof text);
  return text;
}

constexpr uint32_t kShown = kStateVisible;
// The caption of the start year's controls.
constexpr uint32_t kStartYearCaption = 3241;
constexpr uint32_t kHotSpotFirst = 36300, kHotSpotLast = 36549;
constexpr uint32_t kHintDelayMs = 3600;
// Typed texts are bounded by their fields.
constexpr size_t kSessionNameChars = 30, kPlayerNameChars = 31;

char* g_TitleBuffer = nullptr;  // the lobby's file title (301 bytes)
bool g_Expanded = false;
// The campaign button pressed last (1 the second campaign's): page 17 shows
// both buttons down, so their states cannot tell.
uint8_t g_ChosenCampaign = 0;
uint32_t g_DeferredClick = 0;
uint32_t g_PendingModeSwitch = 0;
SessionRecord g_OptionsCopy;
uint32_t g_FirstIdle = 0;
bool g_HintShown = false;
uint32_t g_SeenChanges = 0;
bool g_UpdatingControls = false;

// The default identity and session name of the settings.
char* SettingsField(size_t offset) {
  return g_GameSettings ? reinterpret_cast<char*>(g_GameSettings) + offset : nullptr;
}
std::string SettingsPlayerName() {
  const char* t = SettingsField(kSettingsPlayerName);
  return t ? std::string(t, strnlen(t, kPlayerNameChars)) : "";
}

Window* W() { return ScreenWindow(11); }
int Send(uint32_t code, uint32_t id, uintptr_t b = 0, uint32_t c = 0) {
  Window* w = W();
  return w ? WindowSendMessage(w, code, id, b, c) : 1;
}
Control* Find(uint32_t id) { return W() ? WindowFindControl(W(), id) : nullptr; }
void SetText(uint32_t id, const std::string& text) { Send(124, id, reinterpret_cast<uintptr_t>(text.c_str())); }
void SetActive(uint32_t id, bool on) { Send(on ? 101 : 145, id, kStateActive); }
void SetChecked(uint32_t id, bool on) {
  Control* c = Find(id);
  if (!c || ((c->state & kStateChecked) != 0) == on) return;
  if (on)
    ControlSetState(c, kStateChecked, -1, -1);
  else
    ControlClearState(c, kStateChecked);
  c->Invalidate();
}
bool Checked(uint32_t id) {
  const Control* c = Find(id);
  return c && (c->state & kStateChecked);
}
int Box(int text, int style = 1) { return ShowMessageBox(GetText(text), style); }
bool InSession() { return g_NetworkActive != 0; }
// A client in a session: the host picks what the session plays.
bool HostChooses() { return InSession() && !NetIsHost(); }
int32_t Players() { return NetGetPlayerCount(); }

// A text from outside (a peer's name, a file's title) shown as plain text:
// its markup brackets are not read as rich-text codes.
std::string Plain(const char* s, size_t max) {
  std::string out(s ? s : "", s ? strnlen(s, max) : 0);
  TextMakePlain(out.data(), out.size());
  return out;
}

void Submit(GameCommand* c) { CommandSubmit(c); }

// Runs the lobby messages now and shows what they changed (the screen may
// be gone after a start).
void RefreshSetup();
void PumpLobby() {
  CommandPumpQueue();
  if (g_CurrentScreenMode == 11 && g_SeenChanges != g_LobbyChangeCount) {
    g_SeenChanges = g_LobbyChangeCount;
    RefreshSetup();
  }
}

const SoundDesc* Sound(const char* name) {
  for (const SoundDesc& d : g_SoundDescs)
    if (d.name[0] && strncasecmp(d.name, name, sizeof d.name) == 0) return &d;
  return nullptr;
}

struct Busy {
  Busy() {
    if (g_UiCursor) CursorPushBusy(g_UiCursor);
  }
  ~Busy() {
    if (g_UiCursor) CursorPopBusy(g_UiCursor);
  }
};

// The lobby's difficulty line: its percentage from the options.
void ShowDifficulty() {
  char line[96];
  std::snprintf(line, sizeof line, "%s: %d%%", GetText(2752), ComputeLobbyDifficulty());
  SetText(3203, line);
}

void ShowOptionControls() {
  const SessionRecord& s = g_SessionRecord;
  g_UpdatingControls = true;
  for (int k = 0; k < 3; ++k) {
    SetChecked(static_cast<uint32_t>(3266 + k), (s.options & 7) == k);
    SetChecked(static_cast<uint32_t>(3242 + k), ((s.options >> 3) & 7) == k);
  }
  Send(102, 3248, static_cast<uintptr_t>(s.handicap_a > 0 ? s.handicap_a - 1 : 0));
  Send(102, 3250, static_cast<uintptr_t>(s.handicap_b > 0 ? s.handicap_b - 1 : 0));
  Send(121, 3269, (s.options & 0x40) ? 1 : 0);
  g_UpdatingControls = false;
  LobbyShowHandicaps();
}

void ApplyPageRules(int32_t n);

// The controls that show the set-up, after a lobby change. A client follows
// the host's choice of file with its mode flag (which it keeps should it
// become the host). The page's rules that depend on the chosen file apply on
// every machine of the session, the host's too: its own choice reaches its
// record only when the lobby message runs, after its page was set.
void RefreshSetup() {
  if (HostChooses()) g_LobbyMapMode = g_SessionRecord.saved_game ? 0 : 1;
  if (InSession()) ApplyPageRules(g_SetupPage);
  LobbyShowPresetButtons();
  ShowDifficulty();
  ShowOptionControls();
  LobbyShowMapText();
  LobbyRefreshPlayerList();
}

void SubmitLobbyByte(uint32_t type, uint8_t value) {
  if (type == kCmdLobbyPreset) {
    CmdLobbyPreset c;
    CommandInit(&c, kCmdLobbyPreset);
    c.preset = value;
    Submit(&c.header);
  } else if (type == kCmdLobbyAiCount) {
    CmdLobbyAiCount c;
    CommandInit(&c, kCmdLobbyAiCount);
    c.change = static_cast<int8_t>(value);
    Submit(&c.header);
  } else if (type == kCmdLobbyStart) {
    CmdLobbyStart c;
    CommandInit(&c, kCmdLobbyStart);
    c.unused = 0;
    Submit(&c.header);
  }
}

void SubmitOptions(int32_t a, int32_t b, int32_t ha, int32_t hb) {
  CmdLobbyOptions c;
  CommandInit(&c, kCmdLobbyOptions);
  c.level_a = static_cast<uint8_t>(a);
  c.level_b = static_cast<uint8_t>(b);
  c.handicap_a = static_cast<uint8_t>(ha);
  c.handicap_b = static_cast<uint8_t>(hb);
  Submit(&c.header);
}

// Lobby message 4 with the choice of a file: its title cut to 30
// characters, read by ReadMapFileInfo. A map carries the start year chosen
// beside the list (the map's own unless stepped), so that every machine
// starts in it.
void SubmitMapChoice(const std::string& title, int game) {
  CmdLobbyMapChoice c;
  CommandInit(&c, kCmdLobbyMapChoice);
  std::memset(c.choice, 0, sizeof c.choice);
  if (!ReadMapFileInfo(c.choice, title.substr(0, 30).c_str(), game)) return;
  const int32_t year = FileRequesterStartYear();
  if (!game && year >= 1800 && year <= 2100) {
    const uint16_t value = static_cast<uint16_t>(year);
    std::memcpy(c.choice + 32, &value, 2);
  }
  Submit(&c.header);
  PumpLobby();
}

// The mode buttons show the mode flag; a client's show the host's choice, as
// its record has it. Alone, the file pages' list tells the mode (saved games
// on page 4, maps on the others), and the map editor's page loads maps only.
void ShowModeButtons(int32_t n) {
  const bool mapMode = HostChooses() ? g_SessionRecord.saved_game == 0 : InSession() ? g_LobbyMapMode == 1 : n != 4;
  SetChecked(3278, mapMode);
  SetChecked(3280, mapMode);
  SetChecked(3279, !mapMode);
  SetChecked(3281, !mapMode);
  // Shown again when the page leaves the map editor's list.
  for (uint32_t id : {3280u, 3281u}) Send(n == 13 ? 145 : 101, id, kShown);
}

// The start button and the page-7 rules.
void ApplyPageRules(int32_t n) {
  const bool noStart = n == 8 || n == 9 || n == 10 || n == 14 || n == 15;
  SetActive(3130, !noStart);
  if (n == 7) {
    static const uint32_t kOptionControls[] = {3201, 3202, 3203, 3205, 3206, 3207, 3208, 3209, 3210, 3211,
                                               3212, 3213, 3214, 3233, 3258, 3259, 3260, 3261, 3262, 3263,
                                               3283, 3284, 3285, 3286, 3287, 3288, 3289, 3290, 3291, 3150};
    const bool game = g_SessionRecord.saved_game != 0;
    for (uint32_t id : kOptionControls) SetActive(id, !game);
  }
  SetActive(3151, !InSession() || NetIsHost());
  ShowModeButtons(n);
}

void SetExpanded(bool on) {
  if (on == g_Expanded) return;
  g_Expanded = on;
  const int32_t d = on ? 511 : -511;
  Send(158, 3105, static_cast<uintptr_t>(static_cast<uint16_t>(0)), static_cast<uint32_t>(-d));
  for (uint32_t id : {3236u, 3235u, 3275u}) Send(159, id, 0, static_cast<uint32_t>(d));
}

// The chosen file: the requester's least form, then lobby message 4.
void ChooseFile(bool game) {
  const bool network = InSession();
  LobbySetPage(network ? (game ? 9 : 8) : 14);
  std::string name, title;
  const int mode = game ? kRequesterSetupNetGames : kRequesterSetupScenarios;
  const int chosen = FileRequesterRun(mode, &name, &title, SetupScreenProc);
  if (g_CurrentScreenMode != 11) return;
  LobbySetPage(network ? 7 : 3);
  if (chosen)
    SubmitMapChoice(title.empty() ? name : title, game ? 1 : 0);
  else
    LobbyShowMapText();
}

// A file the loader refuses has been answered with its message; the list
// stays up for another choice (it would otherwise stand there dead).
void LoadSavedGame() {
  for (;;) {
    std::string name;
    if (!FileRequesterRun(kRequesterSetupGames, &name, nullptr, SetupScreenProc)) {
      LobbySetPage(2);
      return;
    }
    if (SetupPlaySavedGame(name.c_str()) || g_CurrentScreenMode != 11) return;
  }
}

void OpenTransport(uint32_t id) {
  const int32_t kind = static_cast<int32_t>(id - 3144);
  if (!Checked(id)) {
    if (LobbyConfirmDisconnect()) LobbySetPage(5);
    return;
  }
  if (!LobbyConfirmDisconnect()) {
    SetChecked(id, false);
    return;
  }
  std::string argument;
  if (kind == 2) argument = EditFieldText(W(), 3220);
  if (!NetOpen(kind, argument.c_str())) {
    SetChecked(id, false);
    return;
  }
  LobbySetPage(6);
  if (kind == 2 || kind == 3) LobbyShowSessions(1);
}

// The clicks (203) of the screen's controls; true when handled.
bool OnClick(uint32_t id) {
  switch (id) {
    case 3278:
    case 3279:
    case 3280:
    case 3281:
      // During a file list's wait the switch acts on the press; a click then
      // leaves the buttons showing the mode. Outside a wait the buttons'
      // press never reaches the screen: the completed click switches.
      if (ModalDepth == 0 && !g_PendingModeSwitch) g_PendingModeSwitch = id;
      ShowModeButtons(g_SetupPage);
      return true;
    case 3130:
      if (LobbyAllReady()) {
        SubmitLobbyByte(kCmdLobbyStart, 0);
        PumpLobby();
      } else {
        Box(2216);
      }
      return true;
    case 3131:
      if (LobbyConfirmDisconnect()) LobbySetPage(InSession() ? 5 : 2);
      return true;
    case 3132: {
      UiMessage q{};
      q.code = 143;
      q.a = 3217;
      Control* list = Find(3217);
      const int row = list && list->HandleMessage(&q) == 0 ? static_cast<int32_t>(q.b) : -1;
      if (!list || NetSessionCount() == 0)
        Box(374);
      else if (row < 0)
        Box(375);
      else
        LobbyJoinSession(NetSessionIdAt(row));
      return true;
    }
    case 3133: LobbyHostNamedSession(); return true;
    case 3134: LobbyShowSessions(1); return true;
    case 3135:
      if (LobbyConfirmDisconnect())
        LobbySetPage(Checked(3135) ? 2 : 1);
      else
        SetChecked(3135, !Checked(3135));
      return true;
    case 3136:
      if (g_LobbyNoMaps) {
        Box(377);
        LobbySetPage(1);
      } else {
        LobbySetPage(5);
      }
      return true;
    case 3137: LobbySetPage(11); return true;
    case 3138:
      if (!LobbyConfirmDisconnect()) return true;
      LobbySetPage(1);
      HiscoreShow(0, 0, 0, -1);
      return true;
    case 3139:
      if (LobbyConfirmDisconnect()) ShowCredits();
      return true;
    case 3140:
      if (LobbyConfirmDisconnect()) ShutDown(nullptr);
      return true;
    case 3143: {
      LobbySetPage(12);
      uint32_t width = 0, height = 0;
      const int answer = ShowTwoSliderDialog(&width, &height);
      if (g_CurrentScreenMode != 11) return true;
      // The second answer makes the map from a height map: the picture is
      // asked for first; without one the map is made blank.
      const bool heightMap = answer == 103;
      if (heightMap) ImportHeightmap();
      Busy busy;
      if (!NewBlankMap(static_cast<int32_t>(width), static_cast<int32_t>(height), heightMap ? 1 : 0))
        LobbySetPage(11);
      return true;
    }
    case 3144: {
      if (!Checked(3144)) {
        LobbySetPage(11);
        return true;
      }
      LobbySetPage(13);
      std::string name;
      if (!FileRequesterRun(kRequesterSetupMaps, &name, nullptr, SetupScreenProc)) {
        LobbySetPage(11);
        return true;
      }
      Busy busy;
      if (g_FileNotices.setEditorMode) g_FileNotices.setEditorMode(1);
      if (LoadMap(name.c_str())) CdMusicPlayCategory(1);
      else if (g_CurrentScreenMode == 11) LobbySetPage(11);
      return true;
    }
    case 3145: SetChecked(3145, false); Box(376); return true;
    case 3146: case 3147: case 3148: case 3149: OpenTransport(id); return true;
    case 3150:
      if (Checked(3150)) {
        g_OptionsCopy = g_SessionRecord;
        LobbySetPage(InSession() ? 10 : 15);
      } else {
        LobbySetPage(InSession() ? 7 : 3);
      }
      return true;
    case 3151: ChooseFile(!InSession() ? false : g_LobbyMapMode == 0); return true;
    case 3152: LobbyHostOrJoin(1); return true;
    case 3153: LobbyHostOrJoin(0); return true;
    case 3154: LobbySetPage(g_SetupPage == 10 ? 7 : 3); return true;
    case 3155: {
      // Restored on every machine: the copy's values go out as lobby
      // messages, the preset first, then custom options.
      const SessionRecord& c = g_OptionsCopy;
      SubmitLobbyByte(kCmdLobbyPreset, c.preset);
      if (c.preset == 4) SubmitOptions(c.options & 7, (c.options >> 3) & 7, c.handicap_a, c.handicap_b);
      PumpLobby();
      if (g_CurrentScreenMode != 11) return true;
      LobbySetPage(g_SetupPage == 10 ? 7 : 3);
      return true;
    }
    case 3225: {
      // The own line goes to the others only: the list shows theirs.
      if (const char* line = EditTextOf(Find(3224))) {
        LobbySendChat(line);
        SetText(3224, "");
      }
      return true;
    }
    case 3156: LobbySetPage(18); return true;
    case 3157: LobbySetPage(16); return true;
    case 3158:
      if (g_LobbyNoMaps) {
        SetChecked(3158, false);
        Box(377);
        LobbySetPage(2);
      } else if (Checked(3158)) {
        LobbyRefreshPlayerList();
        LobbySetPage(3);
      } else {
        LobbySetPage(2);
      }
      return true;
    case 3159:
      if (!Checked(3159)) {
        LobbySetPage(2);
      } else if (InSession()) {
        ChooseFile(true);
      } else {
        LobbySetPage(4);
        LoadSavedGame();
      }
      return true;
    case 3160: case 3161: case 3162:
      GameSettingsReset(static_cast<int32_t>(id - 3160), g_ChosenCampaign);
      SetScreen(12, 0);
      return true;
    case 3163: case 3164:
      if (Checked(id)) {
        SetChecked(id == 3163 ? 3164 : 3163, false);
        if (id == 3164 && !jorv_has_cd_dir() && !CampaignFirstMapFound(0)) {
          SetChecked(id, false);
          Box(3413);
          return true;
        }
        g_ChosenCampaign = id == 3163 ? 1 : 0;
        if (g_EnsureCampaignMap) g_EnsureCampaignMap(g_ChosenCampaign);
        LobbySetPage(17);
      } else {
        LobbySetPage(18);
      }
      return true;
    case 3166:
      // The campaign screen opens the tutorial's saved game.
      GameSettingsReset(0, 0);
      g_TutorialRequested = 1;
      SetScreen(12, 0);
      return true;
    case 3201:
    case 3202: {
      const int32_t change = id == 3201 ? -1 : 1;
      const int32_t next = g_SessionRecord.computer_opponents + change;
      if (next >= 0 && LobbyCountsValid(std::max<int32_t>(1, Players()), next)) {
        SubmitLobbyByte(kCmdLobbyAiCount, static_cast<uint8_t>(change));
        PumpLobby();
      } else {
        Box(id == 3201 ? 380 : 379);
      }
      return true;
    }
    case 3229:
      if (EditPlayerIdentityDialog(0)) LobbyShowPlayerName();
      return true;
    default:
      return false;
  }
}

// The presses (202) of the screen's controls; true when handled.
bool OnPress(uint32_t id, UiMessage* msg) {
  if (id >= 36500 && id <= 36549) {
    LobbyToggleReady(static_cast<int32_t>(id - 36500));
    return true;
  }
  const SessionRecord& s = g_SessionRecord;
  switch (id) {
    case 3210: case 3211: case 3212: case 3213: case 3214:
      SubmitLobbyByte(kCmdLobbyPreset, static_cast<uint8_t>(id - 3210));
      PumpLobby();
      return true;
    case 3216: Box(376); return true;
    case 3217: LobbyJoinSession(static_cast<int32_t>(msg->b)); return true;
    case 3220: {
      const std::string address = EditFieldText(W(), 3220);
      NetClose();
      if (NetOpen(2, address.c_str())) LobbyShowSessions(1);
      return true;
    }
    case 3227: {
      const char* typed = EditTextOf(Find(3227));
      if (typed && g_GameSettings) {
        char* stored = SettingsField(kSettingsPlayerName);
        std::memset(stored, 0, kPlayerNameChars);
        std::memcpy(stored, typed, std::min(std::strlen(typed), kPlayerNameChars - 1));
        SaveSettings();
      }
      return true;
    }
    case 3242: case 3243: case 3244:
      LobbySetOptions(s.options & 7, static_cast<int32_t>(id - 3242), s.handicap_a, s.handicap_b);
      return true;
    case 3266: case 3267: case 3268:
      LobbySetOptions(static_cast<int32_t>(id - 3266), (s.options >> 3) & 7, s.handicap_a, s.handicap_b);
      return true;
    case 3269: {
      // On the host, or alone, the flipped bit goes out as the whole record;
      // a client's box stays as the host's record says.
      if (InSession() && !NetIsHost()) {
        Send(121, 3269, (s.options & 0x40) ? 1 : 0);
        return true;
      }
      CmdLobbySession c;
      CommandInit(&c, kCmdLobbySession);
      SessionRecord r = s;
      r.options = static_cast<uint8_t>(r.options ^ 0x40);
      std::memcpy(c.session, &r, sizeof r);
      Submit(&c.header);
      PumpLobby();
      return true;
    }
    case 3278: case 3279: case 3280: case 3281:
      g_PendingModeSwitch = id;
      if (ModalDepth > 0) {
        // During a file list's wait, as a page button: the wait ends, and the
        // switch runs at the next idle rather than inside it.
        msg->code = 201;
        msg->a = 407;
        return false;
      }
      return true;
    default:
      return false;
  }
}

void CarryOutModeSwitch() {
  const uint32_t id = g_PendingModeSwitch;
  g_PendingModeSwitch = 0;
  if (HostChooses()) {
    // A client's click changes nothing: its buttons go back to the host's
    // choice.
    ApplyPageRules(g_SetupPage);
    return;
  }
  g_LobbyMapMode = (id == 3278 || id == 3280) ? 1 : 0;
  ApplyPageRules(g_SetupPage);
  if (InSession()) {
    ChooseFile(g_LobbyMapMode == 0);
  } else if (g_LobbyMapMode == 0) {
    // Alone, saved games are loaded, as the saved-game page button does.
    LobbySetPage(4);
    LoadSavedGame();
  } else {
    ChooseFile(false);
  }
}

void OnIdle() {
  if (g_DeferredClick) {
    const uint32_t id = g_DeferredClick;
    g_DeferredClick = 0;
    OnClick(id);
    if (g_CurrentScreenMode != 11) return;
  }
  const uint32_t now = BackendGetTicks();
  if (!g_FirstIdle) {
    g_FirstIdle = now ? now : 1;
    if (g_LobbyAutoNetworkRequest) {
      g_LobbyAutoNetworkRequest = 0;
      NetShowStatus(GetText(2861));
      if (NetOpen(2, "")) {
        SetChecked(3136, true);
        SetChecked(3146, true);
        LobbySetPage(6);
        LobbyJoinSession(-987);
      }
      NetShowStatus("");
      if (!InSession()) Box(381);
      if (g_CurrentScreenMode != 11) return;
    }
  }
  if (g_PendingModeSwitch) CarryOutModeSwitch();
  if (g_CurrentScreenMode != 11) return;
  if (!g_HintShown && now - g_FirstIdle >= kHintDelayMs) {
    g_HintShown = true;
    ShowTutorialHint(0);
    uint32_t hints = 0;
    if (const char* t = SettingsField(kSettingsTutorialHints)) std::memcpy(&hints, t, 4);
    if (hints) ShowTutorialHint(15);
    if (g_CurrentScreenMode != 11) return;
  }
  CommandPumpQueue();
  if (g_CurrentScreenMode == 11 && g_SeenChanges != g_LobbyChangeCount) {
    g_SeenChanges = g_LobbyChangeCount;
    RefreshSetup();
  }
}

}  // namespace

void SetupScreenBuild() {
  InitLobbyWindow();
  g_SetupPage = 0;
  LobbySetPage(1);
}

void SetupScreenLeave() {
  FreeLobbyMapBuffer();
  g_Expanded = false;
  g_PendingModeSwitch = 0;
  g_DeferredClick = 0;
}

void InitLobbyWindow() {
  LogPrint("SS 1");
  SessionRecord& s = g_SessionRecord;
  std::memset(&s, 0, sizeof s);
  FreeLobbyMapBuffer();
  g_TitleBuffer = new char[301]();
  s.seed = ProfileSeedOr(BackendGetTicks() + static_cast<uint32_t>(RandomRangeLibc(1, 32000)));
  g_Expanded = false;
  g_FirstIdle = 0;
  g_HintShown = false;
  g_SeenChanges = g_LobbyChangeCount;
  FileRequesterForgetStartYear();
  const std::string map = FindDefaultScenarioMap();
  g_LobbyNoMaps = map.empty() ? 1 : 0;
  if (!map.empty()) {
    GameFileHeader header;
    const std::string file = map + (GameFileExists(("maps/" + map + ".mp2").c_str()) ? ".mp2" : ".map");
    const std::string title = ReadFileHeader(file.c_str(), &header) ? header.name : map;
    ReadMapFileInfo(reinterpret_cast<uint8_t*>(&s) + 2, title.c_str(), 0);
  }
  g_LobbyMapMode = 1;
  SetChecked(3278, true);
  SetChecked(3280, true);
  char titleText[96];
  std::snprintf(titleText, sizeof titleText, "[c7]%s %s", GetText(2413), jorv_product_version());
  SetText(3276, titleText);
  LobbyShowPlayerName();
  Send(128, 3216, reinterpret_cast<uintptr_t>(&LobbyDrawSlots));
  Send(139, 3216, reinterpret_cast<uintptr_t>(&LobbyOnSlotMouse));
  // The hot spots go when the row is rebuilt or the page changes; a leave
  // callback would delete the spot the pointer has just entered.
  Send(141, 3248, reinterpret_cast<uintptr_t>(&LobbyOnHandicapChange));
  Send(141, 3250, reinterpret_cast<uintptr_t>(&LobbyOnHandicapChange));
  Send(126, 3220, 1);
  Send(126, 3218, 1);
  if (LanguageIndex == 1)
    if (Control* c = Find(3292); c && c->w == 26)
      for (uint32_t id : {3292u, 3265u})
        if (Control* d = Find(id)) {
          d->x = static_cast<int16_t>(d->x - 10);
          d->w = static_cast<int16_t>(d->w + 20);
        }
  if (Control* chat = Find(3224)) chat->style |= 0x4000;
  // The window was loaded with an empty chat list.
  LobbyChatListMade();
  SetText(3224, "");  // the layout's stand-in text is a blank
  if (!map.empty()) LobbyApplyMapChoice(reinterpret_cast<uint8_t*>(&s) + 2, 1, 0);
  LobbySetPreset(0);
  RefreshSetup();
  LogPrint("SS 2");
}

void FreeLobbyMapBuffer() {
  delete[] g_TitleBuffer;
  g_TitleBuffer = nullptr;
}

bool ReadMapFileInfo(uint8_t* choice, const char* title, int game) { return LobbyReadMapChoice(choice, title, game); }

void LobbyApplyMapChoice(const uint8_t* choice, int takeHeader, int game) {
  if (InSession() && g_SetupPage != 8 && g_SetupPage != 9 && g_SetupPage != 10) LobbySetPage(7);
  g_LobbySlotState = 0;
  char title[31];
  std::memcpy(title, choice, 30);
  title[30] = 0;
  const std::string file = FindFileByTitle(title, game);
  if (g_TitleBuffer) std::snprintf(g_TitleBuffer, 301, "%s", file.c_str());
  RebuildLobbySlots(1);
  if (g_LobbySlotState == 0) {
    LobbyRefreshPlayerList();
    if (takeHeader && !InSession()) std::memcpy(&g_SessionRecord.start_year, choice + 32, 2);
  }
}

void LobbyShowMapText() {
  const SessionRecord& s = g_SessionRecord;
  std::string text = Plain(s.title, 30);
  if (g_LobbySlotState != 0) text += GetText(2210);
  if (s.saved_game) text += GetText(2698);
  SetText(3234, text);
}

void LobbyShowPlayerName() {
  SetText(3227, Plain(SettingsPlayerName().c_str(), kPlayerNameChars));
  uint16_t character = 0;
  if (const char* t = SettingsField(kSettingsPlayerCharacter)) std::memcpy(&character, t, 2);
  SetText(3232, std::to_string(character));
}

void LobbyShowPresetButtons() {
  for (uint32_t k = 0; k < 5; ++k) SetChecked(3205 + k, g_SessionRecord.preset == k);
}

void LobbySetPage(int32_t n) {
  if (n < 1 || n > kSetupPages || g_PendingModeSwitch || g_DeferredClick || !W()) return;
  RepaintHold hold;
  g_SetupPage = n;
  const SetupPage& page = kSetupPageTable[n];
  const int32_t kind = InSession() ? NetGetTransportKind() : 0;
  auto enabled = [&](uint32_t group) {
    if ((g_SessionRecord.options & 0x40) && (group == 3121 || group == 3122)) return false;
    for (uint16_t g : page.groups)
      if (g == group) return true;
    if (page.network && kind >= 1 && kind <= 5) {
      if (group == static_cast<uint32_t>(3112 + kind)) return true;
      if (page.network != 2) return false;
      if (group == 3108 && kind == 2) return true;
      if (group == 3109 && (kind == 2 || kind == 3)) return true;
      if (group == 3110 && (kind == 4 || kind == 5)) return true;
    }
    return false;
  };
  for (uint32_t g = kSetupFirstGroup; g <= kSetupLastGroup; ++g) Send(enabled(g) ? 111 : 144, g, kShown);
  // The start year belongs to a map about to be started: not to saved games
  // nor to the map editor's list.
  for (uint32_t id : {kFileStartYear, kFileYearUp, kFileYearDown, kStartYearCaption})
    Send(n == 8 || n == 14 ? 101 : 145, id, kShown);
  // The chosen file's picture and description sit where the network pages
  // keep their chat: there the chat stays.
  for (uint32_t id : {kFilePreview, kFileDescription}) Send(n == 4 || n == 13 || n == 14 ? 101 : 145, id, kShown);
  if (n < 6 || n > 10) NetClose();
  auto pressed = [&](uint32_t id) {
    for (uint16_t p : page.pressed)
      if (p == id) return true;
    return page.network && kind >= 1 && kind <= 5 && id == static_cast<uint32_t>(3144 + kind);
  };
  // A page releases the buttons it does not keep; those it keeps stay as the
  // player left them (the two campaign buttons: only the one chosen).
  for (uint32_t id = kSetupFirstPageButton; id <= kSetupLastPageButton; ++id)
    if (!pressed(id)) SetChecked(id, false);
  LobbyRemoveSlotHotspots(3216);
  Send(149, 401);
  SetText(3218, NetGetTransportKind() == 2 ? OwnAddressText().c_str() : "");
  // The pages that choose a file show its list up in the content panel,
  // below the slot list.
  SetExpanded(n == 4 || n == 8 || n == 9 || n == 13 || n == 14);
  if (n == 3 || n == 7) {
    LobbyShowMapText();
    ShowDifficulty();
    LobbyShowPresetButtons();
  }
  ApplyPageRules(n);
}

int SetupScreenProc(UiMessage* msg) {
  switch (msg->code) {
    case 0:
      OnIdle();
      return 1;
    case 7:
    case 8: {
      // Tab and Enter go to the chat line while it is being edited.
      const uint32_t key = static_cast<uint32_t>(msg->b);
      Control* chat = Find(3224);
      if ((key == 9 || key == 13) && chat && CaptureControl == chat) return chat->HandleMessage(msg);
      return 1;
    }
    case 202:
      return OnPress(msg->a, msg) ? 0 : 1;
    case 203: {
      const uint32_t id = msg->a;
      if (ModalDepth > 0 && id >= kSetupFirstPageButton && id <= kSetupLastPageButton) {
        // A page button during a modal wait ends the wait; the click runs at
        // the next idle.
        g_DeferredClick = id;
        msg->code = 201;
        msg->a = id == 3130 ? 406 : 407;
        return 1;
      }
      if (OnClick(id)) return 0;
      // The toolkit's plain buttons report only the completed click: the
      // choices that act on a press act on it.
      const bool choice = (id >= 3210 && id <= 3214) || (id >= 3242 && id <= 3244) || (id >= 3266 && id <= 3268);
      return choice && OnPress(id, msg) ? 0 : 1;
    }
    default:
      return 1;
  }
}

void LobbyHostOrJoin(int host) {
  Busy busy;
  if (host) {
    if (NetIsHost()) NetClose();
    if (!NetHost("CDV_Host")) return;
    NetShowStatus(GetText(518));
    // Waits for a second player; Escape or the back button ends the wait and
    // the session.
    while (Players() < 2) {
      GameTick();
      UiMessage m = UiGetMessage();
      if ((m.code == 8 && m.b == 27) || (m.code == 203 && m.a == 3131)) {
        NetShowStatus("");
        NetClose();
        return;
      }
      UiDispatchMessage(&m);
      if (g_CurrentScreenMode != 11 || !InSession()) return;
    }
    NetShowStatus("");
  } else {
    for (;;) {
      if (!NetEnumerate()) return;
      if (NetSessionCount() > 0) {
        if (NetJoin(NetSessionIdAt(0))) break;
        continue;
      }
      const uint32_t until = BackendGetTicks() + 3000;
      while (BackendGetTicks() < until) {
        GameTick();
        UiMessage m = UiGetMessage();
        if ((m.code == 8 && m.b == 27) || (m.code == 203 && m.a == 3131)) {
          NetClose();
          return;
        }
        UiDispatchMessage(&m);
        if (g_CurrentScreenMode != 11) return;
      }
    }
  }
  LobbySetPage(7);
}

void LobbyHostNamedSession() {
  if (NetIsHost() && Box(373, 3) == 103) return;
  char name[kSessionNameChars + 1] = {};
  if (const char* t = SettingsField(kSettingsThirdText)) std::snprintf(name, sizeof name, "%.*s", 30, t);
  if (!ShowInputBox(GetText(517), 2, name, static_cast<int>(kSessionNameChars))) return;
  if (char* t = SettingsField(kSettingsThirdText)) {
    std::memset(t, 0, 32);
    std::memcpy(t, name, std::strlen(name));
    SaveSettings();
  }
  if (NetIsHost()) NetClose();
  if (NetHost(name)) LobbySetPage(7);
}

void LobbyJoinSession(int32_t id) {
  if (NetJoin(id))
    LobbySetPage(7);
  else
    LobbyShowSessions(1);
}

void LobbyShowSessions(int refresh) {
  if (refresh) NetEnumerate();
  UiMessage q{};
  q.code = 143;
  q.a = 3217;
  Control* list = Find(3217);
  int32_t keep = -1;
  if (list && list->HandleMessage(&q) == 0 && static_cast<int32_t>(q.b) >= 0)
    keep = NetSessionIdAt(static_cast<int32_t>(q.b));
  Send(149, 3217);
  int32_t select = 0;
  for (int32_t i = 0; i < NetSessionCount(); ++i) {
    char row[128];
    std::snprintf(row, sizeof row, "{[HJL]  %s}{[HJR]%d %s  }", Plain(NetSessionNameAt(i).c_str(), 30).c_str(),
                  NetSessionPlayersAt(i), GetText(2860));
    Send(163, 3217, reinterpret_cast<uintptr_t>(row), static_cast<uint32_t>(NetSessionIdAt(i)));
    if (NetSessionIdAt(i) == keep) select = i;
  }
  Send(164, 3217);
  if (NetSessionCount() > 0) Send(102, 3217, static_cast<uintptr_t>(select));
}

void LobbyRefreshPlayerList() {
  const int32_t humans = std::max<int32_t>(1, Players());
  if (!LobbyCountsValid(humans, g_SessionRecord.computer_opponents)) {
    // The screen's own view of the counts; the record changes only by the
    // lobby's rebuild.
    RebuildLobbySlots(1);
  }
  UiMessage q{};
  q.code = 143;
  q.a = 3216;
  Control* list = Find(3216);
  const int32_t keep = list && list->HandleMessage(&q) == 0 ? static_cast<int32_t>(q.b) : -1;
  Send(149, 3216);
  for (int32_t i = 0; i < humans; ++i) {
    std::string name;
    if (Players() >= 1) {
      const uint8_t* p = NetGetPlayer(i + 1);
      name = p ? Plain(reinterpret_cast<const char*>(p + 43), kPlayerNameChars) : "";
    } else {
      name = Plain(SettingsPlayerName().c_str(), kPlayerNameChars);
    }
    if (name.empty()) name = GetText(2218);
    Send(163, 3216, reinterpret_cast<uintptr_t>(name.c_str()), static_cast<uint32_t>(i | 0x8000));
  }
  for (int32_t i = 0; i < g_SessionRecord.computer_opponents; ++i) {
    std::string name = GetText(2700);
    for (const SessionSlot& slot : g_SessionRecord.slots)
      if ((slot.flags & kSessionSlotOccupied) && slot.computer_index == i && slot.character_row > 0 &&
          slot.character_row < kCharacterCount)
        name = GetText(g_CharacterTable[slot.character_row].name_text);
    // A character the language names not: its row stands for it.
    if (name.empty()) name = GetText(2218) + std::string(" ") + std::to_string(humans + i + 1);
    Send(163, 3216, reinterpret_cast<uintptr_t>(name.c_str()), static_cast<uint32_t>(i));
  }
  Send(164, 3216);
  if (keep >= 0) Send(102, 3216, static_cast<uintptr_t>(keep));
  char count[64];
  std::snprintf(count, sizeof count, "%d", g_SessionRecord.computer_opponents);
  SetText(3233, count);
  LobbyShowPresetButtons();
  UiUpdateScreen(1, 0);
}

void LobbyShowChanges() {
  if (g_CurrentScreenMode != 11 || !W() || g_SeenChanges == g_LobbyChangeCount) return;
  g_SeenChanges = g_LobbyChangeCount;
  RefreshSetup();
}

void LobbyPlayersChanged(int joined) {
  if (!W()) return;
  RebuildLobbySlots(1);
  if (joined) LobbyAssignCharacters(1);
  LobbyRefreshPlayerList();
  ApplyPageRules(g_SetupPage);
}

void LobbyToggleReady(int32_t row) {
  const uint8_t* p = NetGetPlayer(row + 1);
  uint32_t id = 0;
  if (p) std::memcpy(&id, p, 4);
  if (!p || id != NetSessionOwnId()) {
    Box(2212);
    return;
  }
  if (g_LobbySlotState != 0) {
    Box(2213);
    return;
  }
  if (const SoundDesc* d = Sound("horse61m.raw")) SfxPlay(d, 0, 100, -1, 0);
  CmdLobbyReady c;
  CommandInit(&c, kCmdLobbyReady);
  c.player = id;
  Submit(&c.header);
  PumpLobby();
}

void LobbySetOptions(int32_t a, int32_t b, int32_t handicapA, int32_t handicapB) {
  if (g_UpdatingControls) return;
  SubmitOptions(a, b, handicapA, handicapB);
  PumpLobby();
}

void LobbyOnHandicapChange(ScrollBar* bar, int position) {
  Control* c = reinterpret_cast<Control*>(bar);
  const SessionRecord& s = g_SessionRecord;
  const int32_t value = position + 1;
  if (c->id == 3248) LobbySetOptions(s.options & 7, (s.options >> 3) & 7, value, s.handicap_b);
  if (c->id == 3250) LobbySetOptions(s.options & 7, (s.options >> 3) & 7, s.handicap_a, value);
}

void LobbyShowHandicaps() {
  const uint8_t values[2] = {g_SessionRecord.handicap_a, g_SessionRecord.handicap_b};
  const uint32_t ids[2] = {3249, 3251};
  for (int k = 0; k < 2; ++k) {
    const int32_t v = static_cast<int32_t>(values[k]) - 5;
    char text[32];
    if (v == 0)
      std::snprintf(text, sizeof text, "%s", GetText(188));
    else
      std::snprintf(text, sizeof text, "%c%d%%", v < 0 ? '-' : '+', (v < 0 ? -v : v) * 5);
    SetText(ids[k], text);
  }
}

bool LobbyConfirmDisconnect() {
  if (Players() < 2) return true;
  LogPrint("MPDisc");
  char text[256];
  std::snprintf(text, sizeof text, "%s", GetText(187));
  std::string t = text;
  const size_t at = t.find("%1");
  if (at != std::string::npos) t.replace(at, 2, std::to_string(Players() - 1));
  return ShowMessageBox(t.c_str(), 3) != 103;
}

void LobbyDrawSlots(int, int index, const char* text, int item, int x, int y, int w, int h, int selected) {
  const bool human = (item & 0x8000) != 0;
  uint32_t frame = g_UiColours.grey[4];
  const NetPlayer* p = human ? NetPlayerRecord((item & 0x7FFF) + 1) : nullptr;
  if (p) {
    if (InSession()) frame = LobbyPlayerReady(p->id) ? g_UiColours.green : g_UiColours.darkRed;
    if (p->id == NetSessionOwnId())
      FillBox(&ScreenBitmap, x + 2, y + 2, 12, h - 4, g_UiColours.lightBlue, 0, 0, 0, 0, 0);
  }
  if (selected) FillBox(&ScreenBitmap, x, y, w, h, g_UiColours.grey[6], 0, 0, 0, 0, 0);
  DrawFrame(&ScreenBitmap, x, y, w, h, 1, frame, 0, 0, 0, 0, 0);
  if (Font* f = ResLoadFont(2)) {
    // A player's row: the name, then its machine's memory (MB) and the
    // round trip of its last ping (ms), under the columns' help texts.
    DrawText(f, &ScreenBitmap, text, x + 38, y, p ? 130 : w - 40, h, 1, 2, 0, 0, 0, 0, 0, 0, 0);
    if (p) {
      const std::string memory = std::to_string(p->memory_mb), trip = std::to_string(p->round_trip);
      DrawText(f, &ScreenBitmap, memory.c_str(), x + 170, y, 40, h, 1, 0, 0, 0, 0, 0, 0, 0, 0);
      DrawText(f, &ScreenBitmap, trip.c_str(), x + 210, y, 45, h, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    ResRelease(f);
  }
  (void)index;
}

void LobbyOnSlotMouse(int, int x, int y) {
  if (!InSession() || !W()) return;
  LobbyRemoveSlotHotspots(3216);
  Control* list = Find(3216);
  if (!list) return;
  const int row = (y - 4) / 18;
  if (row < 0 || row >= Players()) return;
  static const struct {
    int dx, w;
    int text;
  } kSpots[6] = {{0, 18, 2217}, {18, 20, 2699}, {38, 132, 2218}, {170, 40, 2219}, {210, 45, 2220}, {256, 20, 2221}};
  const int rx = list->x + 4, ry = list->y + 4 + row * 18;
  for (int k = 0; k < 6; ++k) {
    // The ready column answers as row 36500 + row; the others are help.
    const uint32_t r = static_cast<uint32_t>(row);
    const uint32_t id = k == 0 ? 36500u + r : kHotSpotFirst + r * 5 + static_cast<uint32_t>(k - 1);
    HotSpotDesc d{};
    d.id = static_cast<uint16_t>(id);
    d.type = kControlHotSpot;
    d.layer = 5;
    d.x = static_cast<int16_t>(rx + kSpots[k].dx);
    d.y = static_cast<int16_t>(ry);
    d.w = static_cast<int16_t>(kSpots[k].w);
    d.h = 18;
    HotSpot* spot = HotSpotCreate(nullptr, &d);
    WindowAddControl(W(), spot);
    ControlSetState(spot, kStateVisible | kStateActive, -1, -1);
    WindowSendMessage(W(), 125, id, reinterpret_cast<uintptr_t>(GetText(kSpots[k].text)), 0);
  }
  (void)x;
}

int LobbyRemoveSlotHotspots(int) {
  if (W()) WindowDeleteControls(W(), kHotSpotFirst, kHotSpotLast, nullptr);
  return 0;
}

bool SetupPlaySavedGame(const char* name) {
  {
    Busy busy;
    if (g_FileNotices.setEditorMode) g_FileNotices.setEditorMode(0);
    if (!LoadGame(name, 0)) return false;
  }
  UiUpdateScreen(1, 0);
  g_GameStarted = 1;
  IdlePump();
  CdMusicPlayCategory(1);
  return true;
}

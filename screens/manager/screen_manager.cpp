// One table row per mode; SetScreen leaves the old screen (window, sounds,
// network and camera state), sets the palette, opens the new one, starts
// its music and sounds and repaints.
#include "screens/manager/screen_manager.h"

#include <strings.h>

#include <cstring>
#include <initializer_list>

#include "economy/company.h"
#include "engine/core/engine.h"
#include "economy/player.h"
#include "engine/display/pixel_format.h"
#include "engine/display_colours.h"
#include "engine/music/cd_music.h"
#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "net/chat.h"
#include "net/net_session.h"
#include "platform/backend/backend.h"
#include "platform/core/log.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "render/sound/ambient_sounds.h"
#include "render/map_view.h"
#include "render/views/map_view_list.h"
#include "scenario/end/scenario_end.h"
#include "screens/campaign/campaign.h"
#include "screens/campaign/campaign_screen.h"
#include "screens/company/company_list.h"
#include "screens/company/company_screen.h"
#include "screens/main/ambient_sound.h"
#include "screens/tools/build_tools.h"
#include "screens/panels/info_panel.h"
#include "screens/panels/info_panel_paint.h"
#include "screens/main/main_screen.h"
#include "screens/panels/side_panel.h"
#include "screens/setup/setup_screen.h"
#include "screens/main/status_bar.h"
#include "screens/market/stock_screen.h"
#include "screens/players/player_screen.h"
#include "screens/stations/station_list.h"
#include "screens/stations/station_screen.h"
#include "screens/trains/train_screen.h"
#include "sim/commands/command_batch.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/command_queue.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "ui/controls/button.h"
#include "ui/controls/control_base.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "ui/ui_messages.h"
#include "ui/ui_repaint.h"
#include "ui/windows/win_text.h"
#include "ui/windows/window.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

int g_CurrentScreenMode = 0;
void (*g_TrainScreenCommit)() = TrainRouteEditCommit;
int32_t g_TrainScreenSound = -1;
int (*g_EnsureCampaignMap)(int) = nullptr;

namespace {

constexpr int kCampaignLookA = 45, kCampaignLookB = 49;
constexpr const char* kClockLoop = "clock82m.raw";
constexpr const char* kCampaignLoops[2] = {"CMBKG61m.raw", "cmbk261m.raw"};

void TrainDetailExtras(Window* w);
void SetupExtras(Window* w);
void SetupAdded(Window* w);
void MainAdded(Window* w);

}  // namespace

ScreenRow g_ScreenRows[kScreenModes + 1] = {
    {},
    {"mainwin.win", {0, 1, 24, 2, 10, 32, 12, 14, 4, 5, 25, 48}, nullptr, MainAdded, nullptr, nullptr, nullptr},
    {"statndtl.win", {6, 5, 10, -1}, nullptr, nullptr, StationScreenBuild, StationScreenProc, nullptr},
    {"traindtl.win", {16, 26, 3, 6, 7, 9, 5, -1}, TrainDetailExtras, nullptr, TrainScreenBuild, TrainScreenProc, TrainScreenLeave},
    {"compndtl.win", {17, 5, 6, 43, 13, 22, -1}, nullptr, nullptr, CompanyScreenBuild, CompanyScreenProc, CompanyScreenLeave},
    {"playrdtl.win", {44, -1}, nullptr, nullptr, PlayerScreenBuild, PlayerScreenProc, PlayerScreenLeave},
    {"statnlst.win", {6, 5, 10, -1}, nullptr, nullptr, StationListScreenBuild, StationListScreenProc, nullptr},
    {"trainlst.win", {9, -1}, nullptr, nullptr, TrainListScreenBuild, TrainListScreenProc, nullptr},
    {"compnlst.win", {11, -1}, nullptr, nullptr, CompanyListScreenBuild, CompanyListScreenProc, nullptr},
    {"Playrlst.win", {13, -1}, nullptr, nullptr, PlayerListScreenFill, PlayerListScreenProc, nullptr},
    {"stockdtl.win", {43, 14, 13, -1}, nullptr, nullptr, StockScreenBuild, StockScreenProc, nullptr},
    {nullptr, {34, -1}, SetupExtras, SetupAdded, SetupScreenBuild, SetupScreenProc, SetupScreenLeave},
    // The campaign's first set is its look's (45 or 49), chosen when made.
    {"campaign.win", {kCampaignLookA, 46, 47, 14, -1}, nullptr, nullptr, CampaignScreenBuild, CampaignScreenProc,
     CampaignScreenLeave},
};

namespace {

Window* g_ScreenWindows[kScreenModes + 1] = {};
uint32_t g_ScreenWindowSerials[kScreenModes + 1] = {};
// What the campaign screen took when it was made: its look's image set, its
// two fonts; and the loop it started, stopped by name when it is left.
int g_CampaignLook = kCampaignLookA;
Font* g_CampaignFonts[2] = {nullptr, nullptr};
// The info panel's delivery report font, held with the main window (null
// when the pack has none).
Font* g_DeliveryFont = nullptr;
const char* g_CampaignLoop = nullptr;
bool g_OverlayFontsHeld = false;
bool g_LoggedMissing[kScreenModes + 1] = {};

const SoundDesc* Sound(const char* name) {
  for (const SoundDesc& d : g_SoundDescs)
    if (d.name[0] && strncasecmp(d.name, name, sizeof d.name) == 0) return &d;
  return nullptr;
}
// The loop the shown screen plays, and the sound device it was started on:
// a movie with sound closes the effects device and every voice goes with
// it, so the loop is started anew on the device opened after the movie.
struct ScreenLoop {
  const char* name = nullptr;
  int volume = 0;
  uint32_t epoch = 0;
};
ScreenLoop g_ScreenLoop;

// The screens' loops and music, announced to the observers of the game's
// calls as they start and stop.
void PlayLoop(const char* name, int volume) {
  const SoundDesc* d = Sound(name);
  if (!d) return;
  SimTrace("ScreenLoopPlay", static_cast<int32_t>(d - g_SoundDescs), volume);
  g_ScreenLoop = {name, volume, SfxDeviceEpoch()};
  SfxPlay(d, 1, volume, -1, 0);
}
void StopLoop(const char* name) {
  const SoundDesc* d = Sound(name);
  if (!d) return;
  SimTrace("ScreenLoopStop", static_cast<int32_t>(d - g_SoundDescs));
  if (g_ScreenLoop.name && strcasecmp(g_ScreenLoop.name, name) == 0) g_ScreenLoop = {};
  SfxStopByName(d);
}
void Music(int category) {
  SimTrace("CdMusic", category);
  if (category < 0)
    CdMusicStop();
  else
    CdMusicPlayCategory(category);
}

// The campaign kind's low bit picks the look: kinds 1 and 3 the second.
int CampaignIndex() { return CampaignOfKind(CampaignVariant()); }

const char* LayoutOf(int mode) {
  const char* layout = g_ScreenRows[mode].layout;
  return layout ? layout : SetupLayoutName;
}

int ImageSetOf(int mode, int k) {
  const int8_t n = g_ScreenRows[mode].images[k];
  if (mode == 12 && k == 0) return g_CampaignLook;
  return n;
}

Control* Find(Window* w, uint32_t id) { return w ? WindowFindControl(w, id) : nullptr; }

void Widen(Control* c, int dx, int dw) {
  if (!c) return;
  c->x = static_cast<int16_t>(c->x + dx);
  c->w = static_cast<int16_t>(c->w + dw);
}

void TrainDetailExtras(Window* w) {
  if (LanguageIndex != 1) return;
  for (uint32_t id : {714u, 716u}) {
    Control* c = Find(w, id);
    if (!c || c->type != kControlButton) continue;
    Button* b = static_cast<Button*>(c);
    const int width = b->textW ? b->textW : b->w - 2 * b->textInsetX;
    b->textInsetX = static_cast<uint16_t>(b->textInsetX - 10);
    b->textW = static_cast<int16_t>(width + 20);
  }
}

void SetupExtras(Window* w) {
  if (LanguageIndex != 4) return;
  Widen(Find(w, 3292), -2, 8);
  Widen(Find(w, 3272), -3, 0);
  Widen(Find(w, 3273), -3, 7);
  Widen(Find(w, 3274), 4, 10);
}

void SetupAdded(Window* w) {
  Control* c = Find(w, 3140);
  if (c && c->type == kControlButton) static_cast<Button*>(c)->hotKeys[2] = 0;
}

// The main window's own steps: the short-layout lists hidden, the info
// panel's page shown again, the layout and status bar brought up to date.
// The main screen registers its callbacks through the row's build step.
void MainAdded(Window* w) {
  for (uint32_t id : {339u, 343u, 347u, 351u, 337u, 338u}) WindowSendMessage(w, 145, id, kStateVisible, 0);
  InfoPanelShow(InfoPanelPage, g_InfoPanelObjectId, 0, 1);
  ApplyMainViewLayout();
  DrawStatusMoney();
  DrawStatusDate();
}

// The window of a mode from its layout, with its image sets; nothing (logged
// once) when the pack has no such layout.
Window* CreateScreenWindow(int mode) {
  const char* layout = LayoutOf(mode);
  if (!layout || !*layout || !PackHasItemNamed(layout)) {
    if (!g_LoggedMissing[mode]) {
      g_LoggedMissing[mode] = true;
      LogPrint("SetScreen: no layout for mode", mode);
    }
    return nullptr;
  }
  if (mode == 12) g_CampaignLook = CampaignIndex() == 1 ? kCampaignLookB : kCampaignLookA;
  for (int k = 0; k < kScreenImageSets && g_ScreenRows[mode].images[k] >= 0; ++k) AcquireSharedImage(ImageSetOf(mode, k));
  if (mode == 12) {
    g_CampaignFonts[0] = ResLoadFont(5);
    g_CampaignFonts[1] = ResLoadFont(8);
  }
  if (mode == 1) g_DeliveryFont = ControlLoadFont(kInfoPanelDeliveryFont);
  Window* w = new Window;
  WindowInit(w);
  WindowLoad(w, 0, 0, layout);
  if (g_ScreenRows[mode].extras) g_ScreenRows[mode].extras(w);
  UiAddWindow(w, 0, 0, 0);
  if (g_ScreenRows[mode].added) g_ScreenRows[mode].added(w);
  g_ScreenWindows[mode] = w;
  ++g_ScreenWindowSerials[mode];
  return w;
}

void DestroyScreenWindow(int mode) {
  Window* w = g_ScreenWindows[mode];
  if (!w) return;
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
  g_ScreenWindows[mode] = nullptr;
  for (int k = 0; k < kScreenImageSets && g_ScreenRows[mode].images[k] >= 0; ++k) ReleaseSharedImage(ImageSetOf(mode, k));
  if (mode == 12)
    for (Font*& f : g_CampaignFonts) {
      if (f) ResRelease(f);
      f = nullptr;
    }
  if (mode == 1 && g_DeliveryFont) {
    ResRelease(g_DeliveryFont);
    g_DeliveryFont = nullptr;
  }
  // The pictures the screens hold go with their windows: held on, one would
  // be released again after the cache let it go, perhaps from another object
  // at its address by then. The main window's message page loads its
  // picture again when the window comes back.
  if (mode == 1) InfoPanelReleasePicture();
  if (mode == 5) PlayerFreePortrait();
}

// The first station or train of the local company (0 none): a screen never
// opens on a rival's record, which its commands could then change.
uint32_t FirstOwn(RecordPool* pool, bool stations) {
  if (!pool) return 0;
  for (uint32_t id = PoolFirst(pool); id; id = PoolNext(pool, id)) {
    const uint32_t owner = stations ? GetStation(id)->owner : GetTrain(id)->owner;
    if (g_CurrentCompanyId > 0 && owner == static_cast<uint32_t>(g_CurrentCompanyId)) return id;
  }
  return 0;
}

int32_t* SelectionOf(int mode) {
  switch (mode) {
    case 2:
    case 6:
      return &g_SelectedStationId;
    case 3:
    case 7:
      return &g_SelectedTrainId;
    case 4:
    case 8:
      return &g_SelectedCompanyId;
    case 5:
    case 9:
      return &g_SelectedPlayerId;
    default:
      return nullptr;
  }
}

void ValidateSelection(int mode) {
  if (int32_t* id = SelectionOf(mode)) *id = DetailScreenChoice(mode, *id);
}

void ShowScreen(int mode) {
  ++RepaintHoldCount;
  if (mode == 1) {
    Window* w = g_ScreenWindows[1] ? g_ScreenWindows[1] : CreateScreenWindow(1);
    if (w) WindowShow(w, 1);
    SetSidePanelMode(0);
    SetBuildTool(0, 1, -1, -1, -1, -1);
    if (w && g_ScreenRows[1].build) g_ScreenRows[1].build();
  } else if (mode >= 2 && mode <= kScreenModes) {
    ValidateSelection(mode);
    Window* w = g_ScreenWindows[mode] ? g_ScreenWindows[mode] : CreateScreenWindow(mode);
    if (w && g_ScreenRows[mode].build) g_ScreenRows[mode].build();
    if (w) WindowShow(w, 1);
  }
  --RepaintHoldCount;
  UiUpdateScreen(1, 0);
}

void CloseScreen(int mode) {
  if (mode < 1 || mode > kScreenModes) return;
  if (mode == 1) {
    SetBuildTool(0, 0, -1, -1, -1, -1);
    if (g_ScreenWindows[1]) WindowShow(g_ScreenWindows[1], 0);
    return;
  }
  if (g_ScreenRows[mode].leave) g_ScreenRows[mode].leave();
  DestroyScreenWindow(mode);
}

// Groups shown, or hidden where money is not shown on the map (the free-edit
// or quiet-finance option outside the editor).
bool MoneyHidden() { return (g_GameState.free_edit || HideMoneyMapOption()) && !g_MapEditorFlag; }
void ShowGroup(uint32_t group) { UiPostMessage(MoneyHidden() ? 144 : 111, static_cast<int32_t>(group), kStateVisible, 0); }

int PaletteOf(int mode) {
  switch (mode) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    case 4: case 5: return 6;
    case 6: case 7: case 8: case 9: return 5;
    case 10: return 4;
    case 11: return 0;
    default: return CampaignIndex() == 1 ? 8 : 7;
  }
}

}  // namespace

int32_t DetailScreenChoice(int mode, int32_t id) {
  bool live = false;
  uint32_t first = 0;
  switch (mode) {
    case 2:
    case 6:
      live = id > 0 && StationIsLive(static_cast<uint32_t>(id));
      first = FirstOwn(g_StationPool, true);
      break;
    case 3:
    case 7:
      live = id > 0 && TrainIsLive(static_cast<uint32_t>(id));
      first = FirstOwn(g_TrainPool, false);
      break;
    case 4:
    case 8:
      live = id > 0 && CompanyIsLive(static_cast<uint32_t>(id));
      first = g_CompanyPool ? PoolNthIndex(g_CompanyPool, 0) : 0;
      break;
    case 5:
    case 9:
      live = id > 0 && PlayerIsLive(static_cast<uint32_t>(id));
      first = g_PlayerPool ? PoolNthIndex(g_PlayerPool, 0) : 0;
      break;
    default:
      return id;
  }
  return id < 0 || live ? id : static_cast<int32_t>(first);
}

Window* ScreenWindow(int mode) { return mode >= 1 && mode <= kScreenModes ? g_ScreenWindows[mode] : nullptr; }
uint32_t ScreenWindowSerial(int mode) { return mode >= 1 && mode <= kScreenModes ? g_ScreenWindowSerials[mode] : 0; }

void SetScreen(int mode, int repaintNow) {
  if (mode == g_CurrentScreenMode) return;
  if (mode == 12 && g_EnsureCampaignMap) g_EnsureCampaignMap(CampaignIndex());
  ++RepaintHoldCount;
  AmbientNextUpdate = 0;
  const int old = g_CurrentScreenMode;
  if (old == 3 && g_TrainScreenCommit) g_TrainScreenCommit();
  if (old != -1) CloseScreen(old);

  // Network state: the set-up screen is the lobby.
  if (mode == 11) {
    NetClose();
    BatchSendEnabled = 0;
    InGameFlag = 0;
    ImmediateSpeedCommands = 0;
    CommandClearBatchHistory();
  } else if (NetPlayerCount() <= 1) {
    InGameFlag = 1;
  }

  // Back on the map, the side panel shows what the screen left showed.
  if (mode == 1) {
    switch (old) {
      case 2: case 6: SetSidePanelTab(0, 0); SelectStation(g_SelectedStationId); break;
      case 3: case 7: SetSidePanelTab(1, 0); SelectTrain(g_SelectedTrainId); break;
      case 4: case 8: SetSidePanelTab(3, 0); SelectCompany(g_SelectedCompanyId); break;
      case 5: case 9: SetSidePanelTab(2, 0); SelectPlayer(g_SelectedPlayerId); break;
      default: break;
    }
  } else {
    FollowedTrain = 0;
  }

  // Sounds of the screen left.
  switch (old) {
    case 1: UpdateAmbientSounds(0, 1); break;
    case 3:
      if (g_TrainScreenSound >= 0) SfxStopByHandle(g_TrainScreenSound);
      g_TrainScreenSound = -1;
      break;
    case 4: case 5: case 10: StopLoop(kClockLoop); break;
    case 12:
      if (g_CampaignLoop) StopLoop(g_CampaignLoop);
      g_CampaignLoop = nullptr;
      break;
    default: break;
  }

  g_CurrentScreenMode = mode;
  FlatColourScreenMode = mode;
  if (mode != -1) {
    // Without the UI (a world made headless) there is no display to colour.
    if (UiStarted) {
      ChangePalette(PaletteOf(mode));
      if (ColourDepthIndex == 1 && (mode == 1 || mode == 3)) ShadeTablesRebuild();
    }
    ShowScreen(mode);
    switch (mode) {
      case 1:
        if (g_OverlayFontsHeld) {
          MapViewOverlayFontsRelease();
          g_OverlayFontsHeld = false;
        }
        ShowGroup(354);
        Music(1);
        UpdateAmbientSounds(1, 0);
        UpdateSpeedGauge();
        break;
      case 2: case 3: case 6: case 7: {
        const uint32_t group = mode == 2 ? 681 : mode == 3 ? 781 : mode == 6 ? 1287 : 1387;
        const bool station = mode == 2 || mode == 6;
        ShowGroup(group);
        UiPostMessage(110, static_cast<int32_t>(group + 1), MoneyHidden() ? (station ? 16 : 17) : (station ? 11 : 12), 0);
        Music(1);
        break;
      }
      case 4: case 5: case 10:
        PlayLoop(kClockLoop, mode == 10 ? 50 : 70);
        Music(1);
        break;
      case 8: case 9: Music(1); break;
      case 11:
        UiShowCentreMessage("", 1, 0);
        Music(0);
        break;
      case 12:
        // The builder may have changed the campaign: the loop follows it.
        g_CampaignLoop = kCampaignLoops[CampaignIndex()];
        PlayLoop(g_CampaignLoop, 75);
        UiShowCentreMessage("", 1, 0);
        Music(-1);
        break;
      default: break;
    }
    UiPostMessage(103, kChatAreaId, mode == 2 ? 5 : (mode == 4 || mode == 5) ? 4 : 0, 0);
  }
  --RepaintHoldCount;
  if (repaintNow) UiUpdateScreen(1, 0);
  AmbientSoundResetTimer();
  InfoPanelShownAt = BackendGetTicks();
}

bool ScreenWindowsDestroy() {
  const bool main = g_ScreenWindows[1] != nullptr;
  for (int mode = 1; mode <= kScreenModes; ++mode) DestroyScreenWindow(mode);
  return main;
}

void ScreenLoopKeep() {
  if (!g_ScreenLoop.name || !SfxIsOpen() || SfxDeviceEpoch() == g_ScreenLoop.epoch) return;
  PlayLoop(g_ScreenLoop.name, g_ScreenLoop.volume);
}

void ScreenLoopStop() {
  if (g_ScreenLoop.name) StopLoop(g_ScreenLoop.name);
}

int ScreenHandle(UiMessage* msg) {
  const int mode = g_CurrentScreenMode;
  if (mode < 1 || mode > kScreenModes || !g_ScreenRows[mode].handler) return 1;
  return g_ScreenRows[mode].handler(msg);
}

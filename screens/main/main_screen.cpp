#include "screens/main/main_screen.h"

#include <strings.h>

#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "engine/core/engine.h"
#include "platform/backend/backend.h"
#include "platform/core/fatal_stop.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "render/map_view.h"
#include "render/sound/ambient_sounds.h"
#include "render/overview/overview_map.h"
#include "render/views/map_view_list.h"
#include "scenario/files/file_notices.h"
#include "scenario/events/event_firing.h"
#include "scenario/files/saving.h"
#include "scenario/settings.h"
#include "scenario/undo/undo.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/small_dialogs.h"
#include "scenario/game_file_header.h"
#include "screens/editor/map_settings_dialog.h"
#include "screens/files/file_menu.h"
#include "screens/files/settings_dialog.h"
#include "screens/main/ambient_sound.h"
#include "screens/main/camera.h"
#include "screens/main/screen_sounds.h"
#include "screens/main/status_bar.h"
#include "screens/manager/game_input.h"
#include "screens/manager/screen_manager.h"
#include "screens/panels/info_panel.h"
#include "screens/panels/panel_clicks.h"
#include "screens/panels/side_panel.h"
#include "screens/tools/build_tools.h"
#include "screens/tools/builder_panels.h"
#include "sim/stations/cargo_type.h"
#include "screens/tools/terrain_brushes.h"
#include "screens/tools/track_laying.h"
#include "screens/trains/train_screen.h"
#include "sim/clock/game_tick.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/commands/construction_rules.h"
#include "sim/trains/train.h"
#include "sim/trains/train_incidents.h"
#include "ui/controls/button.h"
#include "ui/controls/control_base.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"
#include "ui/ui_messages.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/map/map_grid.h"
#include "world/state/calendar.h"
#include "world/state/game_date.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/towns/city.h"

int32_t g_TickSuppressCount = 0;
uint32_t HintTimers[4] = {0, 0, 0, 0};

namespace {

constexpr int32_t kMainView = 253, kSmallView = 254, kGauge = 352, kOverviewButton = 221;
constexpr int32_t kStateChecked = 32;
constexpr int32_t kTextNotAllowed = 23, kTextNoTrain = 2342, kTextFindPlace = 2866, kTextNoPlace = 2867,
                  kTextQuit = 358, kTextGoToYear = 416, kTextNoOwnStation = 348, kTextNoOwnTrain = 349,
                  kTextNoCompany = 336;
constexpr uint32_t kCtrl = 4, kShifts = 3;
// The editor's undo button, its faces in "mwtools.imb" (each a normal frame
// and the pressed one after it) and its status texts.
constexpr int32_t kUndoButton = 210, kTextUndo = 49, kTextRedo = 50;
constexpr uint32_t kUndoFaceFrame = 18, kRedoFaceFrame = 41;
// Pointer events carry the held buttons with the modifiers: the left one.
constexpr uint32_t kLeftHeld = 0x400;
constexpr uint32_t kKeyEscape = 27, kKeyUp = 273, kKeyDown = 274, kKeyRight = 275, kKeyLeft = 276, kKeyF5 = 286,
                   kKeyF12 = 293;
uint32_t g_BuiltFor = 0;  // the serial of the main window set up last
// Escape acts on its release, so a press spent elsewhere (a text field or a
// report that Escape leaves) must not act through its release here.
bool g_EscapePressedHere = false;

MapView* MainView() {
  int32_t* data = FindGameViewData();
  return data ? MapViewOfData(data) : nullptr;
}

void Box(int32_t text) { ShowMessageBox(GetText(text), 1); }

// The train the side panel has chosen, when it is still there.
Train* PanelTrain() { return SidePanelTrain > 0 ? LiveTrain(static_cast<uint32_t>(SidePanelTrain)) : nullptr; }

bool Checked(int32_t id) {
  const Control* c = UiFindControl(id);
  return c && (c->state & kStateChecked);
}
void Uncheck(int32_t id) { UiPostMessage(145, id, kStateChecked, 0); }

Company* Current() { return g_CurrentCompanyId > 0 ? LiveCompany(static_cast<uint32_t>(g_CurrentCompanyId)) : nullptr; }

// The toolbar's tool buttons, one row each: the tool a checked button
// chooses, the scenario switch it needs, its refusal without a company (and
// whether free-edit lifts it) and without cash.
struct ToolButton {
  int32_t id, mode, force;
  int flag;  // ToolEnableFlag, -1 none
  int32_t noCompanyText;
  bool freeEditNeedsNoCompany;
  int32_t noCashText;
};
constexpr ToolButton kToolButtons[] = {
    {201, 102, 0, -1, 0, false, 0},
    {202, 100, 0, -1, 0, false, 0},
    {203, 101, 0, -1, 0, false, 0},
    {204, 103, 0, -1, 0, false, 0},
    {205, 18, 0, -1, 0, false, 0},
    {206, 4, 1, kToolEnableTrack, 337, false, 338},
    {207, 8, 0, kToolEnableBulldozer, 339, true, 0},
    {208, 14, 0, kToolEnableStations, 340, false, 341},
    {209, 15, 0, -1, 0, false, 0},
    {221, 17, 0, -1, 0, false, 0},
};

void ToolButtonClicked(const ToolButton& row) {
  auto refuse = [&](int32_t text) {
    Uncheck(row.id);
    Box(text);
  };
  if (row.flag >= 0 && !ToolEnabled(static_cast<ToolEnableFlag>(row.flag))) return refuse(kTextNotAllowed);
  if (BuildToolRefused(row.mode)) return refuse(kTextNotAllowed);
  if (row.noCompanyText && !Current() && !(row.freeEditNeedsNoCompany && ConstructionFreeEdit()))
    return refuse(row.noCompanyText);
  if (!Checked(row.id)) return SetBuildTool(0, 0, -1, -1, -1, -1);
  if (row.noCashText && !ConstructionFreeEdit() && CompanyBalanceItem(Current(), kBalanceCash) <= 0)
    return refuse(row.noCashText);
  SetBuildTool(row.mode, row.force, -1, -1, -1, -1);
  if (row.id == 208) MarkHintSeen(6);
}

void Repaint() { UiUpdateScreen(1, 0); }

// A press on the gauge or a move while it is held.
int GaugeDrag(const UiMessage* msg) {
  const int32_t speed = SpeedAtGaugeY(msg->y);
  if (speed != static_cast<int32_t>(g_GameState.game_speed)) SendGameSpeed(speed);
  return 0;
}

void FindPlace() {
  char buf[64] = "";
  if (!ShowInputBox(GetText(kTextFindPlace), 5, buf, 30) || !buf[0]) return;
  const size_t n = std::strlen(buf);
  for (uint8_t kind : {uint8_t{0}, uint8_t{2}}) {
    for (uint32_t i = 0; City* c = CityNth(i); ++i) {
      if (c->kind != kind || strncasecmp(c->name, buf, n) != 0) continue;
      if (MapView* v = MainView()) CameraCenterOn(v, 0, 0, c->x, c->y);
      Repaint();
      return;
    }
  }
  Box(kTextNoPlace);
}

// The detail screens of the side panel's tabs.
const int kPanelDetailScreens[4] = {2, 3, 5, 4};

// The record the detail key opens from the side panel's tab (0 stations, 1
// trains, 2 players, 3 companies): the panel's choice while it lasts, else
// the first the tab would list (the company's own stations and trains, the
// companies in play). With none (an empty tab) the result is 0 and the key
// is refused as the detail screens' other ways in refuse it: the tab's text
// in a box, not a screen opened on nothing.
int32_t PanelDetailChoice(int tab, int32_t chosen) {
  static const int32_t kRefusals[4] = {kTextNoOwnStation, kTextNoOwnTrain, 0, kTextNoCompany};
  int32_t id = DetailScreenChoice(kPanelDetailScreens[tab], chosen);
  if (tab == 3) {
    const Company* c = chosen > 0 ? LiveCompany(static_cast<uint32_t>(chosen)) : nullptr;
    const Company* first = c && c->active ? c : ActiveCompanyNth(0);
    id = first ? static_cast<int32_t>(first->id) : 0;
  }
  if (id == 0 && kRefusals[tab]) Box(kRefusals[tab]);
  return id;
}

int Key(const UiMessage* msg) {
  const uint32_t key = static_cast<uint32_t>(msg->b), mods = static_cast<uint32_t>(msg->d);
  const bool ctrl = mods & kCtrl;
  // The screen update timings, for a debugging run only.
  if (ctrl && (mods & kShifts) && key >= '1' && key <= '3') {
    if (g_LogLevel != 0) RedrawBenchmark(static_cast<int32_t>(key - '1'));
    return 1;
  }
  if (key >= '6' && key <= '9') return OverviewSubModeKey(static_cast<int32_t>(key - '6')), 1;
  if (key == '0') return OverviewSubModeKey(4), 1;
  if (key >= kKeyF5 && key <= kKeyF12) {
    if (ctrl)
      ViewBookmarkStore(static_cast<int32_t>(key - 282));
    else if (mods & kShifts)
      ViewBookmarkRecall(static_cast<int32_t>(key - 282));
    else
      return 1;
    return 0;
  }
  if (key == kKeyUp || key == kKeyDown || key == kKeyLeft || key == kKeyRight) {
    const int step = ctrl ? 180 : 60;
    if (MapView* v = MainView())
      ScrollViewBy(v, key == kKeyLeft ? -step : key == kKeyRight ? step : 0,
                   key == kKeyUp ? -step : key == kKeyDown ? step : 0);
    GameTickInModal(0);
    return 1;
  }
  switch (key) {
    case 'f':
      if (!ctrl) return 1;
      FindPlace();
      return 0;
    case 'g':
    case 'p':
      if (key == 'p' && !ctrl) return 1;
      if (g_GameSettings) {
        uint32_t& w = g_GameSettings->words[key == 'g' ? 15 : 16];
        w = !w;
        SaveSettings();
      }
      UiRedrawViews();
      return 1;
    case 'l':
      if (ctrl) MenuLoadGame();
      return 1;
    case 's':
      if (ctrl) MenuSaveGame();
      return 1;
    case 'q':
      if (ShowMessageBox(GetText(kTextQuit), 3) == 102) ShutDown(nullptr);
      return 1;
    case 't':
      if (!ctrl) return 1;
      if (PanelTrain())
        FollowedTrain = static_cast<uint32_t>(SidePanelTrain);
      else
        Box(kTextNoTrain);
      return 1;
    case 'b':
    case 'c':
    case 'r': {
      if (!ctrl || NetPlayerCount() > 1) return 1;
      Train* t = PanelTrain();
      if (!t) return Box(kTextNoTrain), 1;
      if (key == 'b') TrainBreakDown(t, 1);
      if (key == 'c') TrainCrash(t, 1);
      if (key == 'r') TrainRob(t, 1);
      return 1;
    }
    case 'd': {
      // What the side panel has chosen on its tab, which the detail screen
      // then shows.
      int32_t* const kPanel[4] = {&SidePanelStation, &SidePanelTrain, &SidePanelPlayer, &SidePanelCompany};
      int32_t* const kShown[4] = {&g_SelectedStationId, &g_SelectedTrainId, &g_SelectedPlayerId, &g_SelectedCompanyId};
      const int tab = SidePanelTab & 3;
      if (*kPanel[tab] < 0) return 1;
      const int32_t shown = PanelDetailChoice(tab, *kPanel[tab]);
      if (shown == 0) return 1;
      *kShown[tab] = shown;
      SetScreen(kPanelDetailScreens[tab], 1);
      return 1;
    }
    default:
      return 1;
  }
}

void ChooseTab(int32_t id) {
  static const int kTabs[4] = {0, 1, 3, 2};
  SetSidePanelTab(kTabs[id - 257], 0);
}

int Clicked(const UiMessage* msg) {
  const int32_t id = static_cast<int32_t>(msg->a);
  for (const ToolButton& row : kToolButtons)
    if (row.id == id) return ToolButtonClicked(row), 1;
  MapView* view = MainView();
  switch (id) {
    case 3603:
    case 3604:
      // All or no cargo shown, of the cargo in use since before this year.
      for (int c = 0; c < kOverviewCargoKinds; ++c) {
        const bool shown = id == 3603 && g_GameState.cargo_in_use[c] &&
                           static_cast<int32_t>(g_CargoTypes[c].firstYear) < g_GameState.date.year;
        OverviewCargoFlags[c] = static_cast<uint8_t>(shown ? OverviewCargoFlags[c] | 1 : OverviewCargoFlags[c] & ~1);
      }
      OverviewCargoRefresh();
      Repaint();
      return 0;
    case 210:
      if (g_UndoAvailable)
        UndoAction();
      else if (g_RedoAvailable)
        RedoAction();
      return 1;
    case 211: OpenMapSettingsDialog(&g_GameFileHeader); Repaint(); return 1;
    case 212: {
      if (!ToolEnabled(kToolEnableTrains)) return Box(kTextNotAllowed), 1;
      if (!Current()) return Box(342), 1;
      TrainBuyDialog(0, 0);
      return 1;
    }
    case 213:
      if (ToolEnabled(kToolEnableStockMarket))
        SetScreen(10, 1);
      else
        Box(kTextNotAllowed);
      return 1;
    case 214: OpenSettingsDialog(); Repaint(); return 1;
    case 215: OpenFileOptions(); return 1;
    case 216: case 217:
      if (view) RotateViewBy(view, id == 216 ? 1 : -1);
      if (view) SetCompassControls(view->rotation);
      Repaint();
      return 1;
    case 218: case 219:
      if (view) ZoomViewBy(view, id == 218 ? -1 : 1);
      Repaint();
      return 1;
    case 220: {
      static const int kLists[4] = {6, 7, 9, 8};
      SetScreen(kLists[SidePanelTab & 3], 1);
      return 1;
    }
    case 222: SetSidePanelMode(SidePanelMode ? 0 : 1); return 1;
    // The tab buttons: a mouse press reaches the screen only as the click
    // the button reports on release (its press stays inside the button's
    // hold); a hot key reports both, and the second choice of the same tab
    // does nothing.
    case 257: case 258: case 259: case 260: ChooseTab(id); return 1;
    case kMainView:
      if (TrackDragActive) ConfirmLayTrack(const_cast<UiMessage*>(msg));
      return 1;
    default:
      return 1;
  }
}

int Pressed(UiMessage* msg) {
  const int32_t id = static_cast<int32_t>(msg->a);
  if (msg->code == 202 && id >= 3701 && id <= 3799) {
    OverviewCargoToggle(id - 3701);
    Repaint();
    return 1;
  }
  if (const int panel = PanelPressed(msg); panel >= 0) return panel;
  MapView* view = MainView();
  switch (id) {
    case kMainView:
      if (msg->d & kCtrl) {
        const int32_t* r = FindGameViewScreenRect();
        if (view && r) ScrollViewBy(view, msg->x - r[0] - r[2] / 2, msg->y - r[1] - 243);
        Repaint();
      } else {
        BuildToolClick(msg);
      }
      return 1;
    case 257: case 258: case 259: case 260: ChooseTab(id); return 1;
    case 266:
      if (g_MapEditorFlag) GoToYearDialog();
      return 1;
    case 267:
      g_GameState.money_toggle = !g_GameState.money_toggle;
      DrawStatusMoney();
      Repaint();
      return 1;
    case kSmallView:
      CameraLookAtPanelObject(view, InfoPanelPage, g_InfoPanelObjectId);
      Repaint();
      return 1;
    case 269: UpdateAmbientSounds(0, 0); return 1;
    case 282: case 283: case 284:
      if (view) RotateViewBy(view, 285 - id);
      if (view) SetCompassControls(view->rotation);
      PlayScreenSound("tab__61m.raw");
      Repaint();
      return 0;
    case kGauge: return GaugeDrag(msg);
    case 3605: SetBuildTool(kOverviewToolMode, 0, 4, static_cast<int32_t>(msg->c), -1, -1); return 1;
    default: return 1;
  }
}

// The tutorial map loaded from its saved game at its first months starts
// the tutorial once per user: its request events show their messages only.
bool TutorialStart() {
  if (!g_GameSettings || SettingsU32(kSettingsTutorialStarted) != 0) return false;
  const DateRecord& d = g_GameState.date;
  if (d.year != 1870 || d.month > 2 || g_MapWidth != 300 || g_MapHeight != 300 || ActivePlayerCount() != 2 ||
      NetPlayerCount() != 1 || !g_LoadedGame)
    return false;
  g_GameState.tutorial = 1;
  SetSettingsU32(kSettingsTutorialStarted, 1);
  SaveSettings();
  g_EventTestMode = 1;
  EventsFire(kTriggerRequest);
  g_EventTestMode = 0;
  return true;
}

// The main screen's own tutorial hints, each at most once (the hint box
// itself keeps the seen flags and shows them only on the tutorial map).
// Returns false where the tip of the day must not follow.
bool ScheduleHints(uint32_t now) {
  if (g_MapEditorFlag) return ShowTutorialHint(18), false;
  if (g_GameState.free_edit) return ShowTutorialHint(16), false;
  if (g_GameState.option_level != 0 && TutorialHintSeen(15)) ShowTutorialHint(17);
  if (!HintTimers[0]) HintTimers[0] = now;
  ShowTutorialHint(1);
  if (!HintTimers[1]) HintTimers[1] = now;
  if (now - HintTimers[1] > 30000) ShowTutorialHint(2);
  const Company* c = Current();
  if (c && TutorialHintSeen(2) && TutorialHintSeen(3)) {
    if (!TutorialHintSeen(4)) {
      ShowTutorialHint(4);
    } else if (!TutorialHintSeen(5) && BuildToolMode == 4 && c->track_cells > 5) {
      ShowTutorialHint(5);
    } else if (BuildToolMode == 0 && !TutorialHintSeen(6)) {
      if (!HintTimers[2]) HintTimers[2] = now;
      else if (now - HintTimers[2] > 10000) ShowTutorialHint(6);
    }
  }
  if (c && TutorialHintSeen(7) && c->station_count > 1) {
    ShowTutorialHint(8);
    if (!HintTimers[3]) HintTimers[3] = now;
  }
  if (HintTimers[3] && now - HintTimers[3] > 300000) ShowTutorialHint(10);
  if (now - HintTimers[0] > 600000 && SettingsU8(kSettingsTenMinutesPlayed) == 0) {
    SetSettingsU8(kSettingsTenMinutesPlayed, 1);
    SaveSettings();
  }
  if (c && now - LastHintShownAt > 10000 && CompanyBalanceItem(c, kBalanceCash) < 200000) ShowTutorialHint(14);
  return true;
}

void Idle() {
  if (TutorialStart()) return;
  if (SettingsU32(kSettingsTutorialHints) != 0 && ModalDepth == 0 && !ScheduleHints(BackendGetTicks())) return;
  if (!TipOrHintShown) ShowTipOfTheDay();
}

// Message 128 with a draw callback for the control.
void RouteToControl(int32_t id, uint32_t code, uintptr_t b) {
  UiMessage m{};
  m.code = code;
  m.a = static_cast<uint32_t>(id);
  m.b = b;
  UiRouteMessage(&m);
}

void RouteCallback(int32_t id, uintptr_t callback) { RouteToControl(id, 128, callback); }

void MainBuild() {
  Window* w = ScreenWindow(1);
  if (!w) return;
  // Every showing: a new window may come at the address of an old one.
  SidePanelWindowBuilt();
  if (ScreenWindowSerial(1) == g_BuiltFor) return;
  g_BuiltFor = ScreenWindowSerial(1);
  RouteCallback(269, reinterpret_cast<uintptr_t>(&PaintMapControl));
  RouteCallback(268, reinterpret_cast<uintptr_t>(&DrawScreenBorders));
  SetMainScreenEditorMode(g_MapEditorFlag);
  if (MapView* v = MainView()) SetCompassControls(v->rotation);
  UpdateSpeedGauge();
}

// A move over the map is not hovered while more input waits (a hover may
// search a route). The last such move is kept: a press or release that comes
// where it was has it hovered first, so the tools act on what the hover
// would have shown there (a station's direction, the track's first step,
// the cell to clear, the drag's end).
UiMessage SkippedMove{};

void HoverSkippedMoveAt(const UiMessage* msg) {
  if (SkippedMove.code != 6) return;
  UiMessage move = SkippedMove;
  SkippedMove = UiMessage{};
  if (move.x == msg->x && move.y == msg->y) BuildToolHover(&move);
}

}  // namespace

void SendGameSpeed(int32_t speed) {
  CmdSetGameSpeed c;
  CommandInit(&c, kCmdSetGameSpeed);
  c.step = kGameSpeedAbsolute;
  c.speed = static_cast<int8_t>(speed);
  CommandSubmit(&c.header);
}

bool MainWindowExists() { return ScreenWindow(1) != nullptr; }

int32_t SpeedAtGaugeY(int32_t y) {
  const int32_t value = static_cast<int32_t>((y - SpeedGaugeBase() - 5) / 2.6);
  const int32_t speed = 10 - value;
  return speed < 0 ? 0 : speed > 10 ? 10 : speed;
}

void OverviewSubModeKey(int32_t n) {
  ++RepaintHoldCount;
  Control* c = UiFindControl(kOverviewButton);
  auto pressAndClick = [c] {
    if (!c || c->type != kControlButton) return;
    UiMessage m{};
    ButtonPress(static_cast<Button*>(c), &m);
    Delay(50);
    ButtonClick(static_cast<Button*>(c), &m);
  };
  if (!Checked(kOverviewButton)) {
    ToolGroupMemory[kOverviewToolMode][0] = static_cast<int8_t>(n);
    pressAndClick();
    SetBuildTool(kOverviewToolMode, 0, -1, -1, -1, -1);
  } else if (BuildToolMode == kOverviewToolMode && BuildToolParams[0] == n) {
    pressAndClick();
    SetBuildTool(0, 0, -1, -1, -1, -1);
  } else {
    PlayScreenSound("radio61m.raw");
    SetBuildTool(kOverviewToolMode, 0, n, -1, -1, -1);
  }
  --RepaintHoldCount;
  Repaint();
}

void GoToYearDialog() {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", static_cast<int>(g_GameState.date.year));
  if (!ShowInputBox(GetText(kTextGoToYear), 5, buf, 4)) return;
  char* end = nullptr;
  const long year = std::strtol(buf, &end, 10);
  if (end == buf || *end || year < 1800 || year > 9999) return;
  DateRecord date;
  SetDateRecord(&date, static_cast<int32_t>(year), 1, 1, 0, 0);
  SetGameDate(date);
  UiInvalidateScreen();
  Repaint();
}

int MainScreenProc(UiMessage* msg) {
  if (BuilderPanelWindow && BuilderPanelCommand(msg) == 0) return 0;
  if (msg->code == 3 || ((msg->code == 202 || msg->code == 203) && msg->a == static_cast<uint32_t>(kMainView)))
    HoverSkippedMoveAt(msg);
  switch (msg->code) {
    case 0:
      Idle();
      return 1;
    case 3:
      if (TrackDragActive) ConfirmLayTrack(msg);
      RaiseDragEnd();
      return 1;
    case 6: {
      const Control* gauge = UiFindControl(kGauge);
      if (gauge && (gauge->state & kStatePressed)) return GaugeDrag(msg);
      // A release that a box took (one opened by the game in mid-drag) never
      // reaches the screen: a move without the button ends the drag as
      // Escape does, rather than leaving its line following the pointer.
      if (TrackDragActive && !(msg->d & kLeftHeld)) {
        CancelToolPreview();
        TrackDragActive = 0;
      }
      SkippedMove = UiMessage{};
      if (msg->a == static_cast<uint32_t>(kMainView)) {
        if (InputQueueCount() == 0) {
          BuildToolHover(msg);
        } else {
          SkippedMove = *msg;
          SkippedMove.source = nullptr;
        }
        return 1;
      }
      CancelToolPreview();
      return 1;
    }
    case 7:
      if (msg->b == kKeyEscape) g_EscapePressedHere = true;
      return Key(msg);
    case 8:
      if (msg->b == kKeyEscape) {
        if (!g_EscapePressedHere) return 1;
        g_EscapePressedHere = false;
      }
      if (msg->b == kKeyEscape && BuildToolMode == kTrackToolMode) {
        if (TrackDragActive) {
          CancelToolPreview();
          TrackDragActive = 0;
        } else {
          SetBuildTool(0, 0, -1, -1, -1, -1);
        }
        return 0;
      }
      return 1;
    case 202:
    case 204:
      return Pressed(msg);
    case 203:
      return Clicked(msg);
    default:
      return 1;
  }
}

int MainScreenInputFirst(UiMessage* msg) {
  // A right press drops a track drag before any control takes it as a
  // request for help.
  if (msg && msg->code == 4 && TrackDragActive && g_CurrentScreenMode == 1) {
    CancelToolPreview();
    TrackDragActive = 0;
    return 0;
  }
  return HandleDisplayKeys(msg);
}

void InstallMainScreen() {
  g_ScreenRows[1].handler = MainScreenProc;
  g_ScreenRows[1].build = MainBuild;
  g_SetCompassControls = SetCompassControls;
  g_FileNotices.resetTool = [] {
    TrackDragActive = 0;
    SetBuildTool(0, 0, -1, -1, -1, -1);
  };
  g_FileNotices.editorActive = [] { return static_cast<int>(g_MapEditorFlag); };
  g_FileNotices.setEditorMode = [](int editor) { SetMainScreenEditorMode(editor); };
  g_FileNotices.worldLoaded = [] {
    InfoPanelCheckSaved();
    RefreshMainFrameAfterLoad();
    DrawStatusDate();
    DrawStatusMoney();
  };
  g_FileNotices.getMainView = [](MainViewPlace* place) {
    MapView* v = MainView();
    if (!v) return false;
    *place = MainViewPlace{static_cast<uint32_t>(v->origin_x), static_cast<uint32_t>(v->origin_y),
                           static_cast<uint32_t>(v->rotation), static_cast<uint32_t>(v->zoom)};
    return true;
  };
  g_FileNotices.setMainView = [](const MainViewPlace& place) {
    MapView* v = MainView();
    if (!v) return;
    ZoomViewTo(v, static_cast<int32_t>(place.zoom));
    RotateViewTo(v, static_cast<int32_t>(place.rotation & 3));
    ScrollViewTo(v, static_cast<int32_t>(place.originX), static_cast<int32_t>(place.originY));
    SetCompassControls(v->rotation);
  };
  g_FileNotices.undoButton = [](int state) {
    // 0 nothing kept: the undo face, inactive; 1 undo: the undo face; 2 redo
    // only: the redo face, so the button says what a press will do. Sent at
    // once: the status text goes by its address.
    const bool redo = state == 2;
    RouteToControl(kUndoButton, 116, redo ? kRedoFaceFrame : kUndoFaceFrame);
    RouteToControl(kUndoButton, 118, (redo ? kRedoFaceFrame : kUndoFaceFrame) + 1);
    RouteToControl(kUndoButton, state ? 101 : 145, kStateActive);
    if (state) RouteToControl(kUndoButton, 112, reinterpret_cast<uintptr_t>(GetText(redo ? kTextRedo : kTextUndo)));
    UiUpdateScreen(1, 0);
  };
}

// The train detail screen: cab, throttle, gauges, the strip and its revenue
// report, the steps between the company's trains and the screen switches.
// The route and its stops are edited in train_stops.cpp.
#include "screens/trains/train_screen.h"

#include <strings.h>

#include <initializer_list>

#include "economy/company.h"
#include "economy/company_assets.h"
#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "platform/backend/backend.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "render/route_map/route_map.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/small_dialogs.h"
#include "screens/manager/screen_manager.h"
#include "screens/trains/train_screen_util.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/stations/station.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_status.h"
#include "sim/trains/vehicle_type.h"
#include "ui/controls/control_base.h"
#include "ui/controls/picture.h"
#include "ui/controls/control_draw.h"
#include "world/state/view_notify.h"
#include "ui/ui_manager.h"
#include "ui/ui_messages.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

// Runs the detail screen of the selected train. TrainScreenBuild sets up the cab, strip and route
// view, and TrainScreenProc offers presses and clicks to the stop editor first and then handles
// throttle, row buttons and screen switches itself. Changes to a train are submitted as commands,
// not written to the train here. Changing trains goes through SelectTrainInPanel, which must
// finish the old train's edits and remove its strip controls before the new one is selected and
// built. g_TrainScreen holds what this code shares with the rows and the stop editor.
TrainScreenState g_TrainScreen = {0, -1, 0, 0, -1, -1, 0, 0};

namespace {

constexpr int kHintTrain = 9;
constexpr int32_t kTextNoStation = 348, kTextNoCompany = 336;
constexpr uint32_t kStripRefreshMs = 2000;
// Used by both the first build and the timed rebuild of the strip, so that its controls return to
// the same place.
constexpr int kStripX = 26, kStripY = 586, kStripW = 973, kStripH = 123;

// What changes with the engine class: the pictures, the index of the running sound in
// g_SoundDescs, and the rectangle of the throttle area.
struct ClassLook {
  const char* cab;
  const char* sand;
  const char* oil;
  const char* lever;
  const char* dial;
  int sound;
  int x, y, w, h;
};
// Indexed by engine class, so the order must stay steam, diesel, electric.
constexpr ClassLook kClassLooks[3] = {
    {"td_steam.imb", "tds_sand.imb", "tds_oil.imb", "tds_thro.imb", "tds_thdi.imb", 35, 445, 7, 50, 158},
    {"td_diese.imb", "tdd_sand.imb", "tdd_oil.imb", "tdd_thro.imb", "tdd_thdi.imb", 94, 92, 224, 195, 56},
    {"td_elect.imb", "tde_sand.imb", "tde_oil.imb", "tde_thro.imb", "tde_thdi.imb", 99, 85, 210, 194, 69},
};
// The controls whose state TrainScreenBuild takes away when no train is shown.
constexpr uint32_t kRouteButtons[] = {706, 707, 708, 710, 711, 712, 713, 714, 715, 716};

Window* Win() { return ScreenWindow(3); }

// Does nothing while the window is missing, so callers need not check for it.
void Send(uint32_t code, uint32_t id, uintptr_t b = 0, uint32_t c = 0) {
  if (Window* w = Win()) WindowSendMessage(w, code, id, b, c);
}

// The result is always 0 to 2 and can index kClassLooks: an unknown model or class counts as 0,
// steam.
int EngineClassOf(const Train* t) {
  const int32_t model = TrainGetEngineModel(t);
  if (model < 0 || model >= kEngineModelCount) return 0;
  const int c = g_EngineModels[model].engineClass;
  return c >= 0 && c <= 2 ? c : 0;
}

void BuildCab(Train* t) {
  const int c = EngineClassOf(t);
  const ClassLook& look = kClassLooks[c];
  // The sound starts anew only when none plays or the class differs, so going from one steam train
  // to another does not interrupt it.
  if (g_TrainScreenSound < 0 || g_TrainScreen.engineClass != c) {
    if (g_TrainScreenSound >= 0) SfxStopByHandle(g_TrainScreenSound);
    g_TrainScreenSound = SfxPlay(&g_SoundDescs[look.sound], 1, 50, -1, 0);
    g_TrainScreen.engineClass = c;
  }
  for (uint32_t id : {739u, 740u, 741u}) Send(122, id, reinterpret_cast<uintptr_t>(look.cab));
  Send(c == 0 ? 111 : 144, 748, kStateVisible);
  Send(c == 1 ? 111 : 144, 749, kStateVisible);
  Send(c == 2 ? 111 : 144, 750, kStateVisible);
  // Only the steam cab has a water gauge.
  if (c == 0) Send(101, kTrainWaterGauge, kStateVisible);
  else Send(145, kTrainWaterGauge, kStateVisible);
  // Back to frame 0 before the picture sets are swapped, so no frame number of the former class is
  // carried over. UpdateTrainCabGauges sets the real frames at the end of the build.
  for (uint32_t id : {kTrainOilGauge, kTrainSandGauge, kTrainThrottleLever, kTrainThrottleDial}) Send(110, id, 0);
  Send(122, kTrainOilGauge, reinterpret_cast<uintptr_t>(look.oil));
  Send(122, kTrainSandGauge, reinterpret_cast<uintptr_t>(look.sand));
  Send(122, kTrainThrottleLever, reinterpret_cast<uintptr_t>(look.lever));
  Send(122, kTrainThrottleDial, reinterpret_cast<uintptr_t>(look.dial));
  Send(101, kTrainThrottleDial, kStateVisible);
  // Throttle measures the pointer against this rectangle, so it has to follow the lever of the
  // class.
  Send(115, kTrainThrottleArea, static_cast<uintptr_t>(look.x), static_cast<uint32_t>(look.y));
  Send(106, kTrainThrottleArea, static_cast<uintptr_t>(look.w));
  Send(107, kTrainThrottleArea, static_cast<uintptr_t>(look.h));
  Send(101, kTrainThrottleArea, 3);
  // Has to come after the line that switches the area on, or the throttle would look usable when
  // it is not offered.
  if (!TrainThrottleOffered()) Send(145, kTrainThrottleArea, 3);
}

void SetGauge(uint32_t id, float percent) {
  Control* c = UiFindControl(static_cast<int32_t>(id));
  // Without a picture set there is no frame count to scale by, and the gauge stays as it is.
  if (!c || !c->imageSet) return;
  const int n = static_cast<int>(c->imageSet->imageCount);
  if (n <= 0) return;
  const int p = static_cast<int>(percent);
  // With 20 frames, 47 percent gives 47 * 20 / 100 = 9. A full 100 gives 20, one past the end, and
  // is cut to 19 below.
  int frame = static_cast<int>(static_cast<int64_t>(p) * n / 100);
  if (frame > n - 1) frame = n - 1;
  if (frame < 0) frame = 0;
  Send(110, id, static_cast<uintptr_t>(frame));
}

void Throttle(const UiMessage* m) {
  Train* t = ShownTrain();
  Control* area = UiFindControl(kTrainThrottleArea);
  if (!t || !area || !TrainThrottleOffered()) return;
  // The area's place on the screen is needed, as the pointer position is compared with it
  // directly.
  const int x = ControlScreenX(area), y = ControlScreenY(area);
  const int value = TrainThrottleValue(EngineClassOf(t), x, y, area->w, area->h, m->x, m->y);
  // A drag sends only a change: every command goes to every peer.
  if (m->code == 6 && value == static_cast<int>(t->speed_setting)) return;
  CmdSetTrainSpeed c{};
  CommandInit(&c, kCmdSetTrainSpeed);
  c.train = static_cast<uint16_t>(t->id);
  // TrainThrottleValue keeps to 0 to 100, so the value fits the byte.
  c.percent = static_cast<uint8_t>(value);
  CommandSubmit(&c.header);
  UpdateTrainCabGauges();
}

void DeleteShown() {
  Train* t = ShownTrain();
  if (!t) return;
  // Only the id is kept across the box: the train may be gone when it closes, and t must not be
  // used after it.
  const uint32_t id = t->id;
  if (!TrainConfirmAction(id)) return;
  // The world ran under the box: only a live train of the company is deleted.
  if (!LiveTrainOf(id)) return;
  CmdDeleteTrain c{};
  CommandInit(&c, kCmdDeleteTrain);
  c.train = static_cast<uint16_t>(id);
  CommandSubmit(&c.header);
}

void ReplaceShown() {
  Train* t = ShownTrain();
  if (!t) return;
  const uint32_t id = t->id;
  // The id is looked up again after the check, for the same reason as in DeleteShown.
  if (!TrainCheckAvailable(id) || !LiveTrainOf(id)) return;
  TrainBuyDialog(id, 0);
}

// Null when there is no local company or it is no longer live; callers have to check.
Company* Local() {
  return g_CurrentCompanyId > 0 && CompanyIsLive(static_cast<uint32_t>(g_CurrentCompanyId))
             ? GetCompany(static_cast<uint32_t>(g_CurrentCompanyId))
             : nullptr;
}

void ToStationScreen() {
  const int32_t id = g_SelectedStationId;
  const bool own = id > 0 && StationIsLive(static_cast<uint32_t>(id)) &&
                   GetStation(static_cast<uint32_t>(id))->owner == static_cast<uint32_t>(g_CurrentCompanyId);
  // A selected station that is gone or belongs to another company gives way to the local company's
  // first one.
  if (id != 0 && !own) {
    Company* c = Local();
    g_SelectedStationId = c ? static_cast<int32_t>(CompanyStationNext(c, 0)) : 0;
  }
  if (g_SelectedStationId <= 0) return TrainOkBox(kTextNoStation);
  SetScreen(2, 1);
}

void ToCompanyScreen() {
  const int32_t id = g_SelectedCompanyId;
  // Any active company will do here, not just the local one; otherwise the first active company is
  // taken.
  if (!(id > 0 && CompanyIsLive(static_cast<uint32_t>(id)) && GetCompany(static_cast<uint32_t>(id))->active)) {
    Company* first = ActiveCompanyNth(0);
    g_SelectedCompanyId = first ? static_cast<int32_t>(first->id) : 0;
  }
  if (g_SelectedCompanyId <= 0) return TrainOkBox(kTextNoCompany);
  SetScreen(4, 1);
}

void StepTrain(bool next) {
  Company* c = Local();
  Train* t = ShownTrain();
  if (!c) return;
  // With no train shown the step starts from 0, the place before the first train.
  const uint32_t from = t ? t->id : 0;
  const uint32_t to = next ? CompanyTrainNext(c, from) : CompanyTrainPrev(c, from);
  // Force 0 makes this do nothing when the step leads back to the train already shown.
  SelectTrainInPanel(static_cast<int32_t>(to), 0);
}

}  // namespace

int32_t TrainThrottleValue(int engineClass, int x, int y, int w, int h, int px, int py) {
  // Integer arithmetic throughout: the same value on every build.
  int64_t v;
  // Steam reads upwards: with y 7 and h 158 a press at 46 gives 100 - 3900 / 158 = 76. The others
  // read from left to right: with x 92 and w 195 a press at 190 gives 9800 / 195 = 50. An area
  // without size gives 0.
  if (engineClass == 0) v = h > 0 ? 100 - static_cast<int64_t>(py - y) * 100 / h : 0;
  else v = w > 0 ? static_cast<int64_t>(px - x) * 100 / w : 0;
  // A drag may run past either end of the area; it then stays at 0 or 100.
  if (v < 0) v = 0;
  if (v > 100) v = 100;
  return static_cast<int32_t>(v);
}

void TrainScreenBuild() {
  Window* w = Win();
  if (!w) return;
  RepaintHold hold;
  UiInvalidateScreen();
  g_TrainScreen.yearOffset = 0;
  // The pointer moved on other screens since the route map last saw it: a
  // station lit up then is not under it now.
  RouteMapReset();
  TrainScreenShowTrainStrip();
  // The route view shows and the editor is hidden, which agrees with panelMode 0 set below.
  WindowSendMessage(w, 111, kTrainRouteGroup, kStateVisible, 0);
  WindowSendMessage(w, 144, kTrainEditorGroup, kStateVisible, 0);
  Train* t = ShownTrain();
  if (!t) {
    for (uint32_t id : kRouteButtons) WindowSendMessage(w, 145, id, 2, 0);
  } else {
    BuildCab(t);
  }
  // The editor's state is reset before TrainStopEditorInstall fills the stop list, so nothing
  // chosen for the former train remains.
  g_TrainScreen.selectedStop = -1;
  g_TrainScreen.stationShown = -1;
  g_TrainScreen.panelMode = 0;
  TrainStopEditorInstall();
  WindowSendMessage(w, 128, kTrainStrip, reinterpret_cast<uintptr_t>(&TrainStripDraw), 0);
  // Expects the former strip's controls to be gone; TrainScreenLeave removes them.
  TrainRowCreateOn(kTrainStrip, 0, 0, kStripX, kStripY, kStripW, kStripH);
  g_TrainScreen.stripTime = 0;
  SetStopConsistScope(0, 0, 0);
  // Hides the ten pairs of indicators, ids 33001 to 33020.
  for (uint32_t n = 0; n < 20; ++n) WindowSendMessage(w, 145, kStopIndicator + n, kStateVisible, 0);
  // Forced, because the offset is 0 already and an unchanged offset would send the strip no
  // message.
  TrainRevenueYearStep(0, 1);
  UpdateTrainCabGauges();
}

// The counterpart of TrainScreenBuild: ends a stop drag and takes away the strip's row controls.
void TrainScreenLeave() {
  StopDragCancel();
  TrainRowDeleteOn(kTrainStrip, 0);
}

void TrainRouteEditCommit() {
  Train* t = ShownTrain();
  // Comes before the flag is read, so that a change flagged during this call is sent as well.
  if (t) CommitStopConsist();
  if (!RouteEditedFlag) return;
  // Cleared before sending, so one round of edits makes one command. If the train is gone by now,
  // the flag is dropped and nothing is sent.
  RouteEditedFlag = 0;
  t = ShownTrain();
  if (!t) return;
  // The executor copies the route to the game state's clipboard on every
  // machine.
  CmdTrainRouteEdited c{};
  CommandInit(&c, kCmdTrainRouteEdited);
  c.train = static_cast<uint16_t>(t->id);
  CommandSubmit(&c.header);
}

void SelectTrainInPanel(int32_t train, int32_t force) {
  if (train == g_SelectedTrainId && force == 0) return;
  {
    RepaintHold hold;
    // These three calls still need the old train selected: ShownTrain follows the selection, and
    // the commit would otherwise name the new train.
    TrainRouteEditCommit();
    TrainScreenLeave();
    SetTrainPanelMode(0, 0);
    g_SelectedTrainId = train;
    TrainScreenBuild();
    if (g_CurrentScreenMode == 3) RefreshTrainPanel(0);
  }
  // The hold ends with the block above, so the whole change is painted once, here.
  UiUpdateScreen(1, 0);
}

void RefreshTrainPanel(int32_t redraw) {
  {
    RepaintHold hold;
    UiInvalidateScreen();
    Train* t = ShownTrain();
    // The stop editor needs a stop to edit; without a train or stops the panel falls back to the
    // route view.
    if (!t || t->stop_count == 0) SetTrainPanelMode(0, 0);
    RefreshTrainStopList(0, 1);
    TrainRevenueYearStep(0, 0);
    UpdateTrainCabGauges();
  }
  if (redraw) UiUpdateScreen(1, 0);
}

void TrainRevenueYearStep(int32_t delta, int32_t force) {
  int32_t v = g_TrainScreen.yearOffset + delta;
  // The offset goes no further than 1, so the two columns reach back two years before the current
  // one.
  if (v >= 2) v = 1;
  const int32_t year = static_cast<int32_t>(g_GameState.date.year);
  // The list shows many trains at once, so there no single building year limits the offset.
  Train* t = g_CurrentScreenMode == 3 ? ShownTrain() : nullptr;
  // The older column must not lie before the building year: in 1900 with a train of 1899, offset 1
  // would reach 1898, so it becomes 1900 - 1899 - 1 = 0. A train built this year gives -1, which
  // the next line raises to 0.
  if (t && year - (v + 1) < t->year_built) v = year - static_cast<int32_t>(t->year_built) - 1;
  if (v < 0) v = 0;
  const uint32_t control = g_CurrentScreenMode == 3 ? kTrainStrip : kTrainList;
  if (v != g_TrainScreen.yearOffset || force > 0) UiPostMessage(150, static_cast<int32_t>(control), 0, 0);
  g_TrainScreen.yearOffset = v;
  UiPostMessage(v != 0 ? 101 : 145, kTrainLaterYear, 3, 0);
  // A train built this year or last year has no earlier column to step to, so its button is
  // switched off even at offset 0.
  const bool young = t && t->year_built >= year - 1;
  UiPostMessage(v < 1 && !young ? 101 : 145, kTrainEarlierYear, 3, 0);
}

void UpdateTrainCabGauges() {
  Train* t = ShownTrain();
  if (!t) return;
  SetGauge(kTrainSandGauge, t->sand);
  // The oil gauge shows the train's maintenance value.
  SetGauge(kTrainOilGauge, t->maintenance);
  SetGauge(kTrainWaterGauge, t->water);
  // Lever and dial show the same setting, each scaled to its own number of frames.
  SetGauge(kTrainThrottleLever, t->speed_setting);
  SetGauge(kTrainThrottleDial, t->speed_setting);
  UiUpdateScreen(1, 0);
}

void TrainStripRefresh() {
  if (g_CurrentScreenMode != 3) return;
  const uint32_t now = BackendGetTicks();
  // 0 means the clock is not running: the first call only starts it, and the rebuild comes at
  // least two seconds later.
  if (g_TrainScreen.stripTime == 0) {
    g_TrainScreen.stripTime = now;
    return;
  }
  // The unsigned difference stays right when the tick counter wraps: from 4294966796 to 500 is
  // 1000 ms.
  if (now - g_TrainScreen.stripTime < kStripRefreshMs) return;
  {
    RepaintHold hold;
    TrainRowDeleteOn(kTrainStrip, 0);
    TrainRowCreateOn(kTrainStrip, 0, 0, kStripX, kStripY, kStripW, kStripH);
  }
  // Set after the rebuild, since TrainRowDeleteOn puts it back to 0.
  g_TrainScreen.stripTime = now;
}

int TrainScreenProc(UiMessage* m) {
  // 1 means the stop editor had no use for the message and it goes on below. 0 is returned as it
  // is, while 2 becomes 1 for the caller.
  const int edit = (m->code == 202 || m->code == 203) ? TrainStopEditMessage(m) : 1;
  if (edit != 1) {
    TrainStripRefresh();
    return edit == 0 ? 0 : 1;
  }
  int result = 1;
  switch (m->code) {
    case 0: ShowTutorialHint(kHintTrain); break;
    case 7:
      if (m->b == 27) StopDragCancel();
      break;
    case 6: {
      Control* area = UiFindControl(kTrainThrottleArea);
      // The pointer moves the throttle only while the area is held pressed; merely passing over it
      // changes nothing.
      if (area && (area->state & kStatePressed) && (m->d & 0x400)) Throttle(m);
      break;
    }
    case 202:
      if (m->a == kTrainThrottleArea) Throttle(m);
      break;
    case 203:
      // Buttons act when clicked (released over them): a button's press
      // never reaches the screen.
      if (m->a >= kTrainRowDelete && m->a < kTrainRowDelete + 2000) {
        // The row number in the id is ignored, as the strip has just the shown train.
        DeleteShown();
        result = 0;
      } else if (m->a >= kTrainRowReplace && m->a < kTrainRowReplace + 2000) {
        ReplaceShown();
        result = 0;
      } else {
        switch (m->a) {
          case kTrainLaterYear: TrainRevenueYearStep(-1, 0); result = 0; break;
          case kTrainEarlierYear: TrainRevenueYearStep(1, 0); result = 0; break;
          case kTrainStationButton: ToStationScreen(); break;
          case kTrainCompanyButton: ToCompanyScreen(); break;
          case kTrainPlayerButton: SetScreen(5, 1); break;
          case kTrainPrevious: StepTrain(false); break;
          case kTrainNext: StepTrain(true); break;
          case kTrainMapButton: SetScreen(1, 1); break;
          case kTrainListButton:
            // The car list being edited is committed before the screen changes.
            CommitStopConsist();
            SetScreen(7, 1);
            break;
          default: break;
        }
      }
      break;
    default: break;
  }
  // The strip has no timer of its own in this code: its age is checked as messages arrive, here
  // and on the editor's early return.
  TrainStripRefresh();
  return result;
}

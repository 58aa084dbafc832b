// The route stop editor of the train detail screen: the stop list (730),
// stops dragged in from the route map (703), the two options of each stop,
// the current stop, removal, and the editor of a stop's car list composed
// from cargo buttons. Every change goes out as a game command; the screen
// refreshes when the command has run.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/draw/bitmap.h"
#include "engine/images/image_blit.h"
#include "engine/sound/sfx.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/resource_cache.h"
#include "ui/cursor.h"
#include "world/state/shared_images.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "render/overview/overview_map.h"
#include "render/route_map/route_map.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "screens/stations/station_cargo_painter.h"
#include "screens/trains/train_screen.h"
#include "screens/trains/train_screen_util.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_stop_rules.h"
#include "sim/trains/vehicle_type.h"
#include "ui/control.h"
#include "ui/controls/button.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/hot_spot.h"
#include "ui/controls/list_box.h"
#include "ui/ui_manager.h"
#include "ui/ui_messages.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

// The car list being composed, held apart from the stop until CommitStopConsist sends it. Only the
// first count entries of kinds are cars.
StopEditBuffer g_StopEdit = {};

namespace {

constexpr int32_t kTextCarStatus = 138, kTextEditorCaption = 140, kTextEditor1 = 141, kTextEditor2 = 142,
                  kTextOtherCargo = 143, kTextRemove = 422, kTextRemoveStatus = 423, kTextCurrent = 424,
                  kTextNotCurrent = 425, kTextOnMap = 426, kTextNotOnMap = 2313, kTextSecond45 = 2314,
                  kTextSecond44 = 2315, kTextLocked = 2868, kTextLockedOption = 2869, kTextSeventhCar = 2913,
                  kTextWaypoint = 3325, kTextShownAs42 = 3348, kTextWaypointCars = 3349;
constexpr int32_t kOptionBLabels[4] = {3305, 3306, 3307, 3308};
// Bounds the edited list, the pictures drawn for a stop and the slots filled in the consist
// command.
constexpr int kMaxCars = 6;
constexpr int kMaxButtons = 99;
// A drop place beyond any real one. MoveDragPlace cuts it down to the route's end, and DragDrop
// takes it, if still there, as a drag that never got a place.
constexpr int32_t kDragStarting = 999;
// A station row's option B button, from the row's left.
constexpr int kStopOptionBX = 298;

// Cargo kind behind each cargo button, by button number. BuildCargoButtons fills it in the order
// it places the buttons, and a press looks its kind up here.
int g_ButtonKinds[kMaxButtons] = {};
// Number of the lit cargo button and of the lit car, or -1 when none is lit.
int g_HoveredButton = -1, g_HoveredCar = -1;
// g_DragPos counts from the first visible row, not from the start of the route; DragDrop adds the
// list's top to get the route index. g_DragCount is nonzero while a drag runs, and g_DragCancel
// makes the drop end without a command.
int32_t g_DragPos = -1, g_DragItem = -1, g_DragX = 0, g_DragY = 0, g_DragCount = 0, g_DragCancel = 0, g_SavedTop = 0;
// While this is above zero SelectStop returns at once, so filling the list cannot change the
// selected stop or send the edited cars.
int g_StopListMuted = 0;

Window* Win() { return ScreenWindow(3); }
// Messages are dropped when the screen has no window, so callers need not test for one.
void Send(uint32_t code, uint32_t id, uintptr_t b = 0, uint32_t c = 0) {
  if (Window* w = Win()) WindowSendMessage(w, code, id, b, c);
}
// The type is checked before the cast, so a control of another kind under this id gives null.
ListBox* StopList() {
  Control* c = UiFindControl(kTrainStopList);
  return c && c->type == kControlListBox ? static_cast<ListBox*>(c) : nullptr;
}

// Accepts a null train and any index, including the -1 that stands for no selection, and answers
// null for them. Callers therefore test only the returned stop.
RouteStop* StopOf(Train* t, int32_t i) {
  return t && i >= 0 && i < t->stop_count ? TrainGetStop(t, static_cast<uint32_t>(i)) : nullptr;
}
bool IsWaypoint(const RouteStop* s) { return s && StopIsWaypoint(s); }
// The two options share the flags byte pair by pair: A is bits 6 and 7, B is bits 4 and 5. With
// flags 0x90, A is 2 and B is 1.
int OptionA(const RouteStop* s) { return (s->flags >> 6) & 3; }
int OptionB(const RouteStop* s) { return (s->flags >> 4) & 3; }

// A waypoint is named by its place in the route counted from 1, so index 2 shows as number 3. A
// stop whose station is no longer live leaves the text empty.
void StopName(char* out, size_t size, const RouteStop* s, int32_t i) {
  out[0] = 0;
  if (!s) return;
  if (IsWaypoint(s)) {
    char n[16];
    FormatNumber(n, sizeof n, 1, 8, 0, i + 1);
    FormatText(out, size, "%1 %2", GetText(kTextWaypoint), n);
    return;
  }
  if (s->station && StationIsLive(s->station)) {
    const Station* st = GetStation(s->station);
    // The precision limits the read to the name field, which therefore need not end in a zero.
    std::snprintf(out, size, "%.*s", static_cast<int>(sizeof st->name), st->name);
  }
}

// The name over the route map: the stop of the chosen row (none for a
// waypoint in the car editor, which names no station to load at).
void ShowStopName(const RouteStop* s, int32_t i) {
  char name[64];
  StopName(name, sizeof name, s, i);
  UiPostTextMessage(113, kTrainStopName, name);
}

// Builds the status text of a car from its cargo name with a capital first letter. A kind outside
// the table gives an empty name rather than an index past the end.
void CargoStatus(char* out, size_t size, int kind) {
  char name[64];
  std::snprintf(name, sizeof name, "%s", kind >= 0 && kind < kCargoTypeCount ? GetText(g_CargoNameTexts[kind]) : "");
  if (name[0]) name[0] = static_cast<char>(ToUpperLatin1(static_cast<uint8_t>(name[0])));
  FormatText(out, size, GetText(kTextCarStatus), name);
  // Kinds displayed as 42 without being 42 get an extra note, as their picture alone would not
  // tell them apart. The length passed to strncat leaves room for the closing zero.
  if (kind >= 0 && kind < kCargoTypeCount && CargoDisplayType(kind) == 42 && kind != 42) {
    std::strncat(out, GetText(kTextShownAs42), size - std::strlen(out) - 1);
  }
}

// Goes through the display type first, so the picture agrees with the information id the callers
// attach. An unknown kind gives -1, for which AddTrainPicture reports width 0.
int CarFrame(int kind) {
  if (kind < 0 || kind >= kCargoTypeCount) return -1;
  return CarTypeForCargo(CargoDisplayType(kind));
}

// Places an area that carries a status text, an information link and, if wanted, a hover callback.
// The callback is set by a message addressed to the control's id, so the control has to be in the
// window first.
void HotSpotAt(Window* w, uint32_t id, int x, int y, int wd, int ht, const char* status, uint16_t infoKind,
               uint16_t infoId, ControlHoverCallback hover, int layer = 7) {
  HotSpotDesc d{};
  ControlDescPlace(&d, id, kControlHotSpot, layer, x, y, wd, ht);
  d.infoKind = infoKind;
  d.infoId = infoId;
  if (status && status[0]) d.statusText = const_cast<char*>(status);
  HotSpot* h = HotSpotCreate(nullptr, &d);
  if (!h) return;
  WindowAddControl(w, h);
  if (hover) WindowSendMessage(w, 129, id, reinterpret_cast<uintptr_t>(hover), 0);
}

// A label made from a button that ignores clicks, so presses are left to the hot spot laid over
// the same place.
void TextAt(Window* w, uint32_t id, int x, int y, int wd, int ht, const char* text) {
  ButtonDesc b{};
  ControlDescPlace(&b, id, kControlButton, 7, x, y, wd, ht);
  b.fontNumber = 2;
  b.textColour = 0;
  b.style = kStyleIgnoreClicks;
  b.caption = text;
  if (Button* button = ButtonCreate(nullptr, &b)) WindowAddControl(w, button);
}

void RemoveButton(Window* w, uint32_t id, int x, int y) {
  AddImageButton(w, static_cast<uint16_t>(id), x, y, 60, 25, "trndbut.imb", 10, 11, GetText(kTextRemove), 7,
                 GetText(kTextRemoveStatus));
}

// StopRowCreate reads the panel mode, the scope and the edited list, so a change to one of these
// has to be followed by this call for the rows to show it.
void RebuildStopRows() {
  if (Control* list = UiFindControl(kTrainStopList)) ListBoxRebuildRows(list);
}

// Paired with RestoreTop around commands that change the route or its current stop, so that the
// list stays scrolled where the player had it.
void SaveTop() {
  ListBox* l = StopList();
  g_SavedTop = l ? l->top : 0;
}
void RestoreTop() {
  if (ListBox* l = StopList()) ListBoxSetTop(l, g_SavedTop, 0);
}

template <class Cmd>
void Submit(Cmd& c) {
  CommandSubmit(&c.header);
}

void StopEditorShowConsist();

// Copies the selected stop's cars into the edit buffer and shows them. Edits not yet committed are
// overwritten, so SelectStop commits before it comes here. Without a selected stop the buffer
// stays as it was.
void StopEditorLoadStop() {
  Train* t = ShownTrain();
  RouteStop* s = StopOf(t, g_TrainScreen.selectedStop);
  if (!s) return;
  // Cutting the count to six keeps later walks over kinds within the slots the editor works with.
  const int n = std::min<int>(s->car_count, kMaxCars);
  g_StopEdit.count = g_StopEdit.backupCount = static_cast<uint8_t>(n);
  std::memcpy(g_StopEdit.kinds, s->car_list, sizeof g_StopEdit.kinds);
  std::memcpy(g_StopEdit.backupKinds, s->car_list, sizeof g_StopEdit.backupKinds);
  StopEditorShowConsist();
  if (!IsWaypoint(s)) TrainScreenShowStation(s->station);
  UiPostTextMessage(113, kTrainStopEditorCaption, GetText(kTextEditorCaption));
}

// Lights the picture of the edited car under the pointer; hot spot and picture share the same
// offset j. Entering one car first darkens another still lit, and a late leave from a car no
// longer lit changes nothing, so the order in which enter and leave arrive does not matter.
void StopCargoButtonHover(int id, int, int entering, int, int, int, int) {
  const int j = id - static_cast<int>(kEditorCarHot);
  if (entering) {
    // -65 is the complement of 64: message 161 sets that bit and 160 keeps all the others. The
    // step through uint32_t stops the sign from filling the upper half of a wider uintptr_t.
    if (g_HoveredCar >= 0 && g_HoveredCar != j) Send(160, kEditorCarPicture + static_cast<uint32_t>(g_HoveredCar), static_cast<uintptr_t>(static_cast<uint32_t>(-65)));
    g_HoveredCar = j;
    Send(161, kEditorCarPicture + static_cast<uint32_t>(j), 64);
  } else if (g_HoveredCar == j) {
    Send(160, kEditorCarPicture + static_cast<uint32_t>(j), static_cast<uintptr_t>(static_cast<uint32_t>(-65)));
    g_HoveredCar = -1;
  }
  UiUpdateScreen(1, 0);
}

// Works as StopCargoButtonHover does, for the cargo buttons, and switches the name under the
// picture along with it.
void StopEditorButtonHover(int id, int, int entering, int, int, int, int) {
  const int n = id - static_cast<int>(kEditorCargoHot);
  auto off = [](int b) {
    Send(160, kEditorCargoPicture + static_cast<uint32_t>(b), static_cast<uintptr_t>(static_cast<uint32_t>(-65)));
    Send(103, kEditorCargoText + static_cast<uint32_t>(b), 0);
  };
  if (entering) {
    if (g_HoveredButton >= 0 && g_HoveredButton != n) off(g_HoveredButton);
    g_HoveredButton = n;
    Send(161, kEditorCargoPicture + static_cast<uint32_t>(n), 64);
    Send(103, kEditorCargoText + static_cast<uint32_t>(n), 1);
  } else if (g_HoveredButton == n) {
    off(n);
    g_HoveredButton = -1;
  }
  UiUpdateScreen(1, 0);
}

// Rebuilds the row of edited cars from the buffer. Everything that changes the buffer calls this,
// which also brings the stop rows up to date.
void StopEditorShowConsist() {
  Window* w = Win();
  if (!w) return;
  {
    // The hold ends with this block, before the screen update below, so the deleted and recreated
    // controls are not painted halfway through.
    RepaintHold hold;
    // Offsets 0 to 5 cover all six possible cars, so pictures go away even when the new list is
    // shorter than the old one.
    WindowDeleteControls(w, kEditorCarPicture, kEditorCarPicture + 5, nullptr);
    WindowDeleteControls(w, kEditorCarHot, kEditorCarHot + 5, nullptr);
    WindowSendMessage(w, 145, kTrainCarStripMark, 2, 0);
    int x = 502;
    char status[160];
    for (int j = 0; j < g_StopEdit.count && j < kMaxCars; ++j) {
      const int kind = g_StopEdit.kinds[j];
      CargoStatus(status, sizeof status, kind);
      const int width = AddTrainPicture(w, kEditorCarPicture + static_cast<uint32_t>(j), x, 76, "side10_7.imb",
                                        CarFrame(kind), nullptr, 0, 0, 3);
      HotSpotAt(w, kEditorCarHot + static_cast<uint32_t>(j), x, 32, width > 0 ? width : 40, 112, status, kInfoCargoCar,
                static_cast<uint16_t>(CargoDisplayType(kind)), &StopCargoButtonHover);
      // Cars are set end to end by their image width, with 40 standing in when there is no image.
      // Widths 60, 0 and 50 put the cars at 502, 562 and 602.
      x += width > 0 ? width : 40;
    }
    RebuildStopRows();
  }
  UiUpdateScreen(1, 0);
}

// In the alternate economy only kind 42 counts as supplied, whatever the station. Otherwise a
// missing station supplies nothing, and the kind is checked against the size of supply_level
// before it is read.
bool Supplied(const Station* st, int k) {
  if (AlternateEconomy()) return k == 42;
  return st && k < kStationCargoKinds && st->supply_level[k] != 0;
}

// Lays out the cargo buttons five to a row in two groups: kinds the stop's station supplies, then
// the rest, each sorted by name. It counts both groups first because the row height depends on the
// total.
void BuildCargoButtons(Window* w, const RouteStop* s) {
  const Station* st = s && s->station && StationIsLive(s->station) ? GetStation(s->station) : nullptr;
  int supplied = 0, other = 0;
  for (int k = 0; k < kCargoTypeCount; ++k) {
    if (!CarKindOffered(k)) continue;
    if (k < 44 && Supplied(st, k)) ++supplied;
    else ++other;
  }
  // Rounds each group up to full rows; an empty group still takes one, since -1 / 5 is 0. With 7
  // supplied and 23 other kinds that is 2 + 5 = 7 rows, which selects height 38 and top 166 below.
  const int rows = (supplied - 1) / 5 + 1 + (other - 1) / 5 + 1;
  int rowH = 45, top = 191;
  if (rows > 8) rowH = 33, top = 157;
  else if (rows > 7) rowH = 34, top = 161;
  else if (rows > 6) rowH = 38, top = 166;
  else if (rows > 5) rowH = 42, top = 176;
  WindowSendMessage(w, 105, kTrainEditorText2, static_cast<uintptr_t>(top - 21), 0);
  bool placed[kCargoTypeCount] = {};
  int n = 0, groupTop = 0;
  char status[160];
  // Pass 0 places the supplied kinds and pass 1 the others. n runs on through both passes because
  // it numbers the controls, while m restarts because it counts places within the group.
  for (int pass = 0; pass < 2; ++pass) {
    int m = 0;
    for (;;) {
      int best = -1;
      // Picks the alphabetically first name not yet placed, in the current language. Of two equal
      // names the lower kind wins, and placed keeps a kind from being chosen twice.
      for (int k = 0; k < kCargoTypeCount; ++k) {
        if (placed[k] || !CarKindOffered(k)) continue;
        const bool sup = k < 44 && Supplied(st, k);
        if (sup != (pass == 0)) continue;
        if (best < 0 || std::strcmp(GetText(g_CargoNameTexts[k]), GetText(g_CargoNameTexts[best])) < 0) best = k;
      }
      // Ends the pass when the group is used up, or when the 99 button numbers are, which also
      // bounds g_ButtonKinds.
      if (best < 0 || n >= kMaxButtons) break;
      placed[best] = true;
      // With height 38 and top 166, the eighth supplied kind (m = 7) goes to x = 496 + 2 * 99 =
      // 694 and y = 166 + 38 = 204.
      const int x = 496 + 99 * (m % 5), y = groupTop + top + (m / 5) * rowH;
      const int frame = CarTypeForCargo(best);
      const int width = AddTrainPicture(w, kEditorCargoPicture + static_cast<uint32_t>(n), x, y - 30, "side10_7.imb",
                                        frame, nullptr, 0, 0, 3);
      // Centred once its width is known: moved by message, so that both places are repainted.
      WindowSendMessage(w, 104, kEditorCargoPicture + static_cast<uint32_t>(n),
                        static_cast<uintptr_t>(x + (99 - width) / 2), 0);
      char name[64];
      std::snprintf(name, sizeof name, "%s", GetText(g_CargoNameTexts[best]));
      TextAt(w, kEditorCargoText + static_cast<uint32_t>(n), x + 4, y + 31, 91, 20, name);
      CargoStatus(status, sizeof status, best);
      HotSpotAt(w, kEditorCargoHot + static_cast<uint32_t>(n), x, y + 1, 99, rowH, status, kInfoCargoCar,
                static_cast<uint16_t>(best), &StopEditorButtonHover);
      g_ButtonKinds[n] = best;
      ++n;
      ++m;
    }
    if (pass == 0) {
      // Moves the second group below the first with 30 to spare for its heading. After 7 kinds at
      // height 38 groupTop is 30 + 2 * 38 = 106, so with top 166 the heading sits at 252 and the
      // buttons start at 272.
      groupTop = 30 + (m / 5 + 1) * rowH;
      WindowSendMessage(w, 105, kTrainOtherCargoHeading, static_cast<uintptr_t>(groupTop + top - 20), 0);
    }
  }
}

// Takes over a new selection from the list. With the editor open it sends the old stop's cars,
// then loads the new stop, or closes the editor if that is a waypoint.
void SelectStop(int index, int) {
  if (g_StopListMuted || index == g_TrainScreen.selectedStop) return;
  Train* t = ShownTrain();
  ShowStopName(StopOf(t, index), index);
  // Has to come before selectedStop changes: the commit addresses the stop by that field, and
  // would otherwise give the old stop's cars to the new one.
  if (g_TrainScreen.panelMode == 1) CommitStopConsist();
  g_TrainScreen.selectedStop = index;
  RouteStop* s = StopOf(t, index);
  if (g_TrainScreen.panelMode == 1 && s) {
    if (!IsWaypoint(s)) {
      SetTrainPanelMode(1, 1);
      StopEditorLoadStop();
    } else {
      SetTrainPanelMode(0, 1);
    }
  }
  TrainScreenStopButtons();
}

// Row drawing: the stop's marker and its name.
void StopRowDraw(int, int index, const char*, int item, int x, int y, int w, int h, int) {
  Train* t = ShownTrain();
  RouteStop* s = StopOf(t, item);
  if (!s) return;
  char name[64];
  // The stop is looked up by item, while a waypoint's number comes from the row index.
  StopName(name, sizeof name, s, index);
  if (ImageList* set = g_SharedImages[kRouteMapTrainSymbols].images)
    if (Image* marker = ImageListGet(set, 5)) DrawImageFrame(marker, &ScreenBitmap, x, y + 30, 0, 0, 0, 0, 0, 16, 0, 3, kNoTint);
  Font* f = ControlLoadFont(2);
  if (!f) return;
  // A station's name ends short of its option button, whose picture would
  // hide the end of a long name; a long name takes a second line.
  const int width = IsWaypoint(s) ? w - 200 : kStopOptionBX - 100 - 2;
  // For a station the width is 298 - 100 - 2 = 196, so the text runs from x + 100 to x + 296, two
  // short of the option button.
  DrawText(f, &ScreenBitmap, name, x + 100, y + 23, width, h, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ResRelease(f);
}

// Creates the controls laid over one stop's row. Each id is a base plus the stop index, which is
// how TrainStopEditMessage finds the stop again; car pictures add 100 per car, so car 2 of stop 7
// has offset 207.
void StopRowCreate(ListBox* list, int, int item, int x, int y, int w, int h) {
  Train* t = ShownTrain();
  RouteStop* s = StopOf(t, item);
  if (!s || !list || !list->window) return;
  // Later rows would share ids with the rows of other stops.
  if (item >= kStopRowsWithControls) return;
  Window* win = list->window;
  const uint32_t i = static_cast<uint32_t>(item);
  const bool station = !IsWaypoint(s);
  // Covers the whole row and takes the presses RowPress handles. It gets layer 4 instead of the
  // usual 7 so that it stays apart from the row's own controls.
  HotSpotAt(win, kStopRowHot + i, x, y, w, h, nullptr, station ? kInfoStation : 0, station ? s->station : 0, nullptr, 4);
  if (station) {
    // Option B has two bits, so b is 0 to 3 and fits the four labels.
    const int b = OptionB(s);
    AddTrainPicture(win, kStopRowOptionB + i, x + kStopOptionBX, y + 42, "tdmisc.imb", 25 + b, nullptr, 0, 0, 3);
    HotSpotAt(win, kStopRowOptionBHot + i, x + kStopOptionBX, y + 42, 34, 19, GetText(kOptionBLabels[b]), 0, 0, nullptr);
  }
  RemoveButton(win, kStopRowRemove + i, x + w - 65, y + 37);
  char status[160];
  if (station) {
    const int a = OptionA(s);
    AddTrainPicture(win, kStopRowOptionA + i, x + w - 23, y + 3, "tdmisc.imb", 6 + a,
                    GetText(StopOptionAText(static_cast<uint32_t>(a))), 0, 0, 3);
    int cx = x + 3;
    const int n = std::min<int>(s->car_count, kMaxCars);
    for (int j = 0; j < n; ++j) {
      const int kind = s->car_list[j];
      CargoStatus(status, sizeof status, kind);
      const int wd =
          AddTrainPicture(win, kStopRowCar + i + 100u * static_cast<uint32_t>(j), cx, y - 28, "side08_2.imb",
                          CarFrame(kind), status, kInfoCargoCar, static_cast<uint16_t>(CargoDisplayType(kind)), 3);
      // Neighbouring cars overlap by two: with images 50 wide they start at x + 3, x + 51 and x +
      // 99.
      cx += wd - 2;
    }
    // While the editor is open the edited cars are drawn 20 below the stored ones, on each station
    // row when the list is meant for every stop and otherwise on the selected row alone. The
    // player sees both lists before anything is sent.
    if (g_TrainScreen.panelMode == 1 && (g_TrainScreen.consistScope == 1 || item == g_TrainScreen.selectedStop)) {
      cx = x + 3;
      for (int j = 0; j < g_StopEdit.count && j < kMaxCars; ++j) {
        const int kind = g_StopEdit.kinds[j];
        const int wd = AddTrainPicture(win, kStopRowEditCar + i + 100u * static_cast<uint32_t>(j), cx, y - 8,
                                       "side08_2.imb", CarFrame(kind), nullptr, 0, 0, 7);
        cx += wd - 2;
      }
    }
  }
  const bool current = t->current_stop == item;
  AddTrainPicture(win, kStopRowCurrent + i, x, y + 46, "tdmisc.imb", current ? 2 : 3,
                  GetText(current ? kTextCurrent : kTextNotCurrent), 0, 0, 3);
  // One fixed id is enough here, as only one stop index can equal the train's current stop.
  if (current) TextAt(win, kStopRowCurrentText, x, y + 51, 96, 12, GetText(t->on_map ? kTextOnMap : kTextNotOnMap));
}

// Clears the whole id range of the rows at once, not just the row it is called for.
void StopRowDelete(ListBox* list, int, int) {
  if (list && list->window) WindowDeleteControls(list->window, 31000, 32999, nullptr);
}

// The drop place moved to p (a row, or the place already held), no later
// than the last place of the route.
void MoveDragPlace(int32_t p) {
  ListBox* l = StopList();
  const Train* t = ShownTrain();
  if (!l || !t) return;
  // Turns the last route place into one counted from the top visible row. If the last place is 5
  // and the list is scrolled by 3, the limit is 2.
  const int32_t limit = RouteStopLastPlace(*t) - l->top;
  if (p > limit) p = limit;
  // Leaving on an unchanged place keeps the sound and the repaint to real moves, since the hover
  // callback may repeat for the same row.
  if (p == g_DragPos) return;
  // Each visible place has two indicator controls, at offsets 2p and 2p + 1, for places 0 to 9.
  // The start value 999 fails the test, so nothing is hidden on the first move.
  if (g_DragPos >= 0 && g_DragPos < 10) {
    Send(145, kStopIndicator + 2u * static_cast<uint32_t>(g_DragPos), kStateVisible);
    Send(145, kStopIndicator + 2u * static_cast<uint32_t>(g_DragPos) + 1, kStateVisible);
  }
  g_DragPos = p;
  if (p >= 0 && p < 10) {
    Send(101, kStopIndicator + 2u * static_cast<uint32_t>(p), kStateVisible);
    Send(101, kStopIndicator + 2u * static_cast<uint32_t>(p) + 1, kStateVisible);
  }
  TrainScreenSound("adds361m.raw");
  UiUpdateScreen(1, 0);
}

// Acts only while a drag from the route map is on the cursor. A nonzero half means the place after
// the row: row 2 gives 2 or 3. With no row under the pointer the held place is passed on again,
// and its limit checked once more.
void DragHover(int, int, int, int, int, int row, int half) {
  if (!g_DragCount || !g_UiCursor || !g_UiCursor->dragActive || g_UiCursor->dragControlId != kTrainRouteMap) return;
  MoveDragPlace(row >= 0 ? row + (half ? 1 : 0) : g_DragPos);
}

void DragBegin(int, int item) {
  g_DragPos = kDragStarting;
  g_DragItem = item;
  // A waypoint has no id to carry, so its tile is noted now; the map's hover tile may be another
  // one by the time of the drop.
  if (item == kRouteMapWaypointCandidate) {
    g_DragX = g_RouteMap.hoverTileX;
    g_DragY = g_RouteMap.hoverTileY;
  }
  Send(101, kTrainStopList, kStateDropTarget);
  TrainScreenSound("adds261m.raw");
  // Until the pointer is over a row the drop place is the route's end: the
  // rows of a short route leave the list's lower part without a row.
  ++SfxQuietCount;
  MoveDragPlace(kDragStarting);
  --SfxQuietCount;
  ++g_DragCount;
  // Keys go to the screen, not to the controls, while the stop rides on the cursor.
  ++ControlKeysHold;
}

// Ends a drag, by a drop or through StopDragCancel. The command is sent only for a real place and
// an uncancelled drag, but the indicators, the key hold and the drag state are put back in either
// case.
int DragDrop(int) {
  if (!g_DragCount) return 0;
  --g_DragCount;
  const int32_t p = g_DragPos;
  if (p >= 0 && p != kDragStarting) {
    if (p < 10) {
      Send(145, kStopIndicator + 2u * static_cast<uint32_t>(p), kStateVisible);
      Send(145, kStopIndicator + 2u * static_cast<uint32_t>(p) + 1, kStateVisible);
    }
    Train* t = ShownTrain();
    ListBox* l = StopList();
    if (!g_DragCancel && t && l) {
      SaveTop();
      CmdAddTrainStop c{};
      CommandInit(&c, kCmdAddTrainStop);
      c.train = static_cast<uint16_t>(t->id);
      // The place becomes a route index by adding the scroll position: top 3 and place 2 insert at
      // 5. The command holds the index in one byte, hence the limit of 255.
      c.index = static_cast<uint8_t>(std::min<int32_t>(l->top + p, 255));
      bool ok;
      if (g_DragItem == kRouteMapWaypointCandidate) {
        c.station = 0;
        // Station 0 together with the flag in the x field marks the stop as a waypoint, so both
        // have to be set.
        c.waypoint_x = static_cast<uint16_t>(g_DragX | kStopWaypointFlag);
        c.y = static_cast<uint16_t>(g_DragY);
        ok = RouteStopTargetAccepted(0, true, g_DragX, g_DragY);
      } else {
        c.station = static_cast<uint16_t>(g_DragItem);
        ok = g_DragItem > 0 && RouteStopTargetAccepted(static_cast<uint32_t>(g_DragItem), false, 0, 0);
      }
      // A target the route rules refuse sends no command; the drag is still wound up below.
      if (ok) Submit(c);
      RestoreTop();
    }
  }
  // Gives back the hold taken in DragBegin; without it the controls would go on missing their keys
  // after the drop.
  if (ControlKeysHold > 0) --ControlKeysHold;
  g_DragItem = g_DragPos = -1;
  // The pointer took the station off the map: the map saw it leave only
  // while it carried the station.
  RouteMapForgetHover(kTrainRouteMap);
  UiUpdateScreen(1, 0);
  return 0;
}

// Shows the station under the pointer in place of the train strip. Leaving the map, or pointing at
// a waypoint candidate, brings the strip back.
void RouteMapHover(int, int, int on, int, int, int item, int) {
  if (on && item > 0 && item != kRouteMapWaypointCandidate) TrainScreenShowStation(item);
  else TrainScreenShowTrainStrip();
  UiUpdateScreen(1, 0);
}

void StationPanelDraw(int, int, int, int, int x, int y, int w, int h, int) {
  const int32_t id = g_TrainScreen.stationShown;
  // The station is tested at each paint, because it may have gone since TrainScreenShowStation
  // stored its id.
  if (id <= 0 || !StationIsLive(static_cast<uint32_t>(id))) return;
  StationCargoTrainPanelStation = id;
  PaintStationCargo(GetStation(static_cast<uint32_t>(id)), StationCargoLayout::kScreen, false, x, y, w, h);
}

void RouteMapDragDraw(int id, int dragged, int x, int y) { OnRouteMapDragDraw(id, dragged, x, y); }

// Sends the next value of option A and leaves the stop itself untouched; the row changes once the
// command has run. After the last value the remainder brings it back to 0.
void OptionAClick(int32_t i) {
  if (RouteLocked()) return TrainOkBox(kTextLockedOption);
  Train* t = ShownTrain();
  RouteStop* s = StopOf(t, i);
  if (!s) return;
  CmdSetStopOptionA c{};
  CommandInit(&c, kCmdSetStopOptionA);
  c.train = static_cast<uint16_t>(t->id);
  c.stop = static_cast<uint8_t>(i);
  c.value = static_cast<uint8_t>((OptionA(s) + 1) % kStopOptionAValues);
  Submit(c);
  TrainScreenSound("buttu61m.raw");
}

// Steps option B round its values in the same manner, on a press instead of a click.
void OptionBPress(int32_t i) {
  Train* t = ShownTrain();
  RouteStop* s = StopOf(t, i);
  if (!s) return;
  CmdSetStopOptionB c{};
  CommandInit(&c, kCmdSetStopOptionB);
  c.train = static_cast<uint16_t>(t->id);
  c.stop = static_cast<uint8_t>(i);
  c.value = static_cast<uint8_t>((OptionB(s) + 1) % kStopOptionBValues);
  Submit(c);
  TrainScreenSound("buttu61m.raw");
}

// Makes the pressed stop the train's current one. An index with no stop behind it is ignored.
void CurrentPress(int32_t i) {
  Train* t = ShownTrain();
  if (!StopOf(t, i)) return;
  SaveTop();
  CmdSetTrainCurrentStop c{};
  CommandInit(&c, kCmdSetTrainCurrentStop);
  c.train = static_cast<uint16_t>(t->id);
  c.stop = static_cast<uint8_t>(i);
  Submit(c);
  RestoreTop();
}

void RemoveClick(int32_t i) {
  Train* t = ShownTrain();
  if (!StopOf(t, i)) return;
  // The editor's cars go to their own stop before the stops move up under
  // them: with the editor left open its list would land on another stop.
  if (g_TrainScreen.panelMode == 1) SetTrainPanelMode(0, 0);
  SaveTop();
  CmdRemoveTrainStop c{};
  CommandInit(&c, kCmdRemoveTrainStop);
  c.train = static_cast<uint16_t>(t->id);
  c.stop = static_cast<uint8_t>(i);
  Submit(c);
  RestoreTop();
}

// Opening the editor from a press or a button: refused under the route lock
// and for a waypoint.
void OpenEditor() {
  if (RouteLocked()) return TrainOkBox(kTextLocked);
  Train* t = ShownTrain();
  const RouteStop* stop = StopOf(t, g_TrainScreen.selectedStop);
  // With no stop selected this test is passed over, and SetTrainPanelMode then declines to open
  // the editor.
  if (stop && !RouteStopTakesCars(*stop)) return TrainOkBox(kTextWaypointCars);
  SetTrainPanelMode(1, 0);
}

// The first press on a row selects it, and a press on the row already selected opens the editor.
// The selected row is translated to its item, because i is a stop index and not a row number.
void RowPress(int32_t i) {
  ListBox* l = StopList();
  if (!l) return;
  if (l->selected < 0 || ListBoxItemAt(l, l->selected) != i) {
    Send(102, kTrainStopList, static_cast<uintptr_t>(i));
    return;
  }
  OpenEditor();
}

// Closes the gap by moving later cars forward and marks the freed slot empty. Removing car 1 from
// 5, 8, 9 leaves 5, 9 with a count of 2.
void RemoveCar(int j) {
  if (j < 0 || j >= g_StopEdit.count) return;
  for (int k = j; k + 1 < g_StopEdit.count; ++k) g_StopEdit.kinds[k] = g_StopEdit.kinds[k + 1];
  --g_StopEdit.count;
  g_StopEdit.kinds[g_StopEdit.count] = kNoCarKind;
  TrainScreenSound("cargr61m.raw");
  StopEditorShowConsist();
}

}  // namespace

// Adds a car to the edited list and redraws it; nothing is sent yet. The count test comes first,
// so the write at index count stays within the six slots. The two single kinds are refused when
// the list already holds one.
void StopEditorAddCar(int kind) {
  // The train screen has no status bar: the refusal is said in a box, as
  // the editor's other refusals are.
  if (g_StopEdit.count >= kMaxCars) return TrainOkBox(kTextSeventhCar);
  if (kind == kSingleCarKindA || kind == kSingleCarKindB) {
    for (int j = 0; j < g_StopEdit.count; ++j)
      if (g_StopEdit.kinds[j] == kind) return TrainOkBox(kind == kSingleCarKindB ? kTextSecond45 : kTextSecond44);
  }
  // A car of kSingleCarKindB stays at the end: the new car takes its slot and it moves to the new
  // last one. Adding 8 to a list of 5 and B gives 5, 8, B.
  int q = -1;
  for (int j = 0; j < g_StopEdit.count; ++j)
    if (g_StopEdit.kinds[j] == kSingleCarKindB) q = j;
  if (q >= 0) {
    g_StopEdit.kinds[q] = static_cast<uint8_t>(kind);
    g_StopEdit.kinds[g_StopEdit.count] = kSingleCarKindB;
  } else {
    g_StopEdit.kinds[g_StopEdit.count] = static_cast<uint8_t>(kind);
  }
  ++g_StopEdit.count;
  TrainScreenSound("cargo61m.raw");
  StopEditorShowConsist();
}

// Connects the map, the stop list and the station panel to their callbacks and fills the list. The
// row callbacks are set before the rows are added, so that the new rows can be built and drawn by
// them.
void TrainStopEditorInstall() {
  Window* w = Win();
  if (!w) return;
  WindowSendMessage(w, 128, kTrainRouteMap, reinterpret_cast<uintptr_t>(static_cast<void (*)(int, int, int, int, int, int, int, int, int)>(&PaintMapControl)), 0);
  WindowSendMessage(w, 137, kTrainRouteMap, reinterpret_cast<uintptr_t>(&RouteMapDragDraw), 0);
  WindowSendMessage(w, 138, kTrainRouteMap, reinterpret_cast<uintptr_t>(&OnRouteMapClick), 0);
  WindowSendMessage(w, 139, kTrainRouteMap, reinterpret_cast<uintptr_t>(&OnRouteMapHover), 0);
  WindowSendMessage(w, 129, kTrainRouteMap, reinterpret_cast<uintptr_t>(&RouteMapHover), 0);
  WindowSendMessage(w, 130, kTrainRouteMap, reinterpret_cast<uintptr_t>(&DragBegin), 0);
  WindowSendMessage(w, 131, kTrainRouteMap, reinterpret_cast<uintptr_t>(&DragDrop), 0);
  WindowSendMessage(w, 149, kTrainStopList, 0, 0);
  WindowSendMessage(w, 127, kTrainStopList, reinterpret_cast<uintptr_t>(&SelectStop), 0);
  WindowSendMessage(w, 129, kTrainStopList, reinterpret_cast<uintptr_t>(&DragHover), 0);
  WindowSendMessage(w, 128, kTrainStopList, reinterpret_cast<uintptr_t>(&StopRowDraw), 0);
  WindowSendMessage(w, 134, kTrainStopList, reinterpret_cast<uintptr_t>(&StopRowCreate), 0);
  WindowSendMessage(w, 135, kTrainStopList, reinterpret_cast<uintptr_t>(&StopRowDelete), 0);
  Train* t = ShownTrain();
  const int count = t ? t->stop_count : 0;
  // Muted only while the rows go in. The selection further down is made with the mute lifted, so
  // SelectStop can take it over.
  ++g_StopListMuted;
  // The item of each row is the stop index, from which the row callbacks look up the stop; no stop
  // data is kept in the list.
  for (int i = 0; i < count; ++i) WindowSendMessage(w, 146, kTrainStopList, reinterpret_cast<uintptr_t>(""), static_cast<uint32_t>(i));
  --g_StopListMuted;
  ++SfxQuietCount;
  // A current stop outside the route, or a missing train, becomes -1, which selects no row.
  const int current = t && count > 0 && t->current_stop >= 0 && t->current_stop < count ? t->current_stop : -1;
  WindowSendMessage(w, 102, kTrainStopList, static_cast<uintptr_t>(static_cast<uint32_t>(current)), 0);
  --SfxQuietCount;
  WindowSendMessage(w, 128, kTrainStationPanel, reinterpret_cast<uintptr_t>(&StationPanelDraw), 0);
  WindowSendMessage(w, 145, kTrainStationPanel, kStateVisible, 0);
}

// Refills the stop list after the route has changed and keeps the selected row number where it
// still exists. A nonzero keep also selects that row in the list again; redraw asks for an
// immediate screen update.
void RefreshTrainStopList(int32_t redraw, int32_t keep) {
  Window* w = Win();
  ListBox* l = StopList();
  if (!w || !l) return;
  Train* t = ShownTrain();
  const int count = t ? t->stop_count : 0;
  int index = l->selected;
  // With nothing selected the first stop is taken, provided the route has one.
  if (index == -1 && count > 0) index = 0;
  const bool valid = keep && index >= 0 && index < count;
  // Without the mute, selection changes during the refill could reach SelectStop, which sends the
  // edited cars when the editor is open.
  ++g_StopListMuted;
  WindowSendMessage(w, 149, kTrainStopList, 0, 0);
  for (int i = 0; i < count; ++i) WindowSendMessage(w, 146, kTrainStopList, reinterpret_cast<uintptr_t>(""), static_cast<uint32_t>(i));
  if (valid) {
    ++SfxQuietCount;
    WindowSendMessage(w, 102, kTrainStopList, static_cast<uintptr_t>(index), 0);
    --SfxQuietCount;
  }
  --g_StopListMuted;
  // If row 4 was selected and only four stops remain, the index is out of range and becomes -1.
  g_TrainScreen.selectedStop = index < count ? index : -1;
  // The refill keeps a row index, not a stop: after a stop went or came the
  // row may hold another stop, and the name above the map follows it.
  {
    const RouteStop* s = StopOf(t, g_TrainScreen.selectedStop);
    ShowStopName(g_TrainScreen.panelMode == 1 && IsWaypoint(s) ? nullptr : s, g_TrainScreen.selectedStop);
  }
  WindowSendMessage(w, 150, kTrainStopList, 0, 0);
  TrainScreenStopButtons();
  if (redraw) UiUpdateScreen(1, 0);
}

// Switches between the route panel (0) and the car editor (1). A nonzero force rebuilds the panel
// even if the mode is unchanged, which SelectStop uses to load another stop. Leaving the editor
// sends its list.
void SetTrainPanelMode(int32_t mode, int32_t force) {
  Window* w = Win();
  if (!w) return;
  if (mode == g_TrainScreen.panelMode && !force) return;
  Train* t = ShownTrain();
  // A waypoint has no car list to edit.
  const RouteStop* selected = StopOf(t, g_TrainScreen.selectedStop);
  // Returns before anything is touched, so a refused request leaves the present panel whole.
  if (mode == 1 && (!selected || !RouteStopTakesCars(*selected))) return;
  if (g_TrainScreen.panelMode == 1 || force) {
    WindowDeleteControls(w, 801, 899, nullptr);
    WindowDeleteControls(w, 901, 999, nullptr);
    WindowDeleteControls(w, kEditorCargoHot, kEditorCargoHot + 98, nullptr);
  }
  ++g_TrainScreen.rebuilding;
  {
    RepaintHold hold;
    // The lit pictures may just have been deleted, so their numbers must not be used to darken
    // them later.
    g_HoveredButton = g_HoveredCar = -1;
    // Has to run before panelMode is set, because CommitStopConsist sends nothing unless the mode
    // is still 1.
    if (g_TrainScreen.panelMode == 1 && mode != 1) CommitStopConsist();
    g_TrainScreen.panelMode = mode;
    WindowSendMessage(w, 110, kTrainPanelSwitch, mode == 0 ? 8 : 9, 0);
    // The two groups get opposite messages, so one of them is visible in either mode.
    WindowSendMessage(w, mode == 0 ? 111 : 144, kTrainRouteGroup, kStateVisible, 0);
    WindowSendMessage(w, mode == 0 ? 144 : 111, kTrainEditorGroup, kStateVisible, 0);
    if (mode == 0) {
      TrainScreenShowTrainStrip();
      TrainScreenStopButtons();
      RebuildStopRows();
    } else {
      // The buffer is filled before the rows are rebuilt at the end, since the selected stop's row
      // draws the edited cars from it.
      StopEditorLoadStop();
      RouteStop* s = StopOf(t, g_TrainScreen.selectedStop);
      ShowStopName(IsWaypoint(s) ? nullptr : s, g_TrainScreen.selectedStop);
      UiPostTextMessage(113, kTrainEditorText1, GetText(kTextEditor1));
      UiPostTextMessage(113, kTrainEditorText2, GetText(kTextEditor2));
      UiPostTextMessage(113, kTrainOtherCargoHeading, GetText(kTextOtherCargo));
      BuildCargoButtons(w, s);
      TrainScreenStopButtons();
      RebuildStopRows();
    }
  }
  --g_TrainScreen.rebuilding;
  UiUpdateScreen(1, 0);
}

// Chooses whether the edited list is meant for every stop (1) or the selected one (0). The rows
// are rebuilt because the preview of the edited cars appears on more or fewer of them. The sound
// plays only on a real change.
void SetStopConsistScope(int32_t scope, int32_t sound, int32_t repaint) {
  if (scope != g_TrainScreen.consistScope && sound) TrainScreenSound("radio61m.raw");
  g_TrainScreen.consistScope = scope;
  RebuildStopRows();
  Send(110, kTrainScopeAll, scope == 1 ? 7 : 6);
  Send(110, kTrainScopeThis, scope == 0 ? 7 : 6);
  if (repaint) UiUpdateScreen(1, 0);
}

// Sends the edited list for the selected stop, or for the whole route when the scope is 1. It does
// nothing outside the editor or without a valid stop, so callers may use it freely when leaving
// one.
void CommitStopConsist() {
  Train* t = ShownTrain();
  if (g_TrainScreen.panelMode != 1 || !t || t->stop_count == 0 || !StopOf(t, g_TrainScreen.selectedStop)) return;
  CmdSetStopConsist c{};
  CommandInit(&c, kCmdSetStopConsist);
  c.train = static_cast<uint16_t>(t->id);
  c.stop = g_TrainScreen.consistScope == 1 ? kEveryStop : static_cast<uint8_t>(g_TrainScreen.selectedStop);
  // All six slots are written and the unused ones marked empty, so cars left over in the buffer
  // past count are not sent. A list of 5, 8 goes out as 5, 8 and four times kNoCarKind.
  for (int j = 0; j < kMaxCars; ++j) c.car_kinds[j] = j < g_StopEdit.count ? g_StopEdit.kinds[j] : kNoCarKind;
  // The executor applies the automatic consist on every machine.
  Submit(c);
}

// Gives up a running drag. g_DragCancel is raised while the cursor and the map let go, so that a
// DragDrop called on the way cleans up without adding a stop.
void StopDragCancel() {
  if (!g_DragCount) return;
  ++g_DragCancel;
  if (g_UiCursor) CursorSetDragCursor(g_UiCursor, 0, 0, 0, 0, 0, 0, 0);
  if (Control* map = UiFindControl(kTrainRouteMap)) ControlLeaveCursor(map);
  --g_DragCancel;
  // A drop that did not come through the map's callback still ends the drag.
  if (g_DragCount) {
    g_DragCount = 0;
    if (ControlKeysHold > 0) --ControlKeysHold;
    g_DragItem = g_DragPos = -1;
  }
}

// The id is stored before the panel appears, because StationPanelDraw reads it when painting.
// Message 101 shows a control and 145 hides it, so panel and strip trade places.
void TrainScreenShowStation(int32_t station) {
  g_TrainScreen.stationShown = station;
  Send(145, kTrainStrip, kStateVisible);
  Send(101, kTrainStationPanel, kStateVisible);
  Send(150, kTrainStationPanel);
}

void TrainScreenShowTrainStrip() {
  Send(101, kTrainStrip, kStateVisible);
  Send(145, kTrainStationPanel, kStateVisible);
}

void TrainScreenStopButtons() {
  Send(101, kTrainPrevious, 2);
  Send(101, kTrainNext, 2);
  // The selected stop decides whether the buttons that need one get state 2; the editor's way in
  // also needs the route panel to be open.
  const bool selected = g_TrainScreen.selectedStop >= 0;
  for (uint32_t id : {706u, 707u}) Send(selected ? 101 : 145, id, 2);
  if (g_TrainScreen.panelMode == 0) {
    Send(selected ? 101 : 145, kTrainOpenEditorClick, 2);
    Send(101, 708, 2);
  } else {
    Send(145, kTrainOpenEditorClick, 2);
    Send(145, 708, 2);
  }
}

// Routes presses (202) and clicks (203) to the handlers above. Row and car controls are recognised
// by id range, where the offset from the base is the stop, button or car number. Those return 0,
// the handled fixed ids return 2 and anything else 1.
int TrainStopEditMessage(UiMessage* m) {
  const uint32_t id = m->a;
  if (m->code == 202) {
    if (id >= kStopRowHot && id < kStopRowHot + 100) {
      RowPress(static_cast<int32_t>(id - kStopRowHot));
      return 0;
    }
    if (id >= kStopRowOptionBHot && id < kStopRowOptionBHot + 100) {
      OptionBPress(static_cast<int32_t>(id - kStopRowOptionBHot));
      return 0;
    }
    if (id >= kStopRowCurrent && id < kStopRowCurrent + 100) {
      CurrentPress(static_cast<int32_t>(id - kStopRowCurrent));
      return 0;
    }
    if (id >= kEditorCargoHot && id < kEditorCargoHot + kMaxButtons) {
      // The button number leads to the cargo kind through the table filled when the buttons were
      // last built.
      StopEditorAddCar(g_ButtonKinds[id - kEditorCargoHot]);
      return 0;
    }
    if (id >= kEditorCarHot && id < kEditorCarHot + kMaxCars) {
      RemoveCar(static_cast<int>(id - kEditorCarHot));
      return 0;
    }
    switch (id) {
      case kTrainStopList: return 2;
      case kTrainScopeAll:
      case kTrainScopeAllText: SetStopConsistScope(1, 1, 1); return 2;
      case kTrainScopeThis:
      case kTrainScopeThisText: SetStopConsistScope(0, 1, 1); return 2;
      default: return 1;
    }
  }
  if (m->code == 203) {
    if (id >= kStopRowOptionA && id < kStopRowOptionA + 100) {
      OptionAClick(static_cast<int32_t>(id - kStopRowOptionA));
      return 0;
    }
    if (id >= kStopRowRemove && id < kStopRowRemove + 100) {
      RemoveClick(static_cast<int32_t>(id - kStopRowRemove));
      return 0;
    }
    // Buttons act when clicked: a button's press never reaches the screen.
    switch (id) {
      // Every way into the editor refuses as the executor refuses the car
      // list it would send: under the route lock, and for a waypoint.
      case kTrainPanelSwitch:
        if (g_TrainScreen.panelMode == 0) OpenEditor();
        else SetTrainPanelMode(0, 0);
        return 2;
      case kTrainBackToRoute: SetTrainPanelMode(0, 0); return 2;
      case kTrainOpenEditor:
      case kTrainOpenEditorClick: OpenEditor(); return 2;
      case kTrainEmptyCars:
        // Empties the buffer only; the stop keeps its cars until the list is committed.
        if (g_StopEdit.count > 0) {
          g_StopEdit.count = 0;
          std::memset(g_StopEdit.kinds, kNoCarKind, sizeof g_StopEdit.kinds);
          StopEditorShowConsist();
        }
        return 2;
      case kTrainEditorDone:
        CommitStopConsist();
        SetTrainPanelMode(0, 0);
        return 2;
      case kTrainEditorCancel: {
        Train* t = ShownTrain();
        // Closing the editor commits the buffer, so the stop's stored list is put back into it
        // first; otherwise the dropped edits would be sent.
        if (RouteStop* s = StopOf(t, g_TrainScreen.selectedStop)) {
          g_StopEdit.count = g_StopEdit.backupCount = static_cast<uint8_t>(std::min<int>(s->car_count, kMaxCars));
          std::memcpy(g_StopEdit.kinds, s->car_list, sizeof g_StopEdit.kinds);
          std::memcpy(g_StopEdit.backupKinds, s->car_list, sizeof g_StopEdit.backupKinds);
          StopEditorShowConsist();
        }
        SetTrainPanelMode(0, 0);
        return 2;
      }
      default: return 1;
    }
  }
  return 1;
}

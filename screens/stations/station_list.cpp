/*
 * Fills and runs the station list screen. The builder registers the row painter and the list's
 * callbacks, then adds one row for each live station of the local company, carrying the station id
 * as the row's item. Selecting a row stores that id in g_SelectedStationId, and the detail button
 * and a second click read it from there to open screen 2. The window must already exist as screen
 * 6; without it the builder and the header callback do nothing.
 */
#include "screens/stations/station_list.h"

#include "platform/core/language.h"
#include "engine/sound/sfx.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "screens/stations/station_cargo_painter.h"
#include "sim/stations/station.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"

namespace {

constexpr int32_t kTextNoStation = 348;

// Liveness is tested before GetStation, and a company id of 0 or less is turned away before the
// cast to unsigned, where it could otherwise equal an owner value.
bool OwnLive(uint32_t id) {
  if (!id || !StationIsLive(id)) return false;
  const Station* s = GetStation(id);
  return !s->deleted && g_CurrentCompanyId > 0 && s->owner == static_cast<uint32_t>(g_CurrentCompanyId);
}

uint32_t FirstOwn() {
  if (!g_StationPool) return 0;
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id))
    if (OwnLive(id)) return id;
  return 0;
}

// A selection that is not a live station of the company is replaced by the company's first one in
// pool order, so the message appears only when the company has none.
void ToDetail() {
  if (!OwnLive(g_SelectedStationId > 0 ? static_cast<uint32_t>(g_SelectedStationId) : 0))
    g_SelectedStationId = static_cast<int32_t>(FirstOwn());
  if (g_SelectedStationId <= 0) {
    ShowMessageBox(GetText(kTextNoStation), 1);
    return;
  }
  SetScreen(2, 1);
}

}  // namespace

void StationListSelect(int, int item) { g_SelectedStationId = item >= 0 ? item : 0; }

void StationListHeaderClick(int n, int) {
  Window* w = ScreenWindow(6);
  if (!w) return;
  for (int k = 0; k < 4; ++k) {
    // The inner remainder can be negative in C++, so 4 is added before the second one: n = -1, k =
    // 0 gives -1, then 3, then frame 5.
    const int frame = ((n + k) % 4 + 4) % 4 + 2;
    WindowSendMessage(w, 110, kStationListLegend + k, static_cast<uintptr_t>(frame), 0);
  }
}

void StationListScreenBuild() {
  Window* w = ScreenWindow(6);
  if (!w) return;
  ++RepaintHoldCount;
  // Adding rows reports selections: the selected station is put back after.
  const int32_t selected = g_SelectedStationId;
  WindowSendMessage(w, 128, kStationList, reinterpret_cast<uintptr_t>(&PaintStationCargoText), 0);
  WindowSendMessage(w, 127, kStationList, reinterpret_cast<uintptr_t>(&StationListSelect), 0);
  WindowSendMessage(w, 140, kStationList, reinterpret_cast<uintptr_t>(&StationListHeaderClick), 0);
  WindowSendMessage(w, 149, kStationList, 0, 0);
  int rows = 0;
  if (g_StationPool)
    for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id))
      if (OwnLive(id)) {
        // The row text stays empty because the row painter works from the item, the station id.
        WindowSendMessage(w, 146, kStationList, reinterpret_cast<uintptr_t>(""), id);
        ++rows;
      }
  ++SfxQuietCount;
  g_SelectedStationId = selected;
  if (rows > 0 && selected > 0) {
    WindowSendMessage(w, 120, kStationList, static_cast<uintptr_t>(selected), 0);
    WindowSendMessage(w, 153, kStationList, 0, 0);
  }
  --SfxQuietCount;
  --RepaintHoldCount;
}

int StationListScreenProc(UiMessage* m) {
  // A second click on a row opens the station.
  if (m->code == 202 && m->a == kStationList) {
    ToDetail();
    return 0;
  }
  if (m->code == 203) {
    switch (m->a) {
      case kStationListTrains: SetScreen(7, 1); return 0;
      case kStationListCompanies: SetScreen(8, 1); return 0;
      case kStationListPlayers: SetScreen(9, 1); return 0;
      case kStationListMap: SetScreen(1, 1); return 0;
      // Unlike a second click on a row, the button does not fall back to the first station.
      case kStationListDetail:
        if (g_SelectedStationId > 0) SetScreen(2, 1);
        else ShowMessageBox(GetText(kTextNoStation), 1);
        return 0;
      default: return 1;
    }
  }
  return 1;
}

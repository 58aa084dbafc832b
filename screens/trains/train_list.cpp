// The train list screen (mode 7, "trainlst.win"): a row per train of the
// local company, drawn as the detail screen's strip.
#include "economy/company.h"
#include "economy/company_assets.h"
#include "engine/sound/sfx.h"
#include "screens/manager/screen_manager.h"
#include "screens/trains/train_screen.h"
#include "screens/trains/train_screen_util.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/trains/train.h"
#include "sim/trains/train_status.h"
#include "ui/control.h"
#include "ui/controls/list_box.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

constexpr int32_t kTextNoTrain = 349;

uint32_t RowTrainId(uint32_t row) {
  Control* list = UiFindControl(kTrainList);
  const int32_t id = list ? ListBoxItemAt(list, static_cast<int32_t>(row)) : -1;
  return id > 0 ? static_cast<uint32_t>(id) : 0;
}

void DeleteRow(uint32_t row) {
  const uint32_t id = RowTrainId(row);
  if (!LiveTrainOf(id) || !TrainConfirmAction(id)) return;
  if (!LiveTrainOf(id)) return;
  CmdDeleteTrain c{};
  CommandInit(&c, kCmdDeleteTrain);
  c.train = static_cast<uint16_t>(id);
  CommandSubmit(&c.header);
}

void ReplaceRow(uint32_t row) {
  const uint32_t id = RowTrainId(row);
  if (!LiveTrainOf(id) || !TrainCheckAvailable(id) || !LiveTrainOf(id)) return;
  TrainBuyDialog(id, 0);
  UiUpdateScreen(1, 1);
}

// The train of the list's highlighted row, 0 for none. A scrapped train's
// row hands its highlight to the row after it without a word to the
// selection, so the highlight is what the player sees chosen.
uint32_t HighlightedTrain() {
  Control* c = UiFindControl(kTrainList);
  const ListBox* list = c && c->type == kControlListBox ? static_cast<const ListBox*>(c) : nullptr;
  if (!list || list->selected < 0) return 0;
  const uint32_t id = RowTrainId(static_cast<uint32_t>(list->selected));
  return LiveTrainOf(id) ? id : 0;
}

// The detail screen on the selected train; when that is gone or none, the
// highlighted row's, else the company's first train. Only a company without
// trains hears that it has none.
void ToDetail() {
  Company* c = g_CurrentCompanyId > 0 && CompanyIsLive(static_cast<uint32_t>(g_CurrentCompanyId))
                   ? GetCompany(static_cast<uint32_t>(g_CurrentCompanyId))
                   : nullptr;
  if (g_SelectedTrainId <= 0 || !LiveTrainOf(static_cast<uint32_t>(g_SelectedTrainId))) {
    uint32_t id = HighlightedTrain();
    if (!id && c && c->train_count > 0) id = CompanyTrainNext(c, 0);
    g_SelectedTrainId = static_cast<int32_t>(id);
  }
  if (g_SelectedTrainId <= 0) return TrainOkBox(kTextNoTrain);
  SetScreen(3, 1);
}

}  // namespace

void TrainListSelect(int, int item) { g_SelectedTrainId = item >= 0 ? item : 0; }

void TrainListHeaderClick(int n, int) {
  Window* w = ScreenWindow(7);
  if (!w) return;
  for (int k = 0; k < 4; ++k)
    WindowSendMessage(w, 110, kTrainListLegend + static_cast<uint32_t>(k), static_cast<uintptr_t>(((n + k) % 4 + 4) % 4 + 2), 0);
}

void TrainListScreenBuild() {
  Window* w = ScreenWindow(7);
  if (!w) return;
  RepaintHold hold;
  UiInvalidateScreen();
  g_TrainScreen.yearOffset = 0;
  const int32_t selected = g_SelectedTrainId;
  WindowSendMessage(w, 128, kTrainList, reinterpret_cast<uintptr_t>(&TrainRowDraw), 0);
  WindowSendMessage(w, 134, kTrainList, reinterpret_cast<uintptr_t>(&TrainListRowCreate), 0);
  WindowSendMessage(w, 135, kTrainList, reinterpret_cast<uintptr_t>(&TrainListRowDelete), 0);
  WindowSendMessage(w, 127, kTrainList, reinterpret_cast<uintptr_t>(&TrainListSelect), 0);
  WindowSendMessage(w, 140, kTrainList, reinterpret_cast<uintptr_t>(&TrainListHeaderClick), 0);
  WindowSendMessage(w, 149, kTrainList, 0, 0);
  int rows = 0;
  if (g_TrainPool)
    for (uint32_t n = 0; n < PoolUsedCount(g_TrainPool); ++n) {
      const uint32_t id = PoolNthIndex(g_TrainPool, n);
      if (!LiveTrainOf(id)) continue;
      WindowSendMessage(w, 146, kTrainList, reinterpret_cast<uintptr_t>(""), id);
      ++rows;
    }
  ++SfxQuietCount;
  g_SelectedTrainId = selected;
  if (rows > 0 && selected > 0) {
    WindowSendMessage(w, 120, kTrainList, static_cast<uintptr_t>(selected), 0);
    WindowSendMessage(w, 153, kTrainList, 0, 0);
  }
  --SfxQuietCount;
}

void TrainListScreenRefresh(int32_t redraw, int32_t rebuild) {
  {
    RepaintHold hold;
    UiInvalidateScreen();
    if (rebuild)
      if (Control* list = UiFindControl(kTrainList)) ListBoxRebuildRows(list);
  }
  if (redraw) UiUpdateScreen(1, 0);
}

int TrainListScreenProc(UiMessage* m) {
  if (m->code == 202) {
    if (m->a == kTrainList) {
      // The pressed row's train, also when its highlight came from a
      // scrapped row before it and so never reached the selection.
      if (LiveTrainOf(m->c)) g_SelectedTrainId = static_cast<int32_t>(m->c);
      SetScreen(3, 1);
    }
    return 1;
  }
  if (m->code != 203) return 1;
  if (m->a >= kTrainRowDelete && m->a < kTrainRowDelete + 2000) {
    DeleteRow(m->a - kTrainRowDelete);
    return 0;
  }
  if (m->a >= kTrainRowReplace && m->a < kTrainRowReplace + 2000) {
    ReplaceRow(m->a - kTrainRowReplace);
    return 0;
  }
  // Buttons act when clicked: a button's press never reaches the screen.
  switch (m->a) {
    case kTrainListStations: SetScreen(6, 1); return 1;
    case kTrainListCompanies: SetScreen(8, 1); return 1;
    case kTrainListPlayers: SetScreen(9, 1); return 1;
    case kTrainLaterYear: TrainRevenueYearStep(-1, 0); return 0;
    case kTrainEarlierYear: TrainRevenueYearStep(1, 0); return 0;
    case kTrainListMap: SetScreen(1, 1); return 1;
    case kTrainListDetail: ToDetail(); return 1;
    default: return 1;
  }
}

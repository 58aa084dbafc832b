/*
 * Turns presses and list clicks on the main screen's panels into actions. PanelPressed sorts them
 * by control id: a row icon becomes a run-mode command, the panel's page moves the ticker on, and
 * a list click copies the side panel's pick into the shared selection. After that a double click
 * opens a screen or runs an action row, while a single click on a station or train shows it on the
 * info panel.
 */
#include "screens/panels/panel_clicks.h"

#include "economy/character_table.h"
#include "economy/player.h"
#include "platform/backend/backend.h"
#include "platform/core/language.h"
#include "screens/company/company_actions.h"
#include "screens/main/screen_sounds.h"
#include "screens/manager/screen_manager.h"
#include "screens/panels/info_panel.h"
#include "screens/panels/side_panel.h"
#include "screens/panels/ticker.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/trains/train.h"
#include "sim/trains/train_status.h"
#include "ui/controls/list_box.h"
#include "ui/ui_manager.h"
#include "ui/ui_message.h"
#include "ui/ui_messages.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace {

constexpr int32_t kRowIconFirst = 7000, kRowIconLast = 8998, kLockButton = 270;
constexpr uint32_t kDoubleClick = 2;

// The run-mode icon of a train row asks for the next run mode of a train
// that takes one; the executor checks it again on every peer.
void NextRunMode(int32_t iconId) {
  Control* c = UiFindControl(317);
  if (!c || c->type != kControlListBox) return;
  const ListBox* list = static_cast<const ListBox*>(c);
  // Row icons are numbered from 7000 by row, so icon 7003 stands for row 3, whose entry in ids is
  // the train. The row is checked because the list may have become shorter.
  const int row = iconId - kRowIconFirst;
  if (row < 0 || row >= static_cast<int>(list->ids.size())) return;
  const Train* t = LiveTrain(list->ids[static_cast<size_t>(row)]);
  if (!t || !TrainRunModeOffered(*t)) return;
  CmdSetTrainRunMode cmd;
  CommandInit(&cmd, kCmdSetTrainRunMode);
  cmd.train = static_cast<uint16_t>(t->id);
  // Modes run 0 to 3 and wrap, so 3 asks for 0. The train itself is not changed here; the command
  // carries the request.
  cmd.run_mode = static_cast<uint8_t>((t->run_mode + 1) % 4);
  CommandSubmit(&cmd.header);
}

void NextTickerEntry() {
  // A negative TickerCurrent means no entry is shown, so the first press starts at 0. Going past
  // the last entry asks for the plain page, and that switch sets TickerCurrent back to -1, so the
  // round can start again.
  const int32_t next = TickerCurrent < 0 ? 0 : TickerCurrent + 1;
  if (next < TickerCount())
    TickerShowEntry(next);
  else
    InfoPanelShow(0, -1, 0, 0);
}

void ToggleLock() {
  const uint32_t lock = g_GameState.InfoPanelLock ? 0 : 1;
  g_GameState.InfoPanelLock = lock;
  PlayScreenSound(lock ? "LOCKC61m.raw" : "LOCKO61m.raw");
  UiPostMessage(110, kLockButton, lock ? 1 : 2, 0);
  // Restarts the panel's shown-at tick, so time measured from it counts from the toggle.
  InfoPanelShownAt = BackendGetTicks();
}

void NextPlayerCurrent() {
  const uint32_t n = ActivePlayerCount();
  if (n == 0) return;
  // Holds the position after the current player, and the remainder wraps it: with three players
  // and the third current, 3 % 3 gives the first. A current id that is not listed leaves 0, which
  // is also the first.
  uint32_t at = 0;
  for (uint32_t i = 0; i < n; ++i)
    if (const Player* p = ActivePlayerNth(i); p && static_cast<int32_t>(p->id) == g_CurrentPlayerId) at = i + 1;
  if (const Player* p = ActivePlayerNth(at % n)) SetCurrentPlayer(static_cast<int32_t>(p->id));
}

}  // namespace

int PanelPressed(UiMessage* msg) {
  const int32_t id = static_cast<int32_t>(msg->a);
  const int32_t item = static_cast<int32_t>(msg->c);
  const bool twice = msg->code == 202 && msg->d == kDoubleClick;
  if (id >= kRowIconFirst && id <= kRowIconLast) {
    NextRunMode(id);
    return 1;
  }
  switch (id) {
    case 251:
    case 265:
    case 274:
      NextTickerEntry();
      return 1;
    case kLockButton:
      ToggleLock();
      return 1;
    case 313:
      // The selection is set before SetScreen, so the screen that opens already has the station
      // picked.
      g_SelectedStationId = SidePanelStation;
      if (twice)
        SetScreen(2, 1);
      else if (SidePanelStation > 0)
        InfoPanelShow(3, SidePanelStation, 0, 0);
      return 1;
    case 317:
      g_SelectedTrainId = SidePanelTrain;
      if (twice)
        SetScreen(3, 1);
      else if (SidePanelTrain > 0)
        InfoPanelShow(2, SidePanelTrain, 0, 0);
      return 1;
    case 321:
      g_SelectedCompanyId = SidePanelCompany;
      if (!twice) return 1;
      // Item -1 is the founding row that SidePanelFillCompanies adds, not a company id.
      if (item == -1)
        StartCompanyDialog(nullptr);
      else
        SetScreen(4, 1);
      return 1;
    case 325:
      g_SelectedPlayerId = SidePanelPlayer;
      if (!twice) return 1;
      // Items -1 and -2 are the action rows listed only in the map editor: the first creates a
      // player from row 0 of the character table and refills the list to show him, the second
      // passes the turn to the next player.
      if (item == -1) {
        const CharacterRow& row = g_CharacterTable[0];
        PlayerCreate(row.portrait, GetText(1539), GetText(1540), 0);
        SidePanelFillPlayers();
      } else if (item == -2) {
        NextPlayerCurrent();
      } else {
        SetScreen(5, 1);
      }
      return 1;
    default:
      return -1;
  }
}

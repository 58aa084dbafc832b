/*
 * Keeps the current player and company and the selected objects as ids, and looks the objects up
 * on request. SetCurrentPlayer finds the company the player chairs and passes it to
 * SetCurrentCompany, which refreshes the status money, side panel and logo. Both raise
 * g_RepaintHold around their work and call UiUpdateScreen after lowering it.
 */
#include "world/selections.h"

#include "screens/build_tools.h"
#include "screens/info_panel.h"
#include "screens/side_panel.h"
#include "screens/status_bar.h"
#include "ui/ui_messages.h"
#include "ui/ui_repaint.h"
#include "world/game_data_access.h"
#include "world/game_state.h"
#include "world/map_grid.h"
#include "world/object_pools.h"
#include "world/shared_images.h"
#include "world/track_drawing.h"

// -1 differs from the 0 that means none, so the first SetCurrentPlayer(0) after a reset is not
// taken for a repeat and does its full work.
int32_t g_CurrentPlayerId = -1;
int32_t g_CurrentCompanyId = -1;
int32_t g_SelectedStationId = 0;
int32_t g_SelectedTrainId = 0;
int32_t g_SelectedCompanyId = 0;
int32_t g_SelectedPlayerId = 0;

// Writes the ids directly, without the setters' tool reset or panel refresh.
void SelectionsReset() {
  g_CurrentPlayerId = -1;
  g_CurrentCompanyId = -1;
  g_SelectedStationId = 0;
  g_SelectedTrainId = 0;
  g_SelectedCompanyId = 0;
  g_SelectedPlayerId = 0;
}

Player* CurrentPlayer() { return g_CurrentPlayerId < 1 ? nullptr : GetPlayer(g_CurrentPlayerId); }
Company* CurrentCompany() { return g_CurrentCompanyId < 1 ? nullptr : GetCompany(g_CurrentCompanyId); }
Station* SelectedStation() { return g_SelectedStationId < 1 ? nullptr : GetStation(g_SelectedStationId); }
Train* SelectedTrain() { return g_SelectedTrainId < 1 ? nullptr : GetTrain(g_SelectedTrainId); }
Company* SelectedCompany() { return g_SelectedCompanyId < 1 ? nullptr : GetCompany(g_SelectedCompanyId); }
Player* SelectedPlayer() { return g_SelectedPlayerId < 1 ? nullptr : GetPlayer(g_SelectedPlayerId); }

void SetCurrentPlayer(int32_t id) {
  if (id == g_CurrentPlayerId) return;
  ++g_RepaintHold;
  if (id > 0) {
    // Stored before SetCurrentCompany runs, so whatever that refreshes already finds the new
    // player.
    g_CurrentPlayerId = id;
    // The id may come from a file, so it is looked up only when live.
    const Player* p = PlayerIsLive(static_cast<uint32_t>(id)) ? GetPlayer(id) : nullptr;
    SetCurrentCompany(p ? static_cast<int32_t>(p->chaired_company) : 0);
  } else {
    g_CurrentPlayerId = 0;
    SetCurrentCompany(0);
  }
  --g_RepaintHold;
  UiUpdateScreen(0, 0);
}

void SetCurrentCompany(int32_t id) {
  if (id == g_CurrentCompanyId) return;
  ++g_RepaintHold;
  // Runs while the old company is still the current one.
  SetBuildTool(0, 0, -1, -1, -1, -1);
  if (id < 1) {
    g_GameState.followed_object = 0;
    g_CurrentCompanyId = 0;
    InfoPanelShow(5, -1, 1, 0);
  } else {
    g_CurrentCompanyId = id;
  }
  DrawStatusMoney();
  SidePanelFillStations();
  SidePanelFillTrains();
  if (g_MapCells && GameSettingsWordAt(84)) UpdateTrackTilesInRect(0, 0, g_MapWidth - 1, g_MapHeight - 1);
  LoadCompanyLogo();
  --g_RepaintHold;
  UiUpdateScreen(0, 0);
}

void BroadcastWorldChanged() { UiPostMessage(155, 0, 0, 0); }

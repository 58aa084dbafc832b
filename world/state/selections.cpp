/*
 * Holds this machine's current player and company, the selected objects, and the state of the
 * construction tools' previews. Changing the player also changes the company, which puts the build
 * tool away and refreshes the panels, the track and the logo under a repaint hold. A preview is a
 * real building, so the pools are marked before it is made and restored after it is deleted.
 * Suspending the tools saves their settings on a small stack and removes the previews; resuming
 * takes one level off again.
 */
#include "world/state/selections.h"

#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/pool_mark.h"
#include "world/buildings/building.h"
#include "world/buildings/building_placement.h"
#include "world/state/shared_images.h"
#include "world/track/track_build.h"
#include "world/track/track_cost.h"
#include "world/track/track_drawing.h"
#include "world/buildings/industry_tables.h"
#include "world/state/view_notify.h"

// Starts at -1 rather than 0 (none), so the first SetCurrentPlayer(0) in a new world still differs
// from the stored id and does its work.
int32_t g_CurrentPlayerId = -1;
int32_t g_CurrentCompanyId = -1;
int32_t g_SelectedStationId = 0;
int32_t g_SelectedTrainId = 0;
int32_t g_SelectedCompanyId = 0;
int32_t g_SelectedPlayerId = 0;
int32_t g_MapEditorFlag = 0;
int32_t PreviewBuilding = 0;
ToolCell g_PreviewStationAnchor = {-1, -1};
int32_t g_PreviewStationType = 0;
uint32_t PendingStationBuilding = 0;
int32_t RouteEditedFlag = 0;

// Writes the ids directly: no panel is refilled and no logo released, unlike the two setters
// below.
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
  // Held across the nested SetCurrentCompany, whose own screen update is thereby deferred to the
  // one at the end.
  ++RepaintHoldCount;
  if (id > 0) {
    g_CurrentPlayerId = id;
    // The id may come from a file, so it is looked up only when live.
    const Player* p = PlayerIsLive(static_cast<uint32_t>(id)) ? GetPlayer(id) : nullptr;
    SetCurrentCompany(p ? static_cast<int32_t>(p->chaired_company) : 0);
  } else {
    g_CurrentPlayerId = 0;
    SetCurrentCompany(0);
  }
  // The company list offers a founding by whether the current player may.
  g_ViewNotify.SidePanelFillCompanies();
  --RepaintHoldCount;
  g_ViewNotify.UiUpdateScreen(0, 0);
}

// Because an unchanged id returns at once, this does not reload the logo when the current company
// merely changes its logo slot; LoadCompanyLogo does that when called directly.
void SetCurrentCompany(int32_t id) {
  if (id == g_CurrentCompanyId) return;
  ++RepaintHoldCount;
  g_ViewNotify.SetBuildTool(0, 0, -1, -1, -1, -1);
  if (id < 1) {
    g_GameState.InfoPanelLock = 0;
    g_CurrentCompanyId = 0;
    g_ViewNotify.InfoPanelShow(5, -1, 1, 0);
  } else {
    g_CurrentCompanyId = id;
  }
  g_ViewNotify.DrawStatusMoney();
  g_ViewNotify.SidePanelFillStations();
  g_ViewNotify.SidePanelFillTrains();
  // The corners are inclusive, hence the -1: a map 256 cells wide ends at 255. Without map cells
  // there is nothing to update.
  if (g_MapCells && GameSettingsWordAt(84)) UpdateTrackTilesInRect(0, 0, g_MapWidth - 1, g_MapHeight - 1, 0);
  // Reads the company through CurrentCompany, so the new id must already be stored.
  LoadCompanyLogo();
  --RepaintHoldCount;
  g_ViewNotify.UiUpdateScreen(0, 0);
}

void BroadcastWorldChanged() { g_ViewNotify.UiPostMessage(155, 0, 0, 0); }

namespace {

// What a suspension took away, one entry per nesting level so that an inner
// pair does not lose the player's own settings.
struct ToolSuspension {
  int32_t company, singleTrack, electrified, bridgeType, pieceCost, electrificationCost;
  bool hadPreviewBuilding;
  bool hadTrackPreview;
};
constexpr int32_t kMaxSuspensionLevels = 16;
ToolSuspension g_Suspensions[kMaxSuspensionLevels];
int32_t g_SuspendDepth = 0;

}  // namespace

int32_t BuildToolSuspendDepth() { return g_SuspendDepth; }

namespace {
WorldPoolsMark g_PreviewMark;
}  // namespace

// The old preview goes first so that the mark records the pools without any preview in them. When
// no building can be made, the mark is restored at once, undoing whatever the attempt changed in
// the bookkeeping.
int32_t PreviewBuildingCreate(int32_t x, int32_t y, int32_t type, int32_t look, int32_t owner, int32_t style) {
  PreviewBuildingRemove();
  WorldPoolsMarkTake(&g_PreviewMark);
  PreviewBuilding = static_cast<int32_t>(CreateBuilding(x, y, type, look, owner, 0, style));
  if (!PreviewBuilding) WorldPoolsMarkRestore(&g_PreviewMark);
  return PreviewBuilding;
}

void PreviewBuildingRemove() {
  // A preview id that is no longer live has nothing to delete, and its mark no longer fits the
  // pools, so that case falls through to forgetting both.
  if (PreviewBuilding > 0 && BuildingIsLive(static_cast<uint32_t>(PreviewBuilding))) {
    DeleteBuilding(static_cast<uint32_t>(PreviewBuilding));
    PreviewBuilding = 0;
    WorldPoolsMarkRestore(&g_PreviewMark);
    return;
  }
  PreviewBuildingForget();
}

void PreviewBuildingForget() {
  PreviewBuilding = 0;
  g_PreviewMark.pools.clear();
  g_PreviewMark.taken = false;
}

void BuildToolSuspend() {
  ToolSuspension scratch;
  // Beyond 16 levels the state goes to a scratch record that is dropped on return. The depth still
  // counts, so pairs keep matching, but resuming such a level restores nothing.
  ToolSuspension& s = g_SuspendDepth < kMaxSuspensionLevels ? g_Suspensions[g_SuspendDepth] : scratch;
  ++g_SuspendDepth;
  ++RepaintHoldCount;
  // Noted before the removal, which sets PreviewBuilding to 0.
  s.hadPreviewBuilding = PreviewBuilding != 0;
  if (s.hadPreviewBuilding) PreviewBuildingRemove();
  s.hadTrackPreview = g_TrackPreviewShown != 0;
  if (s.hadTrackPreview) {
    // The track tool's line is the screen's: it keeps it for this level.
    g_ViewNotify.BuildToolSuspendView(g_SuspendDepth - 1);
    // Comes after the view has been told, so the line is still there for it to keep. The level it
    // was given is the depth before this call, the same number that BuildToolResume passes back.
    ClearTrackPreview(0, 1);
  }
  s.company = g_TrackBuildCompany;
  s.singleTrack = g_TrackSingleTrack;
  s.electrified = g_TrackElectrified;
  s.bridgeType = g_TrackBridgeType;
  s.pieceCost = g_TrackPieceCost;
  s.electrificationCost = g_TrackElectrificationCost;
  // From here on the simulation builds with these fixed settings instead of the player's; the old
  // values must have been saved above.
  g_TrackBuildCompany = 0;
  g_TrackSingleTrack = 0;
  g_TrackElectrified = 0;
  g_TrackBridgeType = 1;
  g_TrackPieceCost = 2000;
  g_TrackElectrificationCost = g_TrackElectrificationBase;
  --RepaintHoldCount;
  g_ViewNotify.UiUpdateScreen(0, 0);
}

void BuildToolResume() {
  if (g_SuspendDepth <= 0) return;  // unpaired: nothing was saved
  const int32_t level = g_SuspendDepth - 1;
  if (level < kMaxSuspensionLevels) {
    const ToolSuspension& s = g_Suspensions[level];
    g_TrackBuildCompany = s.company;
    g_TrackSingleTrack = s.singleTrack;
    g_TrackElectrified = s.electrified;
    g_TrackBridgeType = s.bridgeType;
    g_TrackPieceCost = s.pieceCost;
    g_TrackElectrificationCost = s.electrificationCost;
    // The screen brings the preview back at the pointer.
    if (s.hadPreviewBuilding || s.hadTrackPreview) g_ViewNotify.BuildToolResumeView(level, s.hadPreviewBuilding);
  }
  g_ViewNotify.UiUpdateScreen(0, 0);
  // Lowered last, so handlers called while resuming still see the tools as suspended. From depth
  // 2, level 1 is restored and the depth becomes 1.
  g_SuspendDepth = level;
}

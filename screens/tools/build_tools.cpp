/*
 * Runs the map tools: which one is active, what it previews under the pointer and what a click
 * does. SetBuildTool is the one place that changes mode; it recalls remembered parameters, takes
 * down the old mode's preview, and then sets up the new mode's panel, cursor and overlays. Pointer
 * moves go to BuildToolHover and presses to BuildToolClick, both of which turn the pointer into a
 * cell and branch on BuildToolMode. HoverTile, the last cell handled, links them: it decides
 * whether a held brush acts again and which area is redrawn. Placing and clearing submit commands,
 * while the free-edit brushes change the world at once and are refused with several players.
 */
#include "screens/tools/build_tools.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "net/net_players.h"
#include "platform/core/language.h"
#include "platform/backend/backend.h"
#include "platform/core/pack.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "render/sound/ambient_sounds.h"
#include "render/map_view.h"
#include "render/overview/overview_map.h"
#include "render/views/map_view_list.h"
#include "scenario/undo/undo.h"
#include "screens/dialogs/message_box.h"
#include "screens/editor/city_dialog.h"
#include "screens/main/map_highlight.h"
#include "screens/main/object_pick.h"
#include "screens/main/screen_sounds.h"
#include "screens/manager/screen_manager.h"
#include "screens/panels/info_panel.h"
#include "screens/panels/side_panel.h"
#include "screens/popups/building_popup.h"
#include "screens/tools/builder_panels.h"
#include "screens/tools/terrain_brushes.h"
#include "screens/tools/track_laying.h"
#include "sim/clock/game_tick.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/commands/construction_rules.h"
#include "sim/trains/train.h"
#include "sim/stations/station.h"
#include "engine/sound/sfx.h"
#include "ui/control.h"
#include "ui/controls/control_base.h"
#include "ui/cursor.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "ui/ui_message.h"
#include "ui/ui_messages.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/buildings/building.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_kind_names.h"
#include "world/buildings/building_type.h"
#include "world/buildings/cargo_query.h"
#include "world/map/cell_tags.h"
#include "world/map/map_grid.h"
#include "world/state/economy_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/terrain/area_clearing.h"
#include "world/terrain/rivers.h"
#include "world/terrain/terrain_tools.h"
#include "world/terrain/terrain_variants.h"
#include "world/map/vertex_heights.h"
#include "world/terrain/ground_features.h"
#include "world/towns/city.h"
#include "world/towns/territory.h"
#include "world/towns/territory_borders.h"
#include "world/track/track_build.h"
#include "world/track/track_drawing.h"

int32_t BuildToolMode = 0;
// What the values mean depends on the mode. For the brushes the first is an index into a size
// table; for modes 7 and 14 it is a building type and the second is the style plus 1, with 0 for
// automatic.
int32_t BuildToolParams[4] = {0, 0, 0, 0};
// The cell last handled by a hover. An x of -1 means there is none, which also makes the next
// hover count as a move.
ToolCell HoverTile = {-1, -1};
// Set by a hover that may have drawn something and cleared by BuildToolClearPreview, which returns
// at once while it is 0.
int32_t PreviewShown = 0;
int32_t HoveredStationBuilding = 0;
int32_t HoveredCity = 0;
// Nonzero while SetBuildTool is at work. A call arriving in the meantime is dropped, not queued.
int32_t ToolBusy = 0;
// Last mode used in each group that shares a button, read through the recall codes 100 to 103:
// slot 0 for modes 9 and 12, 1 for 10 and 11, 2 for 1 to 3, 3 for 5 and 6.
int32_t ToolGroupLastMode[4];
// Remembered parameters, one row for each group as numbered by ToolGroupOf, so modes 1, 2 and 3
// share row 1. The entries are int8_t: a value outside -128 to 127 would not come back as it was
// stored.
int8_t ToolGroupMemory[kToolModeCount][4];

namespace {

// The choices a program run starts with.
constexpr int32_t kToolGroupLastModeAtStart[4] = {9, 10, 1, 5};
constexpr int8_t kToolGroupMemoryAtStart[kToolModeCount][4] = {
    {0, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0},  {1, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0},
    {25, 0, 0, 0}, {0, 0, 0, 0}, {1, 6, 0, 0}, {2, 6, 0, 0}, {2, 6, 0, 0}, {1, 6, 0, 0}, {0, 0, 0, 0},
    {8, 0, 8, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0},
};

// The territory the painter paints: the one on the chosen row of the
// territory list (the shown ones, in pool order), which is the row + 1 while
// every territory is shown; 0, painting nothing, on a row without one.
int32_t PaintedTerritory() {
  // List rows count from 0 and the lookup from 1, hence the + 1.
  const Territory* t = ShownTerritoryNthAny(BuildToolParams[1] + 1);
  return t ? static_cast<int32_t>(t->id) : 0;
}

}  // namespace

void ToolMemoryAtStart() {
  std::memcpy(ToolGroupLastMode, kToolGroupLastModeAtStart, sizeof ToolGroupLastMode);
  std::memcpy(ToolGroupMemory, kToolGroupMemoryAtStart, sizeof ToolGroupMemory);
}

namespace {
// Filled before main, as the tables' own initialisers were.
[[maybe_unused]] const bool kToolMemoryFilled = (ToolMemoryAtStart(), true);
}  // namespace
int32_t g_StationAutoVariant = 0;
// Catchment radius in cells, indexed by a building type's station size.
const int32_t StationCoverageRadius[3] = {2, 4, 8};
const int32_t HeightBrushSizes[5] = {1, 2, 5, 11, 20};
const int32_t TreeBrushSizes[5] = {0, 2, 5, 11, 20};
// Half widths, not sizes: entry 2 is 3, and the callers paint a square of 2 * 3 + 1 = 7 cells
// around the pointer.
const int32_t BrushRadii[5] = {0, 1, 3, 7, 20};
int32_t g_PreviewBuildingRebuild = 0;
int32_t TrackDragActive = 0;
TrackDragState TrackDrag = {-1, -1, 0, -1, -1, 0};
int32_t g_TrackPreviewRebuild = 0;
int32_t g_ToolHoverTimer = 0;
int32_t g_OverviewHighlightCompany = 0;

namespace {

constexpr int32_t kMainMapView = 253;
constexpr int32_t kOverviewCompanyList = 3605;
constexpr int32_t kOverviewModeButton0 = 3606;
constexpr int32_t kTextNotAllowed = 23;
constexpr int32_t kTextForeignTrain = 533, kTextBuildingRefused = 534, kTextStationRefused = 535;
constexpr int32_t kTextNoCashForBuilding = 394, kTextCityThere = 395;
constexpr uint32_t kGameViews = 16, kMiniMaps = 32;
constexpr int32_t kStateChecked = 32, kStateShown = 1;
// A second click on the same train or station within this time opens its screen.
constexpr uint32_t kDoubleClickMs = 2500;
constexpr int kCursorRefused = 22, kCursorPlace = 15, kCursorTrackRefused = 16;

// Builder panel and cursor of each mode (the panel movies are the info
// panel's, numbered by the same table).
constexpr int8_t kModePanel[kToolModeCount] = {0, 5, 5, 5, 7, 3, 3, 2, 8, 6, 9, 9, 6, 2, 1, 2, 2, 11, 4, 2};
constexpr int8_t kModeCursor[kToolModeCount] = {0, 14, 14, 14, 10, 11, 9, 15, 13, 12, 17, 17, 12, 15, 15, 21, 15, 0, 23, 15};
constexpr int8_t kModeMovie[kToolModeCount] = {0, 3, 3, 3, 5, 1, 2, 6, 4, 0, 0, 0, 0, 6, 6, 6, 6, 0, 0, 6};

// Trains and stations keep separate times, so a click on one does not count towards a double click
// on the other.
uint32_t g_LastStationClick = 0, g_LastTrainClick = 0;
// The overview's own state: overlay fonts taken by sub-modes 0 and 2, the
// sub-mode-1 flag.
bool g_OverviewFonts = false, g_OverviewFlag1 = false;
// True while the track tool holds the overlay fonts. It pairs each acquire with one release,
// whatever order modes are entered and left in.
bool g_TrackFonts = false;

void SetCursorShape(int shape) {
  if (g_UiCursor) CursorSet(g_UiCursor, shape);
}

// The toolbar button and the indicator of a mode's group.
int32_t GroupButton(int32_t mode) {
  switch (mode) {
    case 1: case 2: case 3: return 201;
    case 9: case 12: return 202;
    case 10: case 11: return 203;
    case 5: case 6: return 204;
    case 18: return 205;
    case 4: return 206;
    case 8: return 207;
    case 14: return 208;
    case 7: case 13: case 15: case 16: case 19: return 209;
    case 17: return 221;
    default: return 0;
  }
}
int32_t GroupIndicator(int32_t mode) {
  // Outside free edit, modes 4, 8 and 14 use indicators 287, 289 and 288, which otherwise belong
  // to the groups of modes 9, 5 and 10.
  const bool fe = ConstructionFreeEdit();
  switch (mode) {
    case 1: case 2: case 3: return 286;
    case 9: case 12: return 287;
    case 10: case 11: return 288;
    case 5: case 6: return 289;
    case 18: case 17: return 290;
    case 4: return fe ? 291 : 287;
    case 8: return fe ? 292 : 289;
    case 14: return fe ? 293 : 288;
    case 7: case 13: case 15: case 16: case 19: return 294;
    default: return 0;
  }
}

void Route(int32_t code, int32_t id, int32_t value) { UiPostMessage(code, id, value, 0); }

void RedrawMainView(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (Control* view = UiFindControl(kMainMapView)) GameViewRedraw(view, x0, y0, x1, y1);
}

// The screen is updated once after both kinds of view are marked, and not at all when neither flag
// is set.
void RedrawViews(bool views, bool minis) {
  if (views) UiRedrawControlsOfType(kGameViews, -1, -1, -1, -1);
  if (minis) UiRedrawControlsOfType(kMiniMaps, -1, -1, -1, -1);
  if (views || minis) UiUpdateScreen(1, 0);
}

// Marks the button of the mode's group and unmarks the rest, then hides the indicators of the
// other groups. The mode's own indicator is not shown here; EnterMode does that later.
void ToolbarFor(int32_t mode) {
  const int32_t own = GroupButton(mode);
  for (int32_t id : {206, 208, 221, 207, 201, 202, 203, 204, 205, 209}) {
    if (id == 221 && g_MapEditorFlag) continue;
    Route(id == own ? 101 : 145, id, kStateChecked);
  }
  const int32_t indicator = GroupIndicator(mode);
  for (int32_t id = 286; id <= 294; ++id)
    if (id != indicator) Route(145, id, kStateShown);
}

// The id is zeroed before the highlight is refreshed, so the refresh no longer finds a hovered
// object to mark.
void ClearSelectHover() {
  if (HoveredStationBuilding) {
    HoveredStationBuilding = 0;
    UpdateMapHighlight(0);
  }
  if (HoveredCity) {
    HoveredCity = 0;
    UpdateMapHighlight(0);
  }
}

void ReleaseOverviewFonts() {
  if (g_OverviewFonts) {
    MapViewOverlayFontsRelease();
    g_OverviewFonts = false;
  }
}

// True when the map highlight of the old mode must go: the caller refreshes it
// once the new mode is set, since the highlight is drawn for the mode in force.
bool LeaveMode(int32_t old, int32_t oldP1, int32_t mode, int32_t p1) {
  bool refreshHighlight = false;
  // A raise drag is ended whichever mode is left, so it cannot carry over into the next tool.
  RaiseDragEnd();
  switch (old) {
    case 4:
      if (g_TrackFonts) {
        MapViewOverlayFontsRelease();
        g_TrackFonts = false;
      }
      UiSetStatusText("", 2, 1, 0, 0);
      ClearTrackPreview(1, 1);
      TrackDragActive = 0;
      g_TrackRouteValid = 0;
      break;
    case 7: case 14:
      PreviewBuildingRemove();
      BuildToolClearPreview();
      break;
    case 17:
      ReleaseOverviewFonts();
      g_OverviewFlag1 = false;
      RedrawMainView(-1, -1, -1, -1);
      // Sub-mode 4 is undone only when it is really left, not when the overview is entered again
      // with it. The highlighted company is zeroed before the track tiles of the whole map are
      // updated, so they are worked out without it.
      if (oldP1 == 4 && (mode != 17 || p1 != 4)) {
        Route(145, kOverviewCompanyList, kStateShown);
        g_OverviewHighlightCompany = 0;
        RedrawViews(true, false);
        if (g_MapWidth > 0) UpdateTrackTilesInRect(0, 0, g_MapWidth - 1, g_MapHeight - 1, 0);
      }
      if (oldP1 == 3) refreshHighlight = true;
      break;
    case 18:
      // Choosing another size or territory within mode 18 keeps its shading, so no redraw is
      // needed.
      if (mode != 18) {
        RedrawViews(true, false);
        refreshHighlight = true;
      }
      break;
    case 0:
      break;
    default:
      BuildToolClearPreview();
      break;
  }
  return refreshHighlight;
}

// Expects BuildToolMode and BuildToolParams to hold the new values already, since the overview
// branch and the highlight read them. A mode outside the tables gets panel 0 and keeps the current
// cursor.
void EnterMode(int32_t mode, bool changed) {
  if (mode < 0 || mode >= kToolModeCount) {
    ShowBuilderPanel(0);
    return;
  }
  if (mode == 0) {
    ShowBuilderPanel(0);
    SetCursorShape(0);
    return;
  }
  if (mode == 4 && !g_TrackFonts) {
    MapViewOverlayFontsAcquire();
    g_TrackFonts = true;
  }
  ShowBuilderPanel(kModePanel[mode]);
  // Setting the same mode again with other parameters does not restart the movie.
  if (changed && kModeMovie[mode]) InfoPanelPlayMovie(kModeMovie[mode]);
  if (const int32_t indicator = GroupIndicator(mode)) Route(101, indicator, kStateShown);
  SetCursorShape(kModeCursor[mode]);
  if (mode == 17) {
    ReleaseOverviewFonts();
    // Buttons 3606 to 3610 stand for sub-modes 0 to 4; the chosen one gets message 111 and the
    // others 144.
    for (int32_t k = 0; k < 5; ++k) UiPostMessage(k == BuildToolParams[0] ? 111 : 144, kOverviewModeButton0 + k, 3, 0);
    switch (BuildToolParams[0]) {
      case 0: case 2:
        MapViewOverlayFontsAcquire();
        g_OverviewFonts = true;
        RedrawMainView(-1, -1, -1, -1);
        break;
      case 1:
        g_OverviewFlag1 = true;
        RedrawMainView(-1, -1, -1, -1);
        break;
      case 3:
        UpdateMapHighlight(0);
        break;
      case 4:
        // Sounds are held back because the list row is selected by code here, not by the player.
        ++SfxQuietCount;
        g_OverviewHighlightCompany = BuildToolParams[1];
        Route(101, kOverviewCompanyList, kStateShown);
        if (BuildToolParams[1]) UiPostMessage(109, kOverviewCompanyList, BuildToolParams[1], 0);
        --SfxQuietCount;
        RedrawViews(true, false);
        if (g_MapWidth > 0) UpdateTrackTilesInRect(0, 0, g_MapWidth - 1, g_MapHeight - 1, 0);
        break;
      default:
        break;
    }
  } else if (mode == 18) {
    TerritoryListFill();
    RedrawViews(true, false);
    UpdateMapHighlight(0);
  }
}

// Acts on what PickObjectAt leaves in g_PickResult: kind 2 is a train unit, 1 a building, 3 a
// city. Each id is looked up again as a live object, and a pick that no longer resolves is
// ignored.
void ClickSelect(UiMessage* msg, int32_t x, int32_t y) {
  PickObjectAt(msg, x, y);
  const uint32_t now = BackendGetTicks();
  switch (g_PickResult.kind) {
    case 2: {
      const TrainUnit* unit = LiveTrainUnit(g_PickResult.id);
      const Train* train = unit ? LiveTrain(unit->train) : nullptr;
      if (!train) return;
      if (static_cast<int32_t>(train->owner) != g_CurrentCompanyId) {
        UiSetStatusText(GetText(kTextForeignTrain), 3, 0, 0, 0);
        return;
      }
      // Both the time and the selected id must match, so quick clicks on two different trains only
      // move the selection. The unsigned subtraction stays right when the tick counter wraps:
      // 0x100 - 0xFFFFFF00 is 512 ms.
      if (now - g_LastTrainClick < kDoubleClickMs && g_SelectedTrainId == static_cast<int32_t>(train->id)) {
        g_SelectedTrainId = static_cast<int32_t>(train->id);
        SetScreen(3, 1);
        return;
      }
      // The side panel's selection is the game's until the panel keeps its own.
      g_LastTrainClick = now;
      g_SelectedTrainId = static_cast<int32_t>(train->id);
      // The hold joins the tab change and the item selection into one repaint.
      ++RepaintHoldCount;
      SetSidePanelTab(1, 0);
      SelectSidePanelItem(static_cast<int32_t>(train->id));
      --RepaintHoldCount;
      return;
    }
    case 1: {
      const Building* b = LiveBuilding(g_PickResult.id);
      if (!b) return;
      // A building that belongs to no station opens the information pop-up instead of changing a
      // selection.
      if (b->station == 0) {
        OpenBuildingPopup(-1, -1, static_cast<int32_t>(b->id), 0, nullptr, 0);
        return;
      }
      const Station* s = LiveStation(b->station);
      if (!s) return;
      if (now - g_LastStationClick < kDoubleClickMs && g_SelectedStationId == static_cast<int32_t>(s->id)) {
        g_SelectedStationId = static_cast<int32_t>(s->id);
        SetScreen(2, 1);
        return;
      }
      // A click on another company's station leaves the time, the selection and the side panel
      // alone.
      if (g_CurrentCompanyId > 0 && static_cast<int32_t>(s->owner) == g_CurrentCompanyId) {
        g_LastStationClick = now;
        g_SelectedStationId = static_cast<int32_t>(s->id);
        ++RepaintHoldCount;
        SetSidePanelTab(0, 0);
        SelectSidePanelItem(static_cast<int32_t>(s->id));
        --RepaintHoldCount;
      }
      return;
    }
    case 3:
      // Cities are picked only where their symbols are drawn: the editor.
      if (City* city = g_MapEditorFlag ? LiveCity(g_PickResult.id) : nullptr) {
        CityDialogOpen(city);
        // A place turned into a label (or back) loses (or gets) its dot.
        RedrawViews(false, true);
      }
      return;
    default:
      return;
  }
}

// Sends the clearing as a command; the callers run ClearArea as a check beforehand. The
// coordinates and the radius travel as 16-bit values.
void SubmitClear(int32_t x, int32_t y, int32_t r) {
  CmdClearArea command;
  CommandInit(&command, kCmdClearArea);
  command.company = static_cast<int8_t>(g_CurrentCompanyId);
  command.x = static_cast<int16_t>(x);
  command.y = static_cast<int16_t>(y);
  command.radius = static_cast<int16_t>(r);
  CommandSubmit(&command.header);
}

// A new place on the cell, kept only when its settings dialog is.
void ClickCity(int32_t x, int32_t y) {
  if (CityAtCellObject(x, y)) {
    ShowMessageBox(GetText(kTextCityThere), 1);
    return;
  }
  ++RepaintHoldCount;
  const uint32_t id = CityCreateAt(x, y);
  City* city = LiveCity(id);
  // The kind is clamped to the three known place kinds before it is stored, whatever the tool
  // parameter says.
  if (city) city->kind = static_cast<uint8_t>(std::clamp(BuildToolParams[0], 0, 2));
  --RepaintHoldCount;
  // Cancelled: the record goes with the place (taking it off the map alone
  // would leave a nameless place in the pool).
  if (city && !CityDialogOpen(city)) DeleteCity(id);
  // The overview map dots cities: nothing else repaints it for a new one.
  RedrawViews(false, true);
}

// The preview building is taken off the map first, so the placement check does not meet it on the
// cells. HoverTile is reset with it, which makes the next hover build a fresh preview even on the
// same cell.
void ClickPlace(UiMessage* msg, int32_t x, int32_t y) {
  ++RepaintHoldCount;
  PreviewBuildingRemove();
  HoverTile = {-1, -1};
  const int32_t type = BuildToolParams[0];
  if (type < 0 || type >= kBuildingTypeCount) {
    --RepaintHoldCount;
    return;
  }
  if (!CanPlaceBuilding(x, y, type, g_CurrentCompanyId, 1, 0, 1, nullptr, nullptr, 0)) {
    UiSetStatusText(GetText(BuildToolMode == kStationToolMode ? kTextStationRefused : kTextBuildingRefused), 3, 0, 0, 0);
    // Puts the preview back at once, now in its refused look, instead of waiting for the pointer
    // to move.
    BuildToolHover(msg);
    UpdateMapHighlight(0);
    --RepaintHoldCount;
    UiUpdateScreen(1, 0);
    return;
  }
  if (!PlaceBuildingAffordable(g_CurrentCompanyId, type, x, y)) {
    // The repaint hold is released before the message box opens, so the box can be drawn.
    --RepaintHoldCount;
    ShowMessageBox(GetText(kTextNoCashForBuilding), 1);
    BuildToolHover(msg);
    return;
  }
  UiSetStatusText("", 3, 0, 0, 0);
  --RepaintHoldCount;
  CmdPlaceBuilding command;
  CommandInit(&command, kCmdPlaceBuilding);
  command.company = static_cast<int8_t>(g_CurrentCompanyId);
  command.x = static_cast<int16_t>(x);
  command.y = static_cast<int16_t>(y);
  command.building_type = static_cast<uint8_t>(type);
  // Parameter 0 becomes style -1, the automatic choice, and parameter 3 becomes style 2.
  // HoverPlace hands the preview the same value.
  command.style = static_cast<int8_t>(BuildToolParams[1] - 1);
  CommandSubmit(&command.header);
  UiUpdateScreen(1, 0);
}

// Modifier flag of a pointer event: the left button is held.
constexpr uint32_t kHeldButton = 1024;
constexpr int32_t kStationPanelPicture = 1816;
constexpr uint32_t kShiftKeys = 3;
constexpr int32_t kTextStationHover = 2265, kTextOwnerLine = 245, kTextNoOwnerLine = 244;
constexpr int32_t kTextClearCost = 150;
constexpr int32_t kPlaceKindTexts[3] = {147, 148, 149};

const char* CompanyName(uint32_t id) {
  const Company* c = LiveCompany(id);
  return c ? c->name : "";
}

// Writes the status line for the object under the pointer and keeps HoveredStationBuilding and
// HoveredCity in step with it. A station or city already hovered is left as it is, so its
// highlight is not refreshed at each move.
void HoverSelect(UiMessage* msg, int32_t x, int32_t y) {
  PickObjectAt(msg, x, y);
  bool onStation = false, onCity = false;
  char text[512] = "";
  switch (g_PickResult.kind) {
    case 2: {
      const TrainUnit* unit = LiveTrainUnit(g_PickResult.id);
      const Train* train = unit ? LiveTrain(unit->train) : nullptr;
      UiSetStatusText(train ? train->name : "", 1, 0, 0, 0);
      break;
    }
    case 1: {
      const Building* b = LiveBuilding(g_PickResult.id);
      if (!b) {
        UiSetStatusText("", 1, 0, 0, 0);
        break;
      }
      const Station* s = b->station ? LiveStation(b->station) : nullptr;
      if (s) {
        onStation = true;
        // onStation is already true at this point, so leaving early does not let the clean-up at
        // the end drop the hover.
        if (HoveredStationBuilding == static_cast<int32_t>(b->id)) break;
        HoveredStationBuilding = static_cast<int32_t>(b->id);
        UpdateMapHighlight(0);
        char owner[256];
        if (LiveCompany(b->owner)) FormatText(owner, sizeof owner, GetText(kTextOwnerLine), CompanyName(b->owner));
        else CopyBounded(owner, GetText(kTextNoOwnerLine), sizeof owner - 1);
        FormatText(text, sizeof text, "%1 - %2\n%3", GetText(kTextStationHover), s->name, owner);
        // The text is set under a hold and the screen updated once afterwards, which paints the
        // highlight and the text together.
        ++RepaintHoldCount;
        UiSetStatusText(text, 1, 0, 0, 0);
        --RepaintHoldCount;
        UiUpdateScreen(1, 0);
        break;
      }
      const int32_t nameText = BuildingKindNameText(b->kind);
      const char* kindName = nameText >= 0 ? GetText(nameText) : "";
      if (LiveCompany(b->owner)) {
        char owner[256];
        FormatText(owner, sizeof owner, GetText(kTextOwnerLine), CompanyName(b->owner));
        std::snprintf(text, sizeof text, "%s\n%s", kindName, owner);
      } else {
        std::snprintf(text, sizeof text, "%s", kindName);
      }
      UiSetStatusText(text, 1, 0, 0, 0);
      break;
    }
    case 3: {
      const City* city = LiveCity(g_PickResult.id);
      if (!city) {
        UiSetStatusText("", 1, 0, 0, 0);
        break;
      }
      onCity = true;
      if (HoveredCity == static_cast<int32_t>(city->id)) break;
      HoveredCity = static_cast<int32_t>(city->id);
      UpdateMapHighlight(0);
      // A kind from a file outside the three labels names nothing.
      const char* label = city->kind < 3 ? GetText(kPlaceKindTexts[city->kind]) : "";
      std::snprintf(text, sizeof text, "%s: %s", label, city->name);
      UiSetStatusText(text, 1, 0, 0, 0);
      break;
    }
    default:
      UiSetStatusText("", 1, 0, 0, 0);
      break;
  }
  // Runs after the switch so that moving straight from a station to a city, or onto empty ground,
  // still drops the old highlight.
  if (!onStation && HoveredStationBuilding) {
    HoveredStationBuilding = 0;
    UpdateMapHighlight(0);
  }
  if (!onCity && HoveredCity) {
    HoveredCity = 0;
    UpdateMapHighlight(0);
  }
}

// The smooth and flatten brushes, as a press applies them.
void HeightStroke(const UiMessage* msg, int32_t x, int32_t y) {
  const int32_t size = HeightBrushSizes[std::clamp(BuildToolParams[0], 0, 4)];
  // Mode 2 passes on whether a shift key is held; mode 3 goes to the other brush and ignores the
  // keys.
  if (BuildToolMode == 2) ApplyLevelOrSmoothBrush(x, y, size, (msg->d & kShiftKeys) ? 1 : 0);
  else ApplyHeightBrushMode1(x, y, size);
}

// The amount is 1 when planting and -1 when removing. The ambient sounds are updated after the
// brush, when the new trees already count.
void TreeStroke(int32_t x, int32_t y, int32_t amount) {
  TreeBrush(x, y, TreeBrushSizes[std::clamp(BuildToolParams[0], 0, 4)], amount, 1);
  UpdateAmbientSounds(1, 0);
}

// The redraw around a station preview's anchor by its catchment.
void RedrawAroundStation(int32_t type, int32_t x, int32_t y) {
  if (type < 0 || type >= kBuildingTypeCount || g_MapWidth <= 0) return;
  const BuildingType& t = g_BuildingTypes[type];
  int ax = x, ay = y;
  // The anchor, not the pointer's cell, is the middle of the redraw. For size 1 and an anchor at
  // 10, 10 it runs from 6 to 14 both ways, cut off at the map's edges.
  FindStationAnchor(t.orientation, t.stationSize, x, y, &ax, &ay);
  const int32_t r = StationCoverageRadius[std::clamp<int>(t.stationSize, 0, 2)];
  RedrawMainView(std::max(0, ax - r), std::max(0, ay - r), std::min(g_MapWidth - 1, ax + r),
                 std::min(g_MapHeight - 1, ay + r));
}

// Replaces the preview building when the pointer reaches a new cell. The order is fixed: redraw
// and remove the old one, settle the direction, check the place, create the new one, and record
// its anchor before the highlight is refreshed.
void HoverPlace(int32_t x, int32_t y) {
  if (x == HoverTile.x && y == HoverTile.y) return;
  // The preview building comes and goes with the pointer: the mini maps
  // are left as they are.
  struct MarksHeld {
    // Raised here and lowered by the destructor, so each of the returns below gives the hold back.
    MarksHeld() { ++g_MiniMapMarksHeld; }
    ~MarksHeld() { --g_MiniMapMarksHeld; }
  } held;
  if (PreviewBuilding > 0) {
    // Done while BuildToolParams[0] still holds the type of the old preview; the direction search
    // below may overwrite it and move the anchor.
    if (const Building* old = LiveBuilding(PreviewBuilding))
      if (old->kind == 0 && HoverTile.x >= 0) RedrawAroundStation(BuildToolParams[0], HoverTile.x, HoverTile.y);
    PreviewBuildingRemove();
  }
  int32_t type = BuildToolParams[0];
  if (type < 0 || type >= kBuildingTypeCount) return;
  if (g_BuildingTypes[type].kind == 0) {
    FindBuildDirectionNear(&type, x, y);
    // The type found for this direction becomes the tool's own, so a click places the building
    // just as it was previewed.
    BuildToolParams[0] = type;
  }
  PreviewShown = 1;
  if (!FootprintFitsMap(x, y, type)) {
    // No preview is made off the map's edge. With x at -1 the next hover is not taken for the same
    // cell and checks the place again.
    HoverTile.x = -1;
    SetCursorShape(kCursorRefused);
    return;
  }
  int32_t warning = 0;
  const bool allowed = CanPlaceBuilding(x, y, type, g_CurrentCompanyId, 1, 0, 1, &warning, nullptr, 0);
  // Look 1 is a plain allowed place, 2 one allowed with a warning, 3 a refused one.
  const int32_t look = !allowed ? 3 : (warning ? 2 : 1);
  PreviewBuildingCreate(x, y, type, look, g_CurrentCompanyId, BuildToolParams[1] - 1);
  SetCursorShape(allowed ? kCursorPlace : kCursorRefused);
  const Building* b = PreviewBuilding > 0 ? LiveBuilding(PreviewBuilding) : nullptr;
  if (b && b->kind == 0) {
    // The catchment the highlight shows and the buildings it would serve
    // are measured from here.
    g_PreviewStationAnchor = {b->entrance_x, b->entrance_y};
    g_PreviewStationType = type;
    g_StationAutoVariant = b->style;
    // With the automatic choice the panel shows the variant the preview actually got; its frames
    // count from 1.
    if (BuildToolParams[1] == 0) UiPostMessage(110, kStationPanelPicture, g_StationAutoVariant + 1, 0);
    RedrawAroundStation(type, x, y);
  }
  HoverTile = {x, y};
  if (b && b->kind == 0) UpdateMapHighlight(0);
  GameTickInModal(3000);
}

// With the button up this only checks the area and shows the price or the reason for refusal, and
// in free edit no price. With it held it clears. It relies on BuildToolHover moving HoverTile on
// only after the call.
void HoverClear(int32_t x, int32_t y, bool held) {
  const int32_t r = ClearBrushSizes[std::clamp(BuildToolParams[0], 0, 4)];
  int32_t cost = 0, reason = 0;
  if (!held) {
    if (!ClearArea(g_CurrentCompanyId, x, y, r, 1, &cost, &reason, 0, 1)) {
      UiSetStatusText(GetText(ClearAreaReasonText(reason)), 2, 0, 0, 0);
    } else if (!ConstructionFreeEdit()) {
      char money[64], text[256];
      // Written in full: with no room given the amount would shrink to
      // whole millions, and any price below half a million read $0M.
      FormatMoney(money, sizeof money, 2, 11, cost);
      FormatText(text, sizeof text, GetText(kTextClearCost), money);
      UiSetStatusText(text, 2, 0, 0, 0);
    }
    return;
  }
  // Held: the area around the cell the pointer leaves is cleared, by the
  // same command and check as a press.
  if (HoverTile.x < 0) return;
  if (ClearArea(g_CurrentCompanyId, HoverTile.x, HoverTile.y, r, 1, &cost, &reason, 1, 1)) SubmitClear(HoverTile.x, HoverTile.y, r);
}

}  // namespace

// Gives the city at the entrance of the previewed station. The answer is 0 for another tool, for
// no preview, for a building that is not a station, and for a refused preview.
int32_t StationToolPreviewCity() {
  if (BuildToolMode != kStationToolMode || PreviewBuilding <= 0) return 0;
  const Building* b = LiveBuilding(PreviewBuilding);
  // Look 3 is the refused preview.
  if (!b || b->kind != 0 || b->preview == 0 || b->preview >= 3 || b->entrance_x < 0 || b->entrance_y < 0) return 0;
  return static_cast<int32_t>(CityAtCell(b->entrance_x, b->entrance_y, 0));
}

// Maps a mode to its memory row, which is the lowest mode of its group. Modes that share nothing
// have their own number.
int32_t ToolGroupOf(int32_t mode) {
  switch (mode) {
    case 2: case 3: return 1;
    case 6: return 5;
    case 11: return 10;
    case 12: return 9;
    default: return mode;
  }
}

// Modes 7, 8 and 14 are absent because their clicks submit commands, which keep several players in
// step.
bool ToolEditsWorldDirectly(int32_t mode) {
  switch (mode) {
    case 1: case 2: case 3: case 5: case 6: case 9: case 10: case 11: case 12: case 13: case 15: case 16: case 18:
    case 19:
      return true;
    default:
      return false;
  }
}

bool BuildToolRefused(int32_t mode) {
  // Recall codes are resolved first, so a caller can ask about a toolbar button before the mode
  // behind it is known.
  if (mode >= 100 && mode <= 103) mode = ToolGroupLastMode[mode - 100];
  return ToolEditsWorldDirectly(mode) && NetGetPlayerCount() > 1;
}

// Switches to a mode or recall code. A parameter of -1 means the remembered value; another value
// is used and remembered. With force set, the steps run even when nothing differs, which re-enters
// the same mode. The call may end early without a change: refused with several players, identical
// to the present state, or made while another call is at work.
void SetBuildTool(int32_t mode, int32_t force, int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  // 1. Track options the game cannot offer.
  if (mode == kTrackToolMode) {
    // The value becomes 0 rather than -1, so step 8 stores it and an option that is not offered
    // cannot return from the memory row.
    if (!TrackElectrificationOffered(g_CurrentCompanyId)) p2 = 0;
    if (!(NetGetCommonVersion() > 9004 && PackHasItemNamed("bpaddtr2.win"))) p4 = 0;
  }
  // 2. Recall codes.
  if (mode >= 100 && mode <= 103) mode = ToolGroupLastMode[mode - 100];
  // Free-edit painters change the world directly: never with peers.
  if (BuildToolRefused(mode)) {
    ShowMessageBox(GetText(kTextNotAllowed), 1);
    return;
  }
  // 3. Nothing changes.
  const int32_t asked[4] = {p1, p2, p3, p4};
  if (!force && mode == BuildToolMode) {
    bool same = true;
    // A parameter of -1 counts as equal here, so choosing the active tool again without values
    // leaves its present ones alone.
    for (int k = 0; k < 4; ++k)
      if (asked[k] != -1 && asked[k] != BuildToolParams[k]) same = false;
    if (same) return;
  }
  // 4.
  if (ToolBusy) return;
  // Set before anything that can handle messages runs, and cleared after GameTickInModal, the last
  // such call.
  ToolBusy = 1;
  // 5.
  if (mode != 0) ClearSelectHover();
  // 6. The group's last mode and memory row.
  switch (mode) {
    case 1: case 2: case 3: ToolGroupLastMode[2] = mode; break;
    case 5: case 6: ToolGroupLastMode[3] = mode; break;
    case 9: case 12: ToolGroupLastMode[0] = mode; break;
    case 10: case 11: ToolGroupLastMode[1] = mode; break;
    default: break;
  }
  const bool known = mode >= 0 && mode < kToolModeCount;
  // An unknown mode points at row 0 merely to have a valid pointer; the loop below neither reads
  // nor writes the row in that case.
  int8_t* row = ToolGroupMemory[known ? ToolGroupOf(mode) : 0];
  // 7. A bridge option beyond the era falls back to the first.
  if (mode == kTrackToolMode && !TrackBridgeTypeOffered(row[2])) row[2] = 1;
  // 8. Parameters: -1 takes the remembered value, others are remembered.
  int32_t params[4];
  // Asking mode 2 for size index 4 stores 4 in row 1, so a later switch to mode 3 with -1 starts
  // at index 4 too, which is size 20 in HeightBrushSizes.
  for (int k = 0; k < 4; ++k) {
    if (!known) {
      params[k] = asked[k] == -1 ? 0 : asked[k];
    } else if (asked[k] == -1) {
      params[k] = row[k];
    } else {
      row[k] = static_cast<int8_t>(asked[k]);
      params[k] = asked[k];
    }
  }
  // 9. The overview's company: the first in play when it names none.
  if (mode == kOverviewToolMode && params[0] == 4) {
    // The replacement goes into params only. The memory row keeps the company that was asked for.
    const Company* c = params[1] >= 1 ? LiveCompany(static_cast<uint32_t>(params[1])) : nullptr;
    if (!c || !c->active) {
      const Company* first = ActiveCompanyNth(0);
      params[1] = first ? static_cast<int32_t>(first->id) : 0;
    }
  }
  // 10. The track options the drag and the panel read.
  if (mode == kTrackToolMode) {
    g_TrackOptions[0] = params[0];
    g_TrackOptions[1] = params[1];
    g_TrackOptions[2] = params[2];
  }
  // 11.
  const bool changed = mode != BuildToolMode;
  ++RepaintHoldCount;
  // 13. Toolbar.
  ToolbarFor(mode);
  // 14. Leave the old mode (its previews go before any snapshot is taken).
  const int32_t old = BuildToolMode, oldP1 = BuildToolParams[0];
  // Must run while BuildToolMode, BuildToolParams and HoverTile still describe the old tool,
  // because BuildToolClearPreview works out the area to redraw from them.
  const bool refreshHighlight = LeaveMode(old, oldP1, mode, params[0]);
  // 12, taken after the old mode's previews are gone: an editor undo never
  // brings back a preview building.
  if (mode != 0) UndoSnapshot();
  // 15.
  HoverTile = {-1, -1};
  BuildToolMode = mode;
  for (int k = 0; k < 4; ++k) BuildToolParams[k] = params[k];
  // The territory shading and the traffic view leave with their mode.
  if (refreshHighlight) UpdateMapHighlight(0);
  // 16.
  EnterMode(mode, changed);
  // 17.
  BuilderPanelRefresh();
  // 18.
  if (RepaintHoldCount > 0) --RepaintHoldCount;
  GameTickInModal(0);
  ToolBusy = 0;
}

// Repaints the ground under the last preview and forgets the hovered cell. The radius has to cover
// what the mode's hover may have drawn, so a new brush needs its case here as well as in
// BuildToolHover.
void BuildToolClearPreview() {
  if (!PreviewShown) return;
  PreviewShown = 0;
  const int32_t p1 = std::clamp(BuildToolParams[0], 0, 4);
  int32_t r = 0;
  switch (BuildToolMode) {
    case 1: case 2: case 3: r = HeightBrushSizes[p1]; break;
    case 5: case 6: r = TreeBrushSizes[p1]; break;
    case 8: case 16: r = ClearBrushSizes[p1]; break;
    case 9: case 12: case 18: r = BrushRadii[p1]; break;
    case 13: case 15: case 19: r = 1; break;
    case 14: {
      const int32_t type = BuildToolParams[0];
      const int size = type >= 0 && type < kBuildingTypeCount ? g_BuildingTypes[type].stationSize : 0;
      // The catchment radius plus a margin of 3 cells: size 2 gives 8 + 3 = 11. The clamp keeps an
      // odd size inside the table.
      r = StationCoverageRadius[std::clamp(size, 0, 2)] + 3;
      break;
    }
    case 10: case 11:
      // The hover of these modes redraws whole views, so the whole view is restored; x at -1 then
      // skips the rectangle below.
      RedrawMainView(-1, -1, -1, -1);
      HoverTile.x = -1;
      break;
    default: break;
  }
  if (HoverTile.x != -1 && g_MapWidth > 0)
    RedrawMainView(std::max(0, HoverTile.x - r), std::max(0, HoverTile.y - r), std::min(g_MapWidth - 1, HoverTile.x + r),
                   std::min(g_MapHeight - 1, HoverTile.y + r));
  HoverTile = {-1, -1};
  // Comes after HoverTile is reset, so the highlight is worked out with no cell under the pointer.
  UpdateMapHighlight(0);
}

// Called when the pointer is not over a map cell. The tool and its parameters stay in force, and
// only what it was showing goes, so it carries on when the pointer returns.
void CancelToolPreview() {
  RaiseDragEnd();
  ClearHighlightA();
  ClearHighlightB();
  switch (BuildToolMode) {
    case 4:
      ClearTrackPreview(1, 1);
      g_TrackRouteValid = 0;
      // The line is gone with its end: back in the view, the tool lays it
      // again at the first move, even on the cell and pixel it had reached.
      TrackDrag.endX = -1;
      g_TrackLastPointer[0] = g_TrackLastPointer[1] = -1000;
      SetCursorShape(kCursorTrackRefused);
      UiExpireStatusText(1);
      break;
    case 7: case 14:
      SetCursorShape(kCursorRefused);
      PreviewBuildingRemove();
      BuildToolClearPreview();
      break;
    case 1: case 2: case 3: case 5: case 8: case 9: case 10: case 11: case 12: case 13: case 16: case 18:
      BuildToolClearPreview();
      break;
    default:
      break;
  }
}

// Turns the pointer's position into a map cell. The outputs are written only on success; a missing
// view, window or hook and a cell outside the map return false.
bool ToolCellAt(const UiMessage* msg, int32_t* x, int32_t* y) {
  Control* c = FindGameView();
  int32_t* data = FindGameViewData();
  if (!c || !c->window || !data || !g_UiGameHooks.screenToTile) return false;
  int cx = -1, cy = -1;
  // The pointer is in screen coordinates and the control sits inside its window, so both offsets
  // come off: 300 with a window at 40 and a control at 10 gives 250.
  const int px = msg->x - c->window->x - c->x, py = msg->y - c->window->y - c->y;
  if (!g_UiGameHooks.screenToTile(MapViewOfData(data), px, py, &cx, &cy, 1)) return false;
  if (cx < 0 || cy < 0 || cx >= g_MapWidth || cy >= g_MapHeight) return false;
  *x = cx;
  *y = cy;
  return true;
}

// Handles a pointer move. Select, track, raise-drag and placement hovers return through their own
// functions; the others set a radius, apply a held brush and share the redraw at the end.
void BuildToolHover(UiMessage* msg) {
  if (BuildToolMode == kTrackToolMode) return TrackToolHover(msg);
  // The raise drag follows the pointer's height on the view, cell or not.
  if (RaiseDragActive()) return RaiseAreaDrag(msg);
  int32_t x = 0, y = 0;
  if (!ToolCellAt(msg, &x, &y)) return CancelToolPreview();
  const bool held = (msg->d & kHeldButton) != 0;
  // A held brush acts only when this is true, so it strikes once for each cell entered and not for
  // each pointer message.
  const bool moved = x != HoverTile.x || y != HoverTile.y;
  // The rectangle the old and the new preview cover.
  const bool hadCell = HoverTile.x >= 0;
  // Moving from 10, 10 to 12, 9 spans x 10 to 12 and y 9 to 10. With r = 2 and the margin of 1 the
  // redraw covers 7 to 15 and 6 to 13, which wipes the old outline and draws the new one.
  const int32_t rx0 = hadCell ? std::min(HoverTile.x, x) : x, ry0 = hadCell ? std::min(HoverTile.y, y) : y;
  const int32_t rx1 = hadCell ? std::max(HoverTile.x, x) : x, ry1 = hadCell ? std::max(HoverTile.y, y) : y;
  const int32_t p1 = std::clamp(BuildToolParams[0], 0, 4);
  // Modes 15 and 19 keep -1, which cancels the margin of 1 below: just the old and new cells are
  // redrawn.
  int32_t r = -1;
  bool views = false, minis = false;
  switch (BuildToolMode) {
    case 0: return HoverSelect(msg, x, y);
    case 1: r = HeightBrushSizes[p1]; break;
    case 2: case 3:
      r = HeightBrushSizes[p1];
      if (held && moved) {
        HeightStroke(msg, x, y);
        views = minis = true;
      }
      break;
    case 5: case 6:
      r = TreeBrushSizes[p1];
      if (held && moved) TreeStroke(x, y, BuildToolMode == 5 ? 1 : -1);
      break;
    case 7: case 14: return HoverPlace(x, y);
    case 8:
      r = ClearBrushSizes[p1];
      if (moved) HoverClear(x, y, held);
      break;
    case 9:
      r = BrushRadii[p1];
      if (held && moved) {
        // The brush takes a corner and a size: r = 3 starts 3 cells before the pointer and runs 7
        // cells each way.
        RandomizeTerrainVariants(x - r, y - r, 2 * r + 1, 2 * r + 1, BuildToolParams[1], 1, 0, 1, 1, 0);
        views = minis = true;
      }
      break;
    case 10: case 11: views = true; break;
    case 12:
      r = BrushRadii[p1];
      if (held && moved) {
        TerrainHillBrush(x - r, y - r, 2 * r + 1, 2 * r + 1, BuildToolParams[1]);
        views = minis = true;
      }
      break;
    case 13: r = 1; break;
    case 15:
      // The overview map shows rivers and ground flags: repaint it too.
      if (held && moved) {
        SetTileRiver(x, y, 1, 1);
        minis = true;
      }
      break;
    case 16:
      r = ClearBrushSizes[p1];
      if (held && moved) ToggleTileMarkSquare(x, y, r);
      break;
    case 18:
      if (held && moved) {
        const int32_t b = BrushRadii[p1];
        // PaintedTerritory gives 0 on a row without a territory, and then nothing is painted.
        if (const int32_t t = PaintedTerritory()) PaintTerritoryRect(x - b, y - b, 2 * b + 1, 2 * b + 1, t);
        views = true;
      }
      break;
    case 19:
      if (held && moved) {
        SetTileGroundFlag(x, y, 1);
        minis = true;
      }
      break;
    default:
      return;
  }
  if (views) UiRedrawControlsOfType(kGameViews, -1, -1, -1, -1);
  if (minis) UiRedrawControlsOfType(kMiniMaps, -1, -1, -1, -1);
  // Moved on only after the brushes have compared against the old cell, and before the highlight,
  // which is to follow the new one.
  HoverTile = {x, y};
  UpdateMapHighlight(0);
  PreviewShown = 1;
  // When whole views are already marked for redraw, the rectangle would add nothing.
  if (!views && g_MapWidth > 0)
    RedrawMainView(std::max(0, rx0 - r - 1), std::max(0, ry0 - r - 1), std::min(g_MapWidth - 1, rx1 + r + 1),
                   std::min(g_MapHeight - 1, ry1 + r + 1));
  GameTickInModal(0);
}

// Handles a press. The first stroke of a brush is made here whether or not the pointer has moved;
// BuildToolHover continues it while the button is held. A press outside the map does nothing.
void BuildToolClick(UiMessage* msg) {
  int32_t x = 0, y = 0;
  if (!ToolCellAt(msg, &x, &y)) return;
  const int32_t p1 = std::clamp(BuildToolParams[0], 0, 4);
  bool views = false, minis = false;
  switch (BuildToolMode) {
    case 0: ClickSelect(msg, x, y); break;
    case 4:
      StartTrackDrag(msg);
      minis = true;
      break;
    case 7: case 14: ClickPlace(msg, x, y); break;
    case 8: {
      int32_t cost = 0, reason = 0;
      // ClearArea serves as the check; the clearing itself is sent as a command, and a refused
      // area sends none.
      if (ClearArea(g_CurrentCompanyId, x, y, ClearBrushSizes[p1], 1, &cost, &reason, 1, 0))
        SubmitClear(HoverTile.x >= 0 ? HoverTile.x : x, HoverTile.x >= 0 ? HoverTile.y : y, ClearBrushSizes[p1]);
      break;
    }
    case 9: {
      PlayScreenSound("brush61m.raw");
      const int32_t r = BrushRadii[p1];
      RandomizeTerrainVariants(x - r, y - r, 2 * r + 1, 2 * r + 1, BuildToolParams[1], 1, 0, 1, 1, 0);
      views = minis = true;
      break;
    }
    case 10:
      PlayScreenSound("buckt61m.raw");
      ++RepaintHoldCount;
      TerrainFloodFill(x, y, BuildToolParams[1], BuildToolParams[0], 0, -999999);
      --RepaintHoldCount;
      views = minis = true;
      break;
    case 11:
      PlayScreenSound("buckt61m.raw");
      ++RepaintHoldCount;
      TerrainLevelArea(x, y, BuildToolParams[1], BuildToolParams[0], 0);
      --RepaintHoldCount;
      views = minis = true;
      break;
    case 15:
      PlayScreenSound("layrv61m.raw");
      SetTileRiver(x, y, 1, 1);
      minis = true;
      break;
    case 16:
      ToggleTileMarkSquare(x, y, ClearBrushSizes[p1]);
      views = true;
      break;
    case 19:
      SetTileGroundFlag(x, y, 1);
      minis = true;
      break;
    case 1:
      PlayScreenSound("raise61m.raw");
      RaiseAreaDrag(msg);
      minis = true;
      break;
    case 2: case 3: HeightStroke(msg, x, y); break;
    case 5:
      PlayScreenSound("addtr61m.raw");
      TreeStroke(x, y, 1);
      break;
    case 6:
      // Stopped first, so quick clicks restart the sound instead of layering it.
      StopScreenSound("chain61m.raw");
      PlayScreenSound("chain61m.raw");
      TreeStroke(x, y, -1);
      break;
    case 12: {
      const int32_t r = BrushRadii[p1];
      TerrainHillBrush(x - r, y - r, 2 * r + 1, 2 * r + 1, BuildToolParams[1]);
      views = minis = true;
      break;
    }
    case 13: ClickCity(x, y); break;
    case 18: {
      PlayScreenSound("brush61m.raw");
      const int32_t r = BrushRadii[p1];
      if (const int32_t t = PaintedTerritory()) PaintTerritoryRect(x - r, y - r, 2 * r + 1, 2 * r + 1, t);
      views = true;
      break;
    }
    default:
      break;
  }
  RedrawViews(views, minis);
}


/*
 * Puts the options of the current construction tool on screen and turns presses on them into tool
 * changes. ShowBuilderPanel swaps the one open panel window, BuilderPanelRefresh sets its controls
 * from BuildToolMode and BuildToolParams, and BuilderPanelCommand and the list callbacks pass
 * choices on to SetBuildTool. The tool state is thus the source of what the panel shows, and the
 * controls keep no choice of their own. The territory list and the overview's cargo grid are
 * rebuilt at run time, so their row counts and list guards must stay in step with the controls.
 */
#include "screens/tools/builder_panels.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/sound/sfx.h"
#include "net/net_players.h"
#include "platform/core/language.h"
#include "platform/core/pack.h"
#include "platform/core/random.h"
#include "platform/core/textformat.h"
#include "screens/dialogs/message_box.h"
#include "screens/main/screen_sounds.h"
#include "screens/panels/info_hooks.h"
#include "screens/panels/side_panel.h"
#include "screens/panels/side_panel_rows.h"
#include "screens/popups/popup_draw.h"
#include "screens/tools/build_tools.h"
#include "screens/tools/building_picture.h"
#include "screens/tools/track_laying.h"
#include "sim/commands/construction_rules.h"
#include "sim/stations/cargo_type.h"
#include "sim/trains/vehicle_type.h"
#include "ui/control.h"
#include "ui/controls/hot_spot.h"
#include "ui/controls/list_box.h"
#include "ui/controls/picture.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_manager.h"
#include "ui/ui_message.h"
#include "ui/ui_messages.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/buildings/building_kind_names.h"
#include "world/buildings/building_type.h"
#include "world/buildings/cargo_query.h"
#include "world/state/economy_state.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/terrain/ground_features.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/territory.h"
#include "world/towns/territory_dialog.h"

// Null while no panel is open, and also after a layout failed to load; Send and the entry points
// test it for that reason.
Window* BuilderPanelWindow = nullptr;
// The panel asked for last, set even when it has no layout or its load failed, so it does not
// prove that a window exists.
int32_t BuilderPanelNumber = 0;
// Maps a grid row to its cargo type. Only the first OverviewCargoRowCount entries are valid,
// because a rebuild does not blank the rest.
int32_t OverviewCargoRows[kOverviewCargoKinds] = {};
int32_t OverviewCargoRowCount = 0;
// An alias into the game state, not a copy: writing a flag here changes the game state at once.
// Bit 1 marks a cargo switched on in the grid, bit 2 the cargo of the row under the pointer.
uint8_t* const OverviewCargoFlags = g_GameState.overview_cargo_flags;
static_assert(sizeof g_GameState.overview_cargo_flags == kOverviewCargoKinds, "one flag byte per cargo type");

// Each entry stands for two controls, the id and the id after it, which share one rectangle. The
// order must match the columns of kTrackPanelRows.
const uint16_t kTrackPanelIds[11] = {2200, 2214, 2218, 2202, 2216, 2220, 2204, 2206, 2208, 2210, 2212};

// Each arrangement: two option blocks (single and double track: a framed
// area, its picture strip and its caption strip), then the T2 pair and the
// T3 buttons. The blocks narrow with each column of choices added (T2 when a
// class-2 engine is on sale, T3 from the second era); T3 takes the right-hand
// column and T2 the one left of it when both are offered.
const TrackPanelRow kTrackPanelRows[12][11] = {
    // basic, no class 2, era 1
    {{287, 525, 222, 159, 1}, {327, 548, 140, 92, 1}, {297, 647, 202, 34, 1}, {513, 525, 222, 159, 1}, {553, 548, 140, 92, 1}, {523, 647, 202, 34, 1}, {688, 526, 46, 79, 0}, {688, 606, 46, 79, 0}, {688, 526, 46, 52, 0}, {688, 579, 46, 52, 0}, {688, 632, 46, 53, 0}},
    // basic, no class 2, era 2
    {{287, 525, 195, 159, 1}, {327, 548, 113, 92, 1}, {297, 647, 175, 34, 1}, {486, 525, 195, 159, 1}, {526, 548, 113, 92, 1}, {496, 647, 175, 34, 1}, {634, 526, 46, 79, 0}, {634, 606, 46, 79, 0}, {688, 526, 46, 79, 1}, {688, 606, 46, 79, 1}, {688, 632, 46, 53, 0}},
    // basic, no class 2, era 3
    {{287, 525, 195, 159, 1}, {327, 548, 113, 92, 1}, {297, 647, 175, 34, 1}, {486, 525, 195, 159, 1}, {526, 548, 113, 92, 1}, {496, 647, 175, 34, 1}, {634, 526, 46, 79, 0}, {634, 606, 46, 79, 0}, {688, 526, 46, 52, 1}, {688, 579, 46, 52, 1}, {688, 632, 46, 53, 1}},
    // basic, class 2, era 1
    {{287, 525, 195, 159, 1}, {327, 548, 113, 92, 1}, {297, 647, 175, 34, 1}, {486, 525, 195, 159, 1}, {526, 548, 113, 92, 1}, {496, 647, 175, 34, 1}, {688, 526, 46, 79, 1}, {688, 606, 46, 79, 1}, {688, 526, 46, 52, 0}, {688, 579, 46, 52, 0}, {688, 632, 46, 53, 0}},
    // basic, class 2, era 2
    {{287, 525, 167, 159, 1}, {327, 548, 85, 92, 1}, {297, 647, 147, 34, 1}, {458, 525, 167, 159, 1}, {498, 548, 85, 92, 1}, {468, 647, 147, 34, 1}, {634, 526, 46, 79, 1}, {634, 606, 46, 79, 1}, {688, 526, 46, 79, 1}, {688, 606, 46, 79, 1}, {688, 632, 46, 53, 0}},
    // basic, class 2, era 3
    {{287, 525, 167, 159, 1}, {327, 548, 85, 92, 1}, {297, 647, 147, 34, 1}, {458, 525, 167, 159, 1}, {498, 548, 85, 92, 1}, {468, 647, 147, 34, 1}, {634, 526, 46, 79, 1}, {634, 606, 46, 79, 1}, {688, 526, 46, 52, 1}, {688, 579, 46, 52, 1}, {688, 632, 46, 53, 1}},
    // extended, no class 2, era 1
    {{287, 525, 180, 159, 1}, {327, 548, 98, 92, 1}, {297, 647, 160, 34, 1}, {471, 525, 180, 159, 1}, {511, 548, 98, 92, 1}, {481, 647, 160, 34, 1}, {605, 526, 46, 79, 0}, {605, 606, 46, 79, 0}, {605, 526, 46, 52, 0}, {605, 579, 46, 52, 0}, {605, 632, 46, 53, 0}},
    // extended, no class 2, era 2
    {{287, 525, 153, 159, 1}, {327, 548, 71, 92, 1}, {297, 647, 133, 34, 1}, {444, 525, 153, 159, 1}, {484, 548, 71, 92, 1}, {454, 647, 133, 34, 1}, {551, 526, 46, 79, 0}, {551, 606, 46, 79, 0}, {605, 526, 46, 79, 1}, {605, 606, 46, 79, 1}, {605, 632, 46, 53, 0}},
    // extended, no class 2, era 3
    {{287, 525, 153, 159, 1}, {327, 548, 71, 92, 1}, {297, 647, 133, 34, 1}, {444, 525, 153, 159, 1}, {484, 548, 71, 92, 1}, {454, 647, 133, 34, 1}, {551, 526, 46, 79, 0}, {551, 606, 46, 79, 0}, {605, 526, 46, 52, 1}, {605, 579, 46, 52, 1}, {605, 632, 46, 53, 1}},
    // extended, class 2, era 1
    {{287, 525, 153, 159, 1}, {327, 548, 71, 92, 1}, {297, 647, 133, 34, 1}, {444, 525, 153, 159, 1}, {484, 548, 71, 92, 1}, {454, 647, 133, 34, 1}, {605, 526, 46, 79, 1}, {605, 606, 46, 79, 1}, {605, 526, 46, 52, 0}, {605, 579, 46, 52, 0}, {605, 632, 46, 53, 0}},
    // extended, class 2, era 2
    {{287, 525, 126, 159, 1}, {327, 548, 44, 92, 1}, {297, 647, 106, 34, 1}, {417, 525, 126, 159, 1}, {457, 548, 44, 92, 1}, {427, 647, 106, 34, 1}, {551, 526, 46, 79, 1}, {551, 606, 46, 79, 1}, {605, 526, 46, 79, 1}, {605, 606, 46, 79, 1}, {605, 632, 46, 53, 0}},
    // extended, class 2, era 3
    {{287, 525, 126, 159, 1}, {327, 548, 44, 92, 1}, {297, 647, 106, 34, 1}, {417, 525, 126, 159, 1}, {457, 548, 44, 92, 1}, {427, 647, 106, 34, 1}, {551, 526, 46, 79, 1}, {551, 606, 46, 79, 1}, {605, 526, 46, 52, 1}, {605, 579, 46, 52, 1}, {605, 632, 46, 53, 1}},
};

namespace {

// The panel's corner on the screen. kTrackPanelRows holds screen positions, so TrackPanelLayout
// subtracts this corner: the first block at 287, 525 lands at 5, 3 inside the window.
constexpr int kPanelX = 282, kPanelY = 522;
constexpr int32_t kSidePanelSwitch = 222, kMainView = 253;
constexpr int32_t kOverviewCompanyList = 3605, kCargoGroup = 3606;
constexpr int kTextPrice = 154, kTextNewTerritory = 2264, kTextTooManyTerritories = 2269, kTextCargoHover = 153;
constexpr int kTextTerrainHill = 158;
// Compared with "greater than" in NewTerritory: a pool count of 30 still passes, 31 is refused,
// and the message names 31.
constexpr int kTerritoryLimit = 30;
constexpr int kSideSmall = 5;

// A null result is a normal answer: for such a number ShowBuilderPanel closes the open panel and
// brings the side panel switch back.
const char* LayoutOf(int32_t panel) {
  switch (panel) {
    case 1: return "bpaddstn.win";
    case 2: return "bpaddbui.win";
    case 3: return "bpaddtre.win";
    case 4: return "bpterrit.win";
    case 5: return "bpraisea.win";
    case 6: return "bppaintt.win";
    case 7: return NetGetCommonVersion() > 9004 && PackHasItemNamed("bpaddtr2.win") ? "bpaddtr2.win" : "bpaddtra.win";
    case 8: return "bpbulldz.win";
    case 9: return "bpfillte.win";
    case 11: return "bpovervw.win";
    default: return nullptr;
  }
}

// Must stay the same test as case 7 of LayoutOf. If the two differed, the positions for one track
// layout would be applied to the controls of the other.
bool ExtendedTrackPanel() { return NetGetCommonVersion() > 9004 && PackHasItemNamed("bpaddtr2.win"); }

uintptr_t Text(const char* s) { return reinterpret_cast<uintptr_t>(s); }

// Answers 1 without a window, so helpers may send freely. During set-up this means
// BuilderPanelWindow has to be assigned before the first Send, or the messages are dropped.
int Send(uint32_t code, uint32_t id, uintptr_t b = 0, uint32_t c = 0) {
  return BuilderPanelWindow ? WindowSendMessage(BuilderPanelWindow, code, id, b, c) : 1;
}
void Shown(uint32_t id, bool shown) { Send(shown ? 101 : 145, id, 1); }

int P(int k) { return BuildToolParams[k]; }

// The first letter upper-cased.
std::string Capitalised(const char* text) {
  char out[256];
  PopupCapitalised(text ? text : "", out, sizeof out);
  return out;
}

// Runs once per opened overview panel, before the window is added to the screen. Rows carry an
// empty text and the company id as their data; what they show is left to DrawCompanyListItem.
void OverviewSetup() {
  if (ConstructionFreeEdit()) {
    Send(110, 2000, 8);
    Send(145, 2012, 3);
  }
  Send(128, kOverviewCompanyList, reinterpret_cast<uintptr_t>(&DrawCompanyListItem));
  Send(127, kOverviewCompanyList, reinterpret_cast<uintptr_t>(&OverviewCompanySelect));
  Send(145, kOverviewCompanyList, 1);
  for (uint32_t i = 0; i < ActiveCompanyCount(); ++i)
    if (const Company* c = ActiveCompanyNth(i)) Send(146, kOverviewCompanyList, Text(""), c->id);
}

void StationPanel() {
  // P(0) packs two values: the size is P(0) / 8 and the rest is P(0) % 8. With P(0) = 10 the size
  // is 1 and the remainder 2, so control 1811 is shown.
  for (int k = 0; k < 3; ++k) Shown(static_cast<uint32_t>(1810 + k), P(0) / 8 == k);
  for (int k = 0; k < 3; ++k) {
    // The price of a size is taken from the first building type of its block of eight (0, 8, 16),
    // whatever remainder is chosen, and scaled by the current company's rate.
    const int type = k * 8;
    const float factor = static_cast<float>(GetRateModifier(8, g_CurrentCompanyId, 0, 0));
    char money[64], text[128];
    FormatMoney(money, sizeof money, 1, 20, static_cast<float>(g_BuildingTypes[type].cost) * factor);
    std::snprintf(text, sizeof text, "%s: %s", GetText(kTextPrice), money);
    Send(113, static_cast<uint32_t>(1804 + k), Text(text));
  }
  PanelChoiceMarkers();
  // P(1) = 0 means automatic, and real choices count from 1, while g_StationAutoVariant counts
  // from 0. A fixed choice of 3 and an automatic variant of 2 therefore give the same picture, 3.
  Send(110, 1816, static_cast<uintptr_t>(P(1) != 0 ? P(1) : g_StationAutoVariant + 1));
}

// The rows of the placement list, filled once while it is empty.
void PlacementList() {
  Control* list = BuilderPanelWindow ? WindowFindControl(BuilderPanelWindow, 2601) : nullptr;
  if (!list) return;
  // An already filled list is left alone, so a refresh only moves the selection. Rows that depend
  // on the free-edit flag are decided when the panel is first filled.
  if (ListBoxCount(static_cast<ListBox*>(list)) == 0) {
    Send(149, 2601);
    // Cities and tile marks are the map editor's and a game's, not a
    // free-edit game's: the game's own flag, not the editor's too.
    const bool freeEdit = GameFreeEditFlag();
    if (!freeEdit) {
      Send(146, 2601, Text(GetText(536)), static_cast<uint32_t>(-1));
      Send(146, 2601, Text(GetText(537)), static_cast<uint32_t>(-2));
      Send(146, 2601, Text(GetText(538)), static_cast<uint32_t>(-3));
    }
    Send(146, 2601, Text(GetText(539)), static_cast<uint32_t>(-4));
    Send(146, 2601, Text(GetText(3321)), static_cast<uint32_t>(-5));
    if (!freeEdit) Send(146, 2601, Text(GetText(540)), static_cast<uint32_t>(-6));
    // Building rows carry the type less 24, so types 24 to 121 become 0 to 97 and the negative
    // numbers are left for the other tools. BuildingListSelect must undo exactly this coding.
    std::vector<int> types;
    for (int t = 24; t <= 121; ++t) types.push_back(t);
    auto name = [](int t) { return GetText(BuildingKindNameText(g_BuildingTypes[t].kind)); };
    // The sort ignores case and is stable, so types that share a name stay in type order.
    std::stable_sort(types.begin(), types.end(), [&](int a, int b) { return strcasecmp(name(a), name(b)) < 0; });
    for (int t : types) Send(146, 2601, Text(Capitalised(name(t)).c_str()), static_cast<uint32_t>(t - 24));
  }
  // Turns the current tool back into a row's data: building type 30 gives 6, and mode 13 with P(0)
  // = 2 gives -3.
  int data = -1;
  switch (BuildToolMode) {
    case 7: data = P(0) - 24; break;
    case 13: data = -1 - P(0); break;
    case 15: data = -4; break;
    case 16: data = -6; break;
    case 19: data = -5; break;
    default: break;
  }
  // The row is selected by code, not by the player, so sounds are held off meanwhile. It is a
  // counter, so every increment needs its decrement.
  ++SfxQuietCount;
  Send(109, 2601, static_cast<uintptr_t>(static_cast<uint32_t>(data)));
  --SfxQuietCount;
}

void PlacementPanel() {
  const int type = P(0);
  // P(0) is a building type only in mode 7; other modes use the same slot for other values. Both
  // the mode and the range are tested before it indexes g_BuildingTypes, with picture 0 as the
  // fallback.
  Send(110, 2600, BuildToolMode == 7 && type >= 0 && type < kBuildingTypeCount ? g_BuildingTypes[type].picture : 0);
  Send(128, 2605, reinterpret_cast<uintptr_t>(&BuildingPictureDraw));
  CityDialogPictureFlag = MapSettingsPictureFlag = 0;
  Send(127, 2601, reinterpret_cast<uintptr_t>(&BuildingListSelect));
  PlacementList();
}

// Serves panels 6 and 9. Cell k owns three controls: swatch 2400 + k, mark 2418 + k and button
// 2436 + k. In mode 12 all 18 cells are used and P(1) is the cell itself; otherwise the swatches
// and buttons of the last two are hidden.
void TerrainGrid() {
  const bool hill = BuildToolMode == 12;
  Send(110, 2000, BuildToolMode == 9 || hill ? 1 : 0);
  for (int k = 0; k < 18; ++k) {
    const uint32_t swatch = static_cast<uint32_t>(2400 + k), mark = swatch + 18, button = swatch + 36;
    if (k >= 16) Shown(button, hill), Shown(swatch, hill);
    Send(110, swatch, static_cast<uintptr_t>(hill ? k + 2 : k + 20));
    // Outside mode 12 the grid skips classes 9 to 11: cell 8 is class 8, cell 9 is class 12 and
    // cell 15 is class 18. BuilderPanelCommand repeats this mapping for presses, so the two must
    // change together.
    const bool chosen = hill ? k == P(1) : (k <= 8 ? k == P(1) : k + 3 == P(1));
    Shown(mark, chosen);
    const std::string status =
        hill ? std::string(GetText(kTextTerrainHill)) : Capitalised(TerrainClassName(k <= 8 ? k : k + 3));
    Send(112, button, Text(status.c_str()));
    for (uint32_t id : {swatch, mark, button}) {
      // Six cells make a row and rows are 54 apart. Cell 13 is in row 2: its swatch and button
      // start at 114 with size 44, its mark at 111 with size 50, so the mark stands out by 3 on
      // both sides.
      Send(105, id, static_cast<uintptr_t>((k / 6) * 54 + 3 + (id == mark ? 0 : 3)));
      Send(107, id, id == mark ? 50 : 44);
    }
  }
}

}  // namespace

namespace {

// Set while the territory list selects its row itself.
bool g_TerritoryListFilling = false;
// A press chose the list's last row: its dialog opens once the press is
// over (a modal box inside the list's own press would lose its input).
bool g_NewTerritoryPending = false;

// A new territory from the defaults, kept when its dialog is; refused past
// the last id the tables have room for.
void NewTerritory() {
  if (g_TerritoryPool && PoolUsedCount(g_TerritoryPool) > kTerritoryLimit) {
    char count[16], text[256];
    FormatNumber(count, sizeof count, 1, 15, 0, kTerritoryLimit + 1);
    FormatText(text, sizeof text, GetText(kTextTooManyTerritories), count);
    ShowMessageBox(text, 1);
    return;
  }
  // The dialog edits a local copy and the pool is touched only after it is accepted, so cancelling
  // leaves nothing to undo.
  Territory fresh{};
  InitTerritory(&fresh, 0);
  if (!EditTerritoryDialog(&fresh)) return;
  const uint32_t added = AddTerritory();
  Territory* t = added ? GetTerritory(added) : nullptr;
  if (!t) return;
  // The id is unknown until AddTerritory has given one, so it is filled in afterwards. A main
  // territory is its own parent; any other keeps the parent chosen in the dialog.
  fresh.id = added;
  fresh.parent = fresh.main ? static_cast<uint8_t>(added) : fresh.parent;
  *t = fresh;
  // P2 of the territory tool is a list row, not an id. It is set before the refill because
  // TerritoryListFill selects the row found there.
  SetBuildTool(kTerritoryToolMode, 0, -1, static_cast<int32_t>(PoolUsedCount(g_TerritoryPool)) - 1, -1, -1);
  TerritoryListFill();
}

}  // namespace

// Shows one mark per group and hides the others. Marks 2001 to 2007 follow P(1) on the station
// panel and P(0) elsewhere; marks 2030 to 2038 follow P(2) on the station panel. Their buttons
// have ids 7 and 9 higher, as BuilderPanelCommand expects.
void PanelChoiceMarkers() {
  RepaintHold hold;
  const int value = BuilderPanelNumber == 1 ? P(1) : P(0);
  for (int k = 0; k < 7; ++k) Shown(static_cast<uint32_t>(2001 + k), k == value);
  if (BuilderPanelNumber == 1)
    for (int k = 0; k < 9; ++k) Shown(static_cast<uint32_t>(2030 + k), k == P(2));
}

// Picks one of twelve arrangements: 6 for the extended layout, plus 3 when electrification is
// offered, plus the era less one. Extended, offered and era 2 gives row 10. The era is clamped to
// 1 to 3 because the table has rows for no other.
void TrackPanelLayout(Window* w) {
  if (!w) return;
  const int era = std::clamp(GetEra(), 1, 3);
  const bool class2 = TrackElectrificationOffered(g_CurrentCompanyId);
  const int layout = (ExtendedTrackPanel() ? 6 : 0) + (class2 ? 3 : 0) + era - 1;
  for (int i = 0; i < 11; ++i) {
    const TrackPanelRow& r = kTrackPanelRows[layout][i];
    for (uint32_t id : {static_cast<uint32_t>(kTrackPanelIds[i]), static_cast<uint32_t>(kTrackPanelIds[i] + 1)}) {
      WindowSendMessage(w, 115, id, static_cast<uintptr_t>(r.x - kPanelX), static_cast<uint32_t>(r.y - kPanelY));
      WindowSendMessage(w, 123, id, static_cast<uintptr_t>(r.w), static_cast<uint32_t>(r.h));
      WindowSendMessage(w, r.shown ? 101 : 145, id, 3, 0);
    }
  }
  WindowSendMessage(w, 110, 2000, static_cast<uintptr_t>(3 * (class2 ? 1 : 0) + era + 1), 0);
  static const int kLineTexts[6] = {2908, 2909, 2910, 2910, 2910, 2910};
  for (int k = 0; k < 6; ++k)
    WindowSendMessage(w, 112, static_cast<uint32_t>(2228 + k), reinterpret_cast<uintptr_t>(GetText(kLineTexts[k])), 0);
  // A choice whose buttons are hidden goes back to its default; otherwise a value remembered from
  // earlier would stay in force with no way to change it. This writes the parameters directly,
  // without going through SetBuildTool.
  if (!class2) BuildToolParams[1] = 0;
  if (era == 1) BuildToolParams[2] = 1;
}

// Replaces the open panel; asking for the number already set does nothing, even if its layout
// failed to load. Repaints are held throughout, so the removal of one window and the arrival of
// the next reach the screen as one update.
void ShowBuilderPanel(int32_t panel) {
  if (panel == BuilderPanelNumber) return;
  ++RepaintHoldCount;
  if (BuilderPanelWindow) {
    // The window leaves the manager before it is destroyed, so the manager is not left holding a
    // dead pointer. The shared image is released last, since the grid's pictures use it.
    UiRemoveWindow(BuilderPanelWindow);
    WindowDestroy(BuilderPanelWindow, 1);
    BuilderPanelWindow = nullptr;
    ReleaseSharedImage(kSideSmall);
  }
  BuilderPanelNumber = panel;
  if (const char* layout = LayoutOf(panel)) {
    Window* w = new Window;
    WindowInit(w);
    if (WindowLoad(w, kPanelX, kPanelY, layout)) {
      // Set before the set-up calls because OverviewSetup sends through it. The image is acquired
      // only after a successful load and released only when a window is closed, which keeps the
      // two calls paired.
      BuilderPanelWindow = w;
      AcquireSharedImage(kSideSmall);
      if (panel == 7) TrackPanelLayout(w);
      if (panel == 11) OverviewSetup();
      UiAddWindow(w, 0, 1, 0);
    } else {
      WindowDestroy(w, 1);
    }
  }
  // The panel and the side panel switch exclude each other: with no window the switch is shown,
  // with one it is hidden and the side panel goes to mode 0.
  if (!BuilderPanelWindow) {
    UiPostMessage(101, kSidePanelSwitch, 2, 0);
  } else {
    SetSidePanelMode(0);
    UiPostMessage(145, kSidePanelSwitch, 2, 0);
  }
  if (RepaintHoldCount > 0) --RepaintHoldCount;
  UiUpdateScreen(1, 0);
}

// Sets the open panel's controls from the tool state. The branch follows the panel number, not the
// mode, because several modes share a panel: 5 and 6 share panel 3, and 10 and 11 share panel 9.
void BuilderPanelRefresh() {
  if (!BuilderPanelWindow) return;
  RepaintHold hold;
  const int mode = BuildToolMode;
  switch (BuilderPanelNumber) {
    case 1: StationPanel(); break;
    case 2: PlacementPanel(); break;
    case 3: {
      Shown(2118, mode == 5);
      Shown(2119, mode == 6);
      Shown(2120, mode == 6);
      const int kind = PlantedFeatureKind;
      // Kind 3 has no button, so kinds above it move down by one: kinds 1, 2, 4 and 9 give marks
      // 0, 1, 2 and 7. The press handler applies the reverse.
      const int shown = (kind < 3 ? kind : kind - 1) - 1;
      for (int k = 0; k < 8; ++k) Shown(static_cast<uint32_t>(2100 + k), k == shown);
      PanelChoiceMarkers();
      break;
    }
    case 4: case 8: PanelChoiceMarkers(); break;
    case 5:
      PanelChoiceMarkers();
      for (int k = 0; k < 3; ++k) Shown(static_cast<uint32_t>(2301 + k), mode == k + 1);
      break;
    case 6:
      PanelChoiceMarkers();
      Shown(2454, mode == 9);
      Shown(2455, mode == 12);
      TerrainGrid();
      break;
    case 7: {
      Shown(2200, P(0) == 1);
      Shown(2202, P(0) == 0);
      // These marks lie on buttons that TrackPanelLayout hides when electrification is not
      // offered. Without the test, showing the chosen one would bring it back. The era test below
      // guards the T3 buttons in the same way.
      if (TrackElectrificationOffered(g_CurrentCompanyId)) {
        Shown(2206, P(1) == 1);
        Shown(2204, P(1) == 0);
      }
      const int era = GetEra();
      if (era >= 2)
        for (int k = 0; k < (era >= 3 ? 3 : 2); ++k) Shown(static_cast<uint32_t>(2208 + 2 * k), P(2) == k + 1);
      for (int k = 0; k < 6; ++k) Shown(static_cast<uint32_t>(2222 + k), P(3) == k);
      break;
    }
    case 9:
      Shown(2500, mode == 11);
      Shown(2501, mode == 10);
      Shown(2504, P(0) == 2);
      Shown(2505, P(0) == 0);
      Shown(2506, P(0) == 1);
      TerrainGrid();
      break;
    case 11:
      PanelChoiceMarkers();
      OverviewCargoPanelFill();
      break;
    default: break;
  }
}

// Answers 0 for a press taken as a tool choice, even one that changes nothing, and 1 for
// everything else, including the cancel button and the territory list, which do their work first.
int BuilderPanelCommand(UiMessage* m) {
  if (!BuilderPanelWindow) return 1;
  if (m->code == 0 && g_NewTerritoryPending) {
    // Cleared before the dialog runs, so a further message arriving while it is open cannot start
    // a second one.
    g_NewTerritoryPending = false;
    NewTerritory();
    return 1;
  }
  const int32_t id = static_cast<int32_t>(m->a);
  if (m->code == 203 && id == 2015) {
    SetBuildTool(0, 0, -1, -1, -1, -1);
    return 1;
  }
  // The lists report a press (202); the buttons hold their press until the
  // release and report the completed click (203) only.
  const bool list = id == 2601 || id == 4301;
  if (list ? m->code != 202 && m->code != 204 : m->code != 203) return 1;
  const int mode = BuildToolMode;
  // The tool with one parameter changed, when it changes; a press on the
  // current choice is taken without a sound.
  auto choose = [&](int k, int value, const char* sound, int force = 0) {
    // The other three parameters go out as -1, which makes SetBuildTool keep their remembered
    // values. A nonzero force gets past this test and is handed on to re-apply the tool.
    if (value == P(k) && !force) return 0;
    int32_t p[4] = {-1, -1, -1, -1};
    p[k] = value;
    PlayScreenSound(sound);
    SetBuildTool(mode, force, p[0], p[1], p[2], p[3]);
    return 0;
  };
  auto tool = [&](int newMode, const char* sound, int force = 0) {
    if (newMode == mode && !force) return 0;
    PlayScreenSound(sound);
    SetBuildTool(newMode, force, -1, -1, -1, -1);
    return 0;
  };
  // Changes the size and keeps the remainder: with P(0) = 10, button 1815 gives 16 + 2 = 18.
  if (id >= 1813 && id <= 1815) return choose(0, (id - 1813) * 8 + P(0) % 8, "resou61m.raw");
  if (id >= 2008 && id <= 2014) return choose(BuilderPanelNumber == 1 ? 1 : 0, id - 2008, "radio61m.raw");
  if (id >= 2039 && id <= 2047 && BuilderPanelNumber == 1) return choose(2, id - 2039, "radio61m.raw");
  if (id >= 2108 && id <= 2115) {
    // Steps over kind 3: buttons 2108 and 2109 give kinds 1 and 2, 2110 gives 4 and 2115 gives 9.
    const int kind = id <= 2109 ? id - 2107 : id - 2106;
    if (kind == PlantedFeatureKind && mode == 5) return 0;
    PlantedFeatureKind = kind;
    // Forced because the kind is not one of the tool's parameters: in mode 5 a new kind would
    // otherwise look like no change and be ignored.
    return tool(5, "resou61m.raw", 1);
  }
  if (id == 2116 || id == 2117) return tool(id == 2116 ? 5 : 6, "radio61m.raw");
  // The last argument forces the switch only when the value really differs, so a press on the
  // current choice still ends quietly in choose.
  if (id == 2201 || id == 2203) return choose(0, id == 2201 ? 1 : 0, "resou61m.raw", P(0) != (id == 2201 ? 1 : 0));
  if (id == 2205 || id == 2207) return choose(1, id == 2205 ? 0 : 1, "radio61m.raw", P(1) != (id == 2205 ? 0 : 1));
  if (id == 2209 || id == 2211 || id == 2213) {
    const int v = (id - 2209) / 2 + 1;
    return choose(2, v, "radio61m.raw", P(2) != v);
  }
  if (id >= 2228 && id <= 2233) {
    if (id - 2228 == P(3)) return 0;
    PlayScreenSound("radio61m.raw");
    SetBuildTool(mode, 1, -1, -1, g_TrackOptions[2], id - 2228);
    return 0;
  }
  if (id >= 2304 && id <= 2306) return tool(id - 2303, "resou61m.raw", 0);
  if (id >= 2436 && id <= 2453) {
    const int k = id - 2436;
    // Button 2446 is cell 10: in mode 12 it sets 10, in the other modes class 13, matching the
    // marks TerrainGrid shows.
    return choose(1, k <= 8 ? k : (mode == 12 ? k : k + 3), "resou61m.raw");
  }
  if (id == 2456 || id == 2457) return tool(id == 2456 ? 9 : 12, "radio61m.raw");
  if (id == 2502 || id == 2503) return tool(id == 2502 ? 11 : 10, "radio61m.raw");
  if (id >= 2507 && id <= 2509) return choose(0, id == 2507 ? 2 : id - 2508, "radio61m.raw");
  if (id == 2601) {
    const int32_t data = static_cast<int32_t>(m->c);
    // Only building rows act here; the negative rows are handled by BuildingListSelect.
    if (data >= 0 && 24 + data != P(0)) SetBuildTool(mode, 1, 24 + data, 0, -1, -1);
    return 0;
  }
  if (id == 4301) {
    const int32_t data = static_cast<int32_t>(m->c);
    if (data == -1) return NewTerritory(), 1;
    // Row data above 0 is a territory id, looked up again at the press; one that is no longer live
    // is ignored. The list is refilled only if the dialog was accepted, as the name may have
    // changed.
    if (Territory* t = data > 0 ? LiveTerritory(static_cast<uint32_t>(data)) : nullptr)
      if (EditTerritoryDialog(t)) TerritoryListFill();
    return 1;
  }
  return 1;
}

// Rebuilds the whole list in pool order, leaving out territories not marked as shown. Rows carry
// the territory id as data, while P(1) holds the row's position. The filling flag makes
// TerritoryPanelSelect ignore selections made here, which would otherwise switch the tool.
void TerritoryListFill() {
  if (!BuilderPanelWindow) return;
  ++SfxQuietCount;
  g_TerritoryListFilling = true;
  Send(149, 4301);
  int rows = 0;
  ForEachInPoolOrder(g_TerritoryPool, [&](uint32_t id) {
    const Territory* t = LiveTerritory(id);
    if (!t || !t->shown) return;
    char number[16], name[sizeof t->name + 1], text[96];
    FormatNumber(number, sizeof number, 1, 15, 0, id);
    // The name field has a fixed size and may fill it without a terminator, so the copy is bounded
    // by the field's size and the buffer has one byte more.
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof t->name), t->name);
    std::snprintf(text, sizeof text, "%s) %s", number, name);
    Send(146, 4301, Text(text), id);
    ++rows;
  });
  Send(146, 4301, Text(GetText(kTextNewTerritory)), static_cast<uint32_t>(-1));
  // A row remembered from another map may lie past this one's territories
  // (on the new territory's row, or beyond): the first is chosen instead.
  if (P(1) >= rows) BuildToolParams[1] = 0;
  Send(102, 4301, static_cast<uintptr_t>(P(1)));
  Send(127, 4301, reinterpret_cast<uintptr_t>(&TerritoryPanelSelect));
  g_TerritoryListFilling = false;
  --SfxQuietCount;
}

// The last row is told apart by its data, -1, not by its position. It only sets a flag;
// BuilderPanelCommand opens the dialog at its next message with code 0.
void TerritoryPanelSelect(int row, int item) {
  if (g_TerritoryListFilling) return;
  // One press on the last row makes a territory (a second press on a chosen
  // row edits it, through the panel's command).
  if (row >= 0 && item == -1) {
    g_NewTerritoryPending = true;
    return;
  }
  if (g_TerritoryPool && row >= 0 && row < static_cast<int>(PoolUsedCount(g_TerritoryPool)))
    SetBuildTool(kTerritoryToolMode, 0, -1, row, -1, -1);
}

// Undoes the coding of PlacementList: data 6 is building type 30 in mode 7, while -1 to -3 are
// mode 13 with a first parameter of 0 to 2. Data outside the known codes changes nothing.
void BuildingListSelect(int, int data) {
  if (data >= 0 && data + 24 < kBuildingTypeCount) {
    Send(110, 2600, g_BuildingTypes[data + 24].picture);
    SetBuildTool(kBuildingToolMode, 0, data + 24, -1, -1, -1);
  } else if (data >= -3 && data <= -1) {
    SetBuildTool(13, 0, -1 - data, -1, -1, -1);
  } else if (data == -4) {
    SetBuildTool(15, 0, -1, -1, -1, -1);
  } else if (data == -5) {
    SetBuildTool(19, 0, -1, -1, -1, -1);
  } else if (data == -6) {
    SetBuildTool(16, 0, -1, -1, -1, -1);
  }
}

int OverviewCargoGridRows(int n) {
  if (n <= 0) return 0;
  int rows = (n - 1) / 6 + 1;
  // With four or five rows, a last row of more than three cells counts as one row more. 21 cargoes
  // end in a row of 3 and give 4; 22 end in a row of 4 and give 5. The extra row holds no cells
  // and only makes the others lower.
  if ((rows == 4 || rows == 5) && n - (rows - 1) * 6 > 3) ++rows;
  return rows;
}

int OverviewCargoRowHeight(int n) {
  const int rows = OverviewCargoGridRows(n);
  // Shares a height of 159 among the rows, at most 45 each: 18 cargoes give 3 rows, where 53 is
  // cut to 45, and 22 give 5 rows of 31. The test for 0 rows avoids a division by zero.
  return rows > 0 ? std::min(159 / rows, 45) : 45;
}

namespace {

// A cargo gets a cell when the game uses it, its first year has come and it stands for its own
// group; one that belongs to another type's group gets none.
bool CargoInPlay(int c) {
  return g_GameState.cargo_in_use[c] && static_cast<int32_t>(g_CargoTypes[c].firstYear) <= GameDataYear() &&
         CargoTypeGroup(c) == c;
}

void SetCargoBit(int cargo, uint8_t bit, bool on) {
  // Two cargoes take a second one with them: 39 also writes 40, and 36 also writes 41. For the
  // rest the second value is -1 and is skipped.
  for (int c : {cargo, cargo == 39 ? 40 : cargo == 36 ? 41 : -1}) {
    if (c < 0) continue;
    if (on)
      OverviewCargoFlags[c] |= bit;
    else
      OverviewCargoFlags[c] &= static_cast<uint8_t>(~bit);
  }
}

// The grid row lit at present, -1 for none; OverviewCargoPress relies on it to keep at most one
// row lit.
int g_PressedCargoRow = -1;

void RedrawMap() { UiPostMessage(150, kMainView, 0, 0); }

// Adapts the hot spot's callback: the "pressed" argument of OverviewCargoPress is really the
// pointer entering (nonzero) or leaving (0) a cell.
void CargoHover(int id, int, int entering, int, int, int, int) { OverviewCargoPress(id, 0, entering); }

void GridControl(Control* c) {
  if (c && BuilderPanelWindow) WindowAddControl(BuilderPanelWindow, c);
}

}  // namespace

// The cargo grid exists only while P(0) is 0. Before it is built, cargoes not in play lose bit 1,
// since no cell would be there to switch them off.
void OverviewCargoPanelFill() {
  RepaintHold hold;
  if (P(0) == 0) {
    for (int c = 0; c < kOverviewCargoKinds; ++c)
      if (!CargoInPlay(c)) OverviewCargoFlags[c] &= static_cast<uint8_t>(~1u);
    OverviewCargoGridBuild();
  } else {
    OverviewCargoGridClear();
  }
  Send(P(0) == 0 ? 111 : 144, kCargoGroup, 3);
}

// The four id ranges are the four controls of each cell. The row count and lit row are reset with
// them, so that later calls do not address deleted controls.
void OverviewCargoGridClear() {
  if (!BuilderPanelWindow) return;
  for (uint32_t from : {3701u, 3801u, 3901u, 4001u}) WindowDeleteControls(BuilderPanelWindow, from, from + 98, nullptr);
  OverviewCargoRowCount = 0;
  g_PressedCargoRow = -1;
}

void OverviewCargoGridBuild() {
  OverviewCargoGridClear();
  if (!BuilderPanelWindow) return;
  std::vector<int> cargo;
  for (int c = 0; c < kOverviewCargoKinds; ++c)
    if (CargoInPlay(c)) cargo.push_back(c);
  // Orders the cells by displayed name, not by cargo number, which is why OverviewCargoRows is
  // needed to get from a row back to its cargo.
  std::stable_sort(cargo.begin(), cargo.end(),
                   [](int a, int b) { return strcasecmp(GetText(g_CargoNameTexts[a]), GetText(g_CargoNameTexts[b])) < 0; });
  const int n = static_cast<int>(cargo.size());
  const int h = OverviewCargoRowHeight(n);
  ImageList* cars = g_SharedImages[kSideSmall].images;
  for (int i = 0; i < n; ++i) {
    const int c = i % 6, r = i / 6, cargoType = cargo[static_cast<size_t>(i)];
    // Six cells to a row, each 64 wide. Cell 8 with a height of 45 is column 2 of row 1, at 133,
    // 48.
    const int cellX = c * 64 + 5, cellY = r * h + 3;
    const std::string name = Capitalised(GetText(g_CargoNameTexts[cargoType]));
    const int car = VehicleListPicture(CarTypeForCargo(cargoType));
    const int carW = PopupFrameWidth(cars, car);
    PictureDesc p{};
    p.id = static_cast<uint16_t>(3801 + i);
    p.type = kControlPicture;
    p.layer = 3;
    p.x = static_cast<int16_t>(cellX + (64 - carW) / 2);
    // Car and name are placed around the middle of the row. With a height of 45 in row 0 the car's
    // y is -8 and the name's is 30.
    p.y = static_cast<int16_t>(r * h + (h - 25) / 2 - 18);
    p.imageColour = kImageColourNone;
    p.style = kStyleIgnoreClicks | kStyleNoDragHandle;
    p.imageName = const_cast<char*>(g_SharedImages[kSideSmall].name);
    p.frame = static_cast<int16_t>(car);
    GridControl(PictureCreate(nullptr, &p));
    TextEditDesc t{};
    ControlDescPlace(&t, 4001 + i, kControlTextEdit, 3, cellX, r * h + (h - 25) / 2 + 20, 64, 10);
    t.fontNumber = 1;  // the kit's smallest, to fit a cell
    t.textColour = 1;
    t.editable = 0;
    t.text = name.c_str();
    GridControl(EditCreate(nullptr, &t));
    PictureDesc toggle{};
    ControlDescPlace(&toggle, 3901 + i, kControlPicture, 2, cellX, cellY, 64, h);
    toggle.style = kStyleIgnoreClicks | kStyleNoDragHandle;
    toggle.mode = 5;
    GridControl(PictureCreate(nullptr, &toggle));
    // The hot spot covers the whole cell on the highest layer of the four and is the control that
    // reports the pointer; the car and toggle pictures ignore clicks.
    HotSpotDesc s{};
    ControlDescPlace(&s, 3701 + i, kControlHotSpot, 4, cellX, cellY, 64, h);
    char status[128];
    FormatText(status, sizeof status, GetText(kTextCargoHover), name.c_str());
    s.statusText = status;
    GridControl(HotSpotCreate(nullptr, &s));
    Send(129, static_cast<uint32_t>(3701 + i), reinterpret_cast<uintptr_t>(&CargoHover));
    OverviewCargoRows[i] = cargoType;
  }
  // Set once the rows are filled in. The refresh, toggle and press functions check against this
  // count, so until now they leave the new cells alone.
  OverviewCargoRowCount = n;
  OverviewCargoRefresh();
}

void OverviewCargoRefresh() {
  RepaintHold hold;
  for (int i = 0; i < OverviewCargoRowCount; ++i)
    Shown(static_cast<uint32_t>(3901 + i), (OverviewCargoFlags[OverviewCargoRows[i]] & 1) != 0);
  RedrawMap();
}

// Flips bit 1 of the row's cargo, and of its partner if it has one, then updates the mark and the
// map. Rows outside the grid are ignored.
void OverviewCargoToggle(int row) {
  if (row < 0 || row >= OverviewCargoRowCount) return;
  const int cargo = OverviewCargoRows[row];
  const bool on = (OverviewCargoFlags[cargo] & 1) == 0;
  SetCargoBit(cargo, 1, on);
  Shown(static_cast<uint32_t>(3901 + row), on);
  PlayScreenSound("resou61m.raw");
  RedrawMap();
}

void OverviewCargoPress(int id, int, int pressed) {
  const int row = id - 3701;
  if (row < 0 || row >= OverviewCargoRowCount) return;
  // A repeated enter for the lit row stops here, sparing a repaint of the cell and the map.
  if (pressed && row == g_PressedCargoRow) return;
  if (Control* c = BuilderPanelWindow ? WindowFindControl(BuilderPanelWindow, static_cast<uint32_t>(id)) : nullptr)
    ControlInvalidate(c);
  if (pressed) {
    // 64 is a single bit, and -65 is its complement: message 161 takes the bit to set and 160 the
    // mask that clears it, leaving the other bits alone.
    Send(161, static_cast<uint32_t>(3801 + row), 64);
    Send(103, static_cast<uint32_t>(4001 + row), 1);
    // The new row may be entered before the old one reports the pointer leaving, so the old one is
    // put out here. Its late leave then no longer matches g_PressedCargoRow and cannot put out the
    // new row.
    if (g_PressedCargoRow >= 0) {
      Send(160, static_cast<uint32_t>(3801 + g_PressedCargoRow), static_cast<uintptr_t>(static_cast<uint32_t>(-65)));
      Send(103, static_cast<uint32_t>(4001 + g_PressedCargoRow), 0);
      SetCargoBit(OverviewCargoRows[g_PressedCargoRow], 2, false);
    }
    SetCargoBit(OverviewCargoRows[row], 2, true);
    g_PressedCargoRow = row;
  } else if (row == g_PressedCargoRow) {
    Send(160, static_cast<uint32_t>(3801 + row), static_cast<uintptr_t>(static_cast<uint32_t>(-65)));
    Send(103, static_cast<uint32_t>(4001 + row), 0);
    SetCargoBit(OverviewCargoRows[row], 2, false);
    g_PressedCargoRow = -1;
  }
  RedrawMap();
}

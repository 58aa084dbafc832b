/*
 * Keeps the main screen's four lists of stations, trains, companies and players in step with the
 * records, in a short and a tall form. The form in use carries the working ids and the other the
 * parked ids, so changing height swaps ids and refills. A click is stored in a SidePanel global,
 * may bring up the info panel, and marks the row through SelectRowOf. SidePanelWindowBuilt has to
 * run on a new window first, since it installs the callbacks and then restores the saved height
 * and tab.
 */
#include "screens/panels/side_panel.h"

#include <cstdio>
#include <cstring>

#include "economy/company.h"
#include "economy/company_founding.h"
#include "economy/player.h"
#include "engine/sound/sfx.h"
#include "platform/core/language.h"
#include "scenario/end/scenario_end.h"
#include "screens/panels/info_panel.h"
#include "screens/panels/side_panel_rows.h"
#include "screens/tools/build_tools.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "ui/controls/list_box.h"
#include "ui/controls/picture.h"
#include "ui/ui_manager.h"
#include "ui/ui_messages.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

// Tab and mode outlive the window: SidePanelWindowBuilt applies them again to the controls of a
// new one.
int32_t SidePanelTab = 0;
int32_t SidePanelMode = 0;
int32_t SidePanelStation = 0, SidePanelTrain = 0, SidePanelCompany = 0, SidePanelPlayer = 0;

namespace {

constexpr int32_t kStations = 313, kTrains = 317, kCompanies = 321, kPlayers = 325;
// kWorking and kParked share one index, so entry k of each is the same list in its two forms. Tabs
// are ordered differently, with players before companies, so a tab number must not index these.
constexpr int32_t kWorking[4] = {kStations, kTrains, kCompanies, kPlayers};
constexpr int32_t kParked[4] = {339, 343, 347, 351};
constexpr int32_t kTabGroups[4] = {297, 301, 309, 305};  // by tab: stations, trains, players, companies
constexpr int32_t kTabHeader = 256, kLayoutButton = 222, kShortOnly = 330, kTallOnly[2] = {337, 338};
constexpr int32_t kRowIconBase = 7000, kTrainTabGroup = 301;
constexpr int32_t kTextRunModes[4] = {1109, 1112, 1110, 1111};
constexpr int32_t kTextRunModeHint = 185;
constexpr uint32_t kStateVisible = 1;
// The layout button in each height: place and image frames.
struct ButtonLook {
  int16_t x, y;
  uint32_t normal, pressed;
};
constexpr ButtonLook kLayoutLooks[2] = {{680, 716, 4, 5}, {680, 716, 2, 3}};

void Route(uint32_t code, int32_t a, uintptr_t b, uint32_t c = 0) {
  UiMessage m{};
  m.code = code;
  m.a = static_cast<uint32_t>(a);
  m.b = b;
  m.c = c;
  UiRouteMessage(&m);
}

// Holds repaints for the length of a block, and being a count it can nest. The blocks close before
// UiUpdateScreen is called, so that this hold is already lifted when the screen is updated.
struct Hold {
  Hold() { ++RepaintHoldCount; }
  ~Hold() { --RepaintHoldCount; }
};
// Mutes sound effects in the same scoped way, so that rows selected by the program do not click.
struct Quiet {
  Quiet() { ++SfxQuietCount; }
  ~Quiet() { --SfxQuietCount; }
};

// Null when no such control exists or it is no list box; callers rely on this when the main window
// is not built.
ListBox* List(int32_t id) {
  Control* c = UiFindControl(id);
  return c && c->type == kControlListBox ? static_cast<ListBox*>(c) : nullptr;
}

// A refill follows every change of the records (a company founded anywhere,
// a train bought): the list keeps the player's place and his highlighted row
// when that record is still listed, and tells no one, as nothing was picked.
template <typename Rows>
void Refill(int32_t list, Rows rows) {
  {
    Hold hold;
    ListBox* l = List(list);
    const int top = l ? l->top : 0;
    // Only a record's row: the founding and editor rows are actions.
    const int32_t item =
        l && l->selected >= 0 && l->selected < ListBoxCount(l) ? l->ids[static_cast<size_t>(l->selected)] : 0;
    const bool picked = item > 0;
    // The scroll position and the picked id are read above this line because the rows are rebuilt
    // from here on.
    Route(149, list, 0);
    // Each filler receives this function as its add and calls it once per row, so a filler decides
    // only which ids are listed and in what order.
    rows([list](int32_t id) { Route(146, list, reinterpret_cast<uintptr_t>(""), static_cast<uint32_t>(id)); });
    // The list is looked up again, and the old pointer is used only if the same control still
    // answers to the id after the routed messages.
    if (l && l == List(list)) {
      ListBoxSetTop(l, top, 0);
      if (picked)
        for (int i = 0; i < ListBoxCount(l); ++i)
          if (l->ids[static_cast<size_t>(i)] == item) {
            ListBoxMarkSelected(l, i);
            break;
          }
    }
  }
  UiUpdateScreen(1, 0);
}

void SelectRowOf(int32_t list, int32_t id) {
  {
    Hold hold;
    Quiet quiet;
    // The id passes through uint32_t first so that a negative one is not sign-extended on 64-bit
    // builds: -2 travels as 0xFFFFFFFE.
    Route(120, list, static_cast<uintptr_t>(static_cast<uint32_t>(id)));
  }
  UiUpdateScreen(1, 0);
}

// Swaps the working ids onto the lists of the wanted height when the shown
// ones are of the other.
void FitListsTo(int32_t mode) {
  ListBox* train = List(kTrains);
  if (!train) return;
  // The shown height is read from the train list itself rather than from SidePanelMode, so a new
  // window is fitted correctly whatever the saved mode says.
  const bool tall = train->s.rowsPerPage > 4;
  // Mode 0 wants the short lists. When mode 0 meets a short list, or another mode a tall one, the
  // two sides differ and nothing is swapped.
  if ((mode == 0) != tall) return;
  for (int k = 0; k < 4; ++k) {
    ListBox* w = List(kWorking[k]);
    ListBox* p = List(kParked[k]);
    if (!w || !p) continue;
    ControlClearState(w, kStateVisible);
    ControlSetState(p, kStateVisible, -1, -1);
    // Both pointers are fetched before either id changes, since from here a lookup by the working
    // id finds the other list.
    w->id = static_cast<uint16_t>(kParked[k]);
    p->id = static_cast<uint16_t>(kWorking[k]);
  }
}

void ShowModeControls(int32_t mode) {
  UiPostMessage(mode ? 101 : 145, kTallOnly[0], kStateVisible, 0);
  UiPostMessage(mode ? 101 : 145, kTallOnly[1], kStateVisible, 0);
  UiPostMessage(mode ? 145 : 101, kShortOnly, kStateVisible, 0);
  const ButtonLook& look = kLayoutLooks[mode ? 1 : 0];
  Route(115, kLayoutButton, static_cast<uintptr_t>(look.x), static_cast<uint32_t>(look.y));
  Route(116, kLayoutButton, look.normal);
  Route(118, kLayoutButton, look.pressed);
}

void FillAll() {
  SidePanelFillStations();
  SidePanelFillTrains();
  SidePanelFillCompanies();
  SidePanelFillPlayers();
}

}  // namespace

void SidePanelFillStations() {
  Refill(kStations, [](auto add) {
    // Without a pool the list is simply left empty. Otherwise the rows follow pool order and take
    // only undeleted stations of the current company.
    if (!g_StationPool) return;
    for (uint32_t n = 0; n < PoolUsedCount(g_StationPool); ++n) {
      const Station* s = StationNth(n);
      if (s && !s->deleted && static_cast<int32_t>(s->owner) == g_CurrentCompanyId) add(static_cast<int32_t>(s->id));
    }
  });
}

void SidePanelFillTrains() {
  Refill(kTrains, [](auto add) {
    if (!g_TrainPool) return;
    for (uint32_t n = 0; n < PoolUsedCount(g_TrainPool); ++n) {
      const Train* t = TrainNth(n);
      if (t && !t->deleted && static_cast<int32_t>(t->owner) == g_CurrentCompanyId) add(static_cast<int32_t>(t->id));
    }
  });
}

void SidePanelFillCompanies() {
  Refill(kCompanies, [](auto add) {
    for (uint32_t n = 0; n < ActiveCompanyCount(); ++n)
      if (const Company* c = ActiveCompanyNth(n)) add(static_cast<int32_t>(c->id));
    // The current id may come from a file and name no player.
    const Player* p = LivePlayer(g_CurrentPlayerId);
    // Only a live player who is refused loses the founding row; when the current id names no
    // player the row is still offered.
    if (p && FoundingOfferRefusal(p) != 0) return;
    add(-1);
  });
}

void SidePanelFillPlayers() {
  Refill(kPlayers, [](auto add) {
    for (uint32_t n = 0; n < ActivePlayerCount(); ++n)
      if (const Player* p = ActivePlayerNth(n)) add(static_cast<int32_t>(p->id));
    if (g_MapEditorFlag) {
      add(-1);
      add(-2);
    }
  });
}

// The arguments are ignored: the whole list is refilled, which keeps its scroll position and
// picked row.
void SidePanelAddStationRow(int32_t, int32_t) { SidePanelFillStations(); }

void SelectSidePanelItem(int32_t id) {
  switch (SidePanelTab) {
    case 0: SelectStation(id); break;
    case 1: SelectTrain(id); break;
    case 2: SelectPlayer(id); break;
    case 3: SelectCompany(id); break;
    default: break;
  }
}

void SelectStation(int32_t id) {
  SidePanelStation = id;
  if (id > 0) InfoPanelShow(3, id, 0, 0);
  SelectRowOf(kStations, id > 0 ? id : 0);
}

void SelectTrain(int32_t id) {
  SidePanelTrain = id;
  const Train* t = LiveTrain(id);
  // Only a train on the map is shown on the info panel; any other is still stored and marked in
  // the list.
  if (t && t->on_map) InfoPanelShow(2, id, 0, 0);
  SelectRowOf(kTrains, id > 0 ? id : 0);
}

void SelectCompany(int32_t id) {
  // Picking the same company again does nothing. Stations and trains have no such test, so a
  // second click on one can bring its page back to the info panel.
  if (id == SidePanelCompany) return;
  SidePanelCompany = id;
  SelectRowOf(kCompanies, id);
}

void SelectPlayer(int32_t id) {
  if (id == SidePanelPlayer) return;
  SidePanelPlayer = id;
  SelectRowOf(kPlayers, id);
}

void SetSidePanelTab(int32_t tab, int32_t force) {
  if (tab == SidePanelTab && !force) return;
  // Stored before the window is looked for, so a tab chosen while there is none takes effect when
  // the next window is built.
  SidePanelTab = tab;
  {
    Hold hold;
    if (!UiFindControl(kStations)) return;
    // All four groups are closed before the wanted one is opened at the end; the other way round,
    // this loop would close it again.
    for (int32_t g : kTabGroups) UiPostMessage(144, g, 1, 0);
    const bool plain = g_GameState.free_edit || HideMoneyMapOption();
    // Only the first two tabs have a second header frame, used in free edit or when money is
    // hidden: tab 1 then shows frame 5 instead of 1.
    const int32_t frames[4] = {plain ? 4 : 0, plain ? 5 : 1, 2, 3};
    if (tab >= 0 && tab <= 3) UiPostMessage(110, kTabHeader, frames[tab], 0);
    if (tab == 0 && LiveStation(SidePanelStation) && !GetStation(static_cast<uint32_t>(SidePanelStation))->deleted)
      InfoPanelShow(3, SidePanelStation, 0, 0);
    if (tab == 1) {
      const Train* t = LiveTrain(SidePanelTrain);
      if (t && t->on_map) InfoPanelShow(2, SidePanelTrain, 0, 0);
    }
    if (tab >= 0 && tab <= 3) UiPostMessage(111, kTabGroups[tab], 1, 0);
  }
  UiUpdateScreen(1, 0);
}

void SetSidePanelMode(int32_t mode) {
  if (mode == SidePanelMode) return;
  {
    Hold hold;
    Quiet quiet;
    // -1 marks a list that is missing or has nothing selected. Rows are remembered by index, which
    // serves because the same records are listed again below.
    int32_t rows[4] = {-1, -1, -1, -1};
    for (int k = 0; k < 4; ++k) {
      if (ListBox* l = List(kWorking[k])) {
        rows[k] = l->selected;
        // Emptied before the swap, so the list about to be parked keeps no old rows.
        ListBoxClear(l);
      }
    }
    FitListsTo(mode);
    // Comes after the swap because the fillers find their lists by the working ids.
    FillAll();
    for (int k = 0; k < 4; ++k) {
      ListBox* l = List(kWorking[k]);
      if (l && rows[k] >= 0 && rows[k] < ListBoxCount(l)) ListBoxSelectNotify(l, rows[k]);
    }
    SidePanelMode = mode;
    if (List(kStations)) ShowModeControls(mode);
  }
  UiUpdateScreen(1, 0);
}

void SidePanelWindowBuilt() {
  Hold hold;
  const ListSelectCallback clicks[4] = {OnStationListClick, OnTrainListClick, OnCompanyListClick, OnPlayerListClick};
  const ListRowDrawCallback painters[4] = {SidePanelDrawStationRow, DrawTrainListItem, DrawCompanyListItem,
                                           DrawPlayerListItem};
  // Set on the list objects themselves: the hidden lists of a pair take no
  // routed messages, and either may carry the working id later.
  Control* any = UiFindControl(kStations);
  for (Control* c = any && any->window ? any->window->firstControl : nullptr; c; c = c->next) {
    if (c->type != kControlListBox) continue;
    for (int k = 0; k < 4; ++k) {
      if (c->id != kWorking[k] && c->id != kParked[k]) continue;
      ListBox* l = static_cast<ListBox*>(c);
      l->rowDrawCallback = painters[k];
      l->selectCallback = clicks[k];
      // Only the train lists carry a control on each row, so only they need callbacks for rows
      // coming and going.
      if (k == 1) {
        l->rowCreateCallback = &SidePanelAddTrainRowIcon;
        l->rowDeleteCallback = &ClearListItemControls;
      }
    }
  }
  Route(136, 251, reinterpret_cast<uintptr_t>(&OnPanelMovieEnd));
  // The order matters: the callbacks above are in place before any row is added, so train rows get
  // their icons, and the lists are fitted before FillAll looks them up. The tab is forced because
  // its number has not changed though the controls are new.
  FitListsTo(SidePanelMode);
  ShowModeControls(SidePanelMode);
  FillAll();
  SetSidePanelTab(SidePanelTab, 1);
}

void OnStationListClick(int row, int item) {
  if (row >= 0) SelectStation(item);
}
void OnTrainListClick(int row, int item) {
  if (row >= 0) SelectTrain(item);
}
// A click on the founding row, item -1, leaves the selected company as it was.
void OnCompanyListClick(int row, int item) {
  if (row >= 0 && item > 0) SelectCompany(item);
}
void OnPlayerListClick(int row, int item) {
  if (row >= 0) SelectPlayer(item);
}
void OverviewCompanySelect(int row, int item) {
  if (row >= 0 && item > 0) SetBuildTool(kOverviewToolMode, 0, 4, item, -1, -1);
}

void SidePanelAddTrainRowIcon(ListBox* list, int row, int train, int x, int y, int, int) {
  const Train* t = LiveTrain(train);
  if (!list || !list->window || !t) return;
  static char status[256];
  // The mask keeps the mode within the four texts; the icon frame below is the mode plus 2, so
  // mode 3 uses frame 5.
  const uint32_t mode = t->run_mode & 3u;
  std::snprintf(status, sizeof status, "%s\n%s", GetText(kTextRunModes[mode]), GetText(kTextRunModeHint));
  PictureDesc d{};
  // The id encodes the row: NextRunMode subtracts 7000 again to find the train, and
  // ClearListItemControls uses the same sum to remove the icon.
  d.id = static_cast<uint16_t>(kRowIconBase + row);
  d.type = kControlPicture;
  d.layer = static_cast<int8_t>(list->layer + 1);
  d.group = kTrainTabGroup;
  d.x = static_cast<int16_t>(x + 5);
  d.y = static_cast<int16_t>(y + 5);
  d.imageColour = kImageColourNone;
  d.style = kStyleHoverRedraw | kStyleNoDragHandle | kStyleRectHit;
  d.imageName = const_cast<char*>("mwlist.imb");
  d.statusText = status;
  d.parent = list;
  d.frame = static_cast<int16_t>(mode + 2);
  if (Picture* p = PictureCreate(nullptr, &d)) {
    WindowAddControl(list->window, p);
    p->FitToImage();
  }
}

// First and last id of the range are equal, so only this row's icon goes, and passing the list
// limits the deletion to it.
void ClearListItemControls(ListBox* list, int row, int) {
  if (list && list->window)
    WindowDeleteControls(list->window, static_cast<uint32_t>(kRowIconBase + row),
                         static_cast<uint32_t>(kRowIconBase + row), list);
}

// The pages of the map settings dialog that edit world records, kept by
// Cancel: the scenario's events (2) and the players in play (3).
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "economy/character_table.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "platform/core/pool.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/events/condition.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/game_file_header.h"
#include "screens/dialogs/message_box.h"
#include "screens/editor/editor_controls.h"
#include "screens/editor/event_editor.h"
#include "screens/editor/map_settings_pages.h"
#include "screens/editor/map_settings_state.h"
#include "screens/panels/side_panel.h"
#include "ui/controls/button.h"
#include "ui/controls/control_base.h"
#include "ui/controls/list_box.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace {

constexpr uint32_t kEventList = 33544, kNewEvent = 33549, kEditEvent = 33550, kDeleteEvent = 33551;
constexpr uint32_t kPlayerList = 33552, kAddPlayer = 33553, kRemovePlayer = 33554, kRemoveGroup = 33574,
                   kPortrait = 33555, kPlayerName = 33556, kPrevCharacter = 33557, kNextCharacter = 33558,
                   kHuman = 33559, kComputer = 33560, kModeA = 33562, kModeB = 33563, kModeBoth = 33564,
                   kExtra = 33566, kCash = 33577;
constexpr int32_t kTextNoEvent = 371, kTextUnnamed = 261, kTextEventsFull = 3394, kTextFirstHuman = 2290,
                  kTextFirstSingle = 2291, kTextPlayerName = 20;
constexpr const char* kNewCondition = "Random1To10000 < 1000";

Window* Win() { return g_MapSettings.window; }
const char* T(int32_t id) { return GetText(id); }

// The row's item of a list, or -1 when nothing is chosen.
int32_t ChosenItem(uint32_t listId) {
  ListBox* list = Win() ? static_cast<ListBox*>(WindowFindControl(Win(), listId)) : nullptr;
  // The selected row is checked against the ids before it is used as an index, so an empty list or
  // a stale row gives -1.
  if (!list || list->selected < 0 || list->selected >= static_cast<int32_t>(list->ids.size())) return -1;
  return list->ids[static_cast<size_t>(list->selected)];
}

// An event's name in the list: its note, else its message, else text 261.
const char* EventListName(const EventRecord* e) {
  // A text whose size is below 2 is passed over. With a note of size 1 and a message of size 5,
  // the list shows the message.
  const EventTexts* t = EventTextsOfRecord(e);
  if (t && t->texts[3].size() >= 2) return t->texts[3].c_str();
  if (t && t->texts[0].size() >= 2) return t->texts[0].c_str();
  return T(kTextUnnamed);
}

// The id comes from a list row, so it is checked against the live events before the record is
// fetched. The list is rebuilt only when the editor returns true, since the name shown may have
// changed with the texts.
void EditEvent(uint32_t id) {
  if (!EventIsLive(id)) return;
  if (EventEditorOpen(GetEvent(id))) MapSettingsFillEventList();
}

void NewEvent() {
  // Refused whole when the pool has no room: nothing is half made.
  if (!PoolHasRoom(g_EventPool, 1)) {
    ShowMessageBox(T(kTextEventsFull), 1);
    return;
  }
  // The editor works on a record outside the pool, which is offered to the pool only when the
  // editor returns true. The record is destroyed at the end on both paths, so nothing may hold on
  // to this pointer.
  EventRecord* temp = new EventRecord;
  EventInit(temp);
  ConditionErrorText error{g_MapSettings.text, sizeof g_MapSettings.text, 0};
  EventPrepareCondition(temp, kNewCondition, &error);
  if (EventEditorOpen(temp)) {
    // The add can still fail although room was checked above, because the editor has run in
    // between. That case gives the same message as a full pool.
    if (EventAddToPool(temp))
      MapSettingsFillEventList();
    else
      ShowMessageBox(T(kTextEventsFull), 1);
  }
  EventDestroy(temp, 1);
}

// The selection is kept as an id and looked up on each call, so no pointer outlives its player.
// The result may be null, and callers must test it.
Player* Selected() { return LivePlayer(g_MapSettings.selectedPlayer); }
// This is the first player of the roster, who cannot be removed. It is a different test from
// IsFirstOfPool, which guards the human and single mode rules.
bool IsFirstOfRoster(const Player* p) { return p && ActivePlayerCount() > 0 && ActivePlayerNth(0) == p; }
// The first player of the pool, in pool order.
bool IsFirstOfPool(const Player* p) {
  // An index of 0 or less counts as no player, so an empty pool makes nobody the first.
  const int32_t first = PoolNthUsedIndex(g_PlayerPool, 0);
  return p && first > 0 && p->id == static_cast<uint32_t>(first);
}

// Gives a player the portrait, name and biography of a character row. A row out of range changes
// nothing, so callers may pass on a failed search result. Name and biography are zeroed before the
// copy, so a shorter text leaves no tail of the longer one before it, and the last byte stays free
// for the terminator.
void SetCharacter(Player* p, int32_t row) {
  if (!p || row < 0 || row >= kCharacterCount) return;
  const CharacterRow& c = g_CharacterTable[row];
  p->character_row = static_cast<int8_t>(row);
  p->portrait = c.portrait;
  std::memset(p->name, 0, sizeof p->name);
  if (row != 0) {
    CopyBounded(p->name, T(c.name_text), sizeof p->name - 1);
  } else {
    // Row 0 gets a numbered name in place of the table's text: the player with id 3 is called by
    // text 20 followed by " 3".
    char id[16];
    FormatNumber(id, sizeof id, 1, 15, 1, p->id);
    std::snprintf(p->name, sizeof p->name, "%s %s", T(kTextPlayerName), id);
  }
  std::memset(p->biography, 0, sizeof p->biography);
  CopyBounded(p->biography, T(c.biography_text), sizeof p->biography - 1);
}

// Puts one more player in play. With no idle player a new record is created; otherwise the first
// idle one joins the roster again, with its active flag set and its cash reset to the starting
// sum. Both ways end in character row 0.
void AddPlayer() {
  Player* p = nullptr;
  if (IdlePlayerCount() == 0) {
    const CharacterRow& c = g_CharacterTable[0];
    // An id of 0 means that nothing was created. The null player then goes to SetCharacter, which
    // ignores it.
    const uint32_t id = PlayerCreate(c.portrait, T(c.name_text), T(c.biography_text), 0);
    p = id ? LivePlayer(id) : nullptr;
  } else {
    p = IdlePlayerNth(0);
    // A full roster takes nobody: the record stays as it was.
    if (!p || !ActivePlayerAdd(p->id)) return;
    p->active = 1;
    p->cash = kPlayerStartingCash;
  }
  SetCharacter(p, 0);
}

// Retires the selected player and moves the selection to a neighbour. The first of the roster is
// refused here too, whatever state the button is in.
void RemovePlayer() {
  Player* p = Selected();
  if (!p || IsFirstOfRoster(p) || PlayerListIndex(p) < 0) return;
  // Position and current flag are read before PlayerRetire, which changes the roster they
  // describe.
  const uint32_t position = static_cast<uint32_t>(PlayerListIndex(p));
  const bool wasCurrent = g_CurrentPlayerId == static_cast<int32_t>(p->id);
  PlayerRetire(p);
  const uint32_t count = ActivePlayerCount();
  if (count == 0) return;
  // The selection stays at the same position, or steps back if the last one went. With four
  // players, removing position 1 selects the new position 1, while removing position 3 leaves a
  // count of 3 and selects position 2. The subtraction cannot wrap, since position 0 is below any
  // count that gets here.
  const Player* next = ActivePlayerNth(position < count ? position : position - 1);
  if (!next) return;
  // The current player is handed on only if it was the one removed; otherwise it stays as it was.
  if (wasCurrent) SetCurrentPlayer(static_cast<int32_t>(next->id));
  g_MapSettings.selectedPlayer = next->id;
}

}  // namespace

void MapSettingsFillEventList() {
  Window* w = Win();
  if (!w) return;
  MapSettingsHoldBegin();
  // The chosen event is remembered by id, not by row, and must be read before the rebuild below.
  // Rows may shift when events come or go, but the id still names the same event.
  const int32_t remembered = ChosenItem(kEventList);
  WindowSendMessage(w, 149, kEventList, 0, 0);
  for (uint32_t n = 0; n < g_EventPool->usedCount; ++n)
    if (const EventRecord* e = EventNth(n))
      WindowSendMessage(w, 163, kEventList, reinterpret_cast<uintptr_t>(EventListName(e)), EventIdOf(e));
  WindowSendMessage(w, 164, kEventList, 0, 0);
  // Row 0 is sent first and the remembered id after it, so that the remembered event has the last
  // word.
  if (g_EventPool->usedCount) WindowSendMessage(w, 102, kEventList, 0, 0);
  if (remembered >= 0) WindowSendMessage(w, 120, kEventList, static_cast<uintptr_t>(remembered), 0);
  MapSettingsHoldEnd();
}

void MapSettingsEventsPage(int x, int y, int w, int) {
  Window* win = Win();
  EditorLabel(win, 33501, x, y + 15, w, 16, T(479));
  EditorPicture(win, 33522, 2, -53, "eventset.imb", 5);
  // The tall list frame: the eight rows reach below the usual list frame.
  EditorPicture(win, 33523, x + 24, y + 47, "trainbuy.imb", 22);
  EditorList(win, kEventList, x + 30, y + 53, 329, 237, "tbeffelb.imb", 8, 294, 28);
  EditorButton(win, kNewEvent, x + 40, y + 323, T(480));
  EditorButton(win, kEditEvent, x + 146, y + 323, T(484));
  EditorButton(win, kDeleteEvent, x + 252, y + 323, T(482));
  // The list is filled last, because the fill addresses a control that must already exist.
  MapSettingsFillEventList();
}

void MapSettingsPlayersPage(int x, int y, int, int) {
  Window* win = Win();
  // Building the page selects the first of the roster, so an earlier choice does not survive a
  // change of page. With an empty roster the old id stays.
  if (ActivePlayerCount() > 0) g_MapSettings.selectedPlayer = ActivePlayerNth(0)->id;
  const int32_t heads[3] = {139, 498, 499};
  // Three columns, each with a heading (33567 to 33569) over a value (33571 to 33573). The values
  // start empty, and MapSettingsRefreshPlayers writes them by the same ids. The id between the two
  // runs, 33570, belongs to the caption at the left.
  for (int k = 0; k < 3; ++k) {
    FormatText(g_MapSettings.text, sizeof g_MapSettings.text, "[u1]%1", T(heads[k]));
    EditorLabel(win, 33567 + static_cast<uint32_t>(k), x + 100 + 100 * k, y + 20, 80, 16, g_MapSettings.text);
    EditorLabel(win, 33571 + static_cast<uint32_t>(k), x + 100 + 100 * k, y + 40, 80, 16, "");
  }
  EditorLabel(win, 33570, x, y + 24, 80, 32, T(500), 3);
  EditorPicture(win, 33522, x + 24, y + 59, "trainbuy.imb", 16);
  ListBox* list = EditorList(win, kPlayerList, x + 30, y + 65, 329, 97, "tbmaplb.imb", 4, 294, 22);
  if (list) WindowSendMessage(win, 127, kPlayerList, reinterpret_cast<uintptr_t>(&MapSettingsPage3Select), 0);
  EditorButton(win, kAddPlayer, x + 40, y + 176, T(501));
  EditorButton(win, kRemovePlayer, x + 252, y + 176, T(503));
  // The remove button gets a group of its own, because the refresh addresses its visible state
  // through that group and not through the button's id.
  if (Control* remove = WindowFindControl(win, kRemovePlayer)) remove->group = kRemoveGroup;
  EditorPicture(win, kPortrait, x + 35, y + 235, "port_56.imb", 0);
  // The kit's small raise and lower plates of "eagled.imb".
  AddImageButton(win, kPrevCharacter, x + 125, y + 264, 34, 18, "eagled.imb", 23, 24);
  AddImageButton(win, kNextCharacter, x + 125, y + 286, 34, 18, "eagled.imb", 25, 26);
  EditorLabel(win, kPlayerName, x, y + 333, 154, 30, "");
  EditorToggle(win, kExtra, x + 12, y + 369, 175, 30, "eventset.imb", 2, 3, T(505), false, 26, 149);
  // Human and computer share one radio group and the three modes another. All of them start
  // unchecked, and the refresh at the end of this page checks the right ones from the player's
  // switches.
  EditorRadio(win, kHuman, 33561, x + 200, y + 235, 175, 20, T(506), 26, 149, T(21), false);
  EditorRadio(win, kComputer, 33561, x + 200, y + 255, 175, 20, T(507), 26, 149, T(21), false);
  EditorRadio(win, kModeA, 33565, x + 200, y + 285, 175, 20, T(498), 26, 149, T(22), false);
  EditorRadio(win, kModeB, 33565, x + 200, y + 305, 175, 20, T(499), 26, 149, T(22), false);
  EditorRadio(win, kModeBoth, 33565, x + 200, y + 325, 175, 20, T(508), 26, 149, T(22), false);
  EditorLabel(win, 33575, x + 176, y + 358, 80, 30, T(31), 3);
  EditorPicture(win, 33576, x + 260, y + 358, "trainbuy.imb", 21);
  EditorField(win, kCash, x + 264, y + 362, 92, 22, 11, "");
  MapSettingsRefreshPlayers();
}

void MapSettingsRefreshPlayers() {
  Window* w = Win();
  if (!w || g_MapSettings.playerGuard) return;
  // While the guard is set, this function and MapSettingsPage3Select return at once, so a list
  // callback raised by the rebuild cannot start another rebuild. A return added between here and
  // the end would leave the guard set and the page frozen.
  g_MapSettings.playerGuard = 1;
  MapSettingsHoldBegin();
  Player* p = Selected();
  // The remove button follows the same rule as RemovePlayer, and the add button depends on the
  // roster being below kMaxPlayersInPlay.
  WindowSendMessage(w, IsFirstOfRoster(p) ? 144 : 111, kRemoveGroup, kStateVisible, 0);
  WindowSendMessage(w, ActivePlayerCount() >= kMaxPlayersInPlay ? 145 : 101, kAddPlayer, kStateVisible, 0);
  uint8_t* header = reinterpret_cast<uint8_t*>(g_MapSettings.header);
  // The summary is called before its numbers are read back from the header. They are three pairs
  // of 32-bit values at bytes 336, 344 and 352, shown as "first/second". The copy through memcpy
  // avoids reading integers through a byte pointer.
  HeaderPlayerSummary(header);
  for (uint32_t k = 0; k < 3; ++k) {
    uint32_t pair[2];
    std::memcpy(pair, header + 336 + 8 * k, sizeof pair);
    char a[16], b[16];
    FormatNumber(a, sizeof a, 1, 15, 1, pair[0]);
    FormatNumber(b, sizeof b, 1, 15, 1, pair[1]);
    std::snprintf(g_MapSettings.text, sizeof g_MapSettings.text, "%s/%s", a, b);
    EditorSetText(w, 33571 + k, g_MapSettings.text);
  }
  WindowSendMessage(w, 149, kPlayerList, 0, 0);
  for (uint32_t n = 0; n < ActivePlayerCount(); ++n) {
    const Player* q = ActivePlayerNth(n);
    char position[16], name[sizeof q->name];
    // The number shown is the roster position, counted from 0. The player's id travels as the
    // row's item and comes back in MapSettingsPage3Select.
    FormatNumber(position, sizeof position, 1, 15, 1, n);
    CopyBounded(name, q->name, sizeof name - 1);
    std::snprintf(g_MapSettings.text, sizeof g_MapSettings.text, "%s) %s", position, name);
    WindowSendMessage(w, 163, kPlayerList, reinterpret_cast<uintptr_t>(g_MapSettings.text), q->id);
  }
  WindowSendMessage(w, 164, kPlayerList, 0, 0);
  // Without a live selected player the controls below the list keep what they last showed.
  if (p) {
    WindowSendMessage(w, 109, kPlayerList, p->id, 0);
    WindowSendMessage(w, 110, kPortrait, p->portrait, 0);
    char name[sizeof p->name];
    CopyBounded(name, p->name, sizeof name - 1);
    EditorSetText(w, kPlayerName, name);
    WindowSendMessage(w, 121, p->slot_switches[0] ? kComputer : kHuman, 1, 0);
    uint8_t* s = p->slot_switches;
    // This refresh also writes to the record: a player with both mode switches clear gets both
    // set. So 0 and 0 become 1 and 1, and the page shows kModeBoth.
    if (!s[1] && !s[2]) s[1] = s[2] = 1;
    // Switch 1 alone stands for kModeB and switch 2 alone for kModeA, matching the cases in
    // MapSettingsEventsPlayersHandle.
    WindowSendMessage(w, 121, s[1] && s[2] ? kModeBoth : s[1] ? kModeB : kModeA, 1, 0);
    WindowSendMessage(w, 121, kExtra, s[3] ? 1 : 0, 0);
    EditorSetNumber(w, kCash, 7, p->cash, false);
  }
  MapSettingsHoldEnd();
  g_MapSettings.playerGuard = 0;
}

// The list's callback: stores the row's player id and redraws the details. Calls made during a
// refresh, or without a row, are ignored so that they cannot change the selection.
void MapSettingsPage3Select(int index, int item) {
  if (g_MapSettings.playerGuard || index < 0) return;
  g_MapSettings.selectedPlayer = static_cast<uint32_t>(item);
  MapSettingsRefreshPlayers();
}

// Handles the messages of both pages and returns true when one was theirs; false lets
// MapSettingsProc try the next handler. Under code 203 the event buttons return directly, while
// the player buttons break out of the switch to a shared refresh of side panel and page.
bool MapSettingsEventsPlayersHandle(UiMessage* m) {
  if (m->code == 203) {
    switch (m->a) {
      case kNewEvent: NewEvent(); return true;
      case kEditEvent:
      case kDeleteEvent: {
        const int32_t item = ChosenItem(kEventList);
        if (item < 0) {
          ShowMessageBox(T(kTextNoEvent), 1);
          return true;
        }
        if (m->a == kEditEvent) {
          EditEvent(static_cast<uint32_t>(item));
        } else {
          // A chosen item of 0 or more proves that the list exists and its selected row is in
          // range. The row message goes out before the event is deleted, while both still exist.
          ListBox* list = static_cast<ListBox*>(WindowFindControl(Win(), kEventList));
          WindowSendMessage(Win(), 148, kEventList, static_cast<uintptr_t>(list->selected), 0);
          if (EventIsLive(static_cast<uint32_t>(item))) DeleteEvent(static_cast<uint32_t>(item));
          UiUpdateScreen(1, 0);
        }
        return true;
      }
      case kAddPlayer: AddPlayer(); break;
      case kRemovePlayer: RemovePlayer(); break;
      case kPrevCharacter:
      case kNextCharacter:
        // Steps one character back or forward from the player's present row. SetCharacter drops a
        // result outside the table, so the player then keeps the old character.
        if (Player* p = Selected())
          SetCharacter(p, PlayerFindFreeCharacter(p->character_row, m->a == kPrevCharacter ? -1 : 1, 1));
        break;
      default: return false;
    }
    SidePanelFillPlayers();
    MapSettingsRefreshPlayers();
    return true;
  }
  if (m->code != 202) return false;
  if (m->a == kEventList) {
    // The event id arrives in c, and 0 stands for no event.
    if (m->c > 0) EditEvent(m->c);
    return true;
  }
  Player* p = Selected();
  const uint32_t ids[] = {kHuman, kComputer, kModeA, kModeB, kModeBoth, kExtra, kCash};
  bool ours = false;
  // Foreign ids are turned away before the player is looked at, so other pages still get their
  // messages. A message of this page without a live player is swallowed.
  for (uint32_t id : ids) ours = ours || m->a == id;
  if (!ours) return false;
  if (!p) return true;
  uint8_t* s = p->slot_switches;
  switch (m->a) {
    case kHuman: s[0] = 0; break;
    // The first player of the pool must stay human. On refusal the switch is left alone, and the
    // refresh at the end sets the radio buttons back to the stored value.
    case kComputer:
      if (IsFirstOfPool(p))
        ShowMessageBox(T(kTextFirstHuman), 1);
      else
        s[0] = 1;
      break;
    case kModeA: s[2] = 1, s[1] = 0; break;
    // The first of the pool may not take this mode either; the stored pair stays and the refresh
    // shows it again.
    case kModeB:
      if (IsFirstOfPool(p))
        ShowMessageBox(T(kTextFirstSingle), 1);
      else
        s[2] = 0, s[1] = 1;
      break;
    case kModeBoth: s[1] = s[2] = 1; break;
    case kExtra: s[3] = static_cast<uint8_t>(m->b & 0xFF); break;
    case kCash: {
      // Saturated at what the field's 11 characters can show, never wrapped.
      constexpr int64_t kMost = 99999999999;
      // The lower bound is a tenth of the upper one because the minus sign takes one of the 11
      // characters: the range runs from -9999999999 to 99999999999. A double holds every whole
      // number in it exactly.
      p->cash = static_cast<double>(EditorReadNumber(EditFieldText(Win(), kCash), -kMost / 10, kMost));
      break;
    }
    default: break;
  }
  // Runs after refusals as well as changes, so the controls end up showing what the record holds.
  MapSettingsRefreshPlayers();
  return true;
}

/*
 * Runs a modal dialog that edits one event record in place and keeps a full copy to restore on
 * Cancel. EventEditorOpen fills the shared g_Editor, loads the window and enters the modal loop;
 * the list and slider callbacks find their event through that state, so one dialog can be open at
 * a time. Selecting a row in the page list leads to EventEditorShowPage, which shows the page's
 * control groups and fills them from the record. EventEditorProc goes the other way: it writes a
 * changed control into the record, then refreshes the page or the page list where other controls
 * depend on the change.
 */
#include "screens/editor/event_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/sound/sfx.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "scenario/events/condition.h"
#include "scenario/events/effect_descriptors.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/game_file_header.h"
#include "screens/dialogs/message_box.h"
#include "screens/editor/editor_controls.h"
#include "screens/editor/event_effect_text.h"
#include "screens/editor/map_settings_state.h"
#include "sim/clock/game_tick.h"
#include "ui/controls/control_base.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {

constexpr const char* kLayout = "eventset.win";
// Title texts indexed by page number. The page number travels with each list row as its item,
// because row and page differ once a page is left out.
constexpr int32_t kPageTitles[7] = {1292, 1293, 1294, 1295, 1296, 1297, 2159};
// The groups hidden at every page switch. A group added to a page must be listed here too, or it
// stays visible on the other pages.
constexpr uint32_t kPageGroups[] = {33810, 33811, 33812, 33813, 33819, 33820, 33845, 33850, 33887};
constexpr int32_t kTextScopeCompany = 333, kTextScopePlayer = 334, kTextScopeTerritory = 2379,
                  kTextConditionError = 335, kTextOnce = 2019, kTextEvenIfFalse = 3351, kTextCount = 93,
                  kTextLasting = 61;

// A non-null event marks the dialog as open: EventEditorOpen refuses a second one, and the page
// functions do nothing without it. The event belongs to the caller; undo and window are created
// and released by EventEditorOpen.
struct EditorState {
  EventRecord* event = nullptr;
  EventRecord* undo = nullptr;
  Window* window = nullptr;
  // Which of the event's effect sets the effects page edits: 1 on page 5, 0 on pages 3 and 4.
  int set = 0;
  // The selected row of the page list, not its page number, kept so that a refilled list can
  // select it again.
  int lastRow = 0;
};
EditorState g_Editor;

Window* Win() { return g_Editor.window; }
EventRecord* Ev() { return g_Editor.event; }

void Send(uint32_t code, uint32_t id, uintptr_t b) {
  if (Win()) WindowSendMessage(Win(), code, id, b, 0);
}
// Messages 101 and 145 switch the visible state of one control on and off; 111 and 144 do the same
// for a whole group.
void Show(uint32_t id, bool shown) { Send(shown ? 101 : 145, id, kStateVisible); }
void ShowGroup(uint32_t group, bool shown) { Send(shown ? 111 : 144, group, kStateVisible); }
void Check(uint32_t id, bool checked) { Send(121, id, checked ? 1 : 0); }
void Frame(uint32_t id, int frame) { Send(110, id, static_cast<uintptr_t>(frame)); }

// A reference into the event's own texts, so assigning to it edits the event. Texts 0 to 2 are the
// message's and 3 is the note. The three message modes share text 0, so what was typed in one mode
// is still there after switching to another.
std::string& Text(int n) { return EventTextsOfRecord(Ev())->texts[n]; }

void Repaint() {
  if (Win()) WindowInvalidate(Win());
  UiUpdateScreen(1, 0);
}

// The effects the list shows, set ones first, each part in list order.
std::vector<int> ListedEffects(int set) {
  std::vector<int> order;
  for (int e = 0; e < kEffectCodeCount; ++e)
    if (g_EffectDescriptors[e].listed) order.push_back(e);
  // Stable, so effects with equal positions stay in code order.
  std::stable_sort(order.begin(), order.end(), [](int a, int b) {
    return g_EffectDescriptors[a].listPosition < g_EffectDescriptors[b].listPosition;
  });
  // Must follow the sort: it moves the set effects to the front while keeping the order inside
  // both parts. With A, B, C at positions 1, 2, 3 and C alone set, the list reads C, A, B.
  std::stable_partition(order.begin(), order.end(), [set](int e) { return Ev()->effects[set][e] != 0; });
  return order;
}

void ValueLabel(int e, char* out, size_t size) {
  const int8_t v = Ev()->effects[g_Editor.set][e];
  out[0] = 0;
  // 0 stands for an effect that is not set, the same test that ListedEffects and
  // EventEditorCountEffects use.
  if (v == 0) {
    std::snprintf(out, size, "---");
    return;
  }
  EventEffectValueText(out, size, e, v);
}

// Installed as the effect list's selection handler, where the page list has EventEditorShowPage:
// selecting an effect row does nothing.
void EmptyClick(int, int) {}

// A scope switch the condition needs cannot be turned off: the new value, or
// the old one with the refusal shown.
uint32_t ScopeSwitch(uint32_t scope, uint32_t uses, int32_t refusal, uint32_t b) {
  // Tests just whether the condition uses the scope, not b, so the old value stays whichever way
  // the box was clicked. The caller's refresh of the scope page then sets the check box back to
  // match.
  if (uses) {
    ShowMessageBox(GetText(refusal), 1);
    return scope;
  }
  return b ? 1 : 0;
}

}  // namespace

Window* EventEditorWindow() { return g_Editor.window; }

void EventEditorFillPageList() {
  EventRecord* e = Ev();
  if (!Win() || !e) return;
  Send(149, kEventPageList, 0);
  int rows = 0;
  for (int page = 0; page < 7; ++page) {
    const bool question = e->message_mode == 2;
    // An ordinary event lists pages 0, 1, 2, 3, 6. A question (mode 2) swaps page 3 for 4 and 5,
    // giving 0, 1, 2, 4, 5, 6. Trigger types 6 and 7 and the local-only switches drop page 3
    // without a substitute.
    if (page == 3 && (e->trigger_type == 6 || e->trigger_type == 7 || question || e->local_company_only ||
                      e->local_player_only))
      continue;
    if ((page == 4 || page == 5) && !question) continue;
    WindowSendMessage(Win(), 163, kEventPageList, reinterpret_cast<uintptr_t>(GetText(kPageTitles[page])),
                      static_cast<uint32_t>(page));
    ++rows;
  }
  Send(164, kEventPageList, 0);
  // Falls back to the first row when the list became shorter than the remembered row. Pages 0 to 2
  // are in every list at rows 0 to 2, and the switches that change the list are on those pages, so
  // using one keeps its own page selected.
  Send(102, kEventPageList, static_cast<uintptr_t>(g_Editor.lastRow < rows ? g_Editor.lastRow : 0));
}

void EventEditorShowPage(int row, int page) {
  // A list being cleared selects nothing: the page shown stays until the
  // list selects a row again.
  if (!Win() || !Ev() || row < 0) return;
  g_Editor.lastRow = row;
  // The hold is a counter: the page functions called below raise and lower it themselves, and
  // their own repaints fall inside this outer hold.
  ++RepaintHoldCount;
  for (uint32_t group : kPageGroups) ShowGroup(group, false);
  switch (page) {
    case 0:
      EventEditorScopePage();
      ShowGroup(33810, true);
      break;
    case 1:
      // The groups are shown first because EventEditorMessagePage then hides those of the modes
      // not chosen.
      for (uint32_t group : {33811u, 33819u, 33820u, 33850u}) ShowGroup(group, true);
      EventEditorMessagePage();
      break;
    case 2:
      ShowGroup(33813, true);
      EventEditorTriggerPage();
      break;
    case 3:
    case 4:
    case 5:
      // Has to be set before the page is filled, since the effects functions read the set from
      // g_Editor. Pages 3 and 4 can share set 0 because they are never listed together.
      g_Editor.set = page == 5 ? 1 : 0;
      ShowGroup(33812, true);
      EventEditorEffectsPage(true);
      break;
    case 6:
      ShowGroup(33887, true);
      EventEditorNotePage();
      break;
    default: break;
  }
  --RepaintHoldCount;
  Repaint();
}

void EventEditorScopePage() {
  EventRecord* e = Ev();
  if (!Win() || !e) return;
  ++RepaintHoldCount;
  // On a campaign map the three choices of game kind are hidden.
  const bool campaignMap = g_MapSettings.header && g_MapSettings.header->campaign_game;
  for (uint32_t k = 0; k < 3; ++k) {
    Show(33907 + k, !campaignMap);
    Check(33907 + k, e->game_kind == k);
  }
  for (uint32_t id : {33901u, 33902u, 33903u}) Show(id, e->scope_territories != 0);
  // One check box serves two fields: for trigger type 7 it stands for report_even_if_false,
  // otherwise for fire_once, and type 6 hides it. The case for 33829 in EventEditorProc must make
  // the same choice.
  Show(33829, e->trigger_type != 6);
  EditorSetText(Win(), 33829, GetText(e->trigger_type == 7 ? kTextEvenIfFalse : kTextOnce));
  Check(33829, e->trigger_type == 7 ? e->report_even_if_false != 0 : e->fire_once != 0);
  Check(33884, e->scope_territories != 0);
  Check(33830, e->scope_companies != 0);
  Show(33905, e->scope_companies != 0);
  Check(33905, e->local_company_only != 0);
  // The computer and human filters appear when the company scope is on and not narrowed to the
  // local company; the player filters below follow the same rule.
  for (uint32_t id : {33834u, 33835u}) Show(id, e->scope_companies && !e->local_company_only);
  Check(33834, e->for_computer_companies != 0);
  Check(33835, e->for_human_companies != 0);
  Check(33831, e->scope_players != 0);
  Show(33904, e->scope_players != 0);
  Check(33904, e->local_player_only != 0);
  for (uint32_t id : {33832u, 33833u}) Show(id, e->scope_players && !e->local_player_only);
  Check(33832, e->for_computer_players != 0);
  Check(33833, e->for_human_players != 0);
  EditorSetText(Win(), 33824, EventTextsOfRecord(e)->condition.c_str());
  // Territory 0 is shown as a blank field, and a blank field reads back as 0.
  EditorSetNumber(Win(), 33901, 1, e->only_territory, true);
  --RepaintHoldCount;
  Repaint();
}

void EventEditorMessagePage() {
  EventRecord* e = Ev();
  if (!Win() || !e) return;
  const uint32_t mode = e->message_mode;
  for (uint32_t k = 0; k < 3; ++k) Check(33847 + k, mode == k);
  ShowGroup(33819, mode == 0);
  ShowGroup(33820, mode == 1);
  ShowGroup(33850, mode == 2);
  if (mode == 0) EditorSetText(Win(), 33823, Text(0).c_str());
  if (mode == 1) {
    EditorSetText(Win(), 33821, Text(0).c_str());
    EditorSetText(Win(), 33822, Text(1).c_str());
  }
  if (mode == 2) {
    EditorSetText(Win(), 33851, Text(0).c_str());
    EditorSetText(Win(), 33852, Text(1).c_str());
    EditorSetText(Win(), 33853, Text(2).c_str());
  }
}

void EventEditorTriggerPage() {
  if (!Ev()) return;
  // The marks 33870 to 33877 are set by frame, while the clicks come from 33890 to 33897. Both use
  // the trigger type as offset, so type 3 is marked at 33873 and chosen at 33893.
  for (uint32_t k = 0; k < 8; ++k) Frame(33870 + k, Ev()->trigger_type == k ? 7 : 6);
}

void EventEditorNotePage() {
  if (Ev()) EditorSetText(Win(), 33886, Text(3).c_str());
}

// With refill false the rows stay as they are and just the duration, the two marks and the count
// are updated; that is enough when no effect value changed.
void EventEditorEffectsPage(bool refill) {
  EventRecord* e = Ev();
  if (!Win() || !e) return;
  ++RepaintHoldCount;
  // Silences the sounds while rows are selected by code rather than by the player.
  ++SfxQuietCount;
  const int s = g_Editor.set;
  // The duration is stored in months and shown as years and months: 30 appears as 2 and 6.
  EditorSetNumber(Win(), 33843, 1, e->duration_months[s] / 12, false);
  EditorSetNumber(Win(), 33844, 1, e->duration_months[s] % 12, false);
  const bool lasting = e->effects_permanent[s] != 0;
  Frame(33841, lasting ? 7 : 6);
  Frame(33842, lasting ? 6 : 7);
  ShowGroup(33845, !lasting);
  Send(127, kEventEffectList, reinterpret_cast<uintptr_t>(&EmptyClick));
  // The row callbacks must be in place before the refill, because they build and remove the
  // controls of each row.
  Send(134, kEventEffectList, reinterpret_cast<uintptr_t>(&EventEffectRowCreate));
  Send(135, kEventEffectList, reinterpret_cast<uintptr_t>(&EventEffectRowDelete));
  if (refill) {
    ListBox* list = static_cast<ListBox*>(WindowFindControl(Win(), kEventEffectList));
    // Remembers the row number, not the effect. After a reordering the same row can hold another
    // effect.
    const int selected = list && list->selected > 0 ? list->selected : 0;
    Send(149, kEventEffectList, 0);
    for (int effect : ListedEffects(s))
      WindowSendMessage(Win(), 163, kEventEffectList, reinterpret_cast<uintptr_t>(""), static_cast<uint32_t>(effect));
    Send(164, kEventEffectList, 0);
    Send(102, kEventEffectList, static_cast<uintptr_t>(selected));
  }
  EventEditorCountEffects();
  --SfxQuietCount;
  --RepaintHoldCount;
  Repaint();
}

void EventEditorCountEffects() {
  if (!Ev()) return;
  int count = 0;
  // Adds 1 for each nonzero value, so negative effects count as well.
  for (int e = 0; e < kEffectCodeCount; ++e) count += Ev()->effects[g_Editor.set][e] != 0;
  char number[16], line[128];
  FormatNumber(number, sizeof number, 1, 15, 1, count);
  FormatText(line, sizeof line, GetText(kTextCount), number);
  EditorSetText(Win(), 33838, line);
}

void EventEffectRowCreate(ListBox* list, int, int e, int x, int y, int w, int h) {
  if (!list || !list->window || !Ev() || e < 0 || e >= kEffectCodeCount) return;
  Window* win = list->window;
  const EffectDescriptor& d = g_EffectDescriptors[e];
  std::string name = EventEffectName(e);
  if (d.notRevertible) name += GetText(kTextLasting);
  char value[128];
  ValueLabel(e, value, sizeof value);
  EditorLabel(win, kEffectNameBase + static_cast<uint32_t>(e), x + 8, y, 149, h, name.c_str(), 1);
  EditorLabel(win, kEffectValueBase + static_cast<uint32_t>(e), x + 165, y + 22, w - 167, h - 22, value, 1);
  // Positions start at 0, so the value is shifted by the minimum: a range of -10 to 10 has 21
  // positions, and the value 3 sits at position 13.
  const int positions = d.maximum - d.minimum + 1;
  EditorSlider(win, kEffectSliderBase + static_cast<uint32_t>(e), x + 165, y + 2, "horsb_1.imb",
               static_cast<uint32_t>(positions), 10, nullptr, Ev()->effects[g_Editor.set][e] - d.minimum);
  // The row's controls belong to the list: hidden with it, deleted with its row.
  for (uint32_t base : {kEffectNameBase, kEffectValueBase, kEffectSliderBase})
    if (Control* c = WindowFindControl(win, base + static_cast<uint32_t>(e))) c->parent = list;
  // Attached after EditorSlider has set the start position, so building a row does not call the
  // handler.
  WindowSendMessage(win, 141, kEffectSliderBase + static_cast<uint32_t>(e),
                    reinterpret_cast<uintptr_t>(&EventEffectSliderChanged), 0);
}

void EventEffectRowDelete(ListBox* list, int, int e) {
  if (!list || !list->window || e < 0 || e >= kEffectCodeCount) return;
  // Each call names one id as both ends of the range and passes the list, which
  // EventEffectRowCreate made the parent of these controls.
  for (uint32_t base : {kEffectNameBase, kEffectValueBase, kEffectSliderBase})
    WindowDeleteControls(list->window, base + static_cast<uint32_t>(e), base + static_cast<uint32_t>(e), list);
}

void EventEffectSliderChanged(ScrollBar* slider, int position) {
  EventRecord* ev = Ev();
  if (!slider || !ev) return;
  // The slider's id carries the effect code, so one handler serves all rows.
  const int e = static_cast<int>(slider->id) - static_cast<int>(kEffectSliderBase);
  if (e < 0 || e >= kEffectCodeCount) return;
  const EffectDescriptor& d = g_EffectDescriptors[e];
  int v = d.minimum + position;
  v = std::max<int>(d.minimum, std::min<int>(d.maximum, v));
  // The list is not refilled here, so an effect that becomes set keeps its row while the slider
  // moves and joins the set ones at the next refill.
  ev->effects[g_Editor.set][e] = static_cast<int8_t>(v);
  char value[128];
  ValueLabel(e, value, sizeof value);
  ++RepaintHoldCount;
  EditorSetText(Win(), kEffectValueBase + static_cast<uint32_t>(e), value);
  Send(109, kEventEffectList, static_cast<uintptr_t>(e));
  EventEditorCountEffects();
  --RepaintHoldCount;
  Repaint();
}

int EventEditorProc(Window*, UiMessage* m) {
  GameTick();
  EventRecord* e = Ev();
  if (!e || !Win()) return 0;
  if (m->code == 203 && (m->a == kEventOk || m->a == kEventCancel)) {
    if (m->a == kEventOk) {
      char error[512] = "";
      ConditionErrorText err{error, sizeof error, 0};
      // A null text has the stored condition checked again. On failure the dialog stays open, so
      // OK cannot leave with a condition that does not compile.
      if (!EventPrepareCondition(e, nullptr, &err)) {
        ShowMessageBox(GetText(kTextConditionError), 1);
        return 0;
      }
      EventCheckEffectScopes(e);
    } else {
      EventCopy(e, g_Editor.undo);
    }
    // This hold outlives the function: EventEditorOpen lowers it after the window is destroyed.
    // Another way of closing the dialog would have to raise it too, or the counter goes out of
    // balance.
    ++RepaintHoldCount;
    // Turns the button message into the closing one. Its control id stays in m->a, and
    // EventEditorOpen tells OK from Cancel by the modal result.
    m->code = 201;
    return 1;
  }
  if (m->code == 203 && m->a == 33837) {
    // The number of effects serves as the number of bytes, which holds while each value takes one
    // byte.
    std::memset(e->effects[g_Editor.set], 0, kEffectCodeCount);
    EventEditorEffectsPage(true);
    return 0;
  }
  if (m->code != 202) return 0;
  const uint32_t b = static_cast<uint32_t>(m->b);
  const int s = g_Editor.set;
  // Copies the text out of the field, so a later refresh of that field cannot change it during
  // handling.
  auto fieldText = [&](uint32_t id) { return std::string(EditFieldText(Win(), id)); };
  switch (m->a) {
    case 33821: case 33823: case 33851: Text(0) = fieldText(m->a); break;
    case 33822: case 33852: Text(1) = fieldText(m->a); break;
    case 33853: Text(2) = fieldText(m->a); break;
    case 33886: Text(3) = fieldText(m->a); break;
    case 33824: {
      char error[512] = "";
      ConditionErrorText err{error, sizeof error, 0};
      const std::string typed = fieldText(33824);
      if (EventPrepareCondition(e, typed.c_str(), &err)) {
        EventEditorScopePage();
      } else {
        // The event keeps the text that does not compile; OK refuses it.
        EventTextsOfRecord(e)->condition = typed;
        ShowMessageBox(error, 1);
      }
      break;
    }
    case 33829:
      if (e->trigger_type == 7)
        e->report_even_if_false = b ? 1 : 0;
      else
        e->fire_once = b ? 1 : 0;
      EventEditorScopePage();
      break;
    case 33830:
      e->scope_companies = ScopeSwitch(e->scope_companies, e->uses_company, kTextScopeCompany, b);
      EventEditorScopePage();
      break;
    case 33831:
      e->scope_players = ScopeSwitch(e->scope_players, e->uses_player, kTextScopePlayer, b);
      EventEditorScopePage();
      break;
    case 33884:
      e->scope_territories = ScopeSwitch(e->scope_territories, e->uses_territory, kTextScopeTerritory, b);
      EventEditorScopePage();
      break;
    case 33834: e->for_computer_companies = b ? 1 : 0; EventEditorScopePage(); break;
    case 33835: e->for_human_companies = b ? 1 : 0; EventEditorScopePage(); break;
    case 33832: e->for_computer_players = b ? 1 : 0; EventEditorScopePage(); break;
    case 33833: e->for_human_players = b ? 1 : 0; EventEditorScopePage(); break;
    case 33904:
    case 33905:
      if (m->a == 33904)
        e->local_player_only = b ? 1 : 0;
      else
        e->local_company_only = b ? 1 : 0;
      EventEditorScopePage();
      // The local-only switches decide whether page 3 is listed.
      EventEditorFillPageList();
      break;
    case 33907: case 33908: case 33909: e->game_kind = static_cast<uint8_t>(m->a - 33907); EventEditorScopePage(); break;
    case 33901:
      // 32767 is the largest value the 16-bit field holds, so the cast loses nothing.
      e->only_territory = static_cast<int16_t>(EditorReadNumber(fieldText(33901).c_str(), 0, 32767));
      EventEditorScopePage();
      break;
    case 33847: case 33848: case 33849:
      e->message_mode = m->a - 33847;
      // Also refreshes the message page: selecting the row again runs EventEditorShowPage, which
      // shows the new mode's group.
      EventEditorFillPageList();
      break;
    case 33839: case 33840:
      e->effects_permanent[s] = m->a == 33839 ? 1 : 0;
      EventEditorEffectsPage(false);
      break;
    case 33843: case 33844: {
      // Months above 11 carry over into years: 1 year and 18 months make 30, which the refresh
      // shows as 2 and 6. A total of 0 becomes 1, so a duration is at least one month.
      const int64_t months = EditorReadNumber(fieldText(33843).c_str(), 0, 999) * 12 +
                             EditorReadNumber(fieldText(33844).c_str(), 0, 999);
      e->duration_months[s] = months <= 0 ? 1 : static_cast<uint32_t>(months);
      EventEditorEffectsPage(false);
      break;
    }
    default:
      if (m->a >= 33890 && m->a <= 33897) {
        e->trigger_type = m->a - 33890;
        EventEditorTriggerPage();
        EventEditorFillPageList();
      }
      break;
  }
  return 0;
}

bool EventEditorOpen(EventRecord* event) {
  if (!event || g_Editor.event) return false;
  g_Editor = EditorState{};
  g_Editor.event = event;
  g_Editor.undo = new EventRecord;
  EventInit(g_Editor.undo);
  // Copied before the window exists, so the undo record holds the event as it was before any edit.
  EventCopy(g_Editor.undo, event);
  Window* w = new Window;
  WindowInit(w);
  WindowLoad(w, 130, 98, kLayout);
  g_Editor.window = w;
  // Set before the list is filled, because the selection at the end of EventEditorFillPageList is
  // what brings up the first page.
  Send(127, kEventPageList, reinterpret_cast<uintptr_t>(&EventEditorShowPage));
  ++SfxQuietCount;
  EventEditorFillPageList();
  --SfxQuietCount;
  const uint32_t result = UiDoModal(w, EventEditorProc, 1, 0, 1, 0);
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
  // Releases the hold taken by EventEditorProc on OK or Cancel.
  --RepaintHoldCount;
  EventDestroy(g_Editor.undo, 1);
  // Clears the event pointer, without which the next EventEditorOpen would be refused.
  g_Editor = EditorState{};
  return result != kEventCancel;
}

// The four switch-list pages of the map settings dialog: engine models (7),
// player characters (4), managers (5) and game rules (9). Each is a list
// with a check toggle on every visible row, a count line and a text.
#include <cstdio>
#include <cstring>

#include "economy/character_table.h"
#include "economy/manager_table.h"
#include "engine/draw/bitmap.h"
#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "scenario/game_file_header.h"
#include "screens/editor/editor_controls.h"
#include "screens/editor/map_settings_pages.h"
#include "screens/editor/map_settings_state.h"
#include "sim/trains/engine_model.h"
#include "ui/controls/control_base.h"
#include "ui/controls/list_box.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"

namespace {

// One page of the family.
struct SwitchList {
  int page;
  int32_t title;
  uint32_t list, countLine, explanation;
  // Items run from first to first + count - 1: the characters' 1 and 40 give items 1 to 40 and
  // leave out item 0.
  int first, count;      // the catalogue's items
  // The bases lie 100 apart and the handler takes 100 ids from each as its list's own, so an item
  // number must stay below 100. Manager 7 has toggle 35307.
  uint32_t toggleBase;   // row toggle ids: base + item
  int32_t countText, explanationText;
  const char* countFormat;
  int countY, explanationY;  // from the page's top
  uint32_t presets[3];   // 0: none
  int32_t presetHovers[3];
  // Raised while Refresh works on this list; null for the rules, whose refresh then runs without
  // the check.
  uint8_t* guard;
  // Gives the address of the item's byte in the live data, so reading and writing a switch go
  // through the same place.
  uint8_t* (*flag)(int item);
  bool onIsZero;  // rules: the byte is a switched-off flag
  int32_t (*name)(int item);
};

uint8_t* EngineFlag(int i) { return &g_GameState.engine_enabled[i]; }
// Reads through the open dialog's header, unlike the other three, which use g_GameState.
// RowCreate, Refresh and the handler test the header for null before they get here.
uint8_t* CharacterFlag(int r) { return &g_MapSettings.header->characters_allowed[r]; }
uint8_t* ManagerFlag(int i) { return &g_GameState.manager_flags[i]; }
uint8_t* RuleFlag(int k) { return &g_GameState.option_flags[k]; }
int32_t EngineName(int i) { return EngineModelNameTexts[i]; }
int32_t CharacterName(int r) { return g_CharacterTable[r].name_text; }
int32_t ManagerName(int i) { return g_ManagerTable[i].name_text; }
// Rules 0 to 24 have consecutive texts, so rule 24 is text 1291; rules 25, 26 and 27 each have a
// text elsewhere.
int32_t RuleName(int k) { return k < 25 ? 1267 + k : k == 25 ? 2171 : k == 26 ? 2842 : 2853; }

const SwitchList kLists[] = {
    {7, 488, 33581, 33582, 33583, 0, kEngineModelCount, 35200, 263, 495, "{[hjl]%s}{[hjr]%s}", 310, 350,
     {33584, 33585, 33586}, {490, 492, 494}, &g_MapSettings.engineGuard, EngineFlag, false, EngineName},
    {4, 2306, 33590, 33591, 33592, 1, 40, 35400, 2305, 2307, "{[hjl]%s:}{[hjr]%s}", 310, 350,
     {33593, 33594, 33595}, {2848, 2849, 2850}, &g_MapSettings.characterGuard, CharacterFlag, false, CharacterName},
    {5, 496, 33587, 33588, 33589, 0, 40, 35300, 264, 497, "{[hjl]%s}{[hjr]%s}", 260, 300, {0, 0, 0}, {0, 0, 0},
     &g_MapSettings.managerGuard, ManagerFlag, false, ManagerName},
    {9, 486, 33578, 33579, 33580, 0, 28, 35100, 262, 487, "{[hjl]%s}{[hjr]%s}", 275, 315, {0, 0, 0}, {0, 0, 0},
     nullptr, RuleFlag, true, RuleName},
};

// The callers use the result without a null test, so a page number passed here must have its row
// in kLists.
const SwitchList* ListOfPage(int page) {
  for (const SwitchList& l : kLists)
    if (l.page == page) return &l;
  return nullptr;
}
// Compares "the byte is zero" with the list's sense. A rule's 0 gives true == true, which is on;
// an engine's 0 gives true == false, which is off. Any nonzero byte counts the same as 1.
bool IsOn(const SwitchList& l, int item) { return (*l.flag(item) == 0) == l.onIsZero; }
bool InCatalogue(const SwitchList& l, int item) { return item >= l.first && item < l.first + l.count; }

// Makes the toggle for one row at its right end, 28 pixels wide, with the state the flag has now.
// Since rows come and go with scrolling, a new toggle takes its state from the data and not from
// an earlier toggle.
void RowCreate(const SwitchList& l, ListBox* list, int item, int x, int y, int w) {
  if (!list || !list->window || !InCatalogue(l, item) || !g_MapSettings.header) return;
  EditorToggle(list->window, l.toggleBase + static_cast<uint32_t>(item), x + w - 28, y, 28, 30, "eventset.imb", 2,
               3, nullptr, IsOn(l, item));
  // The toggle is a control of the window but gets the list as its parent, the same list RowDelete
  // names when it takes the toggle away.
  if (Control* c = WindowFindControl(list->window, l.toggleBase + static_cast<uint32_t>(item))) c->parent = list;
}
void RowDelete(const SwitchList& l, ListBox* list, int item) {
  if (!list || !list->window) return;
  const uint32_t id = l.toggleBase + static_cast<uint32_t>(item);
  WindowDeleteControls(list->window, id, id, list);
}
// The name starts at x + 5 and is w - 35 wide, so it ends 2 pixels before the toggle at x + w -
// 28. The font is loaded and released with each row drawn.
void RowDraw(const SwitchList& l, int item, int x, int y, int w, int h) {
  if (!InCatalogue(l, item)) return;
  Font* font = ControlLoadFont(2);
  if (!font) return;
  DrawText(font, &ScreenBitmap, GetText(l.name(item)), x + 5, y, w - 35, h, 3, 2, 0, 0, 0, 0, 0, 0, 0);
  ResRelease(font);
}

// Brings the page in line with the flags: the rows if refill is set, then the toggles and the
// count line. It does nothing without an open window and header, or when it is entered again for a
// list whose guard is up.
void Refresh(const SwitchList& l, bool refill) {
  Window* w = g_MapSettings.window;
  if (!w || !g_MapSettings.header || (l.guard && *l.guard)) return;
  if (l.guard) *l.guard = 1;
  MapSettingsHoldBegin();
  if (refill) {
    ListBox* list = static_cast<ListBox*>(WindowFindControl(w, l.list));
    // The selection is read before the refill and handed back once the rows are in. A missing list
    // or a negative selection becomes 0.
    const int remembered = list && list->selected > 0 ? list->selected : 0;
    WindowSendMessage(w, 149, l.list, 0, 0);
    // The rows carry an empty text and their item number; RowDraw looks the name up from the
    // number.
    for (int i = l.first; i < l.first + l.count; ++i)
      WindowSendMessage(w, 163, l.list, reinterpret_cast<uintptr_t>(""), static_cast<uint32_t>(i));
    WindowSendMessage(w, 102, l.list, static_cast<uintptr_t>(remembered), 0);
    WindowSendMessage(w, 164, l.list, 0, 0);
  }
  // Counted from the flags over the whole catalogue, not from the toggles, so rows out of sight
  // are included.
  int on = 0;
  for (int i = l.first; i < l.first + l.count; ++i) {
    // The rules' toggles are set as their rows are made.
    if (!l.onIsZero) WindowSendMessage(w, 121, l.toggleBase + static_cast<uint32_t>(i), IsOn(l, i) ? 1 : 0, 0);
    on += IsOn(l, i);
  }
  char number[16];
  FormatNumber(number, sizeof number, 1, 15, 1, on);
  std::snprintf(g_MapSettings.text, sizeof g_MapSettings.text, l.countFormat, GetText(l.countText), number);
  EditorSetText(w, l.countLine, g_MapSettings.text);
  // The repaint comes while the guard is still up, so a refresh of the same list set off by it
  // returns at once.
  MapSettingsHoldEnd();
  if (l.guard) *l.guard = 0;
}

// The list's callbacks are plain function pointers with no argument for the page, so each page
// gets its own instance with the page number built in.
template <int Page>
void Create(ListBox* list, int, int item, int x, int y, int w, int) {
  RowCreate(*ListOfPage(Page), list, item, x, y, w);
}
template <int Page>
void Delete(ListBox* list, int, int item) {
  RowDelete(*ListOfPage(Page), list, item);
}
template <int Page>
void Draw(int, int, const char*, int item, int x, int y, int w, int h, int) {
  RowDraw(*ListOfPage(Page), item, x, y, w, h);
}

// Lays out the shared design from the list's table row. The callbacks must be in place before the
// Refresh at the end adds the rows, because they make the toggles and draw the names.
void Build(const SwitchList& l, ListRowCreateCallback create, ListRowDeleteCallback del, ListRowDrawCallback draw,
           int x, int y, int w, int h) {
  Window* win = g_MapSettings.window;
  EditorLabel(win, 33501, x, y + 15, w, 16, GetText(l.title));
  EditorPicture(win, 33522, x + 24, y + 47, "trainbuy.imb", 13);
  EditorList(win, l.list, x + 30, y + 53, 329, 192, "tbbuillb.imb", 5, 294, 36, 3, 2);
  WindowSendMessage(win, 134, l.list, reinterpret_cast<uintptr_t>(create), 0);
  WindowSendMessage(win, 135, l.list, reinterpret_cast<uintptr_t>(del), 0);
  WindowSendMessage(win, 128, l.list, reinterpret_cast<uintptr_t>(draw), 0);
  static const int32_t kCaptions[3] = {489, 491, 493};
  // The buttons stand 106 pixels apart, at x + 40, x + 146 and x + 252; a list with preset ids of
  // 0 gets none.
  for (int c = 0; c < 3; ++c)
    if (l.presets[c]) EditorButton(win, l.presets[c], x + 40 + 106 * c, y + 260, GetText(kCaptions[c]));
  EditorLabel(win, l.countLine, x + 20, y + l.countY, w - 40, 32, "");
  // The text takes what is left of the page less 5 pixels: with a page 405 high and the engines'
  // 350, that is 50.
  EditorLabel(win, l.explanation, x + 10, y + l.explanationY, w - 20, h - l.explanationY - 5,
              GetText(l.explanationText));
  Refresh(l, true);
}

}  // namespace

void MapSettingsEnginesPage(int x, int y, int w, int h) {
  Build(*ListOfPage(7), Create<7>, Delete<7>, Draw<7>, x, y, w, h);
}
void MapSettingsCharactersPage(int x, int y, int w, int h) {
  Build(*ListOfPage(4), Create<4>, Delete<4>, Draw<4>, x, y, w, h);
}
void MapSettingsManagersPage(int x, int y, int w, int h) {
  Build(*ListOfPage(5), Create<5>, Delete<5>, Draw<5>, x, y, w, h);
}
void MapSettingsRulesPage(int x, int y, int w, int h) {
  Build(*ListOfPage(9), Create<9>, Delete<9>, Draw<9>, x, y, w, h);
}
void MapSettingsRefreshEngines(int refill) { Refresh(*ListOfPage(7), refill != 0); }
void MapSettingsRefreshCharacters(int refill) { Refresh(*ListOfPage(4), refill != 0); }
void MapSettingsRefreshManagers(int refill) { Refresh(*ListOfPage(5), refill != 0); }
void MapSettingsRefreshRules(int refill) { Refresh(*ListOfPage(9), refill != 0); }

// Code 202 from a row toggle changes one flag and code 203 from a preset button sets the whole
// catalogue. Both refresh without a refill, since the rows themselves stay the same.
bool MapSettingsSwitchListsHandle(UiMessage* m) {
  if (!g_MapSettings.header) return false;
  for (const SwitchList& l : kLists) {
    if (m->code == 202 && m->a >= l.toggleBase && m->a < l.toggleBase + 100) {
      const int item = static_cast<int>(m->a - l.toggleBase);
      // Only the catalogue's rows: another id in the range changes nothing.
      if (!InCatalogue(l, item)) return true;
      // The low byte of b is the toggle's new state. For the rules it is stored inverted: checked
      // writes 0, unchecked writes 1.
      const uint8_t checked = static_cast<uint8_t>(m->b & 0xFF) ? 1 : 0;
      *l.flag(item) = l.onIsZero ? (checked ? 0 : 1) : checked;
      Refresh(l, false);
      return true;
    }
    for (int c = 0; c < 3; ++c) {
      // The test for 0 keeps a message with id 0 from matching a list that has no presets.
      if (m->code != 203 || !l.presets[c] || m->a != l.presets[c]) continue;
      for (int i = l.first; i < l.first + l.count; ++i) {
        // Only the engines and the characters have presets, so the other branch is the
        // characters'. An engine takes its model's entry for the button; a character is on when
        // its group equals the button's index, so the second button leaves only group 1 on.
        if (l.page == 7)
          *l.flag(i) = g_EngineModels[i].presets[c];
        else
          *l.flag(i) = g_CharacterTable[i].group == c ? 1 : 0;
        Refresh(l, false);
      }
      return true;
    }
  }
  return false;
}

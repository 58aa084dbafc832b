/*
 * Builds several small dialogs inside the shared message box: each caller puts its arguments into
 * file-level state, opens the box with a build procedure, and that procedure reads the state to
 * add its controls. Filters take the check box clicks and save the switch at once, passing other
 * messages on by returning 1. Tips and hints keep their switches, counter and seen marks as raw
 * offsets in the game settings, and without settings nothing of them is shown.
 */
#include "screens/dialogs/small_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/text/text_layout.h"
#include "platform/backend/backend.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "engine/sound/sfx.h"
#include "render/overview/overview_map.h"
#include "scenario/settings.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/control_base.h"
#include "ui/controls/list_box.h"
#include "ui/controls/mini_map.h"
#include "ui/controls/picture.h"
#include "ui/controls/text_edit.h"
#include "ui/controls/toggle_button.h"
#include "ui/windows/window.h"
#include "world/buildings/building.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/view_notify.h"

int32_t TipOrHintShown = 0;
uint32_t LastHintShownAt = 0;

namespace {

constexpr int kHints = 19;
// Byte offsets into the settings. The first three are 32-bit words, not aligned to four, hence the
// memcpy in Word and SetWord; kHintSeen starts an array of 19 bytes, one for each hint.
constexpr size_t kTipsOn = 455, kTipCounter = 459, kHintsOn = 463, kHintSeen = 502;
constexpr int kTextWidth = 379;
constexpr int kTipHeight = 200, kTipContent = 55;
int32_t g_LocatorX = 0, g_LocatorY = 0;

// The list picker's call: its arguments for the build procedure and the
// list's callback.
struct PickerState {
  const char* title;
  int count;
  const char* const* texts;
  int preselected;
  int* result;
  int sort;
  int titleHeight;
};
// A build procedure has no parameter for caller's data, so the picker's arguments travel through
// this variable. It holds pointers to the caller's texts, which must outlive the box.
PickerState g_Picker{};

void PickerSelected(int, int item) {
  if (g_Picker.result && item >= 0 && item < g_Picker.count) *g_Picker.result = item;
}

uint8_t* Settings() { return reinterpret_cast<uint8_t*>(g_GameSettings); }
uint32_t Word(size_t at) {
  uint32_t v = 0;
  if (g_GameSettings) std::memcpy(&v, Settings() + at, sizeof v);
  return v;
}
void SetWord(size_t at, uint32_t v) {
  if (g_GameSettings) std::memcpy(Settings() + at, &v, sizeof v);
}
// Does not check n itself: callers keep it within 0..18.
bool HintSeen(int n) { return g_GameSettings && Settings()[kHintSeen + n] != 0; }

// The check box of the tip and hint boxes.
void AddCheckBox(Window* w, uint16_t id, int x, int y, int width, int caption, int hover, bool checked) {
  ToggleDesc d{};
  ControlDescPlace(&d, id, kControlToggleButton, 3, x, y, width, 35);
  d.justify = 2;
  d.fontNumber = 2;
  d.textColour = 1;
  d.imageName = const_cast<char*>("eventset.imb");
  d.statusText = const_cast<char*>(GetText(hover));
  d.helpText = const_cast<char*>(GetText(hover));
  d.imageX = 0;
  d.imageY = 8;
  d.uncheckedFrame = 2;
  d.checkedFrame = 3;
  d.caption = GetText(caption);
  d.textLeft = 33;
  d.textTop = 0;
  d.textW = static_cast<uint32_t>(width - 33);
  d.textH = 35;
  d.checked = checked ? 1 : 0;
  if (ToggleButton* t = ToggleCreate(nullptr, &d)) WindowAddControl(w, t);
}

// "{[C1]title}\n\nbody".
std::string BoxText(int title, int body) {
  char text[2048];
  std::snprintf(text, sizeof text, "{%s%s}\n\n%s", "[C1]", GetText(title), GetText(body));
  return text;
}

// The content height that gives every tip box the same size: the text's
// room is made up to a common height below it. Line breaks appended to the
// text would not do, as a measured text ends at its last written line.
int TipContentHeight(const std::string& text) {
  // Text and content together come to 255 for texts up to 200 high: a text of 120 gets 55 + 80 =
  // 135, one of 200 gets 55. A taller text makes its box larger.
  Font* font = ControlLoadFont(2);
  int widest = 0;
  const int h = font ? TextHeight(font, text.c_str(), kTextWidth, &widest) : 0;
  if (font) ResRelease(font);
  return kTipContent + std::max(0, kTipHeight - h);
}

// The tutorial map: one machine, a 300 x 300 map, two players, 1870 or 1871
// and its two landmark buildings where the map puts them.
bool TutorialMapPlayed() {
  auto landmark = [](uint32_t id, int x, int y) {
    const Building* b = LiveBuilding(id);
    return b && b->x == x && b->y == y;
  };
  const int year = g_GameState.date.year;
  return NetPlayerCount() == 1 && g_MapWidth == 300 && g_MapHeight == 300 && ActivePlayerCount() == 2 &&
         (year == 1870 || year == 1871) && landmark(138, 228, 204) && landmark(139, 229, 209);
}

}  // namespace

// Centres a 150 x 150 map in the content area and lays the marker over it.
void StationSymbolPickerBuild(Window* w, int x, int y, int width, int height) {
  ControlDesc d{};
  d.id = 120;
  d.type = kControlMiniMap;
  d.layer = 2;
  d.x = static_cast<int16_t>(x + (width - 150) / 2);
  d.y = static_cast<int16_t>(y + (height - 150) / 2);
  d.w = d.h = 150;
  d.imageColour = kImageColourNone;
  d.statusText = const_cast<char*>(GetText(455));
  MiniMap* map = MiniMapCreate(nullptr, &d);
  if (!map) return;
  WindowAddControl(w, map);
  MiniMapSetup(map);
  WindowSendMessage(w, 128, 120, reinterpret_cast<uintptr_t>(&PaintMapControl), 0);
  const int mx = map->x, my = map->y;
  const int ox = static_cast<int>(map->originX), oy = static_cast<int>(map->originY);
  // The scales are 16.16 fixed point, and 64-bit products keep the multiplication from
  // overflowing. With origin 0, cell 150 and a scale of 32768 (half a pixel to the cell) the
  // offset is 150 * 32768 / 65536 = 75, less 9 for the marker picture.
  const int64_t sx = map->pixelsPerCellX, sy = map->pixelsPerCellY;
  const int px = mx - 9 + static_cast<int>(((ox < 0 ? -ox : ox) + g_LocatorX) * sx / 65536);
  const int py = my - 9 + static_cast<int>(((oy < 0 ? -oy : oy) + g_LocatorY) * sy / 65536);
  AddPicture(w, 123, px, py, 0, 0, "statnsym.imb", 0);
  AddPicture(w, 121, mx - 8, my - 7, 0, 0, "eagled.imb", 21);
  AddPicture(w, 122, mx, my, 0, 0, "eagled.imb", 22);
}

void PickStationSymbol(const char* text, int32_t x, int32_t y) {
  // Must be set before the box opens, as its build procedure reads both to place the marker.
  g_LocatorX = x;
  g_LocatorY = y;
  ShowMessageBox(text, 1, -1, -1, nullptr, 0, 180, StationSymbolPickerBuild, nullptr, 0, 4000);
}

// Turns the box's second button (103) into the one for the next tip. The box has set up its
// buttons by the time this runs, so their keys can be replaced here.
void TipOfDayBuild(Window* w, int x, int y, int width, int height) {
  AddCheckBox(w, 127, x + 20, y + height - 35, width - 40, 2404, 2405, Word(kTipsOn) != 0);
  WindowSendMessage(w, 113, 103, reinterpret_cast<uintptr_t>(GetText(2406)), 0);
  if (Control* next = WindowFindControl(w, 103))
    if (next->type == kControlButton) {
      Button* b = static_cast<Button*>(next);
      // Clears the Escape and 'c' that style 2 gave this button. Escape goes to button 102 below,
      // so it closes the box instead of asking for another tip.
      for (uint16_t& k : b->hotKeys) k = 0;
      b->hotKeys[0] = 'n';
    }
  WindowSendMessage(w, 152, 102, 27, 0);
}

int TipOfDayFilter(Window*, UiMessage* msg) {
  if (msg->code != 202 || msg->a != 127) return 1;
  SetWord(kTipsOn, msg->b ? 1 : 0);
  SaveSettings();
  return 0;
}

void TutorialHintBuild(Window* w, int x, int y, int width, int height) {
  AddCheckBox(w, 128, x + 20, y + height - 35, width - 40, 2408, 2409, Word(kHintsOn) != 0);
}

int TutorialHintFilter(Window*, UiMessage* msg) {
  if (msg->code != 202 || msg->a != 128) return 1;
  SetWord(kHintsOn, msg->b ? 1 : 0);
  SaveSettings();
  return 0;
}

void ShowTipOfTheDay() {
  // While repainting is held the function leaves before setting the flag, so a later call can
  // still show the tip.
  if (RepaintHoldCount > 0 || TipOrHintShown || !g_GameSettings) return;
  // Set before the switch is read: with tips turned off, the one chance of this run is used up
  // too.
  TipOrHintShown = 1;
  if (!Word(kTipsOn)) return;
  for (;;) {
    const uint32_t n = Word(kTipCounter);
    // The counter is advanced and saved before the box opens, so the next run goes on with another
    // tip. It cycles through nine texts: a count of 10 shows 2440 + 10 % 9 = 2441.
    SetWord(kTipCounter, n + 1);
    SaveSettings();
    const std::string text = BoxText(2407, 2440 + static_cast<int>(n % 9));
    // Result 103 is the button for the next tip; any other result ends the loop.
    if (ShowMessageBox(text.c_str(), 2, -1, -1, nullptr, 0, TipContentHeight(text), TipOfDayBuild, TipOfDayFilter, 0,
                       0) != 103)
      return;
  }
}

void MarkHintSeen(int32_t n) {
  if (n < 0 || n >= kHints || !g_GameSettings || !Word(kHintsOn) || HintSeen(n)) return;
  Settings()[kHintSeen + n] = 1;
  SaveSettings();
}

void ClearHintsSeen() {
  if (g_GameSettings) std::memset(Settings() + kHintSeen, 0, kHints);
}

bool TutorialHintSeen(int32_t n) { return n >= 0 && n < kHints && HintSeen(n); }

void ShowTutorialHint(int32_t n) {
  // Hint numbers name the texts 2420-2438: any other does nothing.
  if (n < 0 || n >= kHints || !g_GameSettings || !Word(kHintsOn) || HintSeen(n)) return;
  if (g_CurrentScreenMode != 11 && !TutorialMapPlayed()) return;
  // Marked before the box opens: the game ticks on under it, and a second call for the same hint
  // then returns at the top.
  Settings()[kHintSeen + n] = 1;
  bool all = true;
  for (int i = 0; i < kHints; ++i) all = all && HintSeen(i);
  // After the last unseen hint the switch goes off by itself, so that hint's own check box appears
  // unchecked.
  if (all) SetWord(kHintsOn, 0);
  TipOrHintShown = 1;
  SaveSettings();
  const std::string text = BoxText(2410, 2420 + n);
  ShowMessageBox(text.c_str(), 1, -1, -1, nullptr, 0, 55, TutorialHintBuild, TutorialHintFilter, 0, 0);
  LastHintShownAt = BackendGetTicks();
}

// Lists the texts and reports the selection through *result, which PickerSelected may change even
// if the box is then cancelled; callers should test the returned button too.
int ShowListPicker(const char* title, int style, int count, const char* const* texts, int preselected, int* result,
                   int sort) {
  // Kept so that a picker opened while another is open gives the outer one its arguments back.
  const PickerState outer = g_Picker;
  Font* font = ControlLoadFont(2);
  int widest = 0;
  const int h = font && title && *title ? TextHeight(font, title, kTextWidth, &widest) : 0;
  if (font) ResRelease(font);
  g_Picker = {title ? title : "", count < 0 ? 0 : count, texts, preselected, result, sort, h};
  // The 230 covers the list: it starts 26 below the title and is 193 high, so it ends at 219.
  const int closed = ShowMessageBox("", style, -1, -1, nullptr, 0, h + 230, ListPickerBuild, nullptr, 0, 0);
  g_Picker = outer;
  return closed;
}

void ListPickerBuild(Window* w, int x, int y, int, int) {
  const PickerState& p = g_Picker;
  {
    TextEditDesc d{};
    ControlDescPlace(&d, 115, kControlTextEdit, 3, x, y + 10, kTextWidth, p.titleHeight);
    d.fontNumber = 2;
    d.textColour = 1;
    d.editable = 0;
    d.text = p.title;
    if (TextEdit* t = EditCreate(nullptr, &d)) WindowAddControl(w, t);
  }
  AddPicture(w, 0, x + 30, y + 20 + p.titleHeight, 0, 0, "trainbuy.imb", 13);
  ListBoxDesc d{};
  ControlDescPlace(&d, 116, kControlListBox, 4, x + 36, y + 26 + p.titleHeight, 329, 193);
  d.fontNumber = 2;
  d.textColour = 1;
  d.imageName = const_cast<char*>("tbbuillb.imb");
  // 7 rows of 293 x 25 with a gap of 2; the bar right of them; text left,
  // keyboard on, the selection shaded, the bar only when needed.
  d.settings = {7, 4, 4, 293, 25, 2, 0, 2, 0, 305, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
  ListBox* list = ListBoxCreate(nullptr, &d);
  if (!list) return;
  WindowAddControl(w, list);
  // Sorted: again and again the unused entry that sorts first (ties keep
  // the lower index); the row's item is the entry's index.
  std::vector<bool> used(static_cast<size_t>(p.count), false);
  // For "b", "A", "a" the sorted rows hold the entries 1, 2, 0. Each round finds an unused entry,
  // so pick is not -1 after the search; the cost grows with the square of the count.
  for (int n = 0; n < p.count; ++n) {
    int pick = n;
    if (p.sort) {
      pick = -1;
      for (int i = 0; i < p.count; ++i)
        if (!used[static_cast<size_t>(i)] && (pick < 0 || StrLessNoCase(p.texts[i], p.texts[pick]))) pick = i;
      used[static_cast<size_t>(pick)] = true;
    }
    // The original index is stored as the row's item, so *result refers to the caller's array
    // whatever the sort order.
    ListBoxAppend(list, p.texts[pick], pick);
  }
  ListBoxUpdateScrollBar(list);
  WindowSendMessage(w, 127, 116, reinterpret_cast<uintptr_t>(&PickerSelected), 0);
  if (p.count == 0) return;  // an empty list: the result stays as it was
  ++SfxQuietCount;
  if (p.preselected < 0)
    WindowSendMessage(w, 102, 116, 0, 0);
  else
    WindowSendMessage(w, 109, 116, static_cast<uintptr_t>(p.preselected), 0);
  --SfxQuietCount;
}

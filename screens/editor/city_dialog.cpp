/*
 * Runs the modal dialog that edits one city in place. CityDialogOpen stores the city, a copy for
 * undoing and the window in g_Dialog, and the callbacks work from there. Selecting a row of the
 * page list deletes the current page's controls and builds the general or the buildings page anew
 * from the city's fields. Changes go straight into the city; Cancel copies the undo state back.
 * One dialog can be open at a time, because the state is shared.
 */
#include "screens/editor/city_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "engine/sound/sfx.h"
#include "scenario/game_file_header.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/small_dialogs.h"
#include "screens/editor/editor_controls.h"
#include "screens/popups/popup_draw.h"
#include "screens/tools/building_picture.h"
#include "ui/control.h"
#include "ui/controls/button.h"
#include "ui/controls/picture.h"
#include "ui/controls/text_edit.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"
#include "ui/ui_manager.h"
#include "ui/ui_message.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/buildings/building_kind_names.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_type.h"
#include "world/state/object_pools.h"
#include "world/state/shared_images.h"
#include "world/towns/city.h"
#include "sim/clock/game_tick.h"

namespace {

constexpr const char* kLayout = "cityset.win";
constexpr int kPageX = 309, kPageY = 44, kPageW = 389, kPageH = 405;
// BuildPage deletes this whole range of ids, so a control belonging to a page needs an id inside
// it to vanish when the page changes.
constexpr uint32_t kPageFirst = 33101, kPageLast = 33200;
constexpr int kKinds = 53, kWeightMax = 200, kNameMax = 20;
constexpr int kTextPage0 = 189, kTextPage1 = 190;
constexpr int kTextPlaceTitle = 459, kTextKind = 460, kTextGrowth = 461, kTextStyle = 462, kTextWeights = 463;
constexpr int kTextSize = 545, kTextSummary = 2316, kTextNoOther = 370, kTextCopyTitle = 397, kTextSlide = 18;
// The kinds' names are the places' own labels (town, area, map label): the
// numbers right after them name the stop editor's loading options.
constexpr int kKindTexts[3] = {147, 148, 149};
constexpr int kSizeTexts[5] = {1152, 1153, 1154, 1155, 1156};
// The last row stands for style 5, not 4. The general page and CityDialogProc each convert between
// row and style, and must agree.
constexpr int kStyleTexts[5] = {1160, 1161, 1162, 1163, 1165};
// Row 0 is growth level -2 and row 8 is level 6, so two is added for display and taken off on
// selection.
constexpr int kGrowthTexts[9] = {1130, 1131, 1132, 1133, 1134, 3040, 3041, 3042, 3043};
constexpr int kSideSmall = 5;

// A non-null city marks the dialog as open. The city belongs to the caller and is changed
// directly; undo is its state at opening.
struct DialogState {
  City* city = nullptr;
  City undo{};
  Window* window = nullptr;
  int32_t selectedKind = 0;
};
DialogState g_Dialog;

// The kinds the palette may offer.
bool Offered(int kind) {
  // Comes first, since kind is used as an index into the header's table below.
  if (kind < 1 || kind >= kKinds) return false;
  if (g_GameFileHeader.industry_types[kind].excluded) return false;
  // Kind 18 is offered only in games with the alternate economy.
  return kind != 18 || g_GameFileHeader.alternate_economy == 1;
}

Control* Find(uint32_t id) { return g_Dialog.window ? WindowFindControl(g_Dialog.window, id) : nullptr; }

void SendText(uint32_t id, const char* text) {
  if (g_Dialog.window) WindowSendMessage(g_Dialog.window, 113, id, reinterpret_cast<uintptr_t>(text), 0);
}

// A drop-down list of the dialogs' style with the texts' rows; a position
// outside them selects nothing.
void DropDown(uint32_t id, int x, int y, const int* texts, int count, int position) {
  ListBoxDesc d{};
  ControlDescPlace(&d, id, kControlListBox, 4, x, y, 228, 33);
  d.fontNumber = 2;
  d.textColour = 1;
  d.pressSound = 1;
  d.imageName = const_cast<char*>("trainbdl.imb");
  // rows, rows left/top, row w/h, gap, bar caps and margin, bar x/y, text
  // justify/valign, keyboard, row image on/frame, reserved, extra, shade
  // selected, separators, bar when needed, drop down, hover select.
  d.settings = {static_cast<uint32_t>(count), 8, 0, 190, 20, 0, 0, 2, 0, 206, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 0};
  ListBox* list = ListBoxCreate(nullptr, &d);
  if (!list) return;
  WindowAddControl(g_Dialog.window, list);
  for (int i = 0; i < count; ++i) ListBoxAppend(list, GetText(texts[i]), i);
  if (position >= 0 && position < count) ListBoxSelect(list, position, 0);
}

void Label(uint32_t id, int x, int y, int w, int h, const char* text, int justify = 2) {
  AddEditorLabel(g_Dialog.window, id, x, y, w, h, text, justify);
}

std::string Colon(int text) { return std::string(GetText(text)) + ":"; }

// "{[HJL]name}{[HJR]150%}" of a palette row.
std::string RowText(int kind, int weight) {
  char percent[32], name[128], text[256];
  // The weight is a percentage, passed as a fraction: 150 becomes 1.5 and reads 150%.
  FormatNumber(percent, sizeof percent, 4, 20, 1, weight / 100.0);
  PopupCapitalised(GetText(BuildingKindNameText(kind)), name, sizeof name);
  std::snprintf(text, sizeof text, "{[HJL]%s}{[HJR]%s}", name, percent);
  return text;
}

// Row r has its label at kCityRowLabel + 4r and its slider one above: the slider of row 3 is base
// + 13, and (13 - 1) / 4 = 3.
int RowOfSlider(uint32_t id) { return static_cast<int>(id - kCityRowLabel - 1) / 4; }

// The rows are empty strings because CityEditListDraw supplies their text. Kind 2 has no buildings
// page, so its list ends after one row.
void FillPages(int kind) {
  Window* w = g_Dialog.window;
  WindowSendMessage(w, 149, kCityPageList, 0, 0);
  WindowSendMessage(w, 146, kCityPageList, reinterpret_cast<uintptr_t>(""), 0);
  if (kind != 2) WindowSendMessage(w, 146, kCityPageList, reinterpret_cast<uintptr_t>(""), 1);
}

// Both pages share the same area and id range, so the old controls must go before the new ones are
// added.
void BuildPage(int page) {
  ++SfxQuietCount;
  WindowDeleteControls(g_Dialog.window, kPageFirst, kPageLast, nullptr);
  --SfxQuietCount;
  RepaintHold hold;
  if (page == 0)
    CityDialogGeneralPage(kPageX, kPageY, kPageW, kPageH);
  else
    CityDialogBuildingsPage(kPageX, kPageY, kPageW, kPageH);
  WindowInvalidate(g_Dialog.window);
}

// Given to the page area as its paint callback, so that control draws nothing of its own.
void EmptyDraw(int, int, int, int, int, int, int, int, int) {}

// OK and Cancel end the dialog with their own id.
int Finish(UiMessage* m) {
  // Repainting stays held while the window is taken down; CityDialogOpen lowers the count again
  // afterwards.
  ++RepaintHoldCount;
  m->code = 201;
  return 1;
}

}  // namespace

// Orders the offered kinds by weight, heaviest first, with equal weights in order of kind: weights
// of 100, 200 and 100 for kinds 3, 5 and 7 give 5, 3, 7. A weight above 200 would not be found. At
// most max entries are written.
int CityPaletteKinds(const City* city, int32_t* kinds, int max) {
  int n = 0;
  for (int weight = kWeightMax; weight >= 0; --weight)
    for (int k = 1; k < kKinds; ++k)
      if (Offered(k) && city->kind_weights[k] == weight && n < max) kinds[n++] = k;
  return n;
}

int32_t CityDialogSelectedKind() { return g_Dialog.selectedKind; }

void CityEditListDraw(int, int index, const char*, int, int x, int y, int w, int h, int) {
  PopupDrawText(6, GetText(index == 0 ? kTextPage0 : kTextPage1), x + 10, y + (h - 16) / 2, w - 20, h, 1, 2);
}

void CityEditListSelect(int index, int) {
  if (!g_Dialog.window) return;
  BuildPage(index == 0 ? 0 : 1);
  UiUpdateScreen(1, 0);
}

// The name and the kind are shown for every place; kind 1 adds the growth list, kind 0 the size
// and style lists, and kind 2 nothing more.
void CityDialogGeneralPage(int x, int y, int w, int) {
  const City* c = g_Dialog.city;
  Label(kCityTitle, x, y + 15, w, 16, GetText(kTextPlaceTitle), 0);
  Label(33116, x + 20, y + 50, 115, 31, GetText(kTextKind));
  DropDown(kCityKindList, x + w - 248, y + 50, kKindTexts, 3, c->kind);
  Label(33102, x + 20, y + 95, 115, 31, Colon(kKindTexts[0]).c_str());
  AddPicture(g_Dialog.window, 33104, x + w - 248, y + 95, 0, 0, "trainbuy.imb", 11);
  char name[kNameMax + 1];
  // The precision bounds the read to 20 characters, so the name needs no terminator within them.
  std::snprintf(name, sizeof name, "%.*s", kNameMax, c->name);
  AddEditorField(g_Dialog.window, kCityName, x + w - 244, y + 98, 221, 27, kNameMax, name);
  if (c->kind == 1) {
    Label(33110, x + 20, y + 140, 115, 33, GetText(kTextGrowth));
    DropDown(kCityGrowthList, x + w - 248, y + 140, kGrowthTexts, 9, c->growth_level + 2);
  } else if (c->kind == 0) {
    Label(33122, x + 20, y + 140, 115, 33, Colon(kTextSize).c_str());
    DropDown(kCitySizeList, x + w - 248, y + 140, kSizeTexts, 5, c->size_class);
    Label(33128, x + 20, y + 185, 115, 33, GetText(kTextStyle));
    // Style 5 is shown as row 4. Style 4 has no row, so -1 leaves the list without a selection and
    // the style remains unless the user picks one.
    DropDown(kCityStyleList, x + w - 248, y + 185, kStyleTexts, 5, c->station_style == 5 ? 4 : c->station_style == 4 ? -1 : c->station_style);
  }
}

void CityDialogBuildingsPage(int x, int y, int w, int) {
  Window* win = g_Dialog.window;
  Label(kCityTitle, x, y + 10, w, 16, GetText(kTextWeights), 0);
  Label(kCitySummary, x, y + 28, w, 16, "", 0);
  AddPicture(win, 33129, x + 30, y + 45, 0, 0, "trainbuy.imb", 12);
  AddPicture(win, kCityKindIcon, x + 33, y + 48, 0, 0, "bpbuildi.imb", 0);
  Label(kCityYearLabel, x + 36, y + 110, 156, 24, "1800");
  // No kind is selected until the palette's first row is chosen below; with an empty palette it
  // stays 0.
  g_Dialog.selectedKind = 0;
  BuildingPictureKind = 0;
  CityDialogPictureFlag = 1;
  AddPaintedPicture(win, kCityPicture, x + 210, y + 45, 163, 94, &BuildingPictureDraw);
  AddPicture(win, 33131, x + 24, y + 149, 0, 0, "trainbuy.imb", 13);
  ListBoxDesc d{};
  ControlDescPlace(&d, kCityPalette, kControlListBox, 4, x + 30, y + 155, 329, 193);
  d.fontNumber = 2;
  d.textColour = 1;
  d.imageName = const_cast<char*>("tbbuillb.imb");
  d.statusText = const_cast<char*>(GetText(kTextSlide));
  // 8 rows of 294 x 22, the bar right of them, the selection shaded.
  d.settings = {8, 4, 4, 294, 22, 1, 0, 2, 0, 305, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
  ListBox* palette = ListBoxCreate(nullptr, &d);
  if (palette) {
    WindowAddControl(win, palette);
    // The row callbacks go in before the rows are filled and rebuilt, because they create each
    // row's label and slider.
    WindowSendMessage(win, 134, kCityPalette, reinterpret_cast<uintptr_t>(&CityEditPaletteRowCreate), 0);
    WindowSendMessage(win, 135, kCityPalette, reinterpret_cast<uintptr_t>(&CityEditPaletteRowDelete), 0);
    WindowSendMessage(win, 127, kCityPalette, reinterpret_cast<uintptr_t>(&CityEditPaletteSelect), 0);
    int32_t kinds[kKinds];
    const int n = CityPaletteKinds(g_Dialog.city, kinds, kKinds);
    // The kind is the row's item and the text is empty: what the user sees comes from the row's
    // own controls.
    for (int i = 0; i < n; ++i) ListBoxAppend(palette, "", kinds[i]);
    ListBoxUpdateScrollBar(palette);
    ListBoxRebuildRows(palette);
    if (n > 0) {
      ++SfxQuietCount;
      WindowSendMessage(win, 102, kCityPalette, 0, 0);
      --SfxQuietCount;
    }
  }
  AddImageButton(win, kCityAllNone, x + 33, y + 360, 110, 30, "trainbuy.imb", 14, 15, GetText(465));
  AddImageButton(win, kCityAllFull, x + 148, y + 360, 110, 30, "trainbuy.imb", 14, 15, GetText(467));
  AddImageButton(win, kCityCopy, x + 261, y + 360, 110, 30, "trainbuy.imb", 14, 15, GetText(469));
  WindowSendMessage(win, 112, kCityAllNone, reinterpret_cast<uintptr_t>(GetText(466)), 0);
  WindowSendMessage(win, 112, kCityAllFull, reinterpret_cast<uintptr_t>(GetText(468)), 0);
  WindowSendMessage(win, 112, kCityCopy, reinterpret_cast<uintptr_t>(GetText(470)), 0);
  // Comes last, as it writes into the summary label that this function added empty.
  CityDialogBuildingSummary();
}

// Makes the two controls of a palette row, a label with name and percentage and a slider. Their
// ids depend on the row and not on the kind, so CityEditSliderChanged can find its way back from a
// slider to its row.
void CityEditPaletteRowCreate(ListBox* list, int row, int kind, int x, int y, int, int) {
  if (!g_Dialog.city || kind < 1 || kind >= kKinds) return;
  const int weight = g_Dialog.city->kind_weights[kind];
  const uint32_t label = kCityRowLabel + 4 * static_cast<uint32_t>(row);
  TextEditDesc t{};
  ControlDescPlace(&t, label, kControlTextEdit, 5, x + 8, y + 4, 149, 14);
  t.fontNumber = 2;
  t.textColour = 1;
  t.editable = 0;
  t.maxLength = 255;
  t.parent = list;
  const std::string text = RowText(kind, weight);
  t.text = text.c_str();
  t.statusText = const_cast<char*>(GetText(kTextSlide));
  if (TextEdit* e = EditCreate(nullptr, &t)) WindowAddControl(list->window, e);
  ScrollBarDesc s{};
  s.id = static_cast<uint16_t>(label + 1);
  s.type = kControlScrollBar;
  s.layer = 5;
  s.x = static_cast<int16_t>(x + 165);
  s.y = static_cast<int16_t>(y + 4);
  s.imageColour = kImageColourNone;
  s.imageName = const_cast<char*>("horsb_1.imb");
  s.statusText = const_cast<char*>(GetText(kTextSlide));
  s.parent = list;
  // One more than the greatest weight, so positions run from 0 to 200.
  s.range = kWeightMax + 1;
  s.step = 11;  // a press on the track moves by 10%
  s.horizontal = 1;
  s.silent = 1;
  ScrollBar* bar = ScrollBarCreate(nullptr, &s);
  if (!bar) return;
  WindowAddControl(list->window, bar);
  // The position is set before the callback is attached, so showing the stored weight does not
  // count as a change by the user.
  ScrollBarSetPos(bar, weight, 0);
  bar->positionCallback = &CityEditSliderChanged;
}

// Must match the ids given out by CityEditPaletteRowCreate: the label and the slider right after
// it.
void CityEditPaletteRowDelete(ListBox* list, int row, int) {
  const uint32_t label = kCityRowLabel + 4 * static_cast<uint32_t>(row);
  WindowDeleteControls(list->window, label, label + 1, list);
}

// Shows the chosen kind's icon, picture and first year. The selected kind is recorded even when
// the check below stops the rest.
void CityEditPaletteSelect(int, int kind) {
  g_Dialog.selectedKind = kind;
  BuildingPictureKind = kind;
  Window* w = g_Dialog.window;
  if (!w || kind < 1 || kind >= kKinds) return;
  const int type = BuildingTypeOfKind(kind, 0);
  // A kind without a valid building type falls back to frame 0 instead of indexing outside the
  // table.
  const int frame = type >= 0 && type < kBuildingTypeCount ? g_BuildingTypes[type].picture : 0;
  WindowSendMessage(w, 110, kCityKindIcon, static_cast<uintptr_t>(frame), 0);
  WindowSendMessage(w, 150, kCityPicture, 0, 0);
  char year[16];
  FormatNumber(year, sizeof year, 7, 15, 0, BuildingKindTable[kind].firstYear);
  SendText(kCityYearLabel, year);
}

// Writes the weight into the city at once and refreshes the row's label and the summary. The rows
// are not sorted again while a slider moves; the new order appears when the page is next built.
void CityEditSliderChanged(ScrollBar* slider, int position) {
  if (!g_Dialog.city || !slider) return;
  RepaintHold hold;
  const int row = RowOfSlider(slider->id);
  // The list tells which kind the row stands for, since the rows are ordered by weight.
  const int32_t kind = ListBoxItemAt(Find(kCityPalette), row);
  if (kind < 1 || kind >= kKinds) return;
  const int weight = std::clamp(position, 0, kWeightMax);
  g_Dialog.city->kind_weights[kind] = static_cast<uint16_t>(weight);
  SendText(kCityRowLabel + 4 * static_cast<uint32_t>(row), RowText(kind, weight).c_str());
  WindowSendMessage(g_Dialog.window, 109, kCityPalette, static_cast<uintptr_t>(kind), 0);
  CityDialogBuildingSummary();
}

void CityDialogBuildingSummary() {
  if (!g_Dialog.city) return;
  const int start = g_GameFileHeader.start_year;
  int early = 0, later = 0;
  // Counts offered kinds with a weight above zero, available at the start and thirty years on. The
  // second count includes the first: with a start in 1850 and first years 1840, 1870 and 1890 the
  // result is 1 and 2.
  for (int k = 1; k < kKinds; ++k) {
    if (!Offered(k) || g_Dialog.city->kind_weights[k] == 0) continue;
    if (BuildingKindTable[k].firstYear <= start) ++early;
    if (BuildingKindTable[k].firstYear <= start + 30) ++later;
  }
  char s[16], a[16], s30[16], b[16], text[256];
  FormatNumber(s, sizeof s, 7, 15, 0, start);
  FormatNumber(a, sizeof a, 1, 15, 0, early);
  FormatNumber(s30, sizeof s30, 7, 15, 0, start + 30);
  FormatNumber(b, sizeof b, 1, 15, 0, later);
  FormatText(text, sizeof text, GetText(kTextSummary), s, a, s30, b);
  SendText(kCitySummary, text);
}

// Lets the user pick another city and copies all its weights. entries and ids grow together, so
// the picker's index into one is valid in the other.
void CityDialogCopyWeights() {
  City* self = g_Dialog.city;
  if (!self) return;
  std::vector<std::string> entries;
  std::vector<uint16_t> ids;
  ForEachInPoolOrder(g_CityPool, [&](uint32_t id) {
    const City* other = LiveCity(id);
    if (!other || other->id == self->id) return;
    char name[32], text[128];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof other->name), other->name);
    std::snprintf(text, sizeof text, "{[HJL]  %s:}{[HJR]%s  }", GetText(other->kind == 1 ? 148 : 147), name);
    entries.push_back(text);
    ids.push_back(other->id);
  });
  if (entries.empty()) {
    ShowMessageBox(GetText(kTextNoOther), 1);
    return;
  }
  std::vector<const char*> texts;
  // The pointers are collected only once entries is complete, because a growing vector may move
  // its strings and leave them dangling.
  for (const std::string& e : entries) texts.push_back(e.c_str());
  int chosen = -1;
  if (ShowListPicker(GetText(kTextCopyTitle), 2, static_cast<int>(texts.size()), texts.data(), -1, &chosen, 1) != 102)
    return;
  if (chosen < 0 || chosen >= static_cast<int>(ids.size())) return;
  // Looked up again by id: the game ticks while the picker is open, so a pointer kept from before
  // might no longer hold.
  const City* from = LiveCity(ids[static_cast<size_t>(chosen)]);
  if (!from || !g_Dialog.city) return;
  std::memcpy(g_Dialog.city->kind_weights, from->kind_weights, sizeof g_Dialog.city->kind_weights);
  // Rebuilt in full, because new weights change the order of the rows as well as the sliders.
  BuildPage(1);
}

int CityDialogProc(Window*, UiMessage* m) {
  GameTick();
  City* c = g_Dialog.city;
  if (!c) return 1;
  const int row = static_cast<int32_t>(m->b);
  if (m->code == 202) {
    switch (m->a) {
      case kCityName: {
        char name[kNameMax + 1];
        EditFieldCopy(g_Dialog.window, kCityName, name, sizeof name);
        // The whole field is cleared first, so no rest of a longer old name remains.
        // CityDialogOpen compares the raw bytes, and leftovers would also count as a change.
        std::memset(c->name, 0, sizeof c->name);
        std::memcpy(c->name, name, std::strlen(name));
        return 0;
      }
      case kCityGrowthList:
        if (row >= 0 && row < 9) c->growth_level = static_cast<int8_t>(row - 2);
        return 0;
      case kCityKindList:
        // Choosing the present kind again does nothing, which spares a rebuild of the page.
        if (row >= 0 && row < 3 && row != c->kind) {
          c->kind = static_cast<uint8_t>(row);
          ++SfxQuietCount;
          {
            RepaintHold hold;
            // The number of pages depends on the kind, so the list is refilled and its first row
            // selected, which brings up the general page with the new kind's fields.
            FillPages(c->kind);
            WindowSendMessage(g_Dialog.window, 102, kCityPageList, 0, 0);
          }
          --SfxQuietCount;
          UiUpdateScreen(1, 0);
        }
        return 0;
      case kCitySizeList:
        if (row >= 0 && row < 5) c->size_class = static_cast<uint8_t>(row);
        return 0;
      case kCityStyleList:
        // The reverse of the general page's conversion: row 4 is stored as style 5.
        if (row >= 0 && row < 5) c->station_style = static_cast<uint8_t>(row == 4 ? 5 : row);
        return 0;
      default:
        return 1;
    }
  }
  if (m->code != 203) return 1;
  switch (m->a) {
    case kCityAllNone:
    case kCityAllFull:
      // Sets every entry of the array, including kinds that the palette does not offer.
      for (uint16_t& weight : c->kind_weights) weight = m->a == kCityAllNone ? 0 : 100;
      BuildPage(1);
      CityDialogBuildingSummary();
      UiUpdateScreen(1, 0);
      return 0;
    case kCityCopy:
      CityDialogCopyWeights();
      CityDialogBuildingSummary();
      UiUpdateScreen(1, 0);
      return 0;
    // The city is put back before the dialog ends, so the comparison in CityDialogOpen finds no
    // change.
    case kCityCancel:
      *c = g_Dialog.undo;
      return Finish(m);
    case kCityOk:
      return Finish(m);
    default:
      return 1;
  }
}

// Blocks until the dialog is closed; true unless it was cancelled. False also comes back for a
// null city, a dialog already open or a layout that fails to load, with g_Dialog left untouched.
bool CityDialogOpen(City* city) {
  if (!city || g_Dialog.city) return false;
  Window* w = new Window;
  WindowInit(w);
  if (!WindowLoad(w, 130, 98, kLayout)) {
    WindowDestroy(w, 1);
    return false;
  }
  // Filled before any message is sent to the window, because the callbacks reach the city and the
  // window through g_Dialog.
  g_Dialog.city = city;
  g_Dialog.undo = *city;
  g_Dialog.window = w;
  AcquireSharedImage(kSideSmall);
  FillPages(city->kind);
  // Both callbacks are in place before the first row is selected below: that selection is what
  // builds the first page.
  WindowSendMessage(w, 128, kCityPageList, reinterpret_cast<uintptr_t>(&CityEditListDraw), 0);
  WindowSendMessage(w, 127, kCityPageList, reinterpret_cast<uintptr_t>(&CityEditListSelect), 0);
  ++SfxQuietCount;
  WindowSendMessage(w, 102, kCityPageList, 0, 0);
  --SfxQuietCount;
  WindowSendMessage(w, 128, kCityPageArea, reinterpret_cast<uintptr_t>(&EmptyDraw), 0);
  const uint32_t result = UiDoModal(w, CityDialogProc, 1, 0, 1, 0);
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
  // Takes back the hold from Finish. The test keeps the count from going below zero if the loop
  // ended another way.
  if (RepaintHoldCount > 0) --RepaintHoldCount;
  ReleaseSharedImage(kSideSmall);
  CityDialogPictureFlag = 0;
  // The map views keep what they drew of the place (its label under its old
  // name or kind) until they draw the map again: a kept change is drawn now.
  const bool changed = std::memcmp(city, &g_Dialog.undo, sizeof *city) != 0;
  // Cleared only after the comparison above, which needs the undo copy; this also allows the next
  // dialog to open.
  g_Dialog = DialogState{};
  if (changed) UiRedrawControlsOfType(kControlGameView, -1, -1, -1, -1);
  UiUpdateScreen(1, 0);
  return result != kCityCancel;
}

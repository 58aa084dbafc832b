/*
 * Shows a territory record as a set of controls and passes each press on them, with any typed
 * text, to the dialog rules that change the record. The record is fetched anew from
 * TerritoryDialogRecord for each message. The area given to TerritoryBoxBuild is kept in g_Area,
 * so the box must be built once before the filter can build it again in the same place.
 */
#include "screens/editor/territory_box.h"

#include <cstdio>

#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "screens/editor/editor_controls.h"
#include "ui/controls/picture.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_manager.h"
#include "ui/ui_message.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/towns/territory.h"
#include "world/towns/territory_dialog.h"

namespace {

// A rebuild deletes the body by this range, so every control Build makes, with the frames at field
// id + 40, needs an id inside it.
constexpr uint32_t kFirstId = 4401, kLastId = 4500;
constexpr uint32_t kNameFrame = 4409;
constexpr int kTextName = 227, kTextStanding = 2394, kTextStandingHint = 2395, kTextMain = 2411;
constexpr int kTextParent = 2396, kTextOption = 2397, kTextRestricted = 2398, kTextRights = 2399;
constexpr int kTextOpen = 2353, kTextOpenTrains = 2452, kTextOpenTrack = 2453, kTextForSale = 2401;
constexpr int kTextPrice = 2402;
constexpr int kNameMax = 30;

// Where the body was built, for building it again.
struct Area {
  int x, y, w, h;
};
Area g_Area{0, 0, 0, 0};

void Number(char* to, size_t size, long long v) { std::snprintf(to, size, "%lld", v); }

// A typed number in its small frame; the frames take the ids after the
// body's controls.
void NumberField(Window* w, uint32_t id, int x, int y, int max, const char* text) {
  AddPicture(w, id + 40, x, y, 0, 0, "trainbuy.imb", 18);
  AddEditorField(w, id, x + 4, y + 3, 112, 21, max, text);
}

// Lays out the body from the record alone. A sub-territory gets its parent and option and the
// function returns early; a main one gets the access rights instead.
void Build(Window* w, const Territory* t) {
  const int x = g_Area.x, y = g_Area.y, width = g_Area.w;
  AddEditorLabel(w, 4410, x, y + 2, width, 16, GetText(kTextName));
  AddPicture(w, kNameFrame, x + (width - 337) / 2, y + 18, 0, 0, "eagled.imb", 9);
  // A name from a file may fill its field without an end.
  char text[sizeof t->name + 1];
  std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof t->name), t->name);
  AddEditorField(w, kTerritoryName, x + (width - 325) / 2, y + 22, 325, 23, kNameMax, text);
  // A standing of 0 leaves the field empty. Others show in hundreds with the rest dropped: 250
  // shows as 2, and 50 as 0.
  text[0] = '\0';
  if (t->starting_standing) Number(text, sizeof text, t->starting_standing / 100);
  AddEditorLabel(w, 4411, x, y + 62, 170, 20, GetText(kTextStanding));
  NumberField(w, kTerritoryStandingEdit, x + 175, y + 58, 3, text);
  AddEditorLabel(w, 4412, x + 305, y + 62, width - 305, 20, GetText(kTextStandingHint));
  AddEditorCheckBox(w, kTerritoryMainToggle, x, y + 92, width, GetText(kTextMain), t->main != 0);
  if (!t->main) {
    Number(text, sizeof text, t->parent);
    AddEditorLabel(w, 4413, x, y + 134, 230, 20, GetText(kTextParent));
    NumberField(w, kTerritoryParentEdit, x + 235, y + 130, 2, text);
    AddEditorCheckBox(w, kTerritoryOptionToggle, x, y + 164, width, GetText(kTextOption), t->sub_option != 0);
    return;
  }
  AddEditorCheckBox(w, kTerritoryRestrictedToggle, x, y + 126, width, GetText(kTextRestricted), t->restricted != 0);
  AddEditorLabel(w, 4414, x, y + 166, width, 20, GetText(kTextRights));
  // Trains, and track too where the rights are given kind by kind.
  const int kinds = t->restricted ? 2 : 1;
  for (int k = 0; k < kinds; ++k) {
    const int top = y + 190 + 104 * k;
    const int open = !t->restricted ? kTextOpen : k == 0 ? kTextOpenTrains : kTextOpenTrack;
    AddEditorCheckBox(w, kTerritoryOpenToggle + k, x + 10, top, width - 10, GetText(open), t->open[k] != 0);
    AddEditorCheckBox(w, kTerritoryForSaleToggle + k, x + 30, top + 32, width - 30, GetText(kTextForSale),
                      t->for_sale[k] != 0);
    // Prices are kept in thousands, so a stored 25 shows as 25000; the long long factor keeps the
    // product from overflowing an int.
    Number(text, sizeof text, 1000LL * t->access_price[k]);
    AddEditorLabel(w, static_cast<uint32_t>(4415 + k), x + 30, top + 68, 190, 20, GetText(kTextPrice));
    NumberField(w, kTerritoryPriceEdit + k, x + 225, top + 62, 9, text);
  }
}

// The ids whose press carries typed text; a press on another id sends an empty string.
bool Edit(uint32_t id) {
  return id == kTerritoryName || id == kTerritoryStandingEdit || id == kTerritoryParentEdit ||
         (id >= kTerritoryPriceEdit && id < kTerritoryPriceEdit + 4);
}

}  // namespace

void TerritoryBoxBuild(Window* w, int x, int y, int width, int height) {
  // The area is kept even when there is no record and nothing is built.
  g_Area = {x, y, width, height};
  if (const Territory* t = TerritoryDialogRecord()) Build(w, t);
}

// Returns 1 for a message it leaves alone and 0 for one it has dealt with.
int TerritoryBoxFilter(Window* w, UiMessage* m) {
  Territory* t = TerritoryDialogRecord();
  if (!t || m->code != 202 || m->a < kFirstId || m->a > kLastId) return 1;
  char text[64] = "";
  // The text must be copied out before the rebuild below deletes the field that holds it.
  if (Edit(m->a)) EditFieldCopy(w, m->a, text, sizeof text);
  TerritoryDialogPress(t, static_cast<int32_t>(m->a), text);
  if (TerritoryDialogRebuildsAfter(static_cast<int32_t>(m->a)) && w) {
    // The hold covers the deletion and the rebuild and ends with this block, before the screen
    // update that follows.
    RepaintHold hold;
    WindowDeleteControls(w, kFirstId, kLastId, nullptr);
    Build(w, t);
    // The area is relative to the window, so the window's corner is added. The far edges are
    // inclusive: a width of 100 from 10 ends at 109.
    UiAddDirtyRect(w->x + g_Area.x, w->y + g_Area.y, w->x + g_Area.x + g_Area.w - 1, w->y + g_Area.y + g_Area.h - 1, 0);
  }
  UiUpdateScreen(1, 0);
  return 0;
}

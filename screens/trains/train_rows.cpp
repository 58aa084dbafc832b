// The rows that show one train: the strip of the detail screen and each row
// of the train list. Unit pictures, the delete and replace buttons, the year
// buttons of the revenue report, and the status and revenue texts.
#include <cstdio>
#include <cstring>

#include "engine/draw/bitmap.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/end/scenario_end.h"
#include "screens/manager/screen_manager.h"
#include "screens/panels/train_status_icons.h"
#include "screens/trains/train_screen.h"
#include "screens/trains/train_screen_util.h"
#include "sim/stations/cargo_type.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_money.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_status.h"
#include "sim/trains/vehicle_type.h"
#include "ui/controls/button.h"
#include "ui/controls/list_box.h"
#include "ui/controls/picture.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/state/selections.h"

namespace {

// Builds and paints the row of one train, for the detail screen's strip and for the train list
// alike. TrainRowCreateOn adds the pictures and buttons as window controls under ids worked out
// from the row number, and TrainRowDeleteOn finds them again by the same sums, so the two must
// change together. TrainRowDraw paints only the icons and texts around those controls. All of them
// take an owner id, which picks the window, the parent control and the way the train is found. The
// revenue columns read the year offset that TrainRevenueYearStep keeps in g_TrainScreen.
constexpr int kMaxUnitPictures = 8;
constexpr int kListFont = 2;
constexpr int32_t kTextCarStatus = 138, kTextDelete = 427, kTextDeleteStatus = 428, kTextReplace = 429,
                  kTextReplaceStatus = 430, kTextLaterStatus = 431, kTextEarlierStatus = 432;
constexpr int32_t kTextLifetime = 54, kTextTotal = 139;
constexpr int32_t kRevenueLabels[4] = {984, 985, 986, 987};

// The train a row shows: the shown train on the detail screen, else its item.
Train* RowTrain(uint32_t owner, int item) {
  if (owner == kTrainStrip) return ShownTrain();
  // An item below 1 is turned away before the cast, which would make a huge id of a negative one.
  return item >= 1 ? LiveTrainOf(static_cast<uint32_t>(item)) : nullptr;
}

// Any owner but the strip counts as the list, also the 0 passed for a null list.
Window* RowWindow(uint32_t owner) { return ScreenWindow(owner == kTrainStrip ? 3 : 7); }

// The strip's row controls are its children: they hide with it while the
// station's cargo panel takes its place. The list's rows belong to the list.
Control* RowParent(Window* w, uint32_t owner) {
  return owner == kTrainStrip ? WindowFindControl(w, kTrainStrip) : nullptr;
}

// The control is made on the window first, then looked up by id to be given its parent. With a
// null parent, as for list rows, it stays as created.
void Adopt(Window* w, uint32_t id, Control* parent) {
  if (!parent) return;
  if (Control* c = WindowFindControl(w, id)) c->parent = parent;
}

void RowButton(Window* w, uint32_t id, int x, int y, int normal, int pressed, int32_t caption, int32_t status, int wd,
               int ht) {
  // A negative text id means no text: the year buttons pass -1 as caption and show their picture
  // alone.
  AddImageButton(w, static_cast<uint16_t>(id), x, y, wd, ht, "trndbut.imb", static_cast<uint16_t>(normal),
                 static_cast<uint16_t>(pressed), caption >= 0 ? GetText(caption) : "", 6,
                 status >= 0 ? GetText(status) : nullptr);
}

void CargoStatus(char* out, size_t size, int kind) {
  char name[64];
  // The name is copied so that its first letter can be raised without writing into the language
  // text. A kind outside the cargo table leaves it empty.
  std::snprintf(name, sizeof name, "%s", kind >= 0 && kind < kCargoTypeCount ? GetText(g_CargoNameTexts[kind]) : "");
  if (name[0]) name[0] = static_cast<char>(ToUpperLatin1(static_cast<uint8_t>(name[0])));
  FormatText(out, size, GetText(kTextCarStatus), name);
}

void Money(char* out, size_t size, int32_t v) {
  char m[40];
  FormatMoney(m, sizeof m, 1, 30, v);
  // Each amount ends its own line, so amounts strung together form a column. A negative one
  // carries the [C6] mark inside the braces.
  std::snprintf(out, size, "{%s%s}\n", v < 0 ? "[C6]" : "", m);
}

void Text(Font* f, const char* text, int x, int y, int w, int h, int justify) {
  DrawText(f, &ScreenBitmap, text, x, y, w, h, 0, justify, 1, 0, 0, 0, 0, 0, 0);
}

}  // namespace

void TrainRowCreateOn(uint32_t owner, int row, int item, int x, int y, int w, int) {
  Window* win = RowWindow(owner);
  Train* t = RowTrain(owner, item);
  if (!win || !t) return;
  const bool lock = FixedConsistOption();
  Control* parent = RowParent(win, owner);
  int k = 0, wsum = 0;
  char status[160];
  ForEachTrainUnit(t, [&](TrainUnit* u) {
    // From the ninth unit on nothing is added; TrainRowDeleteOn clears just this many slots.
    if (k >= kMaxUnitPictures) return false;
    const int row16 = ClampVehicleType(u->vehicle_type);
    const VehicleType& v = g_VehicleTypes[row16];
    if (v.listPicture >= 0) {
      const int kind = v.cargo;
      // A vehicle type without an engine model is described by its cargo, an engine by its model
      // name. The remainder keeps the name index inside the table.
      if (v.engineModel < 0) CargoStatus(status, sizeof status, kind);
      else std::snprintf(status, sizeof status, "%s", GetText(EngineModelNameTexts[v.engineModel % kEngineModelCount]));
      const bool ordinary = kind != 127 && kind != 44 && kind != 45;
      // The layer of value 4 joins the other two only for an ordinary kind whose cargo_lot is 0,
      // and not while the consist is fixed.
      const uint32_t layers = ordinary && u->cargo_lot == 0 && !lock ? 7u : 3u;
      // Unit ids step by 2000, so rows below 2000 never share one: row 5, unit 3 gives 15000 + 5 +
      // 6000 = 21005. The eighth unit ends at 30999, just below the stop rows' ids from 31000.
      const uint32_t id = static_cast<uint32_t>(kTrainRowUnit + row + 2000 * k);
      const int width = AddTrainPicture(win, id, x + 10 + wsum, y - 48, "side15_1.imb", row16, status, kInfoTrainUnit,
                                        static_cast<uint16_t>(u->id), layers);
      Adopt(win, id, parent);
      // Neighbours overlap by 3 pixels: after widths of 60 and 50 the third picture starts at x +
      // 10 + 57 + 47 = x + 114.
      wsum += width - 3;
    }
    // A unit without a picture still uses up its id slot, though it takes no room in the row.
    ++k;
    return true;
  });
  AddTrainPicture(win, static_cast<uint32_t>(kTrainRowMark + row), x + w - 77, y + 52, "trainlst.imb", 6, nullptr, 0, 0, 3);
  RowButton(win, static_cast<uint32_t>(kTrainRowDelete + row), x + w - 75, y + 54, 10, 11, kTextDelete, kTextDeleteStatus, 60, 25);
  RowButton(win, static_cast<uint32_t>(kTrainRowReplace + row), x + w - 75, y + 94, 10, 11, kTextReplace, kTextReplaceStatus, 60, 25);
  for (int base : {kTrainRowMark, kTrainRowDelete, kTrainRowReplace})
    Adopt(win, static_cast<uint32_t>(base + row), parent);
  // The year buttons' ids hold no row number, so they are not made for every row: only the strip
  // or a list row starting above y 100 gets them.
  if ((owner == kTrainStrip || y < 100) && !g_MapEditorFlag) {
    RowButton(win, kTrainLaterYear, x + 645, y + 38, 12, 13, -1, kTextLaterStatus, 17, 17);
    RowButton(win, kTrainEarlierYear, x + 821, y + 38, 14, 15, -1, kTextEarlierStatus, 17, 17);
    Adopt(win, kTrainLaterYear, parent);
    Adopt(win, kTrainEarlierYear, parent);
    // A step of 0 leaves a valid offset alone and sets the state of the two new buttons.
    TrainRevenueYearStep(0, 0);
  }
}

// Works from ids alone and asks for no train, so a row can still be cleared after its train is
// gone.
void TrainRowDeleteOn(uint32_t owner, int row) {
  Window* win = RowWindow(owner);
  if (!win) return;
  Control* parent = RowParent(win, owner);
  for (uint32_t id : {static_cast<uint32_t>(kTrainRowDelete + row), static_cast<uint32_t>(kTrainRowReplace + row),
                      static_cast<uint32_t>(kTrainRowMark + row), static_cast<uint32_t>(kTrainLaterYear),
                      static_cast<uint32_t>(kTrainEarlierYear)})
    WindowDeleteControls(win, id, id, parent);
  // All slots are tried, since the number of pictures made is not kept and the train may have
  // changed since.
  for (int k = 0; k < kMaxUnitPictures; ++k) {
    const uint32_t id = static_cast<uint32_t>(kTrainRowUnit + row + 2000 * k);
    WindowDeleteControls(win, id, id, parent);
  }
  // With 0 here the next TrainStripRefresh only starts its clock anew instead of rebuilding at
  // once.
  g_TrainScreen.stripTime = 0;
}

void TrainListRowCreate(ListBox* list, int row, int item, int x, int y, int w, int h) {
  TrainRowCreateOn(list ? list->id : 0, row, item, x, y, w, h);
}
void TrainListRowDelete(ListBox* list, int row, int) { TrainRowDeleteOn(list ? list->id : 0, row); }

void TrainRowDraw(int id, int, const char*, int item, int x, int y, int w, int, int) {
  Train* t = RowTrain(static_cast<uint32_t>(id), item);
  if (!t) return;
  DrawTrainStatusIcons(t, x + w - 4, y + 16);
  Font* f = ControlLoadFont(kListFont);
  if (!f) return;
  char text[1024], part[160];
  TrainFormatStatus(t, text, sizeof text);
  Text(f, text, x + 13, y + 43, w - 20, 80, 2);
  if (!g_MapEditorFlag && !HideMoneyMapOption()) {
    // The heading line of the labels stays empty: the year columns put
    // their year there.
    std::snprintf(text, sizeof text, "\n");
    for (int32_t label : kRevenueLabels) {
      std::snprintf(part, sizeof part, "%s:\n", GetText(label));
      // The limit is the room left less one for the terminator: with 1000 characters in the buffer
      // at most 23 are added.
      std::strncat(text, part, sizeof text - std::strlen(text) - 1);
    }
    std::snprintf(part, sizeof part, "%s:", GetText(kTextTotal));
    std::strncat(text, part, sizeof text - std::strlen(text) - 1);
    Text(f, text, x + 303, y + 43, 180, 80, 3);
    // Heading, four items and total make six lines, which must match the label column line for
    // line.
    std::snprintf(text, sizeof text, "%s\n", GetText(kTextLifetime));
    for (int i = 0; i < 4; ++i) {
      Money(part, sizeof part, TrainRevenueItem(t, 9001, i));
      std::strncat(text, part, sizeof text - std::strlen(text) - 1);
    }
    Money(part, sizeof part, TrainLifetimeRevenue(t));
    std::strncat(text, part, sizeof text - std::strlen(text) - 1);
    Text(f, text, x + 493, y + 43, 100, 80, 3);
    for (int j = 0; j < 2; ++j) {
      // In 1900 with offset 1 the columns show 1899 and 1898, the second 110 pixels further right.
      const int32_t year = static_cast<int32_t>(g_GameState.date.year) - j - g_TrainScreen.yearOffset;
      // A year before the train was built leaves its column blank.
      if (t->year_built > year) continue;
      char number[24];
      FormatNumber(number, sizeof number, 7, 20, 0, year);
      std::snprintf(text, sizeof text, "%s\n", number);
      for (int i = 0; i < 4; ++i) {
        Money(part, sizeof part, TrainRevenueItem(t, year, i));
        std::strncat(text, part, sizeof text - std::strlen(text) - 1);
      }
      Money(part, sizeof part, TrainRevenueTotal(t, year));
      std::strncat(text, part, sizeof text - std::strlen(text) - 1);
      Text(f, text, x + 603 + 110 * j, y + 43, 100, 80, 3);
    }
  }
  // Every path after the font was loaded ends here, so a return added above would have to release
  // it too.
  ResRelease(f);
}

// Item 0 will do, because RowTrain takes the shown train for the strip's id.
void TrainStripDraw(int id, int, int, int, int x, int y, int w, int h, int) { TrainRowDraw(id, 0, "", 0, x, y, w, h, 0); }

/*
 * Paints the rows of the side panel's lists onto ScreenBitmap. The train, company and player
 * painters take an item id and the row's rectangle, look the object up among the live ones and
 * draw nothing when it is gone; the station painter hands its row on to the station cargo painter.
 * The load box and leg progress sums are plain functions of integers, kept apart from the drawing,
 * and the train painter turns their results into places in the row. Pictures come from the shared
 * image sets, and a missing picture or font is left out without stopping the rest.
 */
#include "screens/panels/side_panel_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/market/holdings.h"
#include "economy/player.h"
#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/images/image_blit.h"
#include "engine/text/text_layout.h"
#include "platform/core/strutil.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "platform/core/pixel_convert.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "scenario/end/scenario_end.h"
#include "screens/stations/station_cargo_painter.h"
#include "sim/stations/station.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_status.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/train_unload.h"
#include "sim/trains/vehicle_type.h"
#include "ui/controls/control_base.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

namespace {

constexpr int kPanelFont = 2;
constexpr int kSetCars = 5, kSetLoadBoxes = 10, kSetLogos = 12, kSetPortraits = 14, kSetGauge = 25, kSetIcons = 32;
constexpr int32_t kBoxesPerRow = 46, kRowsDrawn = 3;
constexpr int kTextWaypoint = 3325, kTextNoStation = 184, kTextFound = 519, kTextNewPlayer = 520,
              kTextNextPlayer = 521, kTextCash = 31, kTextIncome = 37, kTextHoldings = 41, kTextMargin = 2245;
constexpr int kColourNormal = 3, kColourEmptyCar = 7;
// A row's second line: a second figure at this place or further right clears
// the first; the players' wide places need a row of this width.
constexpr int kSecondColumn = 122, kWideRowWidth = 45 + 230 + 131, kMarginRowWidth = 45 + 256 + 112;

struct Clip {
  int x0, y0, x1, y1;
};

// The panel font for one paint.
struct PanelFont {
  // Loaded for one paint and released on every return from the painter, early ones included. Pass
  // on f, not the struct: a copy would release the same font again.
  Font* f = ControlLoadFont(kPanelFont);
  ~PanelFont() {
    if (f) ResRelease(f);
  }
};

// A width of 0 or less draws nothing. Train captions can reach this: in a row 260 wide with
// captionRight 240 the width is 260 - 240 - 38 = -18.
void Text(Font* font, const char* text, int x, int y, int w, int h, int justify, const Clip& c) {
  if (!font || w <= 0) return;
  DrawText(font, &ScreenBitmap, text, x, y, w, h, 0, justify, 1, 1, c.x0, c.y0, c.x1, c.y1, 0);
}

// Null for an unloaded set or a negative frame; the test must come before the cast, which would
// turn -1 into a huge index. Blit and WidthOf both accept the null.
Image* ImageOf(int set, int32_t frame) {
  ImageList* list = g_SharedImages[set].images;
  return list && frame >= 0 ? ImageListGet(list, static_cast<uint32_t>(frame)) : nullptr;
}

int WidthOf(Image* image) {
  int32_t b[4] = {0, 0, 0, 0};
  if (image) ImageFrameBounds(b, image, 0);
  return b[2];
}

void Blit(Image* image, int x, int y, const Clip& c, int colourIndex = kColourNormal) {
  if (image) DrawImageFrame(image, &ScreenBitmap, x, y, 1, c.x0, c.y0, c.x1, c.y1, colourIndex, 0, 3, kNoTint);
}

std::string Money(double value, int width) {
  char buf[48];
  FormatMoney(buf, sizeof buf, 1, width, value);
  return buf;
}

void CurrentFrame(int x, int y, int w, int h) {
  DrawFrame(&ScreenBitmap, x, y, w, h, 2, Rgb5ToPixel(14, 21, 14), 0, 0, 0, 0, 0);
}

// A name from a peer is shown as it stands, its mark-up never obeyed.
std::string Plain(const char* name, size_t size) {
  // The length is bounded by the field's size, so a name that fills its field without a terminator
  // is not read past its end.
  std::string s(name, strnlen(name, size));
  TextMakePlain(s.data(), s.size());
  return s;
}

// Only a car without a cargo lot can be shown empty, and not when its type has one of the three
// excluded cargo codes or when the plain cars option is on.
bool CarShownEmpty(const TrainUnit* unit) {
  const VehicleType& v = g_VehicleTypes[ClampVehicleType(unit->vehicle_type)];
  return unit->cargo_lot == 0 && v.cargo != 127 && v.cargo != 44 && v.cargo != 45 && !PlainCarsMapOption();
}

}  // namespace

// Each box stands for ten units of load, and the last one is partial. A load of 237 gives 24
// boxes, 7 tenths, one row and a captionRight of 10 + 5 * 24 = 130. Past 46 boxes the first row is
// full, so captionRight stays at 240.
TrainLoadBoxes TrainLoadBoxesFor(int32_t load) {
  if (load < 0) return {0, 0, 0, 10};
  const int32_t n = load / 10 + 1;
  const int32_t rows = n / kBoxesPerRow + 1;
  return {n, load % 10, rows, n > kBoxesPerRow ? 240 : 10 + 5 * n};
}

// Boxes run leftwards from the right edge, 5 pixels apart, and each further row lies 5 higher.
// With 60 boxes in 2 rows, box 50 is in row 1, column 4: dx = -10 - 20 = -30 and dy = 2 - 30 - 5 =
// -33. On false, dx and dy are left unset.
bool TrainLoadBoxAt(const TrainLoadBoxes& b, int32_t i, int32_t* dx, int32_t* dy) {
  const int32_t row = i / kBoxesPerRow, column = i % kBoxesPerRow;
  if (i < 0 || i >= b.boxes || row >= kRowsDrawn) return false;
  *dx = -10 - 5 * column;
  *dy = (b.rows < kRowsDrawn ? b.rows : kRowsDrawn) - 30 - 5 * row;
  return true;
}

// Returns 0 to 1, or -1 when there is nothing to show. Inner pieces count as 64 units whatever
// their length, while the first and last use their real length. With 5 pieces, halfway along piece
// 2, that is (32 + 64 + 32) / 256 = 0.5. Results above 0.995 become 1, so an arrived train fills
// the whole line.
float TrainLegProgress(int32_t n, int32_t p, int32_t len, int32_t pos) {
  if (n <= 0) return -1.0f;
  float f;
  if (n == 1) {
    f = 0.0f;
  } else if (p >= n) {
    f = 1.0f;
  } else if (p <= 0) {
    const int32_t d = (n - 2) * 64 + len + 32;
    if (d == 0) return -1.0f;
    f = static_cast<float>(pos - (len >> 1)) / static_cast<float>(d);
  } else if (p == n - 1) {
    const int32_t d = (n - 2) * 64 + 32 + len;
    if (d == 0) return -1.0f;
    f = static_cast<float>(pos + (p - 1) * 64 + 32) / static_cast<float>(d);
  } else {
    // A piece of no length (a damaged save) has no place on it to show.
    if (len == 0) return -1.0f;
    // Scales the position to 0..64 along the piece. The product needs 64 bits: from position 512
    // on it no longer fits a signed 32-bit integer.
    const int32_t along = static_cast<int32_t>((static_cast<int64_t>(pos) * 64 * 65536 / len) >> 16);
    f = static_cast<float>(along + (p - 1) * 64 + 32) / static_cast<float>((n - 1) * 64);
  }
  if (f < 0.0f) f = 0.0f;
  if (f > 0.995f) f = 1.0f;
  return f;
}

void SidePanelDrawStationRow(int listId, int row, const char* text, int station, int x, int y, int w, int h,
                             int selected) {
  // The flag is global and read by the shared painter, so it must go back to 0 at once or later
  // station rows painted elsewhere would find it set.
  StationCargoCompactLayout = 1;
  PaintStationCargoText(listId, row, text, station, x, y, w, h, selected);
  StationCargoCompactLayout = 0;
}

// Icons pack leftwards in table order, and one that is not shown takes no room. With only low sand
// and a breakdown, they land at x - 31 and x - 50. Low water counts only for engines of class 0,
// and an engine model out of range is never taken as one.
void DrawTrainStatusIcons(const Train* t, int x, int y) {
  const int32_t model = TrainGetEngineModel(t);
  const bool steam = model >= 0 && model < kEngineModelCount && g_EngineModels[model].engineClass == 0;
  const struct {
    int frame, step;
    bool shown;
  } icons[7] = {
      {1, 13, t->water <= 1.0f && steam},   {2, 31, t->sand <= 1.0f},      {3, 29, t->maintenance <= 1.0f},
      {4, 19, t->broken_down != 0},         {5, 30, t->crashed != 0},      {6, 25, (t->flags & kTrainNoPower) != 0},
      {7, 27, t->out_of_service != 0},
  };
  for (const auto& icon : icons) {
    if (!icon.shown) continue;
    x -= icon.step;
    if (Image* image = ImageOf(kSetIcons, icon.frame))
      DrawImageFrame(image, &ScreenBitmap, x, y - 4, 0, 0, 0, 0, 0, kColourNormal, 0, 3, kNoTint);
  }
}

void DrawTrainListItem(int, int row, const char*, int item, int x, int y, int w, int h, int) {
  Train* t = LiveTrain(item);
  if (!t) return;
  const Clip clip{x, y, x + w - 1, y + h - 1};
  const int R = x + w, B = y + h;
  // The consist.
  int cx = x + 3;
  // The chain ends at unit 0 or at a unit no longer live; the guard stops a chain that loops back
  // on itself after 64 units.
  for (uint32_t u = t->lead_unit, guard = 0; u && TrainUnitIsLive(u) && guard < 64; ++guard) {
    const TrainUnit* unit = GetTrainUnit(u);
    const VehicleType& v = g_VehicleTypes[ClampVehicleType(unit->vehicle_type)];
    if (v.listPicture >= 0) {
      Image* image = ImageOf(kSetCars, v.listPicture);
      Blit(image, cx, y + 2, clip, CarShownEmpty(unit) ? kColourEmptyCar : kColourNormal);
      cx += WidthOf(image) + 1;
    }
    u = unit->next;
  }
  // The load it would bring to its stop, in boxes of ten thousand.
  TrainLoadBoxes boxes{0, 0, 0, 10};
  if (!HideMoneyMapOption()) {
    boxes = TrainLoadBoxesFor(TrainEstimateStopRevenue(t, 0) / 1000);
    Image* box = ImageOf(kSetLoadBoxes, 0);
    for (int32_t i = 0; i < boxes.boxes; ++i) {
      int32_t dx = 0, dy = 0;
      if (!TrainLoadBoxAt(boxes, i, &dx, &dy)) break;
      Clip c = clip;
      // The last box is the leftmost, and its left side is clipped away to show the tenths: 7
      // tenths cut off (10 - 7) * 0.7, that is 2 pixels.
      if (i == boxes.boxes - 1) c.x0 = std::max(c.x0, R + dx + static_cast<int>((10 - boxes.tenths) * 0.7f));
      Blit(box, R + dx, B + dy, c);
    }
  }
  // The caption: number, where it is, how it is.
  char caption[160], number[16];
  // Outside the map editor the number is the row's place in the list, not the train's id, so it
  // changes when the list is reordered.
  FormatNumber(number, sizeof number, 1, 15, 0, g_MapEditorFlag ? t->id : row + 1);
  std::snprintf(caption, sizeof caption, "%s) ", number);
  const RouteStop* stop = t->current_stop >= 0 ? TrainCurrentStop(t) : nullptr;
  const size_t at = std::strlen(caption);
  if (stop && StopIsWaypoint(stop)) {
    char index[16];
    std::snprintf(index, sizeof index, "%d", t->current_stop + 1);
    FormatText(caption + at, sizeof caption - at, "%1 %2", GetText(kTextWaypoint), index);
    TrainAppendStatusText(t, caption, sizeof caption);
  } else if (const Station* s = stop ? LiveStation(stop->station) : nullptr) {
    std::snprintf(caption + at, sizeof caption - at, "%s", Plain(s->name, sizeof s->name).c_str());
    TrainAppendStatusText(t, caption, sizeof caption);
  } else {
    std::snprintf(caption + at, sizeof caption - at, "%s", GetText(kTextNoStation));
  }
  PanelFont font;
  Text(font.f, caption, x + 28, y + 7, R - boxes.captionRight - x - 38, 12, 2, clip);
  // How far along its leg, coloured by its speed against its engine's best.
  const int32_t mph = t->speed >> 16;
  if (TrainUnitIsLive(t->lead_unit)) {
    const TrainUnit* lead = GetTrainUnit(t->lead_unit);
    const float f = TrainLegProgress(static_cast<int32_t>(t->ring_count), lead->ring_index, lead->piece_length >> 16,
                                     lead->position >> 16);
    if (f >= 0.0f) {
      const int32_t model = TrainGetEngineModel(t);
      int32_t top = model >= 0 && model < kEngineModelCount ? g_EngineModels[model].topSpeed : 1;
      // Keeps the division below from dividing by zero. At 30 mph with a top speed of 60, k is 32,
      // the middle of the 64 colours; a train above its top speed stays at 63.
      if (top <= 0) top = 1;
      int32_t k = static_cast<int32_t>(static_cast<float>(mph) / static_cast<float>(top) * 64.0f);
      k = k < 0 ? 0 : k > 63 ? 63 : k;
      // The line lies on the row's bottom pixel and grows from the right edge leftwards: half a
      // leg in a row 400 wide fills the right 200 pixels.
      int32_t len = static_cast<int32_t>(static_cast<float>(w) * f);
      if (len > w) len = w;
      if (len > 0) FillBox(&ScreenBitmap, R - len, B - 1, len, 1, GreenRedRamp[k], 1, x, y, w, h);
    }
  }
  // The speed gauge and the status icons.
  const int32_t shown = mph < 0 ? 0 : mph > 80 ? 80 : mph;
  // Speeds from 0 to 80 map to gauge frames 0 to 49, rounded down: 40 mph gives 24.5, so frame 24.
  // Faster trains stay on the last frame.
  Blit(ImageOf(kSetGauge, static_cast<int32_t>(static_cast<float>(shown) / 80.0f * 49.0f)), R - 43, B - 47, clip);
  DrawTrainStatusIcons(t, R - 33, B - 17);
}

void DrawCompanyListItem(int listId, int, const char*, int item, int x, int y, int w, int h, int) {
  const Clip clip{x, y, x + w - 1, y + h - 1};
  PanelFont font;
  // Item -1 is a line of text rather than a company, so it must be handled before the lookup.
  if (item == -1) {
    Text(font.f, GetText(kTextFound), x, y, w, h, 0, clip);
    return;
  }
  const Company* c = LiveCompany(item);
  if (!c) return;
  Blit(ImageOf(kSetLogos, c->logo_slot), x + 3, y + 2, clip);
  char line[160];
  const std::string name = Plain(c->name, sizeof c->name);
  if (g_MapEditorFlag)
    std::snprintf(line, sizeof line, "%u) %s", c->id, name.c_str());
  else
    std::snprintf(line, sizeof line, "%s", name.c_str());
  Text(font.f, line, x + 45, y + 6, 364, 12, 2, clip);
  std::snprintf(line, sizeof line, "%s %s", GetText(kTextCash), Money(CompanyBalanceItem(c, 0), 11).c_str());
  Text(font.f, line, x + 45, y + 21, 200, 12, 2, clip);
  std::snprintf(line, sizeof line, "%s %s", GetText(kTextIncome), Money(CompanyIncomeThisYear(c, 13), 11).c_str());
  // In a narrow row the profit keeps clear of a cash figure of seven places.
  Text(font.f, line, x + 45 + std::max(w - 197, kSecondColumn), y + 21, 150, 12, 2, clip);
  // The same painter serves other lists too; only list 321 frames the current company.
  if (static_cast<int32_t>(c->id) == g_CurrentCompanyId && listId == 321) CurrentFrame(x, y, w, h);
}

void DrawPlayerListItem(int, int, const char*, int item, int x, int y, int w, int h, int) {
  const Clip clip{x, y, x + w - 1, y + h - 1};
  PanelFont font;
  if (item == -1 || item == -2) {
    Text(font.f, GetText(item == -1 ? kTextNewPlayer : kTextNextPlayer), x, y, w, h, 0, clip);
    return;
  }
  const Player* p = LivePlayer(item);
  if (!p) return;
  Blit(ImageOf(kSetPortraits, p->portrait), x + 2, y + 2, clip);
  char line[160];
  const std::string name = Plain(p->name, sizeof p->name);
  if (g_MapEditorFlag)
    std::snprintf(line, sizeof line, "%u) %s", p->id, name.c_str());
  else
    std::snprintf(line, sizeof line, "%s", name.c_str());
  Text(font.f, line, x + 45, y + 6, w - 45, 12, 2, clip);
  // The game option of buying on margin (level B above 1 turns it on).
  const bool margin = g_GameState.margin_checks != 0;
  // Without it the holdings stand further right, where the row is wide
  // enough to show them; a narrower row keeps the margin places.
  const bool wide = !margin && w >= kWideRowWidth;
  // The margin figure's place (256 on, 112 wide) lies past the end of a
  // narrower row: there it takes a line of its own under the cash, where the
  // row has room, rather than vanish for the very players who trade on margin.
  const bool marginBelow = w < kMarginRowWidth;
  struct Column {
    int text;
    double value;
    int dx, dy, width;
  };
  // With margin off, a row of at least 406 puts the holdings at 230, a narrower one at 122. With
  // margin on they are always at 122, and below a width of 413 the third figure drops 15 pixels to
  // the left edge of the text, as wide as the row allows.
  const Column columns[3] = {
      {kTextCash, p->cash, 0, 0, wide ? 200 : kSecondColumn},
      {kTextHoldings, PlayerHoldingsValue(p, 1), wide ? 230 : kSecondColumn, 0, wide ? 200 : 131},
      {kTextMargin, margin ? PlayerMarginValue(p) + p->cash : 0.0, marginBelow ? 0 : 256, marginBelow ? 15 : 0,
       marginBelow ? w - 45 : 112},
  };
  // The third column counts only with margin on; otherwise its value is a placeholder 0 that must
  // not be drawn.
  for (int k = 0; k < (margin ? 3 : 2); ++k) {
    const Column& c = columns[k];
    // The colour codes are mark-up that the text drawing obeys, which is why names go through
    // Plain first.
    std::snprintf(line, sizeof line, "%s %s%s", GetText(c.text), c.value >= 0 ? "[C0]" : "[C6]",
                  Money(c.value, 8).c_str());
    Text(font.f, line, x + 45 + c.dx, y + 21 + c.dy, c.width, 12, 2, clip);
  }
  if (static_cast<int32_t>(p->id) == g_CurrentPlayerId) CurrentFrame(x, y, w, h);
}

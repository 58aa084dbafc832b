#include "screens/stations/station_cargo_painter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/draw/bitmap.h"
#include "engine/images/image_blit.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/end/scenario_end.h"
#include "screens/manager/screen_manager.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "sim/stations/station_cargo.h"
#include "sim/trains/vehicle_type.h"
#include "ui/controls/control_base.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_data_access.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

int32_t StationCargoCompactLayout = 0;
int32_t StationCargoTrainPanelStation = 0;
uint8_t StationDemandAmountsShown = 0;

namespace {

constexpr int kSmallFont = 1, kListFont = 2;
constexpr int kSetCompactCars = 4, kSetSmallCars = 5, kSetLargeCars = 6, kSetTallyIcons = 10;
constexpr int kTallyIconFrame = 0;
constexpr int kTextSupplies = 191, kTextDemands = 192, kTextMore = 194, kTextTally[2] = {96, 97};
// Headings, labels and a kind offered only by waiting lots: pale yellow,
// white and orange on the screens' dark panels, dark inks of the same places
// (olive, black, dark red) on the pop-up's parchment.
constexpr int kColourHeading = 1, kColourLabel = 0, kColourBusy = 6;
constexpr int kColourInkHeading = 13, kColourInkLabel = 3, kColourInkBusy = 5;

struct Layout {
  int nameY, sectionTop, K, R, lineX, lineY, lineW, P, firstPictureY, stackBaseY, stackStep, labelY, tallyIconY,
      tallyRows, headingFont, heading, label, busy;
};
// Screen, compact, pop-up.
constexpr Layout kLayouts[3] = {
    {5, 10, 5, 8, 0, 20, 8, 15, 45, 60, 9, 102, 101, 22, kListFont, kColourHeading, kColourLabel, kColourBusy},
    {3, 8, 5, 6, 1, -1, -5, 11, 31, 32, 7, 62, 61, 12, kSmallFont, kColourHeading, kColourLabel, kColourBusy},
    {5, 30, 3, 8, 0, 20, 8, 15, 45, 60, 9, 102, 61, 12, kSmallFont, kColourInkHeading, kColourInkLabel, kColourInkBusy},
};
const Layout& Of(StationCargoLayout l) { return kLayouts[static_cast<int>(l)]; }

struct Clip {
  int x0, y0, x1, y1;
};

// Fonts for one paint, released together.
struct Fonts {
  Font* small = ControlLoadFont(kSmallFont);
  Font* list = ControlLoadFont(kListFont);
  ~Fonts() {
    if (small) ResRelease(small);
    if (list) ResRelease(list);
  }
  Font* Get(int n) const { return n == kSmallFont ? small : list; }
};

void Text(Font* font, const char* text, int x, int y, int w, int h, int colour, int justify, const Clip& clip) {
  if (!font || !text || w <= 0 || h <= 0) return;
  DrawText(font, &ScreenBitmap, text, x, y, w, h, colour, justify, 1, 1, clip.x0, clip.y0, clip.x1, clip.y1, 0);
}

Image* ImageOf(int set, int frame) {
  ImageList* list = g_SharedImages[set].images;
  return list && frame >= 0 ? ImageListGet(list, static_cast<uint32_t>(frame)) : nullptr;
}

int WidthOf(Image* image) {
  if (!image) return 0;
  int32_t b[4] = {0, 0, 0, 0};
  ImageFrameBounds(b, image, 0);
  return b[2];
}

// How far below the layout's rows a compact car is drawn. The layout's rows
// (a car at 31, the stack from 32 up, the label at 62) are the places of
// cars that stand on their label line, as the larger sets' pictures do; the
// compact set's pictures hang from their drawing position instead. Drawn
// there, a full stack would climb over the section's heading: the stack is
// lowered so that its bottom car stands right on the label.
int CompactStand(const Layout& L, Image* car) {
  if (!car) return 0;
  int32_t b[4] = {0, 0, 0, 0};
  ImageFrameBounds(b, car, 0);
  return std::max(0, L.labelY - L.stackBaseY - (b[1] + b[3]));
}

// Draws the image with its bounds' left edge at x; clipped rows from the top
// by skipTop.
void Blit(Image* image, int x, int y, const Clip& clip, int skipTop = 0) {
  if (!image) return;
  int32_t b[4] = {0, 0, 0, 0};
  ImageFrameBounds(b, image, 0);
  const int top = y + b[1] + skipTop;
  DrawImageFrame(image, &ScreenBitmap, x - b[0], y, 1, clip.x0, std::max(clip.y0, top), clip.x1, clip.y1, 16, 0, 3,
                 kNoTint);
}

// The amount shown for the kind: a supplied kind's cargo waiting for a car
// (not the producers' yearly rate, which is no count of cars), a demanded
// kind's amount; the alternate economy shows the pairs 36/41 and 39/40 as one.
int32_t AmountOf(const Station* s, int kind, bool demand) {
  auto at = [&](int k) -> double {
    if (k < 0 || k >= kStationCargoKinds) return 0;
    return demand ? s->demand_amount[k] : s->waiting[k];
  };
  if (demand && !StationDemandAmountsShown) return 1;
  double v = at(kind);
  if (AlternateEconomy()) {
    const int other = kind == 36 ? 41 : kind == 39 ? 40 : -1;
    if (other >= 0) v = demand ? std::max(v, at(other)) : v + at(other);
  }
  return SaturateToInt(v);
}

}  // namespace

void StationNameAsText(char* name) { TextMakePlain(name, std::strlen(name)); }

namespace {

void CargoName(char* out, size_t size, int kind) {
  const char* name = kind >= 0 && kind < kCargoTypeCount ? GetText(g_CargoNameTexts[kind]) : "";
  std::snprintf(out, size, "%s", name ? name : "");
  if (out[0]) out[0] = static_cast<char>(ToUpperLatin1(static_cast<uint8_t>(out[0])));
}

// An overflow line pushes its amount to the line's right end: a long name
// (or a big amount) is cut short, so that the two stay a space apart rather
// than run into each other.
void FitNameBesideAmount(Font* font, char* name, size_t size, const char* amount, int width) {
  if (!font || size < 3) return;
  const int room = width - TextWidth(font, amount) - TextWidth(font, " ");
  size_t n = std::strlen(name);
  if (TextWidth(font, name) <= room) return;
  const int dot = TextWidth(font, ".");
  while (n > 1) {
    name[--n] = 0;
    if (TextWidth(font, name) + dot <= room) break;
  }
  if (n + 1 < size) std::strcat(name, ".");
}

// One section: heading, picture columns, text columns.
void PaintSection(const Station* s, const Layout& L, StationCargoLayout layout, bool demand, int sx, int top,
                  int width, const Fonts& fonts, const Clip& clip) {
  const bool compact = layout == StationCargoLayout::kCompact;
  const int headingX = sx;
  Text(fonts.Get(L.headingFont), GetText(demand ? kTextDemands : kTextSupplies), headingX, top + 2 + (compact ? 6 : 0),
       width, 8 + (L.headingFont == kListFont ? 4 : 0), L.heading, 0, clip);
  const bool fold = AlternateEconomy();
  const int32_t n = demand ? StationCountDemands(s, fold) : StationCountSupplies(s, fold);
  if (n <= 0) return;
  const StationCargoColumns cols = StationCargoColumnsFor(n, layout);
  const int32_t k = cols.columnSlots, a = cols.textColumns, m = cols.pictureKinds;
  int c, start;
  if (compact) {
    c = width / std::max(k, 3);
    start = (width - k * c) / 2;
  } else {
    c = (width - 16 * (a - 1) - 8) / std::max(k, 3);
    start = (width - (a - 1) * (c + 16) - 8 - c - m * c) / 2;
  }
  const int pictures = cols.overflow ? m : n;
  const int largeSet = compact ? kSetCompactCars : kSetLargeCars, smallSet = compact ? kSetCompactCars : kSetSmallCars;
  int x = sx + start;
  char name[64], line[160], number[32];
  for (int32_t i = 0; i < n; ++i) {
    const int32_t kind = demand ? StationFindDemand(s, i + 1) : StationFindSupply(s, i + 1);
    if (kind < 0) break;
    const int32_t amount = AmountOf(s, kind, demand);
    const int colour = !demand && s->supply_level[kind] == 2 ? L.busy : L.label;
    CargoName(name, sizeof name, kind);
    if (i < pictures) {
      const int p = std::max(0, std::min(amount, L.P));
      const int car = CarTypeForCargo(kind);
      Image* large = ImageOf(largeSet, car);
      const int largeW = WidthOf(large);
      const int lx = x + (c - largeW) / 2;
      const int stand = compact ? CompactStand(L, large) : 0;
      if (p >= 1) Blit(large, lx, top + L.firstPictureY + stand, clip);
      // The small set is numbered by list picture; the compact one by row.
      Image* small = ImageOf(smallSet, compact ? car : VehicleListPicture(car));
      for (int j = 1; j < p; ++j) {
        const int px = j % 2 == 0 ? lx + 2 + largeW / 2 : lx + (compact ? -2 : 2);
        Blit(small, px, top + L.stackBaseY + stand - (j - 1) / 2 * L.stackStep, clip);
      }
      Text(fonts.small, name, x, top + L.labelY, c, 10, colour, 0, clip);
      x += c;
      continue;
    }
    // Text columns: a heading above each (not compact), one kind a line.
    const int t = i - m, row = t % L.R;
    if (row == 0 && !compact)
      Text(fonts.small, GetText(kTextMore), x + L.lineX, top + L.lineY + 3, c + L.lineW, 10, L.heading, 0, clip);
    FormatNumber(number, sizeof number, 1, 10, 1, amount);
    const char* pad = amount < 10 ? " " : "";
    if (!demand || StationDemandAmountsShown)
      FitNameBesideAmount(fonts.small, name, sizeof name, (std::string(!demand ? "x" : "@") + pad + number).c_str(),
                          c + L.lineW);
    if (!demand)
      FormatText(line, sizeof line, "%s{[HJR][N1]x%s%s}", name, pad, number);
    else if (StationDemandAmountsShown)
      FormatText(line, sizeof line, "%s{[HJR][N1]@%s%s}", name, pad, number);
    else
      FormatText(line, sizeof line, "[HJC]%s", name);
    Text(fonts.small, line, x + L.lineX, top + L.lineY + 10 * row + 13, c + L.lineW, 10, colour, 2, clip);
    if (row == L.R - 1 && t / L.R < a - 1) x += compact ? c : c + 16;
  }
}

void PaintTally(const Layout& L, StationCargoLayout layout, int x0, int top, int32_t value, int text,
                const Fonts& fonts, const Clip& clip) {
  Text(fonts.Get(L.headingFont), GetText(text), x0, top + 2, 50, 12, L.heading, 0, clip);
  const StationTallyIcons t = StationTallyIconsFor(value, layout);
  Image* icon = ImageOf(kSetTallyIcons, kTallyIconFrame);
  for (int j = 0; j < t.icons; ++j) {
    const int skip = j == t.icons - 1 && t.partial > 0 ? 6 - t.partial : 0;
    Blit(icon, x0 + 5 * (j % 8) + 5, top + L.tallyIconY - 4 * (j / 8), clip, skip);
  }
}

}  // namespace

StationCargoColumns StationCargoColumnsFor(int32_t n, StationCargoLayout layout) {
  const Layout& L = Of(layout);
  StationCargoColumns r{};
  if (n < 0) n = 0;
  const int32_t k = std::min(L.K, n);
  int32_t a = 1;
  while (a * (L.R - 1) <= n - k) ++a;
  r.textColumns = a;
  r.columnSlots = k;
  r.pictureKinds = k - a;
  r.overflow = n > L.K;
  return r;
}

StationTallyIcons StationTallyIconsFor(int32_t v, StationCargoLayout layout) {
  const int32_t limit = 8 * Of(layout).tallyRows;
  if (v < 1) return {0, 0};
  const int64_t q = (static_cast<int64_t>(v) - 1666) / 10000 + 1;
  if (q > limit) return {limit, 0};
  return {static_cast<int32_t>(q), static_cast<int32_t>(v % 10000 / 1666)};
}

void PaintStationCargo(const Station* s, StationCargoLayout layout, bool onStationList, int x, int y, int w, int h) {
  if (!s || s->deleted || w <= 0 || h <= 0) return;
  const Layout& L = Of(layout);
  const Clip clip{x, y, x + w - 1, y + h - 1};
  Fonts fonts;
  const bool title = !(layout == StationCargoLayout::kScreen && !onStationList);
  if (title) {
    char name[sizeof s->name + 1], text[96], id[16];
    std::memcpy(name, s->name, sizeof s->name);
    name[sizeof s->name] = 0;
    StationNameAsText(name);
    if (g_MapEditorFlag) {
      std::snprintf(id, sizeof id, "%u", s->id);
      FormatText(text, sizeof text, "%1) %2", id, name);
    } else {
      std::snprintf(text, sizeof text, "%s", name);
    }
    Text(fonts.list, text, x, y + L.nameY, w, 14, L.heading, 0, clip);
  }
  int width = 0, sx = 0, top = y + L.sectionTop;
  switch (layout) {
    case StationCargoLayout::kScreen: width = onStationList ? 385 : 405; sx = x + 10; break;
    case StationCargoLayout::kCompact: width = 275; sx = x + 1; break;
    case StationCargoLayout::kPopup: width = w - 20; sx = x; break;
  }
  const int sections = layout == StationCargoLayout::kCompact ? 1 : 2;
  for (int section = 0; section < sections; ++section) {
    PaintSection(s, L, layout, section == 1, sx, top, width, fonts, clip);
    switch (layout) {
      // Beside the first section, from the box's left edge.
      case StationCargoLayout::kScreen: sx = x + (section + 1) * width + 70; break;
      case StationCargoLayout::kCompact: sx = x + w - width - 1; break;
      case StationCargoLayout::kPopup: sx = x + 10; top += 160; break;
    }
  }
  const bool hidden = HideMoneyMapOption() != 0;
  const int32_t tallies[2] = {hidden ? 0 : s->revenue_out, hidden ? 0 : s->revenue_in};
  int x0 = 0, step = 50;
  switch (layout) {
    case StationCargoLayout::kScreen: x0 = x + 2 * width + 84; break;
    case StationCargoLayout::kCompact: x0 = sx + 175; break;
    case StationCargoLayout::kPopup: x0 = x + 56; step = 110; break;
  }
  for (int k = 0; k < 2; ++k) PaintTally(L, layout, x0 + k * step, top, tallies[k], kTextTally[k], fonts, clip);
}

void PaintStationCargoText(int controlId, int, const char*, int station, int x, int y, int w, int h, int) {
  if (station == -1 && g_CurrentScreenMode == 3) station = StationCargoTrainPanelStation;
  if (station <= 0) return;
  uint32_t id = static_cast<uint32_t>(station);
  if (g_CurrentScreenMode == 2 && g_SelectedStationId > 0) id = static_cast<uint32_t>(g_SelectedStationId);
  if (!StationIsLive(id)) return;
  const bool list = g_CurrentScreenMode == 6 && controlId == 1201;
  StationCargoLayout layout = StationCargoLayout::kScreen;
  if (!list && StationCargoCompactLayout) layout = StationCargoLayout::kCompact;
  PaintStationCargo(GetStation(id), layout, list, x, y, w, h);
}

void StationCargoPanelDraw(int, int, int, int, int x, int y, int w, int h, int) {
  if (g_SelectedStationId <= 0 || !StationIsLive(static_cast<uint32_t>(g_SelectedStationId))) return;
  PaintStationCargo(GetStation(static_cast<uint32_t>(g_SelectedStationId)), StationCargoLayout::kScreen, false, x, y,
                    w, h);
}

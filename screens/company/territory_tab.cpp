// Tab 3 of the book: the left page is the territory map with the three view
// links, the right page the list of territories or the map's legend.
#include "screens/company/territory_tab.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "economy/company.h"
#include "economy/territory/territory_rights.h"
#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "scenario/end/scenario_end.h"
#include "scenario/game_file_header.h"
#include "screens/company/page_art.h"
#include "screens/company/page_links.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/hot_spot.h"
#include "ui/controls/text_edit.h"
#include "ui/windows/window.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/tile_overlay.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/territory.h"

// ShowRightsBox sets this before the message box opens. TerritoryBuyBoxBuild and
// TerritoryBuyBoxFilter are called back without a row or territory, so they read it from here.
int32_t TerritoryBoxTerritory = 0;

namespace {

// Page text is written in ink: colour 3 of the text colours.
constexpr int kInk = 3;

constexpr int kCdMisc = 17;
// Both class tables are indexed by access & 3: 0 no right, 1 right 0 only, 2 right 1 only, 3 both.
// The label texts are not in index order: class 1 reads text 2518 and class 2 reads 2517.
constexpr int kClassColour[4] = {1, 4, 15, 0};
constexpr int kClassLabel[4] = {2516, 2518, 2517, 2519};
constexpr uint32_t kMapSpot = 1621;

// The map option that shows two territory figures in place of the standing.
bool FiguresMode() { return TerritoryFiguresMapOption() != 0; }

uint32_t Background() { return g_UiColours.grey[3]; }
uint32_t Marker() { return g_UiColours.darkRed; }
uint32_t FrameColour() { return g_UiColours.black; }
// The index wraps at 32, so row 33 of the list has the colour of row 1.
uint32_t ListColour(int n) { return g_UiColours.chart[n & 31]; }

// Writes one pixel and drops anything outside the bitmap, so the hatch and marker loops need no
// clipping of their own. The sign tests come before the casts to unsigned. Rows are taken as
// exactly width pixels long, and the colour is cut to a byte or a 16-bit word by the bitmap's
// depth.
void SetPixel(Bitmap* b, int x, int y, uint32_t colour) {
  if (!b || !b->pixels || x < 0 || y < 0 || static_cast<uint32_t>(x) >= b->width || static_cast<uint32_t>(y) >= b->height)
    return;
  const size_t i = static_cast<size_t>(y) * b->width + static_cast<size_t>(x);
  if (BitmapIs8Bit(b))
    static_cast<uint8_t*>(b->pixels)[i] = static_cast<uint8_t>(colour);
  else
    static_cast<uint16_t*>(b->pixels)[i] = static_cast<uint16_t>(colour);
}

// Draws in ink, clipped to the text's own box. Without a page font nothing is drawn.
void Text(Bitmap* page, const std::string& text, int x, int y, int w, int h, int hJ = 2) {
  if (Font* font = CompanyPageFont())
    DrawText(font, page, text.c_str(), x, y, w, h, kInk, hJ, 1, 1, x, y, x + w - 1, y + h - 1, 0);
}

// The level 0..63 of a territory on the measure map; -1 draws the
// background (level 0 of the figures).
int MeasureLevel(const Company* c, const Territory& t) {
  if (FiguresMode()) {
    // The factor is 64 / 22, so a lead of 22 of the first figure over the second fills the scale:
    // figures 10 and 5 give 5 * 2.909 = 14.5, level 14. A difference of zero or below ends at
    // level 0, which is returned as -1 for the background.
    const double d = (static_cast<double>(t.variables[0]) - static_cast<double>(t.variables[1])) * 2.909090909090909;
    int l = static_cast<int>(std::trunc(d));
    l = l < 0 ? 0 : (l > 63 ? 63 : l);
    return l == 0 ? -1 : l;
  }
  // A standing of 10000 is full scale: 5000 gives level 32, and 10000 gives 64, which the clamp
  // brings to 63, the top level. Unlike the figures, level 0 here is a real ramp colour and not
  // the background.
  int l = static_cast<int>(std::trunc(CompanyTerritoryStanding(c, static_cast<int32_t>(t.id)) / 10000.0 * 64.0));
  return l < 0 ? 0 : (l > 63 ? 63 : l);
}

struct Paint {
  uint32_t colour;
  int pattern;
};

// Colour and pattern of territory ids 0-31 in the current view.
void TerritoryPaints(const Company* c, int view, Paint out[kTerritoryIdLimit]) {
  // Every id starts as background, so id 0, ids without a live territory and those not among the
  // shown ones have a valid paint when the map looks them up.
  for (uint32_t t = 0; t < kTerritoryIdLimit; ++t) out[t] = {Background(), 0};
  bool own[kTerritoryIdLimit] = {};
  const int32_t shown = CountShownTerritories();
  for (int32_t n = 0; n < shown; ++n) {
    const Territory* t = ShownTerritoryNth(n + 1);
    // Id 0 keeps the background because the map sends cells with an id out of range there; larger
    // ids would write past the arrays.
    if (!t || t->id == 0 || t->id >= kTerritoryIdLimit) continue;
    Paint& p = out[t->id];
    own[t->id] = true;
    if (view == 0) {
      // The same pair as in the list on the right page, so a swatch matches its area: entry 9 gets
      // chart colour 9 and pattern 1. Pairs repeat after 32 entries, when the colour index wraps.
      p = {ListColour(n), n % 8};
    } else if (view == 1) {
      const int cls = c ? c->territories[t->id].access & 3 : 0;
      p = {ListColour(kClassColour[cls]), cls};
    } else {
      const int l = MeasureLevel(c, *t);
      p = {l < 0 ? Background() : GreenRedRamp[l], 0};
    }
  }
  // Sub-territories take their parent's paint.
  for (uint32_t id = 1; id < kTerritoryIdLimit; ++id) {
    const Territory* t = LiveTerritory(id);
    if (!t || t->main) continue;
    // Only a parent painted by the loop above passes its paint on, so a sub-territory of a parent
    // that is not shown stays background.
    if (t->parent < kTerritoryIdLimit && own[t->parent]) out[id] = out[t->parent];
  }
}

int LinkRowText(int view) { return view == 2 && FiguresMode() ? 3352 : 2354 + view; }
int LinkTipText(int view) { return view == 2 && FiguresMode() ? 3353 : 2357 + view; }

}  // namespace

// The byte comes from the saved game, so a value above 2 is read as the list view; the stored byte
// itself is left as it is.
int32_t TerritoryView() {
  const uint8_t v = g_GameState.company_screen_setting;
  return v <= 2 ? v : 0;
}
void SetTerritoryView(int32_t view) { g_GameState.company_screen_setting = static_cast<uint8_t>(view); }

bool TerritoryPatternAdmits(int pattern, int u, int v) {
  // A remainder that is never negative keeps the hatch even where u - v drops below zero: u 1 and
  // v 5 give -4, which is 0 modulo 4 and is painted; u 1 and v 2 give 3 and are not.
  auto mod = [](int a, int m) { return ((a % m) + m) % m; };
  switch (pattern) {
    case 0: return mod(u, 2) == 0 && mod(v, 2) == 0;
    case 1: return mod(u + v, 4) == 0;
    case 2: return mod(u - v, 4) == 0;
    case 3: return mod(v, 4) == 0;
    case 4: return mod(u, 4) == 0;
    case 5: return mod(u, 6) == 0 || mod(v, 6) == 0;
    case 6: return mod(u + v, 8) == 0 || mod(u - v, 8) == 0;
    default:
      // Small plus signs of five pixels, centred at (4, 4) and (0, 0) of each 8 x 8 block, the
      // second by shifting both coordinates by 4. Pattern 7 and any number outside 0-6 come here.
      return std::abs(mod(u, 8) - 4) + std::abs(mod(v, 8) - 4) <= 1 ||
             std::abs(mod(u + 4, 8) - 4) + std::abs(mod(v + 4, 8) - 4) <= 1;
  }
}

void DrawTerritorySwatch(Bitmap* page, int x, int y, uint32_t colour, int pattern) {
  DrawFrame(page, x, y, 20, 20, 1, FrameColour(), 0, 0, 0, 0, 0);
  // Only the 18 x 18 inside of the frame is hatched. The pattern runs on page coordinates, while
  // the map's runs from the map's own corner, so the two can differ in phase but not in shape.
  for (int v = y + 1; v < y + 19; ++v)
    for (int u = x + 1; u < x + 19; ++u)
      if (TerritoryPatternAdmits(pattern, u, v)) SetPixel(page, u, v, colour);
}

void DrawTerritoryMap(Bitmap* page, int originX, int originY, int x, int y, int w, int h) {
  const int mw = g_MapWidth, mh = g_MapHeight;
  // The scale divides by the map size less one and is itself divided into 65536 below, so a map or
  // box of fewer than 2 in either direction would divide by zero.
  if (!g_MapCells || mw < 2 || mh < 2 || w < 2 || h < 2) return;
  Paint paints[kTerritoryIdLimit];
  TerritoryPaints(SelectedCompany(), TerritoryView(), paints);
  // Fit the map keeping its aspect.
  double f;
  int left = x, top = y, width = w, height = h;
  // The tighter direction sets the scale and the other is centred. A 100 x 100 map in a 300 x 200
  // box has 2 pixels per cell by height against 3 by width: f = 199 / 99 = 2.01, width 203, and
  // left moves in by 48.
  if (static_cast<double>(h) / mh <= static_cast<double>(w) / mw) {
    f = static_cast<double>(h - 1) / (mh - 1);
    width = static_cast<int>(mw * f + 2);
    if (width > w) width = w;
    left = x + (w - width) / 2;
  } else {
    f = static_cast<double>(w - 1) / (mw - 1);
    height = static_cast<int>(mh * f + 2);
    if (height > h) height = h;
    top = y + (h - height) / 2;
  }
  // 16.16 fixed point steps both ways, from page pixel to map cell and back. With f = 2.5 toPixel
  // is 163840, so cell 3 lands on pixel 7.
  const int64_t toCell = static_cast<int64_t>(65536.0 / f);
  const int64_t toPixel = static_cast<int64_t>(f * 65536.0);
  for (int v = 0; v < height; ++v) {
    const int64_t cy = (v * toCell) >> 16;
    if (cy >= mh) break;
    for (int u = 0; u < width; ++u) {
      const int64_t cx = (u * toCell) >> 16;
      // Rounding up the width can leave columns past the last cell: in the 100-cell example column
      // 202 maps to cell 100, which does not exist. The row loop stops for the same reason, before
      // MapCellAt is asked.
      if (cx >= mw) break;
      const MapCell& cell = *MapCellAt(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
      // Water is left as the blank page; only its shore markers are drawn later.
      if (TerrainClassOfType(MapCellTerrain(cell)) == kTerrainWater) continue;
      const uint32_t t = cell.territory < kTerritoryIdLimit ? cell.territory : 0;
      if (TerritoryPatternAdmits(paints[t].pattern, u, v)) SetPixel(page, left + u, top + v, paints[t].colour);
    }
  }
  // Borders and shores.
  if (g_CellOverlays)
    for (int32_t cy = 0; cy < mh; ++cy)
      for (int32_t cx = 0; cx < mw; ++cx) {
        const bool water = TerrainClassOfType(MapCellTerrain(*MapCellAt(cx, cy))) == kTerrainWater;
        // One marker per cell is enough, so the search of the cell's chain stops at the first
        // territory overlay, or the first terrain overlay on water. This pass follows the hatching
        // so that markers lie on top of it.
        for (const TileOverlay* o = g_CellOverlays[cy * mw + cx]; o; o = o->next) {
          const int layer = TileOverlayLayerOf(*o);
          if (layer == kOverlayTerritory || (layer == kOverlayTerrain && water)) {
            SetPixel(page, left + static_cast<int>((cx * toPixel) >> 16), top + static_cast<int>((cy * toPixel) >> 16),
                     Marker());
            break;
          }
        }
      }
  DrawFrame(page, left, top, width, height, 1, Background(), 0, 0, 0, 0, 0);
  // The hot spot over the map, at the page's screen place.
  Window* window = ScreenWindow(4);
  // The map is redrawn many times but gets one hot spot; an existing one is kept. Its place is
  // relative to the window: origin 100, left 20 and window x 30 give 90.
  if (window && !WindowFindControl(window, kMapSpot)) {
    HotSpotDesc d{};
    ControlDescPlace(&d, kMapSpot, kControlHotSpot, 19, originX + left - window->x, originY + top - window->y, width,
                     height);
    d.style = kStyleRectHit;
    WindowAddControl(window, HotSpotCreate(nullptr, &d));
  }
}

void DrawTerritoryPage(Bitmap* page, int ox, int oy, int p, int x, int y, int w, int h) {
  const Company* c = SelectedCompany();
  const int view = TerritoryView();
  // Even pages are the left ones and show the map in any view; odd pages carry the list or the
  // legend. The map ends 92 pixels above the bottom, leaving room for the three link rows, the
  // first at h - 82.
  if (p % 2 == 0) {
    DrawTerritoryMap(page, ox, oy, x, y + 10, w, h - 102);
    for (int k = 0; k < 3; ++k) {
      std::string text = GetText(LinkRowText(k));
      if (k == view) {
        char marked[256];
        FormatText(marked, sizeof marked, "< %1 >", text.c_str());
        text = marked;
      }
      AddPageTextLink(CompanyPageFont(), page, text.c_str(), ox, oy, x, y + h - 82 + 19 * k, w, 16, 0, 1,
                      GetText(LinkTipText(k)), 2714 + k);
    }
    return;
  }
  const int title = view == 0 ? 2523 : view == 1 ? 2524 : (FiguresMode() ? 3390 : 2525);
  Text(page, GetText(title), x, y + 20, w, 20, 0);
  if (view == 0) {
    const int32_t count = CountShownTerritories();
    // Ten territories per right page: p 1 shows entries 0-9, p 3 shows 10-19. The last page stops
    // at the count.
    const int32_t pair = (p + 1) / 2;
    const int32_t first = (pair - 1) * 10, end = pair * 10 < count ? pair * 10 : count;
    ImageList* marks = g_SharedImages[kCdMisc].images;
    CompanyPageImageAt(page, marks, 2, x + 148, y + 50);
    CompanyPageImageAt(page, marks, 1, x + 177, y + 50);
    const bool local = c && static_cast<int32_t>(c->id) == g_CurrentCompanyId;
    for (int32_t i = first, row = y + 80; i < end; ++i, row += 32) {
      const Territory* t = ShownTerritoryNth(i + 1);
      if (!t) break;
      DrawTerritorySwatch(page, x, row, ListColour(i), i % 8);
      Text(page, std::string(t->name, strnlen(t->name, sizeof t->name)), x + 30, row - 6, 115, 32);
      const uint8_t access = c && t->id < kTerritoryIdLimit ? c->territories[t->id].access : 0;
      Text(page, GetText(access & 1 ? 2360 : 2361), x + 145, row, 20, 20, 0);
      Text(page, GetText(access & 2 ? 2360 : 2361), x + 170, row, 20, 20, 0);
      // Buying is offered only for the current company's own book, and only in the first 32 rows,
      // so link ids stay within 2738-2769. The row number travels in the id.
      if (local && i < 32)
        AddPageTextLink(CompanyPageFont(), page, GetText(2362), ox, oy, x + 170, row, w - 170, 20, 3, 1,
                        GetText(2363), 2738 + i);
    }
  } else if (view == 1) {
    // The legend lists only classes that some shown territory has, and closes up over missing
    // ones. Without a company it stays empty.
    bool present[4] = {};
    const int32_t count = CountShownTerritories();
    for (int32_t n = 0; n < count; ++n)
      if (const Territory* t = ShownTerritoryNth(n + 1))
        if (c && t->id < kTerritoryIdLimit) present[c->territories[t->id].access & 3] = true;
    int row = y + 50;
    for (int cls = 0; cls < 4; ++cls) {
      if (!present[cls]) continue;
      DrawTerritorySwatch(page, x, row, ListColour(kClassColour[cls]), cls);
      Text(page, GetText(kClassLabel[cls]), x + 30, row, w - 30, 20);
      row += 28;
    }
  } else {
    const bool figures = FiguresMode();
    const int rows = figures ? 13 : 10;
    for (int i = 0, row = y + 50; i < rows; ++i, row += 28) {
      // Spreads the legend rows over the ramp from level 0 to 63: of the 13 rows in figures mode,
      // row 6 gets 31.5, cut to 31. Row 0 there uses the background, as MeasureLevel does for
      // level 0.
      const int level = static_cast<int>(std::trunc(i / (figures ? 12.0 : 9.0) * 63.0));
      DrawTerritorySwatch(page, x, row, figures && i == 0 ? Background() : GreenRedRamp[level], 0);
      Text(page, GetText(figures ? 3354 + i : 2489 + i), x + 30, row, w - 30, 20);
    }
  }
}

namespace {

std::string BoxLine(const char* label, const char* value) {
  return std::string("{[HJL]") + label + ":}{[HJR]" + value + "}\n";
}

// The price each purchase button of the rights box shows (-1: no button),
// and whether a click found it moved while the box was open.
int32_t g_RightsBoxPrices[2] = {-1, -1};
bool g_RightsBoxStale = false;

void ShowRightsBox(int32_t row);

}  // namespace

// The game runs under the rights box: the company's standing, and with it a
// right's price, may move before the click. A right is bought only at the
// price the player saw; moved, the box opens again with the price now.
void ShowTerritoryBuyBox(int32_t row) {
  const Company* c = SelectedCompany();
  if (!c) return;
  const uint32_t id = c->id;
  // Each round reads the standing and the prices afresh. It repeats only after a click at an
  // outdated price, and stops if the selection is gone or another company was selected meanwhile.
  do {
    g_RightsBoxStale = false;
    ShowRightsBox(row);
  } while (g_RightsBoxStale && SelectedCompany() && SelectedCompany()->id == id);
}

namespace {

void ShowRightsBox(int32_t row) {
  Company* c = SelectedCompany();
  const Territory* t = ShownTerritoryNth(row + 1);
  if (!c || !t || t->id == 0 || t->id >= kTerritoryIdLimit) return;
  TerritoryBoxTerritory = static_cast<int32_t>(t->id);
  // Ten named steps of 1000: a standing of 7350 gives step 7, and a full 10000 is held at 9.
  int32_t level = CompanyTerritoryStanding(c, TerritoryBoxTerritory) / 1000;
  level = level < 0 ? 0 : (level > 9 ? 9 : level);
  char head[1024];
  const std::string name(t->name, strnlen(t->name, sizeof t->name));
  FormatText(head, sizeof head, "%1\n\n%2\n\n{[HJL]%3:}{[HJR]%4}\n\n", GetText(2351), name.c_str(), GetText(2352),
             GetText(2489 + level));
  std::string text = head;
  const uint8_t held = c->territories[t->id].access;
  // A restricted territory has two separate rights, bits 0 and 1 of the access byte, each with its
  // own line; any other has the one line for bit 0.
  for (int i = 0; i < (t->restricted ? 2 : 1); ++i)
    text += BoxLine(GetText(t->restricted ? 2452 + i : 2353), GetText(held >> i & 1 ? 452 : 453));
  if (FiguresMode()) {
    char a[32], b[32];
    std::snprintf(a, sizeof a, "%u", t->variables[0]);
    std::snprintf(b, sizeof b, "%u", t->variables[1]);
    text += "\n" + BoxLine(GetText(3346), a) + BoxLine(GetText(3347), b) + "\n";
  }
  const int32_t k = TerritoryAccessPurchasable(static_cast<int32_t>(c->id), TerritoryBoxTerritory);
  // Room for k button rows of 54 with gaps of 10: one needs 54, two need 118, none needs 0.
  // TerritoryBuyBoxBuild steps by the same 64, so both must change together.
  const int content = 54 * k + 10 * (k > 1 ? k - 1 : 0);
  ShowMessageBox(text.c_str(), 1, -1, -1, nullptr, 0, content, TerritoryBuyBoxBuild, TerritoryBuyBoxFilter);
}

}  // namespace

void TerritoryBuyBoxBuild(Window* window, int x, int y, int w, int h) {
  const Company* c = SelectedCompany();
  const Territory* t = LiveTerritory(TerritoryBoxTerritory);
  if (!c || !t || t->id >= kTerritoryIdLimit) return;
  int bottom = y + h;
  // Built from the bottom up, so right 0 ends above right 1, and a right that is not offered takes
  // no space. Its price is reset to -1 first, so none from an earlier box remains.
  for (int i = 1; i >= 0; --i) {
    g_RightsBoxPrices[i] = -1;
    if (!TerritoryRightOffered(*c, TerritoryBoxTerritory, i)) continue;
    // Remembered for the filter, which compares it with the price at the click.
    g_RightsBoxPrices[i] = TerritoryAccessPrice(c, TerritoryBoxTerritory, i);
    char price[64], text[512];
    FormatMoney(price, sizeof price, 2, sizeof price - 1, g_RightsBoxPrices[i]);
    FormatText(text, sizeof text, GetText(t->restricted ? 2459 + i : 2349), price);
    TextEditDesc d{};
    ControlDescPlace(&d, 4605 + i, kControlTextEdit, 3, x, bottom - 54, w - 124, 54);
    d.fontNumber = 2;
    d.textColour = 1;
    d.editable = 0;
    d.text = text;
    if (TextEdit* e = EditCreate(nullptr, &d)) WindowAddControl(window, e);
    AddImageButton(window, static_cast<uint16_t>(4601 + i), x + w - 106, bottom - 54, 110, 54, "eagled.imb", 7, 8,
                   GetText(2350));
    bottom -= 64;
  }
}

int TerritoryBuyBoxFilter(Window*, UiMessage* m) {
  if (m->code != 203 || m->a < 4601 || m->a > 4604) return 1;
  Company* c = SelectedCompany();
  if (!c) return 1;
  const int32_t right = static_cast<int32_t>(m->a - 4601);
  const int32_t shown = right < 2 ? g_RightsBoxPrices[right] : -1;
  // The offer and the price are asked again at the click. If either changed, nothing is bought:
  // the flag makes ShowTerritoryBuyBox open a new box once code 201 has ended this one.
  if (!TerritoryRightOffered(*c, TerritoryBoxTerritory, right) ||
      TerritoryAccessPrice(c, TerritoryBoxTerritory, right) != shown) {
    g_RightsBoxStale = true;
    m->code = 201;
    return 1;
  }
  // The box closes only when the request is accepted; otherwise it stays open.
  if (CompanyRequestTerritoryAccess(c, TerritoryBoxTerritory, right)) m->code = 201;
  return 1;
}

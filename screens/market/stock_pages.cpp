// What the stock market's page shows: the market page (the viewed player,
// the portraits of the players in play, a page of companies with their
// prices, the player's holdings and the trade links) and the company page
// (figures, the largest shareholders and a chart of the toggled series).
#include <cstdio>
#include <cstring>
#include <string>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/company_report_rows.h"
#include "economy/market/holdings.h"
#include "economy/market/share_price.h"
#include "economy/market/shareholders.h"
#include "economy/player.h"
#include "economy/player_edits.h"
#include "engine/display/pixel_format.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "screens/company/company_screen.h"
#include "screens/company/page_art.h"
#include "screens/company/page_links.h"
#include "screens/manager/screen_manager.h"
#include "screens/market/line_chart.h"
#include "screens/market/stock_screen.h"
#include "ui/controls/control_base.h"
#include "ui/controls/hot_spot.h"
#include "ui/controls/picture.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

namespace {

// Indexes into g_SharedImages: the company logos, the small portraits beside the shareholders and
// the large portrait of the viewed player.
constexpr int kLogos = 43, kSmallPortraits = 14, kLargePortraits = 13;
// Red, green and blue as Rgb5ToPixel takes them, indexed by series number. StockChartSeries and
// StockChartToggleDraw both read this table, so a chart line matches the sample in its toggle box.
constexpr uint8_t kSeriesColour[6][3] = {{0, 0, 16}, {0, 16, 0}, {20, 0, 0}, {18, 12, 0}, {16, 0, 16}, {0, 24, 14}};

Window* Win() { return ScreenWindow(10); }

std::string Money(int style, double v) {
  char b[64];
  FormatMoney(b, sizeof b, style, sizeof b - 1, v);
  return b;
}
std::string Number(double v) {
  char b[64];
  FormatNumber(b, sizeof b, 7, sizeof b - 1, 1, v);
  return b;
}
// The numbered text serves as the format itself, so it must be one that takes a single string.
std::string Fill(int32_t text, const std::string& a) {
  char b[512];
  FormatText(b, sizeof b, GetText(text), a.c_str());
  return b;
}
// Zero counts as not negative and gets [C3].
const char* Colour(double v) { return v < 0 ? "[C5]" : "[C3]"; }

// The box is passed twice, as position and size and again as inclusive corners, hence the - 1: x =
// 10 and w = 5 end at 14.
void Text(Font* f, const std::string& t, int x, int y, int w, int h, int colour, int hj, int vj) {
  DrawText(f, &ScreenBitmap, t.c_str(), x, y, w, h, colour, hj, vj, 1, x, y, x + w - 1, y + h - 1, 0);
}

ImageList* Set(int n) { return g_SharedImages[n].images; }

// A picture control of an image set's frame (made once per page view).
void AddStockPicture(Window* w, uint32_t id, int x, int y, int pw, int ph, const char* set, int frame,
                     const char* status, uint16_t infoKind, uint16_t infoId) {
  // Drawing runs again on each repaint, so an id already in the window is left alone. A changed
  // frame or status text therefore shows only after the old control has been deleted.
  if (WindowFindControl(w, id)) return;
  PictureDesc d{};
  // Callers give screen coordinates; the control is placed relative to its window.
  ControlDescPlace(&d, id, kControlPicture, 6, x - w->x, y - w->y, pw, ph);
  d.imageName = const_cast<char*>(set);
  d.frame = static_cast<int16_t>(frame);
  d.style = kStyleRectHit;
  d.infoKind = infoKind;
  d.infoId = infoId;
  // The descriptor points at this local buffer, which has to stay in scope until PictureCreate
  // returns. A missing or empty status becomes a null pointer, and a longer one is cut to 255
  // bytes.
  char tip[256];
  std::snprintf(tip, sizeof tip, "%s", status ? status : "");
  d.statusText = tip[0] ? tip : nullptr;
  if (Picture* p = PictureCreate(nullptr, &d)) WindowAddControl(w, p);
}

// Returns the control that already has this id, with its old info id and place, so a spot that
// should name something else must be deleted first.
Control* AddSpot(Window* w, uint32_t id, int x, int y, int sw, int sh, uint16_t infoKind, uint16_t infoId,
                 const char* status) {
  if (Control* c = WindowFindControl(w, id)) return c;
  HotSpotDesc d{};
  ControlDescPlace(&d, id, kControlHotSpot, 5, x - w->x, y - w->y, sw, sh);
  d.style = kStyleRectHit;
  d.infoKind = infoKind;
  d.infoId = infoId;
  char tip[256];
  std::snprintf(tip, sizeof tip, "%s", status ? status : "");
  d.statusText = tip[0] ? tip : nullptr;
  HotSpot* s = HotSpotCreate(nullptr, &d);
  WindowAddControl(w, s);
  return s;
}

// Takes the tip as a text number and the caption as a finished string. The id is what StockLink
// later receives, and PageLinkOwner must be set before the call, as StockWindowDraw does.
void Link(Font* f, const std::string& text, int x, int y, int w, int h, int hj, int32_t tip, int32_t id) {
  AddPageTextLink(f, &ScreenBitmap, text.c_str(), 0, 0, x, y, w, h, hj, 0, GetText(tip), id);
}

// Paints the page and, on the way, creates the controls that are not there yet. Layout and row
// numbering must agree with StockRowsPerPage and StockLink, which turn a clicked row back into a
// company.
void DrawMarketPage(Font* f, int x, int y, int w, int) {
  Window* win = Win();
  Player* viewed = LivePlayer(g_StockScreen.viewedPlayer);
  const uint32_t players = ActivePlayerCount();
  if (viewed) {
    CompanyPageImageCentred(&ScreenBitmap, Set(kLargePortraits), PlayerPortraitShown(viewed->portrait), x + 15, y, 60,
                            110);
    const double cash = viewed->cash, held = PlayerHoldingsValue(viewed, 0);
    char name[sizeof viewed->name + 1];
    // The precision stops the read at the end of the name field even if it holds no terminator;
    // the local buffer has one byte more for it.
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof viewed->name), viewed->name);
    std::string t = std::string("{[HJC]") + name + "}\n";
    t += std::string("{[HJL]") + GetText(31) + ":}{[HJR]" + Colour(cash) + Money(1, cash) + " }\n";
    t += std::string("{[HJL]") + GetText(42) + ":}{[U1][HJR]" + Colour(held) + "   " + Money(1, held) + " }\n";
    t += std::string("{[HJL]") + GetText(139) + ":}{[HJR]" + Colour(cash + held) + Money(1, cash + held) + " }\n";
    const StockBox box = StockFiguresBox(x, y);
    Text(f, t, box.x, box.y, box.w, box.h, 3, 2, 1);
    // This extra line is the reason the company list starts lower and holds at most five rows when
    // margin_checks is set.
    if (g_GameState.margin_checks) {
      Text(f, std::string(GetText(2261)) + ":", x + 5, y + 105, 148, 25, 3, 2, 0);
      Text(f, Money(1, PlayerMarginValue(viewed) + cash) + " ", x + 159, y + 105, 71, 25, 3, 3, 0);
    }
  }
  // The players in play, in rows of up to eight; the viewed one framed.
  if (win && players > 0 && !WindowFindControl(win, 2950)) {
    // At most 32 portraits, the same number of ids from 2950 on that StockLink accepts.
    const int n = static_cast<int>(players < 32 ? players : 32);
    // q is the number of rows and p the portraits per row, spread evenly rather than filling rows
    // of eight: 9 players give q = 2 and p = 5, so rows of 5 and 4.
    const int q = (n - 1) / 8 + 1, p = (n - 1) / q + 1;
    // Centres the block within eight columns of 37 pixels: with p = 5 it moves right by 3 * 37 / 2
    // = 55. A single row is also set 20 pixels lower.
    const int x0 = x + (8 - p) * 37 / 2 + 264, y0 = q == 1 ? y + 28 : y + 8;
    for (int i = 0; i < n; ++i) {
      Player* pl = ActivePlayerNth(static_cast<uint32_t>(i));
      if (!pl) continue;
      const int px = x0 + 37 * (i % p), py = y0 + 40 * (i / p);
      char name[sizeof pl->name + 1];
      std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof pl->name), pl->name);
      AddStockPicture(win, 2950 + static_cast<uint32_t>(i), px, py, 30, 35, "port_14.imb",
                      PlayerPortraitShown(pl->portrait), Fill(234, name).c_str(), kInfoPerson,
                      static_cast<uint16_t>(pl->id));
      // The frame is made in the same pass as the portraits, so it moves to another player only
      // once ClearStockWindowControls has removed them all.
      if (pl == viewed) AddStockPicture(win, 2902, px - 1, py - 3, 32, 40, "stockdtl.imb", 8, nullptr, 0, 0);
    }
  }
  // Each step down is 41 pixels, exactly one company row, and StockRowsPerPage gives up one row
  // for it: 90, 131 and 172 go with 6, 5 and 4 rows. Change the two together.
  const int hy = y + (players > 24 ? 172 : players > 16 || g_GameState.margin_checks ? 131 : 90);
  // Column headings over the name, price, holding, value and trade columns.
  Text(f, std::string("[U2]") + GetText(41), x + 54, hy + 30, 160, 20, 3, 2, 4);
  // The right edge falls at x + w - 279, the same margin as [MR279] in the rows below; the next
  // two headings pair with [MR202] and [MR100] in the same way.
  Text(f, std::string("[U2]") + GetText(43), x + 300, hy + 30, w - 279 - 300, 20, 3, 3, 4);
  Text(f, std::string("[U2]") + GetText(44), x + 300, hy + 30, w - 202 - 300, 20, 3, 3, 4);
  Text(f, std::string("[U2]") + GetText(45), x + 300, hy + 30, w - 100 - 300, 20, 3, 3, 4);
  Text(f, std::string("[U2]") + GetText(46), x + w - 90, hy + 30, 80, 20, 3, 0, 4);
  const int32_t R = StockRowsPerPage();
  const int32_t companies = static_cast<int32_t>(ActiveCompanyCount());
  // In this mode page counts screenfuls, so row r shows the company at roster index page * R + r.
  const int32_t first = g_StockScreen.page * R;
  const int32_t last = first + R < companies ? first + R : companies;
  // Trade links appear only while the viewed player is the current one, since StockBuy and
  // StockSell act for the current player whoever is shown.
  const bool local = viewed && static_cast<int32_t>(viewed->id) == g_CurrentPlayerId;
  for (int32_t c = first; c < last; ++c) {
    Company* company = ActiveCompanyNth(static_cast<uint32_t>(c));
    if (!company) continue;
    const int r = c - first, ry = hy + 54 + 41 * r;
    if (r > 0) DrawLine(&ScreenBitmap, x + 6, ry - 4, x + w - 7, ry - 4, Rgb5ToPixel(20, 18, 14), 0, 0, 0, 0, 0, 0);
    CompanyPageImageCentred(&ScreenBitmap, Set(kLogos), company->logo_slot, x + 6, ry + 1, 40, 40);
    char name[sizeof company->name + 1];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof company->name), company->name);
    Text(f, name, x + 54, ry + 2, 160, 39, 3, 2, 0);
    const double price = CompanyStockPrice(company, 0, 0);
    // Holdings are indexed by roster position and read for the first 36 companies; later ones show
    // 0. A negative holding also makes the value column negative.
    const int32_t holding = viewed && c < 36 ? viewed->holdings[c] : 0;
    const char* col = holding < 0 ? "[C5]" : "[C3]";
    const std::string row = "{[HJR][N1][MR279]" + Money(2, price) + "}{[HJR][N1][MR202]" + col + Number(holding) +
                            "}{[HJR][N1][MR100]" + col + Money(2, holding * price) + "}";
    Text(f, row, x, ry + 2, w, 39, 3, 2, 0);
    if (local) {
      // The first test allows margin, the second does not. A purchase possible only on margin gets
      // its caption in parentheses and another tip; StockBuy repeats both tests on the click.
      if (PlayerCanBuyShares(viewed, c, 1, 0)) {
        const bool plain = PlayerCanBuyShares(viewed, c, 0, 0);
        const std::string caption = plain ? GetText(305) : "(" + std::string(GetText(305)) + ")";
        Link(f, caption, x + w - 96, ry + 1, 44, 19, 0, plain ? 306 : 2160, 2910 + r);
      }
      // The same scheme for selling, where the parentheses mark a short sale.
      if (PlayerCanSellShares(viewed, c, 1, 0, 0)) {
        const bool plain = PlayerCanSellShares(viewed, c, 0, 0, 0);
        const std::string caption = plain ? GetText(307) : "(" + std::string(GetText(307)) + ")";
        Link(f, caption, x + w - 52, ry + 1, 50, 19, 0, plain ? 308 : 2161, 2920 + r);
      }
    }
    Link(f, GetText(309), x + w - 92, ry + 20, 84, 19, 0, 310, 2930 + r);
    // These ids lie outside the range ClearStockWindowControls deletes, so whoever changes the
    // rows must also delete 3020 to 3055.
    if (win) AddSpot(win, 3020 + static_cast<uint32_t>(r), x + 11, ry - 3, 185, 40, kInfoCompany,
                     static_cast<uint16_t>(company->id), nullptr);
  }
}

// Here page is a roster index and not a screenful, so the previous and next links step from
// company to company.
void DrawCompanyPage(Font* f, int x, int y, int w, int h) {
  Window* win = Win();
  const int32_t index = g_StockScreen.page;
  // The roster may have moved under the page: only a company in play draws.
  Company* company = index >= 0 && index < static_cast<int32_t>(ActiveCompanyCount())
                         ? ActiveCompanyNth(static_cast<uint32_t>(index))
                         : nullptr;
  if (!company) return;
  if (win) AddSpot(win, 3020, 505, 84, 383, 45, kInfoCompany, static_cast<uint16_t>(company->id), nullptr);
  // The six toggles are made and deleted as a group, so finding the first stands for all. Each is
  // an empty picture whose drawing is handed to StockChartToggleDraw.
  if (win && !WindowFindControl(win, 2940))
    for (int k = 0; k < 6; ++k) {
      // The 24 pixel step equals that of the income rows below, which puts toggle k beside row k.
      AddStockPicture(win, 2940 + static_cast<uint32_t>(k), x + 256, y + 103 + 24 * k, 19, 19, "", 0, GetText(421), 0, 0);
      WindowSendMessage(win, 128, 2940 + static_cast<uint32_t>(k), reinterpret_cast<uintptr_t>(&StockChartToggleDraw), 0);
    }
  char name[sizeof company->name + 1];
  std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof company->name), company->name);
  const int tw = 380;
  // The two logos flank the name box at equal distance: the left one ends 10 pixels before it (50
  // - 40) and the right one starts 10 pixels after it.
  CompanyPageImageCentred(&ScreenBitmap, Set(kLogos), company->logo_slot, x + (w - tw) / 2 - 50, y + 44, 40, 40);
  CompanyPageImageCentred(&ScreenBitmap, Set(kLogos), company->logo_slot, x + (w + tw) / 2 + 10, y + 44, 40, 40);
  Text(f, name, x + (w - tw) / 2, y + 44, tw, 40, 3, 0, 0);
  Text(f, std::string("[U2]") + GetText(231), x + 20, y + 78, 150, 20, 3, 2, 4);
  Text(f, std::string("[U2]") + GetText(232), x + 100, y + 78, 140, 20, 3, 3, 4);
  Text(f, std::string("[U2]") + GetText(233), x + 317, y + 78, 180, 20, 3, 2, 4);
  Text(f, std::string("[U2]") + GetText(44), x + 502, y + 78, 60, 20, 3, 3, 4);
  const int32_t year = g_GameState.date.year;
  for (uint32_t k = 0; k < 6; ++k) {
    char value[kCompanyRowTextSize];
    CompanyIncomeRowText(company, value, static_cast<uint32_t>(year), k);
    const std::string row = std::string("{[HJL]") + GetText(static_cast<int32_t>(1005 + k)) + ":}{[HJR][N1]" + value + "}";
    Text(f, row, x + 20, y + 103 + 24 * static_cast<int>(k), 220, 19, 3, 2, 0);
  }
  // The three largest holders, then the shares the rest hold.
  int32_t holders = CompanyCountShareholders(company, 1);
  if (holders > 3) holders = 3;
  int32_t listed = 0;
  for (int32_t r = 0; r < holders; ++r) {
    // Ranks count from 1. The result is a position in the player roster, negative when there is no
    // such holder.
    const int32_t slot = CompanyNthShareholder(company, r + 1, 1);
    Player* pl = slot >= 0 ? ActivePlayerNth(static_cast<uint32_t>(slot)) : nullptr;
    if (!pl) continue;
    const int ry = y + 97 + 40 * r;
    const int32_t held = index < 36 ? pl->holdings[index] : 0;
    // Short positions do not reduce the sum: holdings of 400 and -50 out of 1000 shares list 400
    // and leave 600 for the rest.
    if (held > 0) listed += held;
    char pname[sizeof pl->name + 1];
    std::snprintf(pname, sizeof pname, "%.*s", static_cast<int>(sizeof pl->name), pl->name);
    Text(f, pname, x + 357, ry, 135, 36, 3, 2, 0);
    Text(f, Number(held), x + 502, ry, 60, 36, held < 0 ? 5 : 3, 3, 0);
    CompanyPageImageCentred(&ScreenBitmap, Set(kSmallPortraits), PlayerPortraitShown(pl->portrait), x + 317, ry, 40, 36);
    if (win) AddSpot(win, 2950 + static_cast<uint32_t>(r), x + 317, ry, 250, 40, kInfoPerson,
                     static_cast<uint16_t>(pl->id), nullptr);
  }
  // Follows directly on the last holder's place, so with no holders it takes the top one.
  const int oy = y + 97 + 40 * holders;
  CompanyPageImageCentred(&ScreenBitmap, Set(kSmallPortraits), 0, x + 317, oy, 40, 36);
  // Held at 0 when the listed holdings reach or exceed the shares outstanding.
  const std::string others = std::string("{[HJL]") + GetText(19) + "}{[HJR]" +
                             Number(static_cast<double>(company->shares_outstanding) > listed
                                        ? static_cast<double>(company->shares_outstanding) - listed
                                        : 0.0) +
                             "}";
  Text(f, others, x + 357, oy, 205, 36, 3, 2, 0);

  // The chart of the toggled series.
  ChartSeries series[6];
  // Each series points into this array, so it must outlive the DrawLineChart call.
  float values[6][10];
  int32_t firstYear = 0, years = 0;
  const int32_t n = StockChartSeries(company, year, g_StockScreen.chartToggles, series, values, &firstYear, &years);
  // Worked out from the same toggles StockChartSeries uses, so formats and ratio fit the axis
  // numbers in the series.
  const StockChartLayout layout = StockChartAxes(g_StockScreen.chartToggles);
  // The chart ends at y + h - 50, clear of the page links at y + h - 30. The zeros are only
  // measured, to reserve label width on both sides.
  DrawLineChart(layout.ratio, &ScreenBitmap, x + 20, y + h - 170, w - 40, 120, n, series, f, "00000", "00000",
                firstYear, 1, years, layout.format[0], layout.format[1]);
}

}  // namespace

StockBox StockFiguresBox(int x, int y) {
  // From just right of the portrait's box to the right edge of the buying
  // power figure: a label and a figure of millions side by side, and a
  // player's full name on one line.
  return StockBox{x + 78, y + 5, 152, 90};
}

// Fills series and values without gaps and returns how many are in use. A null company gives two
// years of zeros, because its founding year is then taken as the current one.
int32_t StockChartSeries(const Company* company, int32_t currentYear, const int32_t toggles[6], ChartSeries series[6],
                         float values[6][10], int32_t* firstYear, int32_t* years) {
  *years = StockChartYears(currentYear, company ? company->founding_year : currentYear);
  *firstYear = currentYear - *years + 1;
  const StockChartLayout layout = StockChartAxes(toggles);
  int32_t n = 0;
  for (int k = 0; k < 6; ++k) {
    if (!toggles[k] || layout.axis[k] < 0) continue;
    for (int j = 0; j < *years; ++j) {
      const double v = company ? CompanyStatisticByYear(company, *firstYear + j, k) : 0.0;
      // Series 5 is a fraction shown on a percent axis: 0.125 is stored as 12.5.
      values[n][j] = static_cast<float>(k == 5 ? v * 100.0 : v);
    }
    // The series borrows the caller's row of values, indexed by n and not k, since switched-off
    // series take no row.
    series[n] = ChartSeries{*years, Rgb5ToPixel(kSeriesColour[k][0], kSeriesColour[k][1], kSeriesColour[k][2]), 0,
                            layout.axis[k], values[n]};
    ++n;
  }
  return n;
}

// Draw callback of the page control, installed by StockScreenBuild. Because drawing also creates
// controls and links, measuring and animation passes must leave before any of it.
void StockWindowDraw(int, int, int, int, int x, int y, int w, int h, int) {
  if (MeasureMode || AnimationPass || w <= 0 || h <= 0 || !ScreenBitmap.pixels) return;
  Font* f = CompanyPageFont();
  // Links made from here on belong to owner 4, which StockScreenBuild registered with its window
  // and hover handler; -1 at the end keeps later links from being counted to this page.
  PageLinkOwner = 4;
  if (g_StockScreen.mode == 2)
    DrawCompanyPage(f, x, y, w, h);
  else
    DrawMarketPage(f, x, y, w, h);
  if (StockHasPrevPage()) Link(f, GetText(303), x + 24, y + h - 30, w / 2 - 50, 19, 0, 304, 2900);
  if (StockHasNextPage()) Link(f, GetText(301), x + w / 2 + 54, y + h - 30, w / 2 - 50, 19, 0, 302, 2901);
  PageLinkOwner = -1;
}

// The control's id tells which series it stands for. The box is repainted first, so switching a
// series off wipes its sample.
void StockChartToggleDraw(int id, int, int, int, int x, int y, int w, int h, int) {
  if (MeasureMode || AnimationPass || !ScreenBitmap.pixels) return;
  const int k = id - 2940;
  FillBox(&ScreenBitmap, x, y, w, h, Rgb5ToPixel(30, 29, 25), 0, 0, 0, 0, 0);
  DrawFrame(&ScreenBitmap, x, y, w, h, 1, Rgb5ToPixel(12, 10, 8), 0, 0, 0, 0, 0);
  if (k < 0 || k >= 6 || !g_StockScreen.chartToggles[k]) return;
  const uint32_t colour = Rgb5ToPixel(kSeriesColour[k][0], kSeriesColour[k][1], kSeriesColour[k][2]);
  // Leaves two pixels free at either end: in a box 19 wide the line runs from x + 2 to x + 16.
  DrawLine(&ScreenBitmap, x + 2, y + h / 2, x + w - 3, y + h / 2, colour, 0, 0, 0, 0, 0, 0);
  DrawChartPoint(&ScreenBitmap, x + w / 2, y + h / 2, colour);
}

/*
 * Shows the year-end report as a modal book of five pages: cover, company, report text, company
 * rankings and player rankings. ShowYearEndReport copies the saved record into g_Report, makes it
 * fit to draw, opens the window and runs it until YearEndProc closes it. Clicks and keys go
 * through YearEndSetPage and YearEndSetSubPage, which change the shared state, delete the old page
 * links and message the page control; YearEndPageDraw then draws from that state and makes the
 * links again. The window must be loaded and its draw procedures set before the first page is
 * chosen.
 */
#include "screens/company/year_end_report.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "economy/company.h"
#include "economy/manager_table.h"
#include "economy/player.h"
#include "economy/player_edits.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/pack.h"
#include "platform/core/pixel_convert.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "scenario/game_file_header.h"
#include "screens/company/company_screen.h"
#include "screens/company/page_art.h"
#include "screens/company/page_links.h"
#include "screens/dialogs/message_box.h"
#include "screens/market/line_chart.h"
#include "sim/clock/game_tick.h"
#include "ui/controls/control_base.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

namespace {

constexpr int kLinkOwner = 5;
constexpr int kBigLogos = 11, kSmallLogos = 12, kPortraits = 14;
constexpr int kRows = 6;
// The width and page height used to count the report text's sub-pages. DrawReportText wraps at w -
// 95 and scrolls by h - 101, so count and drawing agree for a page box of 499 x 500; a change to
// one side needs the other.
constexpr int kReportWrap = 404, kReportPage = 399;
constexpr int kLayoutX = 232, kLayoutY = 31;
// Beyond what the number formats write: a figure read from a file is held
// within it.
constexpr double kLargestFigure = 1e13;
// Five-bit red, green and blue for each row of a page. The square beside a name and that row's
// chart line use the same entry, which is how the reader matches them.
constexpr uint8_t kRowColour[kRows][3] = {{0, 0, 16}, {0, 16, 0}, {20, 0, 0}, {18, 12, 0}, {16, 0, 16}, {0, 24, 14}};
constexpr int32_t kTabCaption[4] = {1388, 3028, 1389, 1390};
// The tab links' places per page (window coordinates).
constexpr int16_t kTabPlace[5][4][2] = {
    {{490, 48}, {491, 140}, {492, 232}, {493, 324}}, {{488, 47}, {489, 139}, {490, 231}, {491, 323}},
    {{491, 49}, {488, 138}, {489, 230}, {490, 322}}, {{490, 48}, {491, 140}, {488, 229}, {489, 321}},
    {{489, 47}, {490, 139}, {491, 228}, {488, 320}},
};

// The state shared by the draw procedures, the message procedure and the page changes. The shown
// record is a copy, so the pages stay the same while the game runs on under the window.
struct ReportWindow {
  int open = 0;
  Window* window = nullptr;
  int page = -1;
  int sub = 0;
  // The report's own hovered link, put into HoveredPageLink only while the page is drawn.
  int32_t hovered = -1;
  Font* font = nullptr;
  YearEndReportData shown{};
};
ReportWindow g_Report;

// Looks the sound up by name and plays the first match; an unknown name is silent. The comparison
// is bounded by the field, which may be filled without a terminator.
void Play(const char* name) {
  for (const SoundDesc& d : g_SoundDescs)
    if (d.name[0] && std::strncmp(d.name, name, sizeof d.name) == 0) {
      SfxPlay(&d, 0, 100, -1, 0);
      return;
    }
}

double Showable(double v) {
  // Infinity and not-a-number become 0, since the clamp below could not hold a not-a-number: it
  // fails both comparisons.
  if (!std::isfinite(v)) return 0.0;
  return v > kLargestFigure ? kLargestFigure : v < -kLargestFigure ? -kLargestFigure : v;
}

std::string Money(double v) {
  char b[64];
  FormatMoney(b, sizeof b, 2, sizeof b - 1, v);
  return b;
}
std::string Number(int style, double v) {
  char b[64];
  FormatNumber(b, sizeof b, style, sizeof b - 1, 1, v);
  return b;
}
std::string Fill(int32_t text, const std::string& a = "", const std::string& b = "") {
  char out[1024];
  FormatText(out, sizeof out, GetText(text), a.c_str(), b.c_str());
  return out;
}
// Rounds down, not toward zero: 1999 becomes 1000 and -1500 becomes -2000.
double Thousands(double v) { return std::floor(v / 1000.0) * 1000.0; }

void Text(Font* f, const std::string& t, int x, int y, int w, int h, int hj, int vj, int clipY1 = -1) {
  if (!f || w <= 0 || h <= 0) return;
  DrawText(f, &ScreenBitmap, t.c_str(), x, y, w, h, 3, hj, vj, 1, x, y, x + w - 1, clipY1 >= 0 ? clipY1 : y + h - 1, 0);
}

std::string Name(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}

ImageList* Set(int n) { return g_SharedImages[n].images; }

// Pages needed at six rows each: 6 gives 1 and 7 gives 2. Zero is answered first because n - 1
// would wrap around in unsigned arithmetic; an empty ranking still has one page.
int Parts(uint32_t n) { return n == 0 ? 1 : static_cast<int>((n - 1) / kRows + 1); }

// A ranked row: the picture, the name and the value in one line; the value
// is shown even for a record no longer in play, which draws no name.
void RankRow(Font* f, int x, int y, int w, int row, bool highlight, bool chart, ImageList* set, int32_t frame,
             const std::string& name, double value) {
  // The row counts from the top of the page, not of the ranking, and must stay below kRows because
  // it also picks the colour.
  const int ry = y + 74 + 40 * row;
  if (highlight)
    FillBox(&ScreenBitmap, x - 4, ry - 2, (chart ? w - 17 : w - 23), 44, Rgb5ToPixel(29, 26, 18), 0, 0, 0, 0, 0);
  if (set && frame >= 0) CompanyPageImageCentred(&ScreenBitmap, set, frame, x, ry, 44, 44);
  if (chart)
    FillBox(&ScreenBitmap, x + 48, ry + 19, 6, 6,
            Rgb5ToPixel(kRowColour[row][0], kRowColour[row][1], kRowColour[row][2]), 0, 0, 0, 0, 0);
  const std::string line = "{[hjl]" + name + "}{[hjr]" + Money(Thousands(value)) + "}";
  Text(f, line, x + 58, ry + 12, w - 98, 22, 2, 1);
}

// A ranking's history, copied out of the packed record.
struct History {
  double rows[kYearEndCompanies][kYearEndHistory];
};
// Doubles in a packed record may be misaligned, so they are copied out as bytes. Rows that the
// field does not fill stay zero; bytes must not exceed the size of History.
History HistoryOf(const void* field, size_t bytes) {
  History h{};
  std::memcpy(h.rows, field, bytes);
  return h;
}

// Reads the i-th 32-bit id by copying bytes, for the same alignment reason. The caller keeps i
// within the list.
uint32_t IdAt(const void* field, int i) {
  uint32_t id = 0;
  std::memcpy(&id, static_cast<const uint8_t*>(field) + 4 * static_cast<size_t>(i), sizeof id);
  return id;
}

void RankChart(Font* f, const YearEndReportData& r, int x, int y, int w, const History& history, int first, int last) {
  const int years = static_cast<int>(r.years);
  // A single year has no line to draw.
  if (years < 2) return;
  ChartSeries series[kRows];
  float values[kRows][kYearEndHistory];
  int n = 0;
  for (int row = first; row <= last; ++row, ++n) {
    // The history runs from the newest year back, while the chart goes from the oldest on, so the
    // order is turned round: with 3 years the points are entries 2, 1 and 0. For a report of 1950
    // the first label is then 1950 - 3 + 1 = 1948.
    for (int j = 0; j < years; ++j) values[n][j] = static_cast<float>(history.rows[row][years - 1 - j]);
    // Each series points into the local values array, so it is good only until this function
    // returns. Colours count from the page's first row, as in RankRow.
    series[n] = ChartSeries{years, Rgb5ToPixel(kRowColour[n][0], kRowColour[n][1], kRowColour[n][2]), 0, 0, values[n]};
  }
  if (!f) return;
  DrawLineChart(0.0, &ScreenBitmap, x + 8, y + 335, w - 40, 128, n, series, f, "00000", "",
                static_cast<int32_t>(r.year) - years + 1, 1, years, 0, -1);
}

void DrawCover(const YearEndReportData& r, Font* f, int x, int y) {
  std::string when;
  if (g_GameFileHeader.economy_freeze) {
    // A game of days: its day and month.
    char b[64];
    const DateRecord& s = g_GameState.start_date;
    FormatGameDate(b, sizeof b, s.year, s.month, s.day, g_GameState.date, 3,
                   static_cast<int>(g_GameFileHeader.alternate_day));
    when = b;
  } else {
    when = Number(7, r.year);
  }
  Text(f, when, x + 165, y + 124, 100, 30, 0, 0);
  Text(f, GetText(g_GameFileHeader.economy_freeze ? 3391 : 170), x + 65, y + 267, 300, 50, 0, 0);
}

void DrawCompany(const YearEndReportData& r, Font* f, int x, int y, int w, int h) {
  Text(f, std::string("[U2]") + GetText(171), x + 47, y + 14, w - 95, 24, 0, 1);
  const Company* c = LiveCompany(r.company_id);
  // Without a company only the heading and one message are shown. A company that has since gone
  // still gets its figures, which come from the record; only the logo is missing.
  if (r.company_id == 0) {
    Text(f, GetText(62), x + 15, y + 60, w - 30, 40, 0, 1);
    return;
  }
  if (c) CompanyPageImageCentred(&ScreenBitmap, Set(kBigLogos), c->logo_slot, x, y + 46, 120, 120);
  auto line = [](int32_t label, const std::string& value) {
    return "{[hjl]" + std::string(GetText(label)) + "}{[hjr]" + value + "}\n";
  };
  const std::string figures = line(34, Money(Thousands(r.revenue))) + line(37, Money(Thousands(r.net_profit))) +
                              line(401, Number(1, r.haulage)) + line(2372, Money(r.per_unit)) +
                              line(215, Number(1, r.average_load));
  Text(f, figures, x + 135, y + 46, w - 150, 130, 2, 1);
  const std::string p = YearEndCompanyParagraph(r);
  // The paragraph's box ends at h - 109, just above the line on the economy at h - 100.
  Text(f, p, x + 15, y + 181, w - 30, h - 290, 2, 1);
  Text(f, Fill(2378, r.economy_state <= 4 ? GetText(1215 + r.economy_state) : ""), x + 15, y + h - 100, w - 30, 40, 2,
       1);
}

void DrawReportText(const YearEndReportData& r, Font* f, int sub, int x, int y, int w, int h) {
  Text(f, std::string("[U2]") + GetText(3326), x + 47, y + 14, w - 95, 24, 0, 1);
  if (!f) return;
  // The text scrolls a page at a time under the heading.
  const int top = y + 58 - sub * (h - 101);
  DrawText(f, &ScreenBitmap, r.text, x + 47, top, w - 95, 100000, 3, 2, 1, 1, x + 47, y + 58, x + w - 48, y + h - 44,
           0);
}

void DrawCompanies(const YearEndReportData& r, Font* f, int sub, int x, int y, int w) {
  if (r.company_count == 0) {
    Text(f, GetText(176), x + 15, y + 60, w - 30, 40, 0, 1);
    return;
  }
  const int parts = Parts(r.company_count);
  // The sub-page number holds both the table and its part: the revenue pages come first, then the
  // profit pages. With 8 companies there are 2 parts, so sub-page 3 is profit, part 1, rows 6 and
  // 7. A number too high stays on the profit table.
  const int table = sub / parts > 1 ? 1 : sub / parts, part = sub % parts;
  Text(f, std::string("[U2]") + GetText(177), x + 47, y + 14, w - 95, 24, 0, 1);
  Text(f, std::string("[U1]") + Fill(178, GetText(table == 0 ? 1246 : 1247)), x + 47, y + 40, w - 95, 24, 0, 1);
  const void* ids = table == 0 ? static_cast<const void*>(r.by_revenue) : static_cast<const void*>(r.by_profit);
  const History history = table == 0 ? HistoryOf(r.revenue_history, sizeof r.revenue_history)
                                     : HistoryOf(r.profit_history, sizeof r.profit_history);
  const int first = part * kRows;
  const int last = std::min(static_cast<int>(r.company_count) - 1, first + kRows - 1);
  const bool chart = r.years > 1;
  for (int i = first; i <= last; ++i) {
    const uint32_t id = IdAt(ids, i);
    const Company* c = LiveCompany(id);
    // Id 0 is excluded so that an empty entry is not highlighted when the record has no company. A
    // company no longer alive passes no picture and an empty name.
    RankRow(f, x, y, w, i - first, id != 0 && id == r.company_id, chart, c ? Set(kSmallLogos) : nullptr,
            c ? c->logo_slot : -1, c ? Name(c->name, sizeof c->name) : "", history.rows[i][0]);
  }
  RankChart(f, r, x, y, w, history, first, last);
}

void DrawPlayers(const YearEndReportData& r, Font* f, int sub, int x, int y, int w) {
  Text(f, std::string("[U2]") + GetText(179), x + 47, y + 14, w - 95, 24, 0, 1);
  Text(f, std::string("[U1]") + GetText(180) + " " + GetText(181), x + 47, y + 40, w - 95, 24, 0, 1);
  const int first = sub * kRows;
  // With no players this is -1, so the loop does not run and the test below keeps the chart from
  // being drawn without rows.
  const int last = std::min(static_cast<int>(r.player_count) - 1, first + kRows - 1);
  const bool chart = r.years > 1;
  const History history = HistoryOf(r.worth_history, sizeof r.worth_history);
  for (int i = first; i <= last; ++i) {
    const uint32_t id = IdAt(r.by_worth, i);
    const Player* p = LivePlayer(id);
    RankRow(f, x, y, w, i - first, id != 0 && static_cast<int32_t>(id) == g_CurrentPlayerId,
            chart, p ? Set(kPortraits) : nullptr, p ? PlayerPortraitShown(p->portrait) : -1,
            p ? Name(p->name, sizeof p->name) : "", history.rows[i][0]);
  }
  if (first <= last) RankChart(f, r, x, y, w, history, first, last);
}

Window* ReportWindowOf() { return g_Report.window; }

// Sends a message to a control of the report's window; without a window it does nothing.
void Route(uint32_t code, uint32_t id, uintptr_t b, uint32_t c = 0) {
  if (g_Report.window) WindowSendMessage(g_Report.window, code, id, b, c);
}

// Turns the message into code 201, which ends the modal loop.
void Close(UiMessage* msg) {
  msg->code = 201;
  msg->a = 0;
}

}  // namespace

std::string YearEndCompanyParagraph(const YearEndReportData& r) {
  std::string p;
  if (!r.controls)
    p += Fill(172, r.grade <= 12 ? GetText(static_cast<int32_t>(1223 + r.grade)) : "");
  else
    p += GetText(2374);
  p += GetText(2);
  if (r.figure_change < 0)
    p += Fill(2375, Money(-r.figure_change), Money(r.figure));
  else if (r.figure_change > 0)
    p += Fill(2376, Money(r.figure_change), Money(r.figure));
  else
    p += Fill(173, Money(r.figure));
  // The kit's text 1 names something else: the paragraph's breaks are its own.
  p += "\n";
  if (r.bonus != 0) p += Fill(174, Money(r.bonus));
  p += "\n\n";
  // 255 stands for no manager and drops the sentence. Any other number beyond the table gives an
  // empty name instead of a read past its end.
  if (r.manager_a < 255) {
    auto manager = [](uint8_t m) {
      return m < kManagerCount ? std::string(GetText(g_ManagerTable[m].name_text)) : std::string();
    };
    p += Fill(2377, manager(r.manager_a), manager(r.manager_b));
  }
  return p;
}

// Works on the copy and must run before anything is drawn: the drawing code uses these counts as
// loop and array limits without checking them again.
void YearEndMakeShowable(YearEndReportData* r) {
  if (r->company_count > kYearEndCompanies) r->company_count = kYearEndCompanies;
  if (r->player_count > kYearEndPlayers) r->player_count = kYearEndPlayers;
  if (r->years > kYearEndHistory) r->years = kYearEndHistory;
  // Cuts the text at its last byte, so measuring and drawing find an end whatever the record held.
  r->text[kYearEndTextSize - 1] = '\0';
  // The record is packed: its figures are copied out and back whole.
  r->revenue = Showable(r->revenue);
  r->net_profit = Showable(r->net_profit);
  r->figure = Showable(r->figure);
  r->bonus = Showable(r->bonus);
  r->haulage = Showable(r->haulage);
  r->per_unit = Showable(r->per_unit);
  r->figure_change = Showable(r->figure_change);
  for (void* field : {static_cast<void*>(r->revenue_history), static_cast<void*>(r->profit_history),
                      static_cast<void*>(r->worth_history)}) {
    const size_t bytes = field == static_cast<void*>(r->worth_history) ? sizeof r->worth_history
                                                                       : sizeof r->revenue_history;
    double values[kYearEndCompanies * kYearEndHistory];
    // The values are clamped in an aligned local array and copied back whole, since the packed
    // fields cannot be used as plain double arrays.
    std::memcpy(values, field, bytes);
    for (size_t i = 0; i < bytes / sizeof(double); ++i) values[i] = Showable(values[i]);
    std::memcpy(field, values, bytes);
  }
}

int YearEndSubPages(const YearEndReportData& r, int page, Font* font) {
  switch (page) {
    case 2: {
      int widest = 0;
      const int height = font ? TextHeight(font, r.text, kReportWrap, &widest) : 0;
      // A text 300 high needs 1 page, and one of 800 gives 801 / 399 + 1 = 3. Without a font the
      // height counts as 0, which is one page.
      return (height + 1) / kReportPage + 1;
    }
    // Without companies both tables read the same single line: one page.
    case 3: return r.company_count ? 2 * Parts(r.company_count) : 1;
    case 4: return Parts(r.player_count);
    default: return 1;
  }
}

// Draws the record it is given, not the one in g_Report, so it does not depend on the report
// window being open. An unknown page draws nothing.
void YearEndDrawRecord(const YearEndReportData& r, int page, int sub, Font* font, int x, int y, int w, int h) {
  switch (page) {
    case 0: DrawCover(r, font, x, y); break;
    case 1: DrawCompany(r, font, x, y, w, h); break;
    case 2: DrawReportText(r, font, sub, x, y, w, h); break;
    case 3: DrawCompanies(r, font, sub, x, y, w); break;
    case 4: DrawPlayers(r, font, sub, x, y, w); break;
    default: break;
  }
}

int YearEndCurrentPage() { return g_Report.open ? g_Report.page : -1; }
int YearEndCurrentSubPage() { return g_Report.open ? g_Report.sub : -1; }

int YearEndSubPageCount() { return YearEndSubPages(g_Report.shown, g_Report.page, g_Report.font); }
// Sub-pages count from 0, so the last one is the count less one.
bool YearEndHasNextSubPage() { return g_Report.sub + 1 < YearEndSubPageCount(); }
bool YearEndHasPrevSubPage() { return g_Report.sub > 0; }

// Page links stay on the window until deleted, so this runs at each page change; the next draw
// makes only those the new page needs. The hovered id is cleared too, as its link is gone.
void YearEndClearLinks() {
  if (g_Report.window) WindowDeleteControls(g_Report.window, 34800, 34899, nullptr);
  g_Report.hovered = -1;
}

void YearEndPageDraw(int, int, int, int, int x, int y, int w, int h, int) {
  // Passes that only animate or measure must not draw or make links.
  if (AnimationPass || MeasureMode || !ScreenBitmap.pixels || !g_Report.open) return;
  Font* f = g_Report.font;
  YearEndDrawRecord(g_Report.shown, g_Report.page, g_Report.sub, f, x, y, w, h);
  if (!f) return;
  // AddPageTextLink finds the window and hover procedure through this owner, so it is set before
  // the links and reset after. The hovered link is shared with the other page screens, so their
  // value is saved and put back.
  PageLinkOwner = kLinkOwner;
  const int saved = HoveredPageLink;
  HoveredPageLink = g_Report.hovered;
  if (YearEndHasPrevSubPage())
    AddPageTextLink(f, &ScreenBitmap, GetText(303), 0, 0, x + 24, y + h - 30, 100, 19, 2, 0, GetText(304),
                    kYearEndPrevLink);
  if (YearEndHasNextSubPage())
    AddPageTextLink(f, &ScreenBitmap, GetText(301), 0, 0, x + 270, y + h - 30, 100, 19, 2, 0, GetText(302),
                    kYearEndNextLink);
  HoveredPageLink = saved;
  PageLinkOwner = -1;
}

void YearEndLinkDraw(int id, int, int, int, int x, int y, int w, int h, int) {
  if (AnimationPass || MeasureMode || !ScreenBitmap.pixels) return;
  const int k = id - static_cast<int>(kYearEndTab);
  if (k < 0 || k > 3) return;
  // Tab k opens page k + 1, so no tab is marked open on the cover.
  const bool open = g_Report.page == k + 1;
  FillBox(&ScreenBitmap, x, y, w, h, open ? Rgb5ToPixel(6, 16, 16) : Rgb5ToPixel(4, 12, 12), 0, 0, 0, 0, 0);
  DrawFrame(&ScreenBitmap, x, y, w, h, 1, Rgb5ToPixel(24, 20, 8), 0, 0, 0, 0, 0);
  if (g_Report.font)
    DrawTextRotated(g_Report.font, &ScreenBitmap, GetText(kTabCaption[k]), x, y, w, h, open ? 1 : 2, 0, 0, 1, x, y,
                    x + w - 1, y + h - 1, 0, 1);
}

void YearEndLinkHover(int id, int, int entering, int, int, int, int) {
  if (entering)
    g_Report.hovered = id;
  else if (g_Report.hovered == id)
    g_Report.hovered = -1;
  Route(150, kYearEndPage, 0);
}

// Takes the number unchecked: callers test for a next or previous sub-page first. Force repeats
// the change when the number is the same, as after a page change that stays at sub-page 0.
void YearEndSetSubPage(int sub, int force) {
  if (sub == g_Report.sub && !force) return;
  Play("paget61m.raw");
  g_Report.sub = sub;
  // The old links go before the page control is messaged, so the redraw makes them anew for the
  // new sub-page.
  YearEndClearLinks();
  Route(150, kYearEndPage, 0);
}

void YearEndSetPage(int page, int force) {
  if (page < 0 || page > 4 || (page == g_Report.page && !force)) return;
  Play("page261m.raw");
  // Set before YearEndSetSubPage, because the redraw and the sub-page count read it. That call is
  // forced, so a page change also clears the links and plays the second sound.
  g_Report.page = page;
  Route(110, kYearEndBook, static_cast<uintptr_t>(page));
  YearEndSetSubPage(0, 1);
  Route(110, kYearEndCorner, static_cast<uintptr_t>((page & 1) | 6));
  Route(page == 0 ? 145 : 101, kYearEndRibbon, 1);
  // Each tab leans on a different place per page. The picture and its hot spot get the same
  // coordinates, so clicks keep landing on the tab that is seen.
  for (int k = 0; k < 4; ++k) {
    Route(115, kYearEndTab + static_cast<uint32_t>(k), static_cast<uintptr_t>(kTabPlace[page][k][0]),
          static_cast<uint32_t>(kTabPlace[page][k][1]));
    Route(115, kYearEndTabSpot + static_cast<uint32_t>(k), static_cast<uintptr_t>(kTabPlace[page][k][0]),
          static_cast<uint32_t>(kTabPlace[page][k][1]));
  }
  UiInvalidateScreen();
}

int YearEndProc(Window*, UiMessage* msg) {
  // The game goes on under the modal window, one tick call for each message.
  GameTick();
  const bool days = g_GameFileHeader.economy_freeze != 0;
  // The close button tells its click; a press of it closes as well.
  if ((msg->code == 202 || msg->code == 203) && msg->a == kYearEndClose) {
    Close(msg);
    return 1;
  }
  if (msg->code == 202) {
    if (msg->a >= kYearEndTabSpot && msg->a <= kYearEndTabSpot + 3) {
      YearEndSetPage(static_cast<int>(msg->a - kYearEndTabSpot) + 1, 0);
      return 0;
    }
  }
  if (msg->code == 203) {
    // The link may be clicked after its page has changed, so the limits are tested again before
    // moving.
    if (msg->a == kYearEndNextLink && YearEndHasNextSubPage()) YearEndSetSubPage(g_Report.sub + 1, 0);
    if (msg->a == kYearEndPrevLink && YearEndHasPrevSubPage()) YearEndSetSubPage(g_Report.sub - 1, 0);
    return 1;
  }
  if (msg->code == 7) {
    const uintptr_t key = msg->b;
    if (key == 27) {
      Close(msg);
      return 1;
    }
    if (key == 13 || key == 9 || key == 32) {
      // A game of days has only its report text to show.
      if (days ? g_Report.page == 2 : g_Report.page == 4)
        Close(msg);
      else
        YearEndSetPage(days ? 2 : g_Report.page + 1, 0);
      // Close has changed the code to 201, which must reach the modal loop and not be cleared
      // below.
      if (msg->code == 201) return 1;
      // The key is spent on the page: the game's keys, offered what a modal
      // loop leaves, would also take Tab for the chat line.
      msg->code = 0;
      return 0;
    }
  }
  return 1;
}

void ShowYearEndReport() {
  // Ticks run inside the modal loop, so a second call could arrive while the report is open; it is
  // ignored.
  if (g_Report.open) return;
  const YearEndReportData& r = g_GameState.year_end;
  // There is no report before the first year has passed, nor without a valid record; a message
  // says so instead.
  if (!r.valid || g_GameState.date.year == g_GameState.start_date.year) {
    ShowMessageBox(GetText(389), 1);
    return;
  }
  if (!PackHasItemNamed(kYearEndLayout)) {
    LogPrint(kYearEndLayout);
    return;
  }
  // Holds repaints until the window is loaded and its first page is set. The early returns above
  // come before this, so the count stays balanced.
  ++RepaintHoldCount;
  g_Report.shown = r;
  YearEndMakeShowable(&g_Report.shown);
  g_Report.open = 1;
  g_Report.page = -1;
  g_Report.sub = 0;
  g_Report.hovered = -1;
  g_Report.font = ControlLoadFont(3);
  for (int n : {kBigLogos, kSmallLogos, kPortraits}) AcquireSharedImage(n);
  Window* w = new Window;
  WindowInit(w);
  WindowLoad(w, kLayoutX, kLayoutY, kYearEndLayout);
  g_Report.window = w;
  PageLinkOwnerSet(kLinkOwner, {ReportWindowOf, YearEndLinkHover});
  // The draw procedures are attached before the first page is set, since that page change already
  // messages these controls.
  Route(128, kYearEndPage, reinterpret_cast<uintptr_t>(&YearEndPageDraw));
  for (uint32_t k = 0; k < 4; ++k) Route(128, kYearEndTab + k, reinterpret_cast<uintptr_t>(&YearEndLinkDraw));
  YearEndSetPage(0, 1);
  --RepaintHoldCount;
  Play("book_61m.raw");
  UiDoModal(w, YearEndProc, 1, 0, 0, AutoCloseApplies() ? 7000 : 0);
  // Links are removed while the window still exists. The window pointer is then cleared before the
  // owner row, and images and font are released last, after the window that draws with them is
  // gone.
  YearEndClearLinks();
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
  g_Report.window = nullptr;
  PageLinkOwnerSet(kLinkOwner, {nullptr, nullptr});
  for (int n : {kBigLogos, kSmallLogos, kPortraits}) ReleaseSharedImage(n);
  if (g_Report.font) ResRelease(g_Report.font);
  g_Report.font = nullptr;
  g_Report.open = 0;
  g_Report.page = -1;
}

// Tabs 0, 1, 2 and 4 of the book: each page one rich text of language texts
// and the selected company's figures.
#include "screens/company/company_pages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "economy/ai/ai_players.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/credit_rating.h"
#include "economy/finance/stock.h"
#include "economy/manager_table.h"
#include "economy/market/share_price.h"
#include "economy/ownership/board_limits.h"
#include "economy/player.h"
#include "economy/player_edits.h"
#include "economy/territory/territory_rights.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "scenario/events/event_firing.h"
#include "scenario/game_file_header.h"
#include "screens/company/company_chair_actions.h"
#include "screens/company/company_screen.h"
#include "screens/company/page_art.h"
#include "screens/company/page_links.h"
#include "screens/editor/event_effect_text.h"
#include "world/state/economy_state.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

namespace {

// Page text is written in ink: colour 3 of the text colours.
constexpr int kInk = 3;

constexpr int kPortraits = 13, kManagerPortraits = 22;
constexpr int kLeft = 2, kCentre = 0, kRight = 3, kTop = 1;

std::string T(int32_t id) { return GetText(id); }
// The result is limited to the 1024 byte buffer. Both arguments are handed over each time, the
// second as an empty string when the caller gives none.
std::string Fill(int32_t id, const std::string& a1, const std::string& a2 = std::string()) {
  char out[1024];
  FormatText(out, sizeof out, GetText(id), a1.c_str(), a2.c_str());
  return out;
}
std::string Money(double v, int style = 1) {
  char out[64];
  FormatMoney(out, sizeof out, style, sizeof out - 1, v);
  return out;
}
std::string Number(double v, int style = 1) {
  char out[64];
  FormatNumber(out, sizeof out, style, sizeof out - 1, 1, v);
  return out;
}
std::string Year(int32_t y) { return Number(y, 7); }
std::string Percent(double v) { return Number(v, 4); }
// Zero and gains take [C3], the number of the page's own ink; only values below zero stand out in
// [C5].
const char* Colour(double v) { return v >= 0 ? "[C3]" : "[C5]"; }

// Label and value sit in separate braces, each with its own alignment tag, and the line break ends
// the row. Callers can therefore build a page by joining rows. PlainLine leaves out the colour and
// BareLine the colon as well.
std::string ValueLine(const std::string& label, const char* colour, const std::string& value) {
  return "{[HJL]" + label + ":}{[HJR]" + colour + value + "}\n";
}
std::string PlainLine(const std::string& label, const std::string& value) {
  return "{[HJL]" + label + ":}{[HJR]" + value + "}\n";
}
std::string BareLine(const std::string& label, const std::string& value) {
  return "{[HJL]" + label + "}{[HJR]" + value + "}\n";
}
std::string Heading(int32_t label, const std::string& year) { return T(label) + " - " + year + "\n"; }
const std::string kBreak = "\n";

// Text that runs past the box is cut at its edges and not carried over, so callers must give
// enough height. Without a page font nothing is drawn.
void Draw(Bitmap* page, const std::string& text, int x, int y, int w, int h) {
  if (Font* font = CompanyPageFont())
    DrawText(font, page, text.c_str(), x, y, w, h, kInk, kLeft, kTop, 1, x, y, x + w - 1, y + h - 1, 0);
}
// The text and tip are language text numbers, while id is the number that names the link when it
// is clicked. A link is 16 rows high; the pages stack them 19 apart.
void Link(Bitmap* page, int ox, int oy, int x, int row, int w, int32_t text, int32_t tip, int32_t id) {
  AddPageTextLink(CompanyPageFont(), page, GetText(text), ox, oy, x, row, w, 16, kCentre, kTop, GetText(tip), id);
}

Company* Selected() { return SelectedCompany(); }
bool ChairedLocally(const Company* c) {
  // The test for a player id above 0 matters: without it, a company with chairman 0 would match
  // when there is no current player.
  return c && g_CurrentPlayerId > 0 && static_cast<int32_t>(c->chairman) == g_CurrentPlayerId;
}
int32_t ThisYear() { return g_GameState.date.year; }
double Statistic10(const Company* c, int32_t year) {
  const double v = CompanyStatisticByYear(c, year, 10);
  // The alternate economy's figure is divided by 100 and keeps its fraction: 1250 becomes 12.5.
  // Callers cut the fraction only where they print it, not where they divide by it.
  return AlternateEconomy() ? v / 100.0 : v;
}
int32_t StandingLevel(const Company* c, int32_t territory) {
  // The level is the thousands, held to 0..9: 4999 gives 4, 12000 gives 9 and -1500 gives 0. It is
  // added to a text number, so a level outside the range would pick an unrelated text.
  int32_t l = CompanyTerritoryStanding(c, territory) / 1000;
  return l < 0 ? 0 : (l > 9 ? 9 : l);
}

// The image's width at level 0 (0 when the set lacks it).
int ImageW(ImageList* set, int32_t n) {
  // The test for a negative number comes before the cast, which would turn -1 into a huge index.
  Image* image = set && n >= 0 ? ImageListGet(set, static_cast<uint32_t>(n)) : nullptr;
  if (!image) return 0;
  int32_t b[4] = {0, 0, 0, 0};
  ImageFrameBounds(b, image, 0);
  return b[2];
}
// A portrait right-aligned at the page's right edge, centred in 110 rows.
void Portrait(Bitmap* page, int set, int32_t n, int x, int w, int top) {
  ImageList* images = g_SharedImages[set].images;
  const int iw = ImageW(images, n);
  if (iw == 0) return;  // a slot outside the set draws nothing
  // The box is just as wide as the image, so centring acts only down the 110 rows. With x 20, w
  // 300 and an image 80 wide, it starts at 240.
  CompanyPageImageCentred(page, images, n, x + w - iw, top, iw, 110);
}

void OverviewFront(Bitmap* page, int ox, int oy, int x, int y, int w, int h) {
  (void)h;
  Company* c = Selected();
  const int top = y + 5;
  // The chairman.
  Player* chairman = LivePlayer(c->chairman);
  std::string text;
  if (chairman) {
    Portrait(page, kPortraits, chairman->portrait, x, w, top);
    text = T(112) + kBreak + chairman->name + kBreak + Fill(113, Money(c->chairman_salary, 2));
    // The text box stops short of the portrait; language 3 gets 14 more pixels of width than the
    // others.
    Draw(page, text, x, y + 15, w - (LanguageIndex == 3 ? 86 : 100), 80);
    // A chairman who controls the company gets text 2364 in place of a rating. Otherwise the grade
    // is held to 0..12, which keeps the text number within 1223..1235.
    const std::string grade = PlayerControlsCompany(chairman, c->id)
                                  ? Fill(2364, chairman->name)
                                  : Fill(172, T(1223 + std::min(std::max(CompanyRatingGrade(c), 0), 12)));
    Draw(page, grade, x, top + 106, w, 55);
  } else {
    Portrait(page, kPortraits, 0, x, w, top);
    Draw(page, T(115) + kBreak, x, y + 15, w - 100, 80);
  }
  // The manager; a company without one shows the blank portrait only.
  const int32_t row = c->manager;
  // The row indexes the manager table, so it is checked at both ends; any value outside takes the
  // branch without a manager.
  if (row >= 0 && row < kManagerCount) {
    const ManagerRow& m = g_ManagerTable[row];
    Portrait(page, kManagerPortraits, m.portrait, x, w, top + 165);
    // The table holds the base salary and the page shows it after this company's modifier: 100,000
    // at a modifier of 1.2 reads 120,000.
    const double salary = m.salary * GetRateModifier(16, static_cast<int32_t>(c->id), 0, 0);
    Draw(page, T(116) + kBreak + T(m.name_text) + kBreak + Fill(113, Money(salary, 2)), x, top + 185, w - 100, 60);
    Draw(page, T(109) + kBreak + ManagerBonusText(m, CompanyPageFont(), w), x, top + 265, w, 100);
  } else {
    Portrait(page, kManagerPortraits, 0, x, w, top + 165);
    Draw(page, T(116), x, top + 185, w - 100, 60);
  }
  // The chairman's links, or the way to the chair.
  const int rows[2] = {top + 365, top + 384};
  if (ChairedLocally(c)) {
    Link(page, ox, oy, x, rows[0], w, 325, 326, 2702);
    if (g_GameState.option_flags[19]) Link(page, ox, oy, x, rows[1], w, 327, 328, 2709);
  } else if (const int32_t link = CompanyChairLink(c, CurrentPlayer())) {
    const bool take = link == kLinkTakeTheChair;
    Link(page, ox, oy, x, rows[0], w, take ? 329 : 331, take ? 330 : 332, link);
  }
}

void OverviewBack(Bitmap* page, int ox, int oy, int x, int y, int w, int h) {
  Company* c = Selected();
  const bool allowance = g_GameFileHeader.map_options[3] != 0;
  // The height is cut before anything is placed. The links below are measured from y + h, so they
  // move up by 40 too: with h 400 the rename link goes from y + 357 to y + 317.
  if (allowance) h -= 40;
  const int32_t year = ThisYear();
  std::string text = std::string(c->name, strnlen(c->name, sizeof c->name)) + "\n\n";
  text += Fill(213, Year(c->founding_year)) + kBreak;
  const double revenue = CompanyIncomeThisYear(c, kIncomeRevenueTotal), net = CompanyIncomeThisYear(c, kIncomeNet);
  const double cash = CompanyBalanceItem(c, kBalanceCash), bonds = CompanyBalanceItem(c, kBalanceBonds);
  text += ValueLine(T(33), Colour(revenue), Money(revenue)) + ValueLine(T(36), Colour(net), Money(net)) + kBreak;
  text += ValueLine(T(31), Colour(cash), Money(cash)) + ValueLine(T(32), Colour(bonds), Money(bonds)) + kBreak;
  text += PlainLine(T(214), Number(std::trunc(Statistic10(c, year))));
  text += PlainLine(T(215), Fill(203, Number(CompanyStatisticByYear(c, year, 11)))) + kBreak;
  text += PlainLine(T(2365), T(2489 + StandingLevel(c, 0)));
  if (allowance) text += PlainLine(T(3322), Number(c->track_cells_remaining));
  Draw(page, text, x, y, w, h);

  const bool freeEdit = GameFreeEditFlag();
  // Renaming is open to the local chairman or in free edit; the links after it need
  // CompanyEditorEditsOffered as well.
  if (!ChairedLocally(c) && !freeEdit) return;
  // When the language has no text 2895, or an empty one, a built-in English caption is used so
  // that the link still has words to click.
  const char* rename = GetText(2895);
  AddPageTextLink(CompanyPageFont(), page, rename && *rename ? rename : "Change Company Name / Logo", ox, oy, x,
                  y + h - 43, w, 16, kCentre, kTop, "", 2712);
  // The editor's direct edits, only where no other peer takes part.
  if (!CompanyEditorEditsOffered()) return;
  // The editor's links stack upwards from here, 19 rows apart. The optional allowance link takes
  // the lowest place and pushes the other two up.
  int row = y + h - 62;
  if (allowance) {
    Link(page, ox, oy, x, row, w, 3323, 3324, 2718);
    row -= 19;
  }
  Link(page, ox, oy, x, row, w, 298, 300, 2711);
  Link(page, ox, oy, x, row - 19, w, 2366, 2367, 2713);
}

}  // namespace

std::string ManagerBonusText(const ManagerRow& m, Font* font, int width) {
  std::string text;
  for (const ManagerBonus& b : m.bonuses) {
    // A bonus with modifier 0 is an unused slot and adds no line.
    if (b.modifier == 0) continue;
    char value[128];
    EventEffectValueText(value, sizeof value, b.modifier, b.percent);
    const char* name = EventEffectName(b.modifier);
    const std::string both = std::string(name ? name : "") + ":  " + value;
    int widest = 0;
    // Name and value are measured together as one line, with two spaces for the gap. If they need
    // two lines or more at this width, the value goes on a line of its own. Without a font nothing
    // can be measured and they stay together.
    const bool wraps = font && TextLineCount(font, both.c_str(), width, &widest) >= 2;
    text += "{[HJL]" + std::string(name ? name : "") + ":}" + (wraps ? "\n" : "") + "{[HJR]" + value + "}\n";
  }
  return text;
}

void DrawOverviewPage(Bitmap* page, int ox, int oy, int p, int x, int y, int w, int h) {
  // Both halves use the selected company without testing it again, so this check has to come
  // before them.
  if (!Selected()) return;
  if (p == 0)
    OverviewFront(page, ox, oy, x, y, w, h);
  else
    OverviewBack(page, ox, oy, x, y, w, h);
}

void DrawGoalsPage(Bitmap* page, int, int, int k, int x, int y, int w, int h) {
  Draw(page, T(3326), x, y, w, 30);
  // The whole event text is gathered afresh for each page, up to the buffer's 10000 bytes; the
  // drawing below shifts it by page and clips it.
  std::vector<char> buffer(10000, 0);
  EventsFireTextTrigger(buffer.data(), buffer.size());
  Font* font = CompanyPageFont();
  // The heading is already on the page by now. Under 60 rows the body would be clipped to fewer
  // than three, so it is left out.
  if (!font || h < 60) return;
  // Page 1 goes on where page 0 stopped.
  DrawText(font, page, buffer.data(), x, y + 30 - k * (h - 34), w, 100000, kInk, kLeft, kTop, 1, x, y + 30, x + w - 1,
           y + h - 28, 0);
}

void DrawYearStatsPage(Bitmap* page, int, int, int year, int x, int y, int w, int h) {
  Company* c = Selected();
  if (!c) return;
  const double loads = CompanyStatisticByYear(c, year, 8), units = CompanyStatisticByYear(c, year, 9);
  // Only income categories 0 and 1 count here, not the revenue total that the overview shows.
  const double revenue = CompanyIncomeByYear(c, year, 0) + CompanyIncomeByYear(c, year, 1);
  // Costs are negated for display: running costs of -500 read as 500.
  const double cost = -CompanyIncomeByYear(c, year, kIncomeRunningCosts);
  const double s10 = Statistic10(c, year);
  std::string text = Heading(399, Year(year)) + "\n\n";
  text += BareLine(T(400), Number(std::trunc(loads))) + BareLine(T(401), Number(units)) + kBreak;
  text += BareLine(T(402), Money(revenue, 2)) + BareLine(T(403), Money(CompanyPerUnit(revenue, units), 2)) + kBreak;
  text += BareLine(T(404), Money(cost, 2)) + BareLine(T(405), Money(CompanyPerUnit(cost, units), 2)) + kBreak;
  text += BareLine(T(214), Number(std::trunc(s10))) + BareLine(T(275), Money(CompanyPerUnit(units, s10), 2)) + kBreak;
  text += BareLine(T(215), Fill(203, Number(CompanyStatisticByYear(c, year, 11)))) + kBreak;
  Draw(page, text, x, y, w, h);
}

void DrawIncomeStatementPage(Bitmap* page, int, int, int year, int x, int y, int w, int h) {
  Company* c = Selected();
  if (!c) return;
  std::string text = Heading(118, year == kLifetimeYear ? T(2368) : Year(year)) + kBreak + T(34) + kBreak;
  for (int k = 0; k <= 12; ++k) {
    // Categories 0 to 4 stand under text 34; the second heading goes in just before category 5,
    // for 5 to 12.
    if (k == 5) text += kBreak + T(35) + kBreak;
    const double v = CompanyIncomeByYear(c, year, k);
    text += ValueLine(T(kIncomeCategoryTexts[k]), Colour(v), Money(v));
  }
  // Net is read as a category of its own, not added up from the lines above, so a change to the
  // loop leaves it as it is.
  const double net = CompanyIncomeByYear(c, year, kIncomeNet);
  text += kBreak + ValueLine(T(139), Colour(net), Money(net));
  Draw(page, text, x, y, w, h);
}

void DrawBalanceSheetPage(Bitmap* page, int, int, int year, int x, int y, int w, int h) {
  Company* c = Selected();
  if (!c) return;
  std::string text = Heading(117, Year(year)) + "\n\n" + T(38) + "\n\n";
  for (int k = 0; k <= 5; ++k) {
    const double v = CompanyBalanceByYear(c, year, k);
    text += ValueLine(T(kBalanceItemTexts[k]), Colour(v), Money(v));
  }
  text += "\n\n" + T(39) + "\n\n";
  for (int k = 6; k <= 7; ++k) {
    // Colour works the other way round for debts: a balance of -500 prints as 500 in plain [C3],
    // and only a balance above zero gets [C5].
    const double v = CompanyBalanceByYear(c, year, k);
    text += ValueLine(T(kBalanceItemTexts[k]), v <= 0 ? "[C3]" : "[C5]", Money(-v));
  }
  Draw(page, text, x, y, w, h);
}

void DrawBondList(Bitmap* page, int ox, int oy, int x, int, int w, int, int first, int last, int top) {
  Company* c = Selected();
  Font* font = CompanyPageFont();
  if (!c || !font) return;
  Draw(page, T(57) + kBreak, x, top + 10, w, 16);
  // Each pair is a heading's text number and its offset from x.
  const int heads[3][2] = {{58, 2}, {59, 86}, {60, 158}};
  for (const auto& head : heads) {
    const std::string text = "[U2]" + T(head[0]);
    DrawText(font, page, text.c_str(), x + head[1], top + 38, 70, 35, kInk, kLeft, 4, 1, x + head[1], top + 38,
             x + head[1] + 69, top + 72, 0);
  }
  const int bonds = static_cast<int>(c->bond_count < 20 ? c->bond_count : 20);
  // With no bonds last becomes -1, so the loop does not run and only the headings are drawn.
  if (last > bonds - 1) last = bonds - 1;
  // The row starts at the top of the list whatever first is, while i stays the bond's place in the
  // company's array. The link id is built from i, so bond 4 gives 2774 on whichever page it
  // appears.
  for (int i = first < 0 ? 0 : first, row = top + 80; i <= last; ++i, row += 19) {
    const CompanyBond& b = c->bonds[i];
    const std::string text = "{[N1][MR210]" + Year(static_cast<int32_t>(b.maturity_year)) + "}{[N1][MR118]" +
                             Money(b.amount) + "}{[N1][MR60]" + Percent(b.interest_rate) + "}";
    DrawText(font, page, text.c_str(), x, row, w, 19, kInk, kRight, kTop, 1, x, row, x + w - 1, row + 18, 0);
    if (ChairedLocally(c))
      AddPageTextLink(font, page, GetText(311), ox, oy, x, row, w, 16, kRight, kTop, GetText(312), 2770 + i);
  }
}

void DrawFinancePage(Bitmap* page, int ox, int oy, int p, int x, int y, int w, int h) {
  Company* c = Selected();
  if (!c) return;
  const std::string head = T(111) + "\n\n";
  const int bonds = static_cast<int>(c->bond_count < 20 ? c->bond_count : 20);
  if (p == 0) {
    const double cash = CompanyBalanceItem(c, kBalanceCash), rate = CompanyCashInterestRate(c);
    // The sign of the cash carries through: a negative balance at a positive rate gives negative
    // interest, which selects the loss colour and text 270 in place of 269.
    const double interest = std::trunc(cash * rate);
    const double bondTotal = CompanyBalanceItem(c, kBalanceBonds), bondRate = CompanyAverageBondRate(c);
    const double bondInterest = bondTotal * bondRate;
    // The share count becomes a double before the minus and the product, so neither is done in
    // integers. 100,000 shares at 0.5 give -50,000, a cost in the total below.
    const double dividends = -static_cast<double>(c->shares_outstanding) * c->dividend;
    int rating = static_cast<int>(CompanyCreditRating(c, 0));
    // Held to 0..10 so that the text number stays within 1020..1030.
    rating = rating < 0 ? 0 : (rating > 10 ? 10 : rating);
    std::string text = head;
    text += PlainLine(T(265), Percent(CompanyInterestRate(static_cast<int32_t>(c->id))));
    text += PlainLine(T(266), T(1020 + rating)) + kBreak;
    text += PlainLine(T(267), Money(CompanyStockPrice(c, 0, 0), 2)) + kBreak;
    text += ValueLine(T(268), Colour(interest), Money(cash));
    text += PlainLine(T(interest < 0 ? 270 : 269), Percent(rate));
    text += ValueLine(T(271), Colour(interest), Money(interest)) + kBreak;
    text += ValueLine(T(57), Colour(bondInterest), Money(bondTotal));
    text += PlainLine(T(272), Percent(bondRate));
    text += ValueLine(T(271), Colour(bondInterest), Money(bondInterest)) + kBreak;
    text += PlainLine(T(162), Number(c->shares_outstanding));
    text += PlainLine(T(273), Money(c->dividend, 3));
    text += ValueLine(T(271), Colour(dividends), Money(dividends)) + kBreak;
    const double total = interest + bondInterest + dividends;
    text += ValueLine(T(274), Colour(total), Money(total));
    Draw(page, text, x, y + 25, w, h - 25);
    return;
  }
  if (p == 1) {
    Draw(page, head, x, y, w, h);
    // Holds the row of the last link. The year-end link takes y + 139 when it is on and moves the
    // last one to y + 158; the bond list starts 44 below, at y + 183 or y + 202.
    int last = y + 139;
    if (ChairedLocally(c)) {
      Link(page, ox, oy, x, y + 63, w, 313, 314, 2707);
      Link(page, ox, oy, x, y + 82, w, 315, 316, 2705);
      Link(page, ox, oy, x, y + 101, w, 317, 318, 2706);
      Link(page, ox, oy, x, y + 120, w, 319, 320, 2703);
      if (CompanyYearEndOn()) {
        Link(page, ox, oy, x, y + 139, w, 321, 322, 2704);
        last = y + 158;
      }
      Link(page, ox, oy, x, last, w, 323, 324, 2708);
    }
    DrawBondList(page, ox, oy, x, y, w, h, 0, std::min(bonds - 1, 4), last + 44);
    return;
  }
  Draw(page, head, x, y + 25, w, h - 25);
  // Page 1 lists bonds 0 to 4, and each later page up to twelve more: page 2 has 5 to 16, page 3
  // starts at 17 and ends at the last bond.
  DrawBondList(page, ox, oy, x, y, w, h, (p - 2) * 12 + 5, std::min(bonds - 1, (p - 1) * 12 + 4), y + 63);
}

// Below one unit the value comes back undivided, which also avoids dividing by zero: 500 over 0
// units gives 500, over 4 units 125.
double CompanyPerUnit(double value, double units) { return units < 1.0 ? value : value / units; }

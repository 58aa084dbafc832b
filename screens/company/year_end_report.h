// The year-end report: the record the end-of-year pass built, shown as a
// book ("yearend.win") with a cover and four tabbed pages: the company's
// year, the report text, the company rankings and the player rankings.
#pragma once
#include <cstdint>
#include <string>

struct Font;
struct UiMessage;
struct Window;
struct YearEndReportData;

constexpr uint32_t kYearEndBook = 34701, kYearEndPage = 34702, kYearEndClose = 34706, kYearEndCorner = 34710,
                   kYearEndRibbon = 34711, kYearEndTab = 34730, kYearEndTabSpot = 34740, kYearEndNextLink = 34800,
                   kYearEndPrevLink = 34801;
inline constexpr const char* kYearEndLayout = "yearend.win";

// Shows the game state's record, or text 389 when there is none yet or the
// game is still in its first year. Does nothing while the report is open.
void ShowYearEndReport();

int YearEndProc(Window* window, UiMessage* msg);
void YearEndSetPage(int page, int force);
void YearEndSetSubPage(int sub, int force);
int YearEndSubPageCount();
bool YearEndHasNextSubPage();
bool YearEndHasPrevSubPage();
void YearEndClearLinks();
void YearEndPageDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void YearEndLinkDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void YearEndLinkHover(int id, int wasHovered, int entering, int x, int y, int, int);

// The page and sub-page open (-1 while the report is closed).
int YearEndCurrentPage();
int YearEndCurrentSubPage();

// A record as read from a saved game, made safe to show: counts within
// their tables, years within the history, the text ended within its field,
// every figure finite and within what the number formats write.
void YearEndMakeShowable(YearEndReportData* r);
// Draws page p (0 cover, 1-4), sub-page sub of a showable record in the box;
// a null font draws no text.
void YearEndDrawRecord(const YearEndReportData& r, int page, int sub, Font* font, int x, int y, int w, int h);
// The paragraph of page 1 under the figures: the board's view, the salary
// line, the bonus, and the managers on offer when the record names them.
std::string YearEndCompanyParagraph(const YearEndReportData& r);
// Sub-pages of page p of a showable record.
int YearEndSubPages(const YearEndReportData& r, int page, Font* font);

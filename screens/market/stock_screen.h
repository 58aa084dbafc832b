// The stock market screen (mode 10): a market page listing the companies in
// play a page at a time with a viewed player's holdings and trade links, and
// a company page with its figures, shareholders and a chart.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

// Screen state, for the program run.
struct StockScreenState {
  int32_t mode = 1;  // 1 market page, 2 company page
  int32_t page = 0;  // market: page of rows; company: roster index shown
  int32_t viewedPlayer = -1;
  int32_t chartToggles[6] = {1, 0, 0, 1, 0, 0};
  int32_t marginWarningShown = 0;
  int32_t shortWarningShown = 0;
};
extern StockScreenState g_StockScreen;

// Screen 10's on-show builder and handler (0 consumed, 1 pass on).
void StockScreenBuild();
int StockScreenProc(UiMessage* msg);
// Draw callback of the page 1900, of the chart toggles 2940 + k, and the
// hover of the page links.
void StockWindowDraw(int, int, int, int, int x, int y, int w, int h, int);
void StockChartToggleDraw(int, int, int, int, int x, int y, int w, int h, int);
void StockLinkHover(int id, int wasHovered, int entering, int x, int y, int, int);
// A company left play from a roster position: the controls go, and a
// company page that showed it turns back to the market (one that showed a
// later company follows it down the roster).
void StockScreenCompanyLeft(int32_t rosterIndex);

// A trade changed holdings and prices: while the stock market is shown its
// dynamic controls are cleared and its price list redrawn.
void StockScreenTradeDone();
// Removes the screen's dynamic controls (2900-2999).
void ClearStockWindowControls();
// Switches between the market page (1) and the company page (2) when the
// mode differs or force is set; the company page needs a company in play.
void SetStockWindowPage(int32_t mode, int32_t force);
void SetStockPage(int32_t page);

// Market rows per page: by the players in play and the margin option.
int32_t StockRowsPerPage();
int32_t StockPageCount();
bool StockHasNextPage();
bool StockHasPrevPage();

// Trades of the standard lot in the company at a roster index, as game
// command 14; a margin purchase or a short sale is warned of once per run.
void StockBuy(int32_t index);
void StockSell(int32_t index);
// The local player's trade ran and was taken: its sound, a purchase's or a
// sale's. A trade refused when it runs is not heard.
void StockTradeSound(bool buy);

// The box of the viewed player's name and figures (cash, holdings, total)
// beside the portrait on the market page at (x, y).
struct StockBox {
  int x, y, w, h;
};
StockBox StockFiguresBox(int x, int y);

// The years the company page charts: from founding to now, 2 to 10.
int32_t StockChartYears(int32_t currentYear, int32_t foundingYear);
// The axis of each shown series k (toggles on) by its unit: the first unit
// takes axis 0, another unit axis 1 while free or of that unit, else its own
// scale (2); -1 for series not shown. Also the label format per axis (-1 for
// an axis without a series) and the ratio tying them.
struct StockChartLayout {
  int32_t axis[6];
  int32_t format[2];
  double ratio;
};
StockChartLayout StockChartAxes(const int32_t toggles[6]);

// The company page's series: for each toggle on, its chart record over the
// years shown (values in the caller's buffer of 6 x 10 floats); returns the
// series count.
struct ChartSeries;
int32_t StockChartSeries(const struct Company* company, int32_t currentYear, const int32_t toggles[6],
                         ChartSeries series[6], float values[6][10], int32_t* firstYear, int32_t* years);

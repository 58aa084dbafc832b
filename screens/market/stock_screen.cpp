#include "screens/market/stock_screen.h"

#include "economy/company.h"
#include "economy/market/holdings.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "ui/control.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

StockScreenState g_StockScreen;

namespace {
constexpr int kStockScreenMode = 10;
constexpr int32_t kPageControl = 1900;
constexpr int32_t kTextNoCompany = 351;
constexpr int32_t kTextMarginWarning = 2262;
constexpr int32_t kTextShortWarning = 2263;
constexpr int kYes = 102;
// Series units: price and book value, revenue and earnings, dividend, return.
constexpr int32_t kSeriesUnit[6] = {0, 0, 1, 1, 2, 3};

Window* StockWindow() { return g_CurrentScreenMode == kStockScreenMode ? ScreenWindow(kStockScreenMode) : nullptr; }

void Redraw() {
  if (Control* page = UiFindControl(kPageControl)) ControlInvalidate(page);
}

// Asks a warning the first time in the run; false when the player says No.
bool WarnedOnce(int32_t* shown, int32_t text) {
  if (*shown) return true;
  *shown = 1;
  return ShowMessageBox(GetText(text), 3) == kYes;
}

void SubmitTrade(int32_t index, int8_t direction, uint8_t margin) {
  const Player* player = CurrentPlayer();
  Company* company = index >= 0 && static_cast<uint32_t>(index) < ActiveCompanyCount()
                         ? ActiveCompanyNth(static_cast<uint32_t>(index))
                         : nullptr;
  if (!player || !company) return;
  CmdTradeShares trade;
  CommandInit(&trade, kCmdTradeShares);
  trade.player = static_cast<int8_t>(player->id);
  trade.company = static_cast<uint8_t>(company->id);
  trade.direction = direction;
  trade.margin = margin;
  CommandSubmit(&trade.header);
}

}  // namespace

void StockScreenTradeDone() {
  if (g_CurrentScreenMode != kStockScreenMode) return;
  ClearStockWindowControls();
  Redraw();
  UiUpdateScreen(0, 0);
}

void ClearStockWindowControls() {
  if (Window* w = StockWindow()) WindowDeleteControls(w, 2900, 2999, nullptr);
}

int32_t StockRowsPerPage() {
  const uint32_t players = ActivePlayerCount();
  if (players > 24) return 4;
  if (players > 16) return 5;
  return g_GameState.margin_checks ? 5 : 6;
}

int32_t StockPageCount() {
  const int32_t companies = static_cast<int32_t>(ActiveCompanyCount());
  if (g_StockScreen.mode == 1) return companies > 0 ? (companies - 1) / StockRowsPerPage() + 1 : 1;
  if (g_StockScreen.mode == 2) return companies;
  return 1;
}

bool StockHasNextPage() { return g_StockScreen.page + 1 < StockPageCount(); }
bool StockHasPrevPage() { return g_StockScreen.page > 0; }

void SetStockWindowPage(int32_t mode, int32_t force) {
  if (mode == g_StockScreen.mode && !force) return;
  if (mode == 2 && ActiveCompanyCount() == 0) {
    ShowMessageBox(GetText(kTextNoCompany), 1);
    return;
  }
  g_StockScreen.page = 0;
  g_StockScreen.mode = mode;
  ClearStockWindowControls();
  if (Window* w = StockWindow()) WindowDeleteControls(w, 3020, 3055, nullptr);
  Redraw();
  UiUpdateScreen(0, 0);
}

void SetStockPage(int32_t page) {
  if (page == g_StockScreen.page) return;
  g_StockScreen.page = page;
  Redraw();
  ClearStockWindowControls();
  UiUpdateScreen(0, 0);
}

void StockBuy(int32_t index) {
  Player* player = CurrentPlayer();
  if (!player) return;
  uint8_t margin = 0;
  if (PlayerCanBuyShares(player, index, 0, 0)) {
    margin = 0;
  } else if (PlayerCanBuyShares(player, index, 1, 0)) {
    if (!WarnedOnce(&g_StockScreen.marginWarningShown, kTextMarginWarning)) return;
    margin = 1;
  } else {
    return;
  }
  SubmitTrade(index, 1, margin);
}

void StockSell(int32_t index) {
  Player* player = CurrentPlayer();
  if (!player) return;
  uint8_t shortSale = 0;
  if (PlayerCanSellShares(player, index, 0, 0, 0)) {
    shortSale = 0;
  } else if (PlayerCanSellShares(player, index, 1, 0, 0)) {
    if (!WarnedOnce(&g_StockScreen.shortWarningShown, kTextShortWarning)) return;
    shortSale = 1;
  } else {
    return;
  }
  SubmitTrade(index, -1, shortSale);
}

int32_t StockChartYears(int32_t currentYear, int32_t foundingYear) {
  const int64_t years = static_cast<int64_t>(currentYear) - foundingYear + 1;
  return years < 2 ? 2 : years > 10 ? 10 : static_cast<int32_t>(years);
}

StockChartLayout StockChartAxes(const int32_t toggles[6]) {
  StockChartLayout layout{};
  int32_t unitOf[2] = {-1, -1};
  for (int k = 0; k < 6; ++k) {
    layout.axis[k] = -1;
    if (!toggles[k]) continue;
    const int32_t unit = kSeriesUnit[k];
    if (unitOf[0] < 0 || unitOf[0] == unit) {
      unitOf[0] = unit, layout.axis[k] = 0;
    } else if (unitOf[1] < 0 || unitOf[1] == unit) {
      unitOf[1] = unit, layout.axis[k] = 1;
    } else {
      layout.axis[k] = 2;
    }
  }
  for (int a = 0; a < 2; ++a) layout.format[a] = unitOf[a] < 0 ? -1 : unitOf[a] == 3 ? 1 : 0;
  layout.ratio = unitOf[0] == 0 && unitOf[1] == 1 ? 0.1 : 0.0;
  return layout;
}

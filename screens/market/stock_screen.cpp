#include "screens/market/stock_screen.h"

#include "screens/manager/screen_manager.h"
#include "ui/control.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"

namespace {
constexpr int kStockScreenMode = 10;
constexpr int32_t kPriceListControl = 1900;
}  // namespace

void StockScreenTradeDone() {
  if (g_CurrentScreenMode != kStockScreenMode) return;
  ClearStockWindowControls();
  if (Control* prices = UiFindControl(kPriceListControl)) ControlInvalidate(prices);
  UiUpdateScreen(0, 0);
}

// Nothing to remove until the stock-market screen is built.
void ClearStockWindowControls() {}

// The stock-market screen, as far as the trading code needs it.
#pragma once

// A trade changed holdings and prices: while the stock market is shown its
// dynamic controls are cleared and its price list redrawn.
void StockScreenTradeDone();
// Removes the screen's dynamic controls.
void ClearStockWindowControls();

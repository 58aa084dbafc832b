/*
 * Returns the stock market screen's button captions, their longer explanations and the questions
 * that offer margin buying and short selling.
 */
#include "tools/lib/kit_stock_texts.h"

std::vector<LngEntry> KitStockTexts() {
  // Captions and explanations sit on neighbouring ids, as 305 with 306, so change them as a pair.
  return {
      {305, "Buy"},
      {306, "Buys a lot of this company's shares"},
      {307, "Sell"},
      {308, "Sells a lot of this company's shares"},
      {309, "Details"},
      {310, "Shows this company's figures and chart"},
      {351, "No company is in play yet."},
      {421, "Shows or hides this figure on the chart"},
      {2160, "Buys a lot on margin, borrowing against your holdings"},
      {2161, "Sells a lot short, shares you do not hold"},
      {2261, "Buying power"},
      {2262, "You have not the cash for these shares. Buy them on margin, borrowing against your holdings?"},
      {2263, "You do not hold these shares. Sell them short, to buy them back later?"},
  };
}

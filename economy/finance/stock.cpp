/*
 * Carries out share issues and buy-backs and sets the dividend, then notifies the views, except
 * for a founding issue. A trade fixes its price first, through the pressure it puts on the market,
 * and then books the fee, the cash and the share count. Apart from ignoring counts of zero or
 * less, it tests no limits, so callers must check block size and cash beforehand.
 */
#include "economy/finance/stock.h"

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/market/share_price.h"
#include "platform/core/strutil.h"
#include "world/state/game_state.h"
#include "world/state/view_notify.h"

namespace {
constexpr double kIssueFee = 0.05;
}  // namespace

void CompanyIssueStock(Company* company, int32_t count, int atFounding, int32_t price) {
  if (count <= 0) return;
  if (!atFounding) {
    // Selling pressure of 70 percent of the new shares sets the issue price.
    price = SaturateToInt(CompanyStockPrice(company, SaturateToInt(-count * 0.7), 1));
    // The count is widened before multiplying so that a large issue cannot overflow 32 bits.
    // Selling 10,000 shares at 20 brings in 200,000 and costs a fee of 10,000.
    CompanyPostIncome(company, kIncomeFinancingFees, -(static_cast<double>(count) * price) * kIssueFee);
    // Starts the year's wait that CompanyLastIssueBarsStock measures.
    company->last_stock_issue = g_GameState.date;
  }
  CompanyPostBalance(company, kBalanceCash, static_cast<double>(count) * price);
  // Added as unsigned, because signed overflow would be undefined behaviour.
  company->shares_outstanding = static_cast<int32_t>(static_cast<uint32_t>(company->shares_outstanding) +
                                                     static_cast<uint32_t>(count));
  if (!atFounding) g_ViewNotify.CompanyFinanceChanged(company->id, 0);
}

void CompanyBuyBackStock(Company* company, int32_t count) {
  if (count <= 0) return;
  // Buying pressure is 70 percent of the count, the same share CompanyBuyBackPrice quotes with.
  float price = CompanyStockPrice(company, SaturateToInt(count * 0.7), 1);
  // Kept negative so that both the fee and the cash posting below are charges.
  double cost = -(static_cast<double>(count) * price);
  CompanyPostIncome(company, kIncomeFinancingFees, cost * g_GameState.share_fee_rate);
  CompanyPostBalance(company, kBalanceCash, cost);
  company->shares_outstanding = static_cast<int32_t>(static_cast<uint32_t>(company->shares_outstanding) -
                                                     static_cast<uint32_t>(count));
  g_ViewNotify.CompanyFinanceChanged(company->id, 0);
}

void CompanySetDividend(Company* company, float dividend) {
  company->dividend = dividend;
  g_ViewNotify.CompanyFinanceChanged(company->id, 0);
}

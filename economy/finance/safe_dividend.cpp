/*
 * Sets the safe dividend as the lowest of three caps per share, from cash, recent earnings and the
 * share price, and never below zero. The earnings cap uses the best year in a short window, so one
 * bad year does not pull it down.
 */
#include "economy/finance/safe_dividend.h"

#include <algorithm>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "world/state/game_state.h"

float CompanySafeDividend(const Company* company) {
  const int32_t now = g_GameState.date.year;
  const double shares = company->shares_outstanding;
  // A damaged record without shares has nothing to share out per share.
  const double holders = shares + 1.0 > 0.0 ? shares + 1.0 : 0.0;
  const float cashPerShare = holders > 0.0 ? static_cast<float>(company->balance[kBalanceCash] / holders) : 0.0f;
  const int32_t age = now - company->founding_year;
  // The window reaches back to the founding year but no further than three years. In the founding
  // year before December the loop below does not run at all, and both bests stay 0.
  const int32_t n = age < 4 ? age : 3;
  // This year counts only once it is nearly over.
  const int32_t first = g_GameState.date.month == 12 ? 0 : 1;
  double bestNet = 0.0, bestRevenue = 0.0;
  for (int32_t y = first; y <= n; ++y) {
    bestNet = std::max(bestNet, CompanyIncomeByYear(company, now - y, kIncomeNet));
    bestRevenue = std::max(bestRevenue, CompanyIncomeByYear(company, now - y, kIncomeRevenueTotal));
  }
  // Net income counts up to half of revenue: 600,000 on a revenue of 1,000,000 is taken as
  // 500,000, which over a million shares allows about 0.62 each.
  double earn = std::min(bestNet, 0.5 * std::max(bestNet, bestRevenue));
  if (n < 2) earn = std::max(earn, shares * company->launch_price * 0.05);
  const double limit = holders > 0.0 ? earn / holders * 1.25 : 0.0;
  double r = std::min(static_cast<double>(cashPerShare), limit);
  const double price = n != 0 ? CompanyStatisticByYear(company, now - 1, 0) : company->launch_price;
  r = std::min(r, price * 0.35);
  // Overdrawn cash makes the cash cap negative; this turns it into no dividend.
  return static_cast<float>(std::max(r, 0.0));
}

/*
 * Computes the size, price and cost of the financing a company may ask for, and tests requests
 * against them. Each refusal check looks at the game rule first, then at the company's own state,
 * and last at the requested figures, so the first failure decides which text is returned. That
 * text can then be handed to CompanyFinanceRefusalValues to get the figures it mentions. Prices
 * come from quotes on a const company, which the checks share with the functions that report
 * prices and costs.
 */
#include "economy/finance/finance_limits.h"

#include <cmath>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/credit_rating.h"
#include "economy/finance/safe_dividend.h"
#include "economy/finance/stock.h"
#include "economy/market/share_price.h"
#include "economy/market/shareholders.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/selections.h"

namespace {

// Indexes into the game's option_flags, where a nonzero entry means the action is allowed.
constexpr int kRuleIssueStock = 4, kRuleBuyBack = 5, kRuleIssueBonds = 6, kRuleRepayBonds = 7, kRuleDividend = 8;
constexpr int32_t kTextIssuePriceLow = 276, kTextIssueTooSoon = 278;
constexpr int32_t kTextNothingToBuyBack = 284, kTextBuyBackAll = 2705, kTextBuyBackCashShort = 360;
constexpr int32_t kTextBondsFull = 289, kTextRatingLow = 290, kTextRepayCashShort = 361;
constexpr float kLowestIssuePrice = 5.0f;
constexpr double kBuyBackBudget = 1.2;
constexpr double kRepayCashFactor = 1.02;
constexpr double kLowestMaxDividend = 0.05;
// The names of the credit ratings follow this text, best first.
constexpr int32_t kTextFirstRating = 1020;

bool RuleOn(int rule) { return g_GameState.option_flags[rule] != 0; }
double Cash(const Company* company) { return CompanyBalanceItem(company, kBalanceCash); }

// The price a trade of that many shares would move the company to.
double PriceAfter(const Company* company, double shares) {
  // A sale is passed as a negative share count and a purchase as a positive one.
  return CompanyStockPriceQuote(company, SaturateToInt(shares));
}

}  // namespace

bool FinanceLimitsLifted() { return g_GameState.free_edit != 0 || g_MapEditorFlag != 0; }

int32_t CompanyStockIssueBlock(const Company* company) {
  // Dividing before multiplying rounds down to whole thousands: 1,270,000 shares give 63, and so a
  // block of 63,000.
  const int32_t block = company->shares_outstanding / 20000 * 1000;
  return block < 1000 ? 1000 : block;
}

double CompanyStockIssuePrice(const Company* company) {
  // The 0.7 matches the pressure CompanyIssueStock applies, so the two must change together. The
  // cents are dropped before the limit is tested: 5.90 counts as 5 and passes, 4.90 counts as 4
  // and is refused.
  return std::trunc(PriceAfter(company, -CompanyStockIssueBlock(company) * 0.7));
}

bool CompanyIssuePriceBarsStock(const Company* company) {
  return CompanyStockIssuePrice(company) < kLowestIssuePrice && !g_GameState.free_edit;
}

bool CompanyLastIssueBarsStock(const Company* company) {
  // Elapsed minutes are compared, not calendar years, so an issue in December still bars one in
  // January.
  return DateDiffMinutes(g_GameState.date, company->last_stock_issue) < static_cast<int32_t>(kMinutesPerYear) &&
         !g_GameState.free_edit;
}

int32_t CompanyStockIssueRefusal(const Company* company, int32_t count) {
  if (!RuleOn(kRuleIssueStock)) return kTextRuleOff;
  if (CompanyIssuePriceBarsStock(company)) return kTextIssuePriceLow;
  if (CompanyLastIssueBarsStock(company)) return kTextIssueTooSoon;
  // The count is tested last, so a company barred for its price or a recent issue gets that reason
  // whatever count was asked.
  return count >= 1 && count <= CompanyStockIssueBlock(company) ? 0 : kActionNotOffered;
}

int32_t CompanyBuyBackBlock(const Company* company) {
  int32_t block = company->shares_outstanding / 20000 * 1000;
  // The price is quoted for the full twentieth, before cash cuts the block, so the cut rests on
  // the pressure of the larger purchase.
  const double p0 = std::trunc(PriceAfter(company, block * 0.7));
  // What the cash buys at 1.2 times the price, in whole thousands.
  const double affordable = std::trunc(Cash(company) / (p0 * kBuyBackBudget));
  // With cash of 610,000, a price of 20 and a block of 50,000, the cash covers 25,416 shares at 24
  // each, which becomes 25,000.
  if (affordable < block) block = SaturateToInt(affordable) / 1000 * 1000;
  // The minimum is applied after the cash cut, so a company short of cash still gets a block of
  // 1000 and is turned down by the cash check instead. The public float comes last and may bring
  // the block below 1000: a float of 400 gives 400.
  if (block <= 999) block = 1000;
  const int32_t publicFloat = CompanyPublicFloat(company);
  if (publicFloat < block) block = publicFloat;
  return block < 0 ? 0 : block;
}

double CompanyBuyBackPrice(const Company* company) {
  return std::trunc(PriceAfter(company, CompanyBuyBackBlock(company) * 0.7));
}

double CompanyBuyBackCost(const Company* company) {
  // At a price of 20, a block of 25,000 and a fee rate of 0.02 this comes to 510,000.
  return CompanyBuyBackPrice(company) * CompanyBuyBackBlock(company) * (1.0 + g_GameState.share_fee_rate);
}

bool CompanyCashBarsBuyBack(const Company* company) {
  return CompanyBuyBackCost(company) > Cash(company) && !g_GameState.free_edit;
}

int32_t CompanyBuyBackRefusal(const Company* company, int32_t count) {
  if (!RuleOn(kRuleBuyBack)) return kTextRuleOff;
  const int32_t block = CompanyBuyBackBlock(company);
  // Zero must be tested before the comparison with the shares out, or a company with no shares at
  // all would be told that it cannot buy back everything.
  if (block == 0) return kTextNothingToBuyBack;
  if (block >= company->shares_outstanding) return kTextBuyBackAll;
  if (CompanyCashBarsBuyBack(company)) return kTextBuyBackCashShort;
  return count >= 1 && count <= block ? 0 : kActionNotOffered;
}

bool CompanyRatingBarsBonds(const Company* company) {
  return SaturateToInt(CompanyCreditRating(company, 0)) < g_GameState.bond_rating_minimum && !g_GameState.free_edit;
}

int32_t CompanyBondIssueRefusal(const Company* company, int32_t amount, int32_t years) {
  if (!RuleOn(kRuleIssueBonds)) return kTextRuleOff;
  if (company->bond_count >= kMaxBonds) return kTextBondsFull;
  if (CompanyRatingBarsBonds(company)) return kTextRatingLow;
  return amount == kBondOfferAmount && years == kBondOfferYears ? 0 : kActionNotOffered;
}

int32_t CompanyBondRepayRefusal(const Company* company, int32_t index) {
  if (!RuleOn(kRuleRepayBonds)) return kTextRuleOff;
  if (index < 0 || static_cast<uint32_t>(index) >= CompanyLiveBondCount(company)) return kActionNotOffered;
  // The extra 2 percent covers the fee CompanyRepayBond can charge: a bond of 500,000 needs
  // 510,000 in cash.
  return kRepayCashFactor * company->bonds[index].amount <= Cash(company) ? 0 : kTextRepayCashShort;
}

double CompanyMaxDividend(const Company* company) {
  const double safe = CompanySafeDividend(company);
  return safe > kLowestMaxDividend ? safe : kLowestMaxDividend;
}

float CompanyDividendCeiling(const Company* company) {
  const double max = CompanyMaxDividend(company);
  // A standing dividend above the safe one can be kept or lowered, but not raised further.
  return static_cast<float>(company->dividend > max ? company->dividend : max);
}

int32_t CompanyDividendRefusal(const Company* company, float dividend) {
  if (!RuleOn(kRuleDividend)) return kTextRuleOff;
  // Written so that a value that is no number is refused too.
  return dividend >= 0.0f && dividend <= CompanyDividendCeiling(company) ? 0 : kActionNotOffered;
}

// Takes the text a refusal check returned. A text without figures, such as the one for a rule that
// is off, leaves the values cleared.
void CompanyFinanceRefusalValues(const Company* company, int32_t text, RefusalValues* values) {
  RefusalValuesClear(values);
  if (!company || !values) return;
  char b[48];
  if (text == kTextIssuePriceLow) {
    RefusalValueSet(values, 0, FormatMoney(b, sizeof b, 2, 20, CompanyStockIssuePrice(company)));
  } else if (text == kTextBuyBackAll) {
    RefusalValueSet(values, 0, FormatNumber(b, sizeof b, 1, 20, 1, company->shares_outstanding));
  } else if (text == kTextBondsFull) {
    RefusalValueSet(values, 0, FormatNumber(b, sizeof b, 1, 20, 1, kMaxBonds));
  } else if (text == kTextRatingLow) {
    const int32_t rating = SaturateToInt(CompanyCreditRating(company, 0));
    const int32_t minimum = static_cast<int32_t>(g_GameState.bond_rating_minimum);
    RefusalValueSet(values, 0, GetText(kTextFirstRating + rating));
    RefusalValueSet(values, 1, GetText(kTextFirstRating + minimum));
  }
}

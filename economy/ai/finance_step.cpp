// A computer company's monthly money step.
#include "economy/ai/finance_step.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "economy/ai/ai_players.h"
#include "economy/ownership/chairmanship.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/safe_dividend.h"
#include "economy/finance/stock.h"
#include "economy/market/share_price.h"
#include "economy/market/shareholders.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/textformat.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"

// Runs one computer company's monthly money decisions on its live record. It first tries out
// refinancings and undoes them, then acts in a fixed order: repay for the refinancing, issue bonds
// against a shortage, and spend a surplus on bonds and shares. Bankruptcy is considered only if
// none of these steps counted an action, and the dividend is set in December. The order matters
// because each step reads the cash the earlier ones left.
int32_t g_AiFinanceTrialCounter = 0;

namespace {

constexpr int kRuleBankruptcy = 3;
constexpr int kRuleBuyBack = 5;
constexpr int kRuleIssueBonds = 6;
constexpr int kRuleRepayBonds = 7;
constexpr int kRuleDividend = 8;

constexpr int32_t kBondAmount = 500000;
constexpr int32_t kBondYears = 30;
constexpr int32_t kBankruptcyText = 182;
constexpr int32_t kTickerCompanyNews = 2;

double Cash(const Company* c) { return c->balance[kBalanceCash]; }

// What the newest bond costs a year: its amount at its rate.
float NewestBondInterest(const Company* c) {
  // Relies on the live bonds filling the front of the array with the newest last.
  const uint32_t n = CompanyLiveBondCount(c);
  if (n == 0) return 0.0f;
  const CompanyBond& b = c->bonds[n - 1];
  return static_cast<float>(b.amount) * b.interest_rate;
}

// The best number of highest-rate bonds to refinance, tried on the live
// record and undone from the copy after each candidate.
int32_t BestRefinancing(uint32_t id, const Company& copy) {
  float best = 0.0f;
  int32_t bestN = 0;
  const int32_t bonds = static_cast<int32_t>(CompanyLiveBondCount(&copy));
  // Each candidate n swaps the n dearest bonds for n new ones. A 500,000 bond at 10% saves 50,000
  // a year; a new one at 7% costs 35,000, and after the 8,000 charge per bond the score is 7,000.
  // Only a score above the best so far counts, so ties keep the smaller n and no gain gives 0.
  for (int32_t n = 1; n <= bonds; ++n) {
    Company* c = GetCompany(id);
    float saved = 0.0f;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t i = CompanyHighestRateBond(c);
      if (i < 0) break;
      // Read before the repayment, which changes the bond list.
      saved += static_cast<float>(c->bonds[i].amount) * c->bonds[i].interest_rate;
      CompanyRepayBond(c, i, 1);
    }
    float cost = 0.0f;
    bool abandoned = false;
    for (int32_t k = 0; k < n && !abandoned; ++k) {
      if (!CompanyIssueBond(c, kBondAmount, kBondYears, 1))
        abandoned = true;
      else
        cost += NewestBondInterest(c);
    }
    if (!abandoned) {
      const float score = (saved - cost) - static_cast<float>(n) * 8000.0f;
      if (score > best) {
        best = score;
        bestN = n;
      }
    }
    // Undoes abandoned candidates too, so each n starts from the same record.
    std::memcpy(static_cast<void*>(GetCompany(id)), &copy, sizeof copy);
  }
  return bestN;
}

// Repays the highest-rate bond; false when there was none to repay.
bool RepayHighest(Company* c) {
  const uint32_t before = CompanyLiveBondCount(c);
  const int32_t i = CompanyHighestRateBond(c);
  if (i < 0) return false;
  CompanyRepayBond(c, i, 1);
  // The count shows whether the repayment went through; the surplus loop relies on a false here to
  // stop.
  return CompanyLiveBondCount(c) < before;
}

void PostCompanyTicker(const Company* c, int32_t textId) {
  char name[sizeof c->name + 1];
  // The name may fill its whole array without a terminator, hence the extra byte.
  std::memcpy(name, c->name, sizeof c->name);
  name[sizeof c->name] = 0;
  char text[512];
  FormatText(text, sizeof text, GetText(textId), name);
  g_ViewNotify.TickerPost(text, kTickerCompanyNews, static_cast<int32_t>(c->id), 0, 0);
}

void SetDividend(Company* c) {
  const int32_t year = g_GameState.date.year;
  // Marked before the early return too, so the caller's year check allows one setting a year.
  c->dividend_year = static_cast<uint32_t>(year);
  // Net income weighted 3:2:1 towards the current year: 600,000, 300,000 and 0 give 400,000.
  const float e = (3.0f * static_cast<float>(CompanyIncomeByYear(c, year, kIncomeNet)) +
                   2.0f * static_cast<float>(CompanyIncomeByYear(c, year - 1, kIncomeNet)) +
                   static_cast<float>(CompanyIncomeByYear(c, year - 2, kIncomeNet))) /
                  6.0f;
  // No shares out, nothing to pay them.
  if (c->shares_outstanding <= 0) {
    CompanySetDividend(c, 0.0f);
    return;
  }
  const float shares = static_cast<float>(c->shares_outstanding);
  const float cash = static_cast<float>(Cash(c));
  float x;
  // With at most 1,000 shares in public hands, a third of income and of positive cash is offered;
  // otherwise a tenth of income.
  if (CompanyPublicFloat(c) <= 1000)
    x = (e / 3.0f + (cash >= 0.0f ? cash / 3.0f : 0.0f)) / shares;
  else
    x = (e / 10.0f) / shares;
  float dividend = 0.0f;
  // Averages the target with the present dividend and cuts to tenths: x = 0.4 and a dividend of
  // 0.2 give 0.35, so 0.3. Below 0.1 a share the result is 0.
  if (x >= 0.1f) dividend = std::trunc((x + 0.1f + c->dividend) * 0.5f * 10.0f) / 10.0f;
  const float safe = CompanySafeDividend(c);
  if (safe < dividend) dividend = safe;
  CompanySetDividend(c, dividend);
}

}  // namespace

void AiCompanyFinance(uint32_t id) {
  if (!LiveCompany(id)) return;
  std::unique_ptr<Company> copy(new Company);
  std::memcpy(static_cast<void*>(copy.get()), GetCompany(id), sizeof(Company));
  ++g_AiFinanceTrialCounter;
  int32_t bestN = BestRefinancing(id, *copy);
  --g_AiFinanceTrialCounter;
  // Refinancing needs both rules, since it repays and then borrows again.
  if (!AiRule(kRuleRepayBonds) || !AiRule(kRuleIssueBonds)) bestN = 0;

  Company* c = GetCompany(id);
  int32_t actions = 0;
  // Only the repayments happen here; any new bonds come from the shortage loop below, as far as
  // cash requires.
  for (int32_t k = 0; k < bestN; ++k)
    if (RepayHighest(c)) ++actions;

  while (AiRule(kRuleIssueBonds) && Cash(c) < -250000.0) {
    if (!CompanyIssueBond(c, kBondAmount, kBondYears, 1)) break;
    ++actions;
  }

  if (c->surplus_flag && AiRule(kRuleRepayBonds)) {
    while (Cash(c) > 600000.0) {
      const int32_t i = CompanyHighestRateBond(c);
      // When the highest rate is under 6%, all the others are too, so the loop can end.
      if (i < 0 || !(c->bonds[i].interest_rate >= 0.06f) || !RepayHighest(c)) break;
      ++actions;
    }
  }

  if (c->surplus_flag) {
    float f = 1.0f;
    // A trait of 100 gives 1.0 and a trait of 0 gives 0.75, so the cash threshold below moves from
    // 800,000 to 600,000.
    if (const Player* chairman = AiChairmanOf(c)) f = static_cast<float>(AiTrait(chairman, 3) + 300) / 400.0f;
    if (LogWanted()) LogPrint("RS", static_cast<int32_t>(f * 100.0f));
    const int32_t level = AiFinanceLevel();
    if (level == 1) f *= 1.6f;
    while (level != 2 && AiRule(kRuleBuyBack) && Cash(c) > f * 800000.0f) {
      const float price = CompanyStockPrice(c, 0, 0);
      const int32_t before = CompanyPublicFloat(c);
      // Both cash tests scale with f, so this one decides only when the price is above about 667.
      if (!(Cash(c) > (f * 1000.0f * price) * 1.2f) || before <= 999) break;
      CompanyBuyBackStock(c, 1000);
      actions += 1000;
      // Ends the loop if the purchase did not reduce the public float.
      if (CompanyPublicFloat(c) >= before) break;
    }
  }

  const int32_t year = g_GameState.date.year;
  // With bond issues allowed, cash this low and no actions mean that a bond was just refused.
  if (actions == 0 && AiRule(kRuleBankruptcy) && Cash(c) < -300000.0 && year - c->founding_year > 2 &&
      year - c->bankruptcy_year > 4) {
    bool losing = true;
    // All three previous years must each have lost at least 20,000; one better year prevents
    // bankruptcy.
    for (int32_t y = year - 1; y >= year - 3; --y)
      if (!(CompanyIncomeByYear(c, y, kIncomeNet) <= -20000.0)) losing = false;
    if (losing) {
      CompanyDeclareBankruptcy(c);
      c = GetCompany(id);
      PostCompanyTicker(c, kBankruptcyText);
    }
  }

  if (g_GameState.date.month == 12 && AiRule(kRuleDividend) && c->dividend_year < static_cast<uint32_t>(year) &&
      year - c->founding_year > 1)
    SetDividend(c);
}

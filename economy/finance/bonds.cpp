/*
 * Sells and repays a company's bonds and works out the figures that describe them. The live bonds
 * sit packed at the front of a fixed array, with bond_count marking where the next one goes, so a
 * sale appends and a repayment closes the gap. Debt is carried as a negative bonds balance: a sale
 * posts the amount negated and a repayment posts it positive. The averages weigh each live bond by
 * its amount and read nothing past the live count.
 */
#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/credit_rating.h"
#include "economy/finance/finance_limits.h"
#include "economy/finance/stock.h"
#include "platform/core/strutil.h"
#include "world/state/economy_state.h"
#include "world/state/game_state.h"
#include "world/state/view_notify.h"

namespace {
// A fraction of the bond's amount, charged on a sale and again on a repayment when chargeFee is
// set: 10,000 on a bond of 500,000.
constexpr double kBondFee = 0.02;

int32_t CurrentYear() { return g_GameState.date.year; }
}  // namespace

uint32_t CompanyLiveBondCount(const Company* company) {
  // A record may hold a count above the array's size, so loops over the bonds take their bound
  // from here and not from bond_count.
  return company->bond_count < kMaxBonds ? company->bond_count : kMaxBonds;
}

int CompanyIssueBond(Company* company, int32_t amount, int32_t years, int chargeFee) {
  if (company->bond_count >= kMaxBonds) return 0;
  if (CompanyRatingBarsBonds(company)) return 0;
  CompanyBond bond;
  bond.amount = amount;
  // The rate must be fixed before the balance is posted: the rating behind it adds the new amount
  // to the present debt, and would count the bond twice if it were already booked.
  bond.interest_rate = CompanyNewBondRate(company, amount, years);
  bond.maturity_year = static_cast<uint32_t>(CurrentYear() + years);
  if (chargeFee) CompanyPostIncome(company, kIncomeFinancingFees, -static_cast<double>(amount) * kBondFee);
  CompanyPostBalance(company, kBalanceBonds, -static_cast<double>(amount));
  company->bonds[company->bond_count] = bond;
  ++company->bond_count;
  g_ViewNotify.CompanyFinanceChanged(company->id, 0);
  return 1;
}

void CompanyRepayBond(Company* company, int32_t index, int chargeFee) {
  const uint32_t count = CompanyLiveBondCount(company);
  if (index < 0 || static_cast<uint32_t>(index) >= count) return;
  const double amount = company->bonds[index].amount;
  CompanyPostBalance(company, kBalanceBonds, amount);
  if (chargeFee) CompanyPostIncome(company, kIncomeFinancingFees, -amount * kBondFee);
  // Later bonds move down one place and keep their order. With 5 bonds and index 1, three entries
  // move; for the last bond the size is zero.
  std::memmove(&company->bonds[index], &company->bonds[index + 1], (count - 1 - index) * sizeof(CompanyBond));
  std::memset(&company->bonds[count - 1], 0, sizeof(CompanyBond));
  company->bond_count = count - 1;
  g_ViewNotify.CompanyFinanceChanged(company->id, 1);
}

float CompanyNewBondRate(const Company* company, int32_t amount, int32_t years) {
  (void)years;
  // Each point of rating below 10 adds one percentage point: at a company rate of 0.05 and a
  // rating of 7 the bond costs 0.08.
  return static_cast<float>(CompanyInterestRate(static_cast<int32_t>(company->id)) +
                            (10.0 - CompanyCreditRating(company, amount)) / 100.0);
}

float CompanyAverageBondRate(const Company* company) {
  if (!company->active) return 0.0f;
  double weighted = 0.0, total = 0.0;
  for (uint32_t i = 0; i < CompanyLiveBondCount(company); ++i) {
    const CompanyBond& b = company->bonds[i];
    weighted += static_cast<float>(static_cast<float>(b.amount) * b.interest_rate);
    total += b.amount;
  }
  return total != 0.0 ? static_cast<float>(weighted / total) : 0.0f;
}

float CompanyAverageBondTerm(const Company* company) {
  double weighted = 0.0, total = 0.0;
  for (uint32_t i = 0; i < CompanyLiveBondCount(company); ++i) {
    const CompanyBond& b = company->bonds[i];
    // The maturity year is unsigned, so it is widened to double before the subtraction; an overdue
    // bond then gives a negative term instead of a huge one.
    weighted += static_cast<double>(b.amount) * (static_cast<double>(b.maturity_year) - CurrentYear());
    total += b.amount;
  }
  if (total == 0.0) return 0.0f;
  // At the first minute of a year the next 1 January is a whole year away.
  const DateRecord& d = g_GameState.date;
  const int wholeYear = d.month == 1 && d.day == 1 && d.hour == 0 && d.minute == 0;
  return static_cast<float>(weighted / total + wholeYear);
}

int32_t CompanyHighestRateBond(const Company* company) {
  int32_t best = -1;
  for (uint32_t i = 0; i < CompanyLiveBondCount(company); ++i) {
    if (best < 0 || company->bonds[i].interest_rate > company->bonds[best].interest_rate) best = static_cast<int32_t>(i);
  }
  return best;
}

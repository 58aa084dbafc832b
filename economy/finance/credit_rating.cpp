/*
 * Rates a company from its accounts and sets the interest on its cash from that rating. Two
 * scores, one for earnings against interest and one for debt against assets, are blended and
 * scaled by an economy factor. Deductions for low book value, youth and a recent bankruptcy
 * follow, then rounding and the final clamp. Bond debt is a negative balance, so it is negated
 * wherever a positive debt is needed. The chairman's grade is separate and reads nothing but his
 * own rating.
 */
#include "economy/finance/credit_rating.h"

#include <algorithm>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/stock.h"
#include "economy/market/share_price.h"
#include "platform/core/strutil.h"
#include "world/state/economy_state.h"
#include "world/state/game_state.h"
#include "world/state/rate_modifier.h"

namespace {

constexpr int kRatingModifier = 31;

int32_t Id(const Company* c) { return static_cast<int32_t>(c->id); }

// Score of earnings over the interest burden.
double CoverageScore(double c) {
  // The pieces meet at 2 (score 7) and at 1 (score 5), and the slope steepens as cover shrinks. A
  // cover of 3 scores 8, and 0.5 scores 3.
  if (c >= 5.0) return 10.0;
  if (c > 2.0) return 10.0 - (5.0 - c);
  if (c > 1.0) return 10.0 - (2.0 * (2.0 - c) + 3.0);
  if (c > 0.0) return 10.0 - (4.0 * (1.0 - c) + 5.0);
  return 0.0;
}

// Score of debt over total assets.
double DebtScore(double d) {
  // From a quarter up the pieces join at 9, 7 and 4, then fall to 0 at a ratio of 1. A ratio of
  // 0.6 gives 10 - (1.2 + 3) = 5.8.
  if (d <= 0.1) return 10.0;
  if (d < 0.25) return 10.0 - 4.0 * d;
  if (d < 0.5) return 10.0 - (8.0 * (d - 0.25) + 1.0);
  if (d < 0.75) return 10.0 - (12.0 * (d - 0.5) + 3.0);
  if (d < 1.0) return 10.0 - (16.0 * (d - 0.75) + 6.0);
  return 0.0;
}

}  // namespace

float CompanyCreditRating(const Company* company, int32_t extraBond) {
  if (!company->active) return 0.0f;
  const int32_t y = g_GameState.date.year;
  const int32_t age = y - company->founding_year;
  const double extra = extraBond;

  double earnings = 0.0;
  for (int k = 1; k <= 4; ++k) {
    if (y - k < company->founding_year) continue;
    // The last four full years weigh 4, 3, 2 and 1, newest first. Taking interest out of the net
    // leaves earnings before interest. The divisor stays 10 for a young company, so a single year
    // of 100,000 counts as 40,000.
    earnings += (5 - k) * (CompanyIncomeByYear(company, y - k, kIncomeNet) -
                           CompanyIncomeByYear(company, y - k, kIncomeInterest));
  }
  earnings /= 10.0;

  const double cash = company->balance[kBalanceCash];
  const double bonds = company->balance[kBalanceBonds];
  double burden = CompanyAverageBondRate(company) * (bonds - extra);
  // An overdraft is charged a flat 3 points over the company's rate here. CompanyCashInterestRate
  // cannot be used, since for negative cash it asks for this rating and the two would call each
  // other without end.
  if (cash < 0.0) burden += (CompanyInterestRate(Id(company)) + 0.03) * cash;
  const double cover = burden == 0.0 ? 10.0 : earnings / -burden;
  double s1 = CoverageScore(cover);
  // Closes part of the gap to 10 while there is little history: half of it in the founding year, a
  // tenth at age 4.
  if (age <= 4) s1 += (10.0 - s1) * (5 - std::max(age, 0)) * 0.1;

  const int32_t assets = SaturateToInt(CompanyBalanceItem(company, kBalanceTotalAssets));
  const double debt = assets > 0 ? (-bonds + extra) / assets : 1.0;
  const double s2 = DebtScore(debt);

  // The product term punishes imbalance: scores of 10 and 10 give 10 before the factor, but 10 and
  // 0 give about 1.7.
  double r = ((s1 + s2) * 0.5 + 2.0 * s1 * s2 / 10.0) / 3.0 * EconomyValueFactor();
  const float book = static_cast<float>(CompanyBalanceItem(company, kBalanceBookValue));
  // Below a million, each missing 100,000 of book value costs a point: 400,000 takes off 6.
  if (book < 1000000.0f) r -= 10.0 - book / 100000.0;
  const int32_t a = std::max(age, 1);
  if (a <= 4) {
    r -= (5 - a) * 0.5;
    r = std::min(r, a + 5.0);
  }
  const int32_t sinceBankruptcy = y - company->bankruptcy_year;
  // A bankruptcy this year brings the rating to 0; the share kept then grows by about a fifteenth
  // a year, up to 14 years.
  if (sinceBankruptcy >= 0 && sinceBankruptcy <= 14) r = r * sinceBankruptcy * 0.0666;
  // The sum is made in 64 bits so that a large modifier cannot overflow before the clamp.
  const int64_t rating = static_cast<int64_t>(SaturateToInt(r + 0.5)) + GetIntModifier(kRatingModifier, Id(company), 0, 0);
  return static_cast<float>(std::min<int64_t>(std::max<int64_t>(rating, 0), 10));
}

float CompanyCashInterestRate(const Company* company) {
  if (!company->active) return 0.0f;
  const float rate = CompanyInterestRate(Id(company));
  if (company->balance[kBalanceCash] < 0.0)
    return static_cast<float>(rate + 0.02 + (10.0 - CompanyCreditRating(company, 0)) / 100.0);
  return static_cast<float>(rate - 0.04);
}

int32_t CompanyRatingGrade(const Company* company) {
  // Nine rating points make a grade: -58 gives 0, 0 gives 6, and 50 or more gives 12. The sum is
  // widened first so that an extreme rating cannot overflow.
  const int32_t grade = static_cast<int32_t>((static_cast<int64_t>(company->chairman_rating) + 58) / 9);
  return std::min(std::max(grade, 0), 12);
}

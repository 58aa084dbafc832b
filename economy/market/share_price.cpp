/*
 * Prices shares in two layers: CompanyFundamentalValue turns the accounts and past years into a
 * base value, and CompanyStockPrice scales that by trading pressure to a whole-dollar price. The
 * base value is kept in the record with the game minute as its stamp, so further requests in the
 * same minute reuse it. Even a price request without store may therefore write to the record,
 * which is why CompanyStockPriceQuote saves and restores those fields. Past figures come from
 * CompanyStatisticByYear, asked by the statistic numbers that CompanyStatistic uses.
 */
#include "economy/market/share_price.h"

#include <algorithm>
#include <cmath>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/credit_rating.h"
#include "platform/core/strutil.h"
#include "world/state/game_state.h"
#include "world/state/rate_modifier.h"

namespace {

constexpr int kValueModifier = 30;
constexpr double kEconomyFactor[5] = {0.8, 0.9, 1.0, 1.1, 1.2};
// Term weights of earnings, revenue, dividends and book value, and the part
// of each a company of age 0..4 gets, in percent.
constexpr double kTermWeight[4] = {40, 10, 20, 30};
constexpr double kYoungTermPercent[5][4] = {
    {0, 0, 0, 100}, {25, 25, 35, 100}, {50, 50, 65, 100}, {75, 75, 85, 100}, {100, 100, 100, 100}};
constexpr uint32_t kMinutesPerMonth = 40320;

int32_t CurrentYear() { return g_GameState.date.year; }

bool YearExists(const Company* c, int32_t year) { return year >= c->founding_year; }

// A figure divided among the shares; 0 when a damaged record has none.
double PerShare(double amount, const Company* c) {
  return c->shares_outstanding > 0 ? amount / c->shares_outstanding : 0.0;
}

}  // namespace

double EconomyValueFactor() {
  const uint32_t s = g_GameState.economy_state;
  // A state above 4 reads the last factor instead of running off the table.
  return kEconomyFactor[s < 5 ? s : 4];
}

double ShareMultiplierLimited(double m) {
  // Each step works on the result of the one before, so the order matters. 0.2 becomes 0.4 and
  // then 0.425; 5.0 becomes 3.35 and then 2.925, which no longer reaches the 4.0 step.
  if (m < 0.6) m = (m - 0.6) * 0.5 + 0.6;
  if (m < 0.45) m = (m - 0.45) * 0.5 + 0.45;
  if (m < 0.3) m = 0.3;
  if (m > 1.7) m = (m - 1.7) * 0.5 + 1.7;
  if (m > 2.5) m = (m - 2.5) * 0.5 + 2.5;
  if (m > 4.0) m = (m - 4.0) * 0.5 + 4.0;
  if (m > 6.0) m = 6.0;
  return m;
}

void ShareValueTermWeights(const double terms[4], int32_t age, double weights[4]) {
  for (int i = 0; i < 4; ++i) {
    weights[i] = kTermWeight[i];
    // At age 1 the weights 40, 10, 20, 30 become 10, 2.5, 7, 30. A negative age uses the row for
    // age 0.
    if (age < 5) weights[i] = weights[i] * kYoungTermPercent[age < 0 ? 0 : age][i] / 100.0;
  }
  int hi = 0, lo = 0;
  for (int i = 1; i < 4; ++i) {
    // Strict comparisons keep the first of equal terms. When all four are equal, hi and lo are
    // both 0, and 1.25 * 0.8 leaves that weight as it was.
    if (terms[i] > terms[hi]) hi = i;
    if (terms[i] < terms[lo]) lo = i;
  }
  weights[hi] *= 1.25;
  weights[lo] *= 0.8;
}

float CompanyStockPrice(Company* company, int32_t sharesTraded, int store) {
  if (!company->active) return 0.0f;
  double v = CompanyFundamentalValue(company);
  // A young company's price leans on its launch price for its first 50 months.
  if (v > company->launch_price && CurrentYear() - company->founding_year <= 5) {
    int64_t months = (static_cast<int64_t>(g_GameState.clock) - company->founding_minute) / kMinutesPerMonth;
    months = std::min<int64_t>(std::max<int64_t>(months, 0), 50);
    // Half and half at launch, all fundamental value after 50 months. With v = 60, a launch price
    // of 40 and 10 months gone: (60 * 60 + 40 * 40) / 100 = 52. A value at or below the launch
    // price is not blended.
    v = (v * static_cast<double>(months + 50) +
         static_cast<float>(static_cast<float>(50 - months) * company->launch_price)) /
        100.0;
  }
  const int32_t shares = company->shares_outstanding;
  const float scale = g_GameState.trading_scale;
  float p = company->trading_pressure;
  // With 20000 shares, a trading scale of 100 and pressure 1000, m becomes (1400 + 20000) / 20000
  // = 1.07.
  double m = 1.0;
  // Without shares or a trading scale (a damaged file) trading moves nothing.
  if (shares > 0 && scale > 0.0f) {
    if (sharesTraded != 0) {
      float d = static_cast<float>(sharesTraded) / static_cast<float>(shares);
      // The limit applies only to how far a trade rescales the old pressure; the traded shares
      // themselves are added in full. With 10000 shares and pressure 5000, buying 1000 gives 5000
      // * 0.9 + 1000 = 5500, and selling 1000 gives 5000 * 1.1 - 1000 = 4500.
      d = std::min(std::max(d, -0.2f), 0.2f);
      p = static_cast<float>(static_cast<double>(p) * (1.0 - d) + sharesTraded);
    }
    // Without pressure the multiplier is 1 exactly, as most readers find it.
    if (p != 0.0f) m = (std::pow(shares / 20000.0, 0.33) * 1.4 * p * (100.0 / scale) + shares) / shares;
    // A pressure that has run to infinity leaves the price at its ceiling.
    if (std::isnan(m)) m = 1.0;
  }
  m = ShareMultiplierLimited(m);
  const float price = static_cast<float>(SaturateToInt(v * m + 0.5));
  if (store) {
    // An infinite pressure is not written back, so the record keeps its last finite one while the
    // price is still stored.
    if (std::isfinite(p)) company->trading_pressure = p;
    company->share_price = price;
  }
  return price;
}

float CompanyStockPriceQuote(const Company* company, int32_t sharesTraded) {
  // The cast is needed because the price call may refresh the kept value. Any further field that
  // CompanyFundamentalValue comes to write must be saved and restored here too.
  Company* c = const_cast<Company*>(company);
  const uint32_t stamp = c->value_stamp;
  const double value = c->cached_value;
  const float withoutDividends = c->value_without_dividends;
  const float price = CompanyStockPrice(c, sharesTraded, 0);
  c->value_stamp = stamp;
  c->cached_value = value;
  c->value_without_dividends = withoutDividends;
  return price;
}

float CompanySharePriceStored(const Company* company) { return company->share_price; }

float CompanyMonthEndPrice(const Company* company) { return company->month_end_price; }

double CompanyStatistic(const Company* company, int n) {
  switch (n) {
    case 0:
      // The value cache is a memo of the accounts, not part of their state.
      return CompanyStockPrice(const_cast<Company*>(company), 0, 0);
    case 1: return PerShare(CompanyBalanceItem(company, kBalanceBookValue), company);
    case 2: return PerShare(CompanyIncomeProjected(company, kIncomeRevenueTotal), company);
    case 3: return PerShare(CompanyIncomeProjected(company, kIncomeNet), company);
    case 4: return company->dividend;
    case 5: return CompanyAnnualReturn(company);
    case 6: return CompanyCreditRating(company, 0);
    case 7: return company->dividends_paid_this_year;
    case 8: return company->loads_this_year;
    case 9: return company->load_miles_this_year;
    // A double-track cell counts twice: 30 single and 20 double cells give (30 + 40) * 10 = 700.
    case 10:
      return (static_cast<double>(company->single_track_cells) + 2.0 * company->double_track_cells) * 10.0;
    case 11:
      return company->load_miles_this_year ? company->speed_sum_this_year / company->load_miles_this_year
                                           : company->speed_sum_this_year;
    case 12: return company->chairman_rating;
    case 13: return company->chairman_salary;
    default: return -1.0;
  }
}

float CompanyAnnualReturn(const Company* company) {
  if (!company->active) return 0.0f;
  const int32_t now = CurrentYear();
  double weights = 0.0, sum = 0.0;
  for (int k = 0; k <= 4; ++k) {
    const int32_t y = now - k;
    if (!YearExists(company, y)) continue;
    // The founding year has no year before it, so its return is measured from the launch price.
    const double previous =
        YearExists(company, y - 1) ? CompanyStatisticByYear(company, y - 1, 0) : company->launch_price;
    const double price = CompanyStatisticByYear(company, y, 0);
    const double paid = CompanyStatisticByYear(company, y, 7);
    // A price going from 50 to 55 with 2 paid out gives 0.14.
    const double ratio = previous > 0.0 ? (paid + price - previous) / previous : 1.0;
    const double w = k > 0 ? 1.0 : g_GameState.date.month / 12.0f;
    // A year with no month gone (a date without a month) weighs nothing and
    // would divide by nothing.
    if (w <= 0.0) continue;
    const double weight = w * (5 - k);
    weights += weight;
    // Dividing by w takes the part-year back out of the sum but not out of weights, which scales
    // this year's return to a full year. A gain of 0.05 by month 6 adds 0.25 to sum and 2.5 to
    // weights, so alone it counts as 0.10.
    sum += weight * ratio / w;
  }
  return weights > 0.0 ? static_cast<float>(sum / weights) : 0.0f;
}

double CompanyFundamentalValue(Company* company) {
  if (!company->active) return 0.0;
  const uint32_t minute = g_GameState.clock;
  // Stamp 0 means that no value is kept, so at clock 0 the value is worked out on every call.
  if (company->value_stamp != 0 && company->value_stamp == minute) {
    // Both return paths narrow to float, so a kept value equals the one first returned.
    return static_cast<float>(company->cached_value);
  }
  const int32_t y = CurrentYear();

  // Earnings and revenue per share, this year by the months gone.
  const double yearWeight[5] = {(g_GameState.date.month - 1) * 5.0, 48, 36, 24, 12};
  double earnings = 0.0, revenue = 0.0, w = 0.0;
  for (int k = 0; k < 5; ++k) {
    // In month 1 this year's weight is 0 and the year is skipped. A company founded this year then
    // leaves w at 0, and both terms stay 0.
    if (!YearExists(company, y - k) || yearWeight[k] == 0.0) continue;
    earnings += yearWeight[k] * CompanyStatisticByYear(company, y - k, 3);
    revenue += yearWeight[k] * CompanyStatisticByYear(company, y - k, 2);
    w += yearWeight[k];
  }
  double term[4] = {0.0, 0.0, 0.0, 0.0};  // E, R, D, B
  if (w > 0.0) {
    term[0] = 10.0 * earnings / w;
    term[1] = revenue / w;
  }

  // Dividends of up to nine years, more for a steady or rising record.
  double sd = 0.0, sw = 0.0, sk = 0.0;
  // Starts at last year, because this year's dividends are not complete; weights run from 9 down
  // to 1.
  for (int k = 1; k <= 9; ++k) {
    if (!YearExists(company, y - k)) continue;
    const double dividend = CompanyStatisticByYear(company, y - k, 4);
    sd += (10 - k) * dividend;
    sw += 10 - k;
    // Collects the weight of years whose dividend did not fall. The founding year has nothing to
    // compare with and adds nothing.
    if (YearExists(company, y - k - 1) && dividend >= CompanyStatisticByYear(company, y - k - 1, 4)) sk += 10 - k;
  }
  if (sw > 0.0) {
    const float a = static_cast<float>(sd / sw);
    const float lastYear = static_cast<float>(CompanyStatisticByYear(company, y - 1, 4));
    // Taking the lower figure lets a cut count at once but a rise only through the average. With a
    // = 2, a last dividend of 0.5 gives 1, and one of 5 still gives 2.
    const float g = std::min(a, (2.0f * lastYear + a) / 3.0f);
    // The factor on g runs from 18, when every dividend compared fell, to 33, when sk equals sw.
    term[2] = g * 30.0 * (sk / sw * 0.5 + 0.6);
  }
  term[3] = CompanyStatistic(company, 1);

  const float largest = std::max({1.0f, static_cast<float>(term[0]), static_cast<float>(term[1]),
                                  static_cast<float>(term[3])});
  // Keeps dividends from outweighing the rest: they count for at most 1.13 times the largest other
  // term, or 1.13 when those are all below 1.
  term[2] = std::min(term[2], largest * 1.13);
  // Losses are raised to 0 before the weighting, so the smallest term is chosen among the raised
  // figures.
  for (double& t : term) t = std::max(t, 0.0);

  double weight[4];
  ShareValueTermWeights(term, y - company->founding_year, weight);

  const double economy = EconomyValueFactor();
  const double plain = term[0] * weight[0] + term[1] * weight[1] + term[3] * weight[3];
  // Never 0: book value keeps its full 30 at every age, and at least 24 after the cut for the
  // smallest term.
  const double plainWeight = weight[0] + weight[1] + weight[3];
  float withoutDividends = static_cast<float>(plain / plainWeight * (economy * 0.5 + 0.5));
  company->value_without_dividends = std::max(withoutDividends, 0.5f);

  double value = (plain + term[2] * weight[2]) / (plainWeight + weight[2]) * economy *
                 GetRateModifier(kValueModifier, static_cast<int32_t>(company->id), 0, 0);
  const int32_t sinceBankruptcy = y - company->bankruptcy_year;
  // The year of the bankruptcy gives 0.75, the ninth year after it 0.975, and from the tenth the
  // value counts in full.
  if (sinceBankruptcy >= 0 && sinceBankruptcy <= 9) value *= 0.75 + 0.025 * sinceBankruptcy;
  value = std::max(value, 1.0);
  company->cached_value = value;
  company->value_stamp = minute;
  return static_cast<float>(value);
}

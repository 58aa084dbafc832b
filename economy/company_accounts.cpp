/*
 * Keeps a company's books and answers questions about them from the arrays inside its Company
 * record. Postings add signed amounts to this year's and the lifetime income rows and to the
 * balance sheet, where cash is paired with either another item or equity. Queries pass a year
 * through CompanyHistoryIndex to find a history slot, while the current year is read from the live
 * rows. IncomeRow and RangeSum do the adding for the income queries, and the projection and text
 * functions build on those results. The calendar comes from g_GameState, so the same year argument
 * can mean a different slot after the year turns.
 */
#include "economy/company_accounts.h"

#include <cstring>

#include "economy/company.h"
#include "economy/market/share_price.h"
#include "platform/core/textformat.h"
#include "world/state/game_state.h"

namespace {

constexpr int kHistoryYears = 10;
constexpr int kStatistics = 14;

int32_t CurrentYear() { return g_GameState.date.year; }

// The current year and future years give a negative slot and years more than ten back give 10 or
// more, so by-year queries answer 0 for them instead of reading outside the history.
bool SlotValid(int slot) { return slot >= 0 && slot < kHistoryYears; }

// The record's arrays of doubles sit at unaligned offsets, so entries reached
// through a plain pointer are copied out.
double At(const double* row, int i) {
  double v;
  std::memcpy(&v, row + i, sizeof v);
  return v;
}

// A stored category or one of the derived rows, from one row of 13 values.
double IncomeRow(const double* row, int c) {
  auto sum = [row](int a, int b) {
    double s = 0.0;
    for (int i = a; i <= b; ++i) s += At(row, i);
    return s;
  };
  if (c < 0) return 0.0;
  if (c < kIncomeCategoryCount) return At(row, c);
  if (c == kIncomeNet) return sum(0, 12);
  if (c == kIncomeRevenueTotal) return sum(0, 4);
  return sum(5, 12);
}

// Clamping keeps derived rows out of the sum: a range of 5 to 99 adds only 5..12.
double RangeSum(const double* row, int a, int b) {
  if (a < 0) a = 0;
  if (b >= kIncomeCategoryCount) b = kIncomeCategoryCount - 1;
  double s = 0.0;
  for (int i = a; i <= b; ++i) s += At(row, i);
  return s;
}

}  // namespace

// Buying track for 200 adds 200 to item 3 and takes 200 from cash, leaving equity alone. Borrowing
// 500 is item 6 with -500, which raises cash by 500. Derived items 8 and 9 are ignored, as they
// have no storage.
void CompanyPostBalance(Company* company, int item, double amount) {
  if (item < 0 || item >= kBalanceItemCount) return;
  company->value_stamp = 0;
  if (item != kBalanceCash) {
    company->balance[item] += amount;
    company->balance[kBalanceCash] -= amount;
  } else {
    company->balance[kBalanceCash] += amount;
    company->balance[kBalanceEquity] -= amount;
  }
}

// The amount carries its own sign: an expense of 250 is posted as -250, which lowers the category
// and cash by 250 and raises equity by 250, so book value, its negation, falls by 250.
void CompanyPostIncome(Company* company, int category, double amount) {
  if (category < 0 || category >= kIncomeCategoryCount) return;
  company->value_stamp = 0;
  company->income_year[category] += amount;
  company->income_lifetime[category] += amount;
  CompanyPostBalance(company, kBalanceCash, amount);
}

void CompanyPostAssetAndIncome(Company* company, int item, int category, double amount) {
  // Both indexes are checked before anything is written, so a bad one cannot leave half a posting.
  if (item < 0 || item >= kBalanceItemCount || category < 0 || category >= kIncomeCategoryCount) return;
  company->balance[item] += amount;
  company->income_year[category] += amount;
  company->income_lifetime[category] += amount;
}

double CompanyBalanceItem(const Company* company, int n) {
  if (n >= 0 && n < kBalanceItemCount) return company->balance[n];
  if (n == kBalanceTotalAssets) {
    double s = 0.0;
    for (int i = 0; i <= kBalanceIndustries; ++i) s += company->balance[i];
    return s;
  }
  return -company->balance[kBalanceEquity];
}

double CompanyBalanceByYear(const Company* company, int32_t year, int n) {
  if (year == CurrentYear()) return CompanyBalanceItem(company, n);
  int slot = CompanyHistoryIndex(year);
  if (!SlotValid(slot) || n < 0) return 0.0;
  const double* row = company->balance_history[slot];
  if (n < kBalanceItemCount) return At(row, n);
  double assets = 0.0;
  for (int i = 0; i <= kBalanceIndustries; ++i) assets += At(row, i);
  if (n == kBalanceTotalAssets) return assets;
  // Bonds are negative, so adding them deducts the debt: assets of 800 and bonds of -300 give 500.
  return assets + At(row, kBalanceBonds);
}

double CompanyIncomeThisYear(const Company* company, int c) { return IncomeRow(company->income_year, c); }

double CompanyIncomeLifetime(const Company* company, int c) { return IncomeRow(company->income_lifetime, c); }

double CompanyIncomeHistoryItem(const Company* company, int slot, int c) {
  return SlotValid(slot) ? IncomeRow(company->income_history[slot], c) : 0.0;
}

double CompanyIncomeSum(const Company* company, int a, int b) { return RangeSum(company->income_year, a, b); }

double CompanyLifetimeIncomeSum(const Company* company, int a, int b) {
  return RangeSum(company->income_lifetime, a, b);
}

double CompanyHistoryIncomeSum(const Company* company, int slot, int a, int b) {
  return SlotValid(slot) ? RangeSum(company->income_history[slot], a, b) : 0.0;
}

// In 1900, 1899 is slot 0 and 1890 is slot 9, the oldest kept; 1900 itself gives -1, so callers
// test for the current year first.
int32_t CompanyHistoryIndex(int32_t year) { return CurrentYear() - year - 1; }

double CompanyIncomeByYear(const Company* company, int32_t year, int c) {
  if (year == CurrentYear()) return CompanyIncomeThisYear(company, c);
  if (year == kLifetimeYear) return CompanyIncomeLifetime(company, c);
  return CompanyIncomeHistoryItem(company, CompanyHistoryIndex(year), c);
}

double CompanyStatisticByYear(const Company* company, int32_t year, int n) {
  if (n < 0 || n >= kStatistics) return 0.0;
  if (year == CurrentYear()) return CompanyStatistic(company, n);
  int slot = CompanyHistoryIndex(year);
  return SlotValid(slot) ? company->statistics_history[slot][n] : 0.0;
}

double CompanyIncomeProjected(const Company* company, int c) {
  double y = CompanyIncomeThisYear(company, c);
  const DateRecord& d = g_GameState.date;
  // On the last day of the 336-day year the figures are complete, and the 0.95 cap below would
  // otherwise still treat them as partial.
  if (d.month == 12 && d.day == 28) return y;
  float f = static_cast<float>((d.month - 1) * 28 + d.day) / 336.0f;
  // On the first day the fraction is 1/336; the floor limits the division below to a factor of 20.
  if (f < 0.05f) f = 0.05f;
  if (f > 0.95f) f = 0.95f;
  if (company->founding_year == CurrentYear()) return y / f;
  if (c == kIncomeIndustry || c == kIncomeNet || c == kIncomeRevenueTotal)
    y += f * CompanyIncomeHistoryItem(company, 0, kIncomeIndustry);
  return (1.0 - f) * CompanyIncomeHistoryItem(company, 0, c) + f * y;
}

void CompanyStatisticText(const Company* company, char* buffer, int bufferSize, int32_t year, int n) {
  if (bufferSize < 1) return;
  size_t size = static_cast<size_t>(bufferSize);
  switch (n) {
    case 0:
    case 1:
      FormatMoney(buffer, size, 2, bufferSize, CompanyStatisticByYear(company, year, n));
      break;
    case 2:
    case 3:
    case 4:
    case 7:
      FormatMoney(buffer, size, 3, bufferSize, CompanyStatisticByYear(company, year, n));
      break;
    case 5: {
      FormatNumber(buffer, size, 3, bufferSize - 1, 1, CompanyStatisticByYear(company, year, n) * 100.0);
      size_t len = std::strlen(buffer);
      // The sign needs room for itself and a new terminator: in a buffer of 8, six characters
      // still fit it, seven leave it out.
      if (len + 1 < size) {
        buffer[len] = '%';
        buffer[len + 1] = '\0';
      }
      break;
    }
    default:
      break;
  }
}

// A company's accounts: this year's income by category, lifetime totals, ten
// years of history, and the balance sheet. The three postings are the only
// way other code changes a company's money.
#pragma once
#include <cstdint>

struct Company;

// Income categories 0..4 are revenues, 5..12 expenses (posted negative).
// Queries also accept the derived rows: 13 net income, 14 revenue total and
// anything above 14 the expense total.
enum IncomeCategory : int {
  kIncomeFreightType0 = 0,
  kIncomeFreight = 1,
  kIncomeStationFees = 2,
  kIncomeIndustry = 3,
  kIncomeOther = 4,
  kIncomeConstruction = 5,
  kIncomeEngineUpkeep = 6,
  kIncomeCarUpkeep = 7,
  kIncomeRunningCosts = 8,
  kIncomeInterest = 9,
  kIncomeOverhead = 10,
  kIncomeSalaries = 11,
  kIncomeFinancingFees = 12,
  kIncomeCategoryCount = 13,
  kIncomeNet = 13,
  kIncomeRevenueTotal = 14,
  kIncomeExpenseTotal = 15,
};

// Balance items; 6 holds bonds as a negative amount and 7 is the
// counter-account of every cash posting, so items 0..7 always sum to 0.
// Queries also accept 8 (total assets, items 0..5) and 9 (book value).
enum BalanceItem : int {
  kBalanceCash = 0,
  kBalanceStations = 1,
  kBalanceLand = 2,
  kBalanceTrack = 3,
  kBalanceTrains = 4,
  kBalanceIndustries = 5,
  kBalanceBonds = 6,
  kBalanceEquity = 7,
  kBalanceItemCount = 8,
  kBalanceTotalAssets = 8,
  kBalanceBookValue = 9,
};

// The language texts that name the income categories and the balance items
// in the company's reports. The texts 764-775, 2636-2638 and 3046-3049 name
// engine models, so the accounts' own labels are a block of their own.
constexpr int32_t kIncomeCategoryTexts[kIncomeCategoryCount] = {4010, 4011, 4012, 4013, 4014, 4015, 4016,
                                                                4017, 4018, 4019, 4020, 4021, 4022};
constexpr int32_t kBalanceItemTexts[kBalanceItemCount] = {4030, 4031, 4032, 4033, 4034, 4035, 776, 777};

// The year that stands for a company's whole life in the by-year queries.
constexpr int32_t kLifetimeYear = 9001;

// item 0: money in or out (cash against item 7); any other item: an asset
// bought with cash. Marks the cached company value stale.
void CompanyPostBalance(Company* company, int item, double amount);
// Income or expense of a category, paid into or out of cash.
void CompanyPostIncome(Company* company, int category, double amount);
// Moves an asset against an income category without touching cash (a
// train's write-off).
void CompanyPostAssetAndIncome(Company* company, int item, int category, double amount);

double CompanyBalanceItem(const Company* company, int n);
double CompanyBalanceByYear(const Company* company, int32_t year, int n);
double CompanyIncomeThisYear(const Company* company, int c);
double CompanyIncomeLifetime(const Company* company, int c);
double CompanyIncomeHistoryItem(const Company* company, int slot, int c);
// Sums over an inclusive range of stored categories; 0 when a > b.
double CompanyIncomeSum(const Company* company, int a, int b);
double CompanyLifetimeIncomeSum(const Company* company, int a, int b);
double CompanyHistoryIncomeSum(const Company* company, int slot, int a, int b);
// History slot of a past year: 0 is last year.
int32_t CompanyHistoryIndex(int32_t year);
// This year, the lifetime (year 9001) or a past year.
double CompanyIncomeByYear(const Company* company, int32_t year, int c);
double CompanyStatisticByYear(const Company* company, int32_t year, int n);
// A full-year estimate of category c from the year so far.
double CompanyIncomeProjected(const Company* company, int c);
// Writes statistic n of a year as the reports show it; other statistics leave
// the buffer as it is.
void CompanyStatisticText(const Company* company, char* buffer, int bufferSize, int32_t year, int n);

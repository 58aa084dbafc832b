// The month end of a company, its credit rating and its safe dividend.
#include <gtest/gtest.h>

#include <cstdint>

#include "economy/finance/credit_rating.h"
#include "economy/finance/monthly_finance.h"
#include "economy/finance/safe_dividend.h"
#include "economy/finance/stock.h"
#include "economy/manager_table.h"
#include "scenario/game_file_header.h"
#include "world/state/rate_modifier.h"
#include "tests/economy/finance_world.h"

namespace {

using MonthEnd = FinanceWorld;

// A company of ten years' standing with 2,000,000 in cash and none of it
// owed, and last year's share price of 50 in its history.
Company* Established() {
  Company* c = GetCompany(CompanyCreate(0, -1, nullptr, 2000000));
  c->founding_year = 1840;
  for (int slot = 0; slot < 10; ++slot) c->statistics_history[slot][0] = 50.0;
  return c;
}

TEST_F(MonthEnd, DividendsOnlyAtQuarterEndsAndShortHoldersPay) {
  const uint32_t longId = NewPlayer(0)->id, shortId = NewPlayer(0)->id;
  Company* c = Found(-1);  // dividend 0.5, safe dividend about 3.12
  GetPlayer(longId)->holdings[Index(c)] = 2000;
  GetPlayer(shortId)->holdings[Index(c)] = -1000;
  for (int month = 1; month <= 12; ++month) {
    SetDate(1850, month, 28);
    const float paidBefore = c->dividends_paid_this_year;
    const double cashBefore = c->balance[kBalanceCash];
    const double longBefore = GetPlayer(longId)->cash, shortBefore = GetPlayer(shortId)->cash;
    CompanyMonthlyFinance(c);
    const bool quarter = month % 3 == 0;
    EXPECT_EQ(+c->dividends_paid_this_year - paidBefore, quarter ? 0.125f : 0.0f) << month;
    EXPECT_EQ(GetPlayer(longId)->cash - longBefore, quarter ? 250.0 : 0.0) << month;
    EXPECT_EQ(GetPlayer(shortId)->cash - shortBefore, quarter ? -125.0 : 0.0) << month;
    EXPECT_LT(+c->balance[kBalanceCash], cashBefore);
    EXPECT_EQ(+c->month_end_price, +c->share_price);
  }
  EXPECT_EQ(+c->dividend, 0.5f);
}

TEST_F(MonthEnd, ASuspendedDividendStaysSuspended) {
  Company* c = Found(-1);
  SetBalance(c, kBalanceCash, -10000);  // no cash: the safe dividend is 0
  g_CurrentCompanyId = static_cast<int32_t>(c->id);
  SetDate(1850, 3, 28);
  CompanyMonthlyFinance(c);
  EXPECT_EQ(+c->dividend, 0.0f);
  EXPECT_EQ(+c->dividends_paid_this_year, 0.0f);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Dividend suspended"});
  SetBalance(c, kBalanceCash, 500000);
  SetDate(1850, 6, 28);
  CompanyMonthlyFinance(c);
  EXPECT_EQ(+c->dividend, 0.0f);
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(MonthEnd, FinanceMessagesReachOnlyTheLocalCompanyUnlessSilenced) {
  struct Case {
    bool local;
    uint8_t silenced;
    std::vector<std::string> messages;
  } cases[] = {
      {true, 0, {"Dividend cut to $3.12"}},
      {false, 0, {}},
      {true, 1, {}},
  };
  SetDate(1850, 3, 28);
  for (const Case& k : cases) {
    Company* c = Found(-1);
    c->dividend = 10.0f;  // far above the 3.12 the company can carry
    g_CurrentCompanyId = k.local ? static_cast<int32_t>(c->id) : -1;
    g_GameFileHeader.economy_freeze = k.silenced;
    CompanyMonthlyFinance(c);
    EXPECT_FLOAT_EQ(+c->dividend, static_cast<float>(25000.0 / 10001 * 1.25));
    EXPECT_EQ(Messages(), k.messages) << k.local << " " << int{k.silenced};
    GameMessagesFreeAll();
  }
  g_GameFileHeader.economy_freeze = 0;
}

TEST_F(MonthEnd, CostsOfTheMonth) {
  SetDate(1850, 2, 28);
  Company* c = Found(-1);
  SetBalance(c, kBalanceTrack, 200000);
  c->overhead = 12000;
  const int32_t manager = c->manager;
  CompanyMonthlyFinance(c);
  EXPECT_DOUBLE_EQ(+c->income_year[kIncomeConstruction], -1000.0 * GetRateModifier(12, static_cast<int32_t>(c->id), 0, 0));
  EXPECT_DOUBLE_EQ(+c->income_year[kIncomeOverhead], -1000.0 * GetRateModifier(15, static_cast<int32_t>(c->id), 0, 0));
  const double salaries = -10000 / 12.0 - g_ManagerTable[manager].salary / 12.0 * GetRateModifier(16, static_cast<int32_t>(c->id), 0, 0);
  EXPECT_DOUBLE_EQ(+c->income_year[kIncomeSalaries], salaries);
  // Money in hand earns the interest rate less 4 points: 3 percent a year.
  EXPECT_GT(+c->income_year[kIncomeInterest], 0.0);
}

TEST_F(MonthEnd, PositiveCashUnderALowPrimeRatePaysInterest) {
  g_GameState.prime_rate = 0.03f;
  SetDate(1850, 2, 28);
  Company* c = Found(-1);
  EXPECT_FLOAT_EQ(CompanyCashInterestRate(c), -0.01f);
  const double cash = c->balance[kBalanceCash];
  CompanyMonthlyFinance(c);
  // On the cash left after the month's upkeep and overhead.
  EXPECT_NEAR(+c->income_year[kIncomeInterest], cash * -0.01 / 12.0, 5.0);
  EXPECT_LT(+c->income_year[kIncomeInterest], 0.0);
}

TEST_F(MonthEnd, NoBondsAndPositiveCashCoverEvenLosses) {
  Company* c = Established();
  for (int slot = 0; slot < 4; ++slot) c->income_history[slot][kIncomeRunningCosts] = -500000;
  // Full cover and no debt: the best rating whatever the earnings.
  EXPECT_EQ(CompanyCreditRating(c, 0), 10.0f);
  // Borrowing at a loss ruins the cover.
  c->bonds[0] = {1000000, 1860, 0.08f};
  c->bond_count = 1;
  SetBalance(c, kBalanceBonds, -1000000);
  EXPECT_LT(CompanyCreditRating(c, 0), 5.0f);
}

TEST_F(MonthEnd, RatingsOfBankruptAndYoungCompanies) {
  Company* c = Established();
  c->bankruptcy_year = 1850;
  EXPECT_EQ(CompanyCreditRating(c, 0), 0.0f);
  c->modifiers[31] = 3;
  EXPECT_EQ(CompanyCreditRating(c, 0), 3.0f);
  c->modifiers[31] = 0;
  c->bankruptcy_year = 0;
  EXPECT_EQ(CompanyCreditRating(c, 0), 10.0f);
  // Founded this year: at most 6.
  c->founding_year = 1850;
  EXPECT_EQ(CompanyCreditRating(c, 0), 6.0f);
  c->modifiers[31] = 2;
  EXPECT_EQ(CompanyCreditRating(c, 0), 8.0f);
  c->active = 0;
  EXPECT_EQ(CompanyCreditRating(c, 0), 0.0f);
}

TEST_F(MonthEnd, RatingGradeOfTheChairman) {
  Company* c = Found(-1);
  const int32_t cases[][2] = {{-99, 0}, {-58, 0}, {-49, 1}, {0, 6}, {50, 12}, {99, 12}, {-2000000000, 0}};
  for (const auto& k : cases) {
    c->chairman_rating = k[0];
    EXPECT_EQ(CompanyRatingGrade(c), k[1]) << k[0];
  }
}

TEST_F(MonthEnd, AFirstYearSafeDividendComesFromTheLaunchPrice) {
  SetDate(1850, 6, 1);
  Company* c = Found(-1);
  CompanyPostIncome(c, kIncomeFreight, 5000000);  // this year's figures are not looked at
  // 5 percent of 10000 shares at 50, a quarter more, per share and a holder.
  EXPECT_FLOAT_EQ(CompanySafeDividend(c), static_cast<float>(25000.0 / 10001 * 1.25));
  // No cash, no dividend.
  SetBalance(c, kBalanceCash, -1);
  EXPECT_EQ(CompanySafeDividend(c), 0.0f);
  // A damaged share count divides by nothing.
  SetBalance(c, kBalanceCash, 100000);
  c->shares_outstanding = -1;
  EXPECT_EQ(CompanySafeDividend(c), 0.0f);
}

TEST_F(MonthEnd, AnEstablishedCompanysSafeDividendFromItsBestYear) {
  SetDate(1850, 6, 1);
  Company* c = Established();
  c->income_history[1][kIncomeFreight] = 400000;  // 1848: net 400000
  c->income_history[2][kIncomeFreight] = 100000;
  // min(400000, half of it) over 40001 holders, a quarter more.
  EXPECT_FLOAT_EQ(CompanySafeDividend(c), static_cast<float>(200000.0 / 40001 * 1.25));
}

// A loaded file may hold any 32-bit overhead and salary, the most negative
// too: the month's costs are then that much income, never undefined.
TEST_F(MonthEnd, TheMostNegativeOverheadAndSalaryBookAsIncome) {
  SetDate(1850, 2, 28);
  Company* c = Found(-1);
  c->overhead = INT32_MIN;
  c->chairman_salary = INT32_MIN;
  c->manager = -1;
  CompanyMonthlyFinance(c);
  EXPECT_DOUBLE_EQ(+c->income_year[kIncomeOverhead],
                   2147483648.0 / 12.0 * GetRateModifier(15, static_cast<int32_t>(c->id), 0, 0));
  EXPECT_DOUBLE_EQ(+c->income_year[kIncomeSalaries], 2147483648.0 / 12.0);
}

TEST_F(MonthEnd, NothingInTheMapEditorOrOutOfPlay) {
  Company* c = Found(-1);
  SetDate(1850, 3, 28);
  g_MapEditorFlag = 1;
  CompanyMonthlyFinance(c);
  g_MapEditorFlag = 0;
  c->active = 0;
  CompanyMonthlyFinance(c);
  for (int i = 0; i < kIncomeCategoryCount; ++i) EXPECT_EQ(+c->income_year[i], 0.0) << i;
}

}  // namespace

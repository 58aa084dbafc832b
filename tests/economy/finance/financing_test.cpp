// Share issues and buy-backs, bonds and their queries.
#include <gtest/gtest.h>

#include "economy/finance/credit_rating.h"
#include "economy/finance/stock.h"
#include "economy/market/share_price.h"
#include "tests/economy/finance_world.h"

namespace {

using Financing = FinanceWorld;

TEST_F(Financing, TwoEqualIssuesGetFallingPrices) {
  Company* c = Found(-1);
  double cash = c->balance[kBalanceCash];
  float prices[2];
  // Both issues are the same size, so the lower second price comes from the first issue's effect
  // on the market. Cash is read again after each pass so that raised covers one issue alone.
  for (float& price : prices) {
    CompanyIssueStock(c, 2000, 0, 0);
    price = c->share_price;
    const double raised = c->balance[kBalanceCash] - cash;
    // Proceeds less the 5 percent fee.
    EXPECT_DOUBLE_EQ(raised, 2000.0 * price * 0.95);
    cash = c->balance[kBalanceCash];
  }
  EXPECT_LT(prices[1], prices[0]);
  // The unary plus hands the macro a plain value, where the bare field would be bound by reference
  // into the record. Small integer fields are also widened to int, so they print as numbers.
  EXPECT_LT(+c->trading_pressure, 0.0f);
  EXPECT_EQ(+c->shares_outstanding, 14000);
  EXPECT_EQ(+c->last_stock_issue.year, 1850);
}

TEST_F(Financing, ABuyBackOfAThousandAtForty) {
  Company* c = Found(-1);
  CompanyPostBalance(c, kBalanceCash, -100000);  // book value 40 a share
  g_GameState.trading_scale = 1.0e9f;              // and traders move nothing
  const double cash = c->balance[kBalanceCash];
  CompanyBuyBackStock(c, 1000);
  EXPECT_EQ(+c->share_price, 40.0f);
  // 1,200 in fees at the single-precision 3 percent.
  const double fee = -40000.0 * 0.03f;
  EXPECT_NEAR(fee, -1200.0, 0.001);
  // The comparison is exact, so the expected fee must use 0.03f too: widened to double it is
  // slightly below 0.03, and a double 0.03 would miss.
  EXPECT_EQ(+c->income_year[kIncomeFinancingFees], fee);
  EXPECT_EQ(+c->balance[kBalanceCash], cash - 40000.0 + fee);
  EXPECT_EQ(+c->shares_outstanding, 9000);
}

TEST_F(Financing, TheTwentyFirstBondIsRefused) {
  Company* c = Found(-1);
  // Free edit lifts the credit check, leaving the 20 slots as the only limit this test meets.
  g_GameState.free_edit = 1;
  for (int i = 0; i < 20; ++i) ASSERT_EQ(CompanyIssueBond(c, 100000, 10, 1), 1) << i;
  EXPECT_EQ(CompanyIssueBond(c, 100000, 10, 1), 0);
  EXPECT_EQ(+c->bond_count, 20u);
  EXPECT_DOUBLE_EQ(+c->balance[kBalanceBonds], -2000000.0);
  // A damaged count beyond the array is never walked past it.
  c->bond_count = 200;
  EXPECT_EQ(CompanyIssueBond(c, 100000, 10, 1), 0);
  // The live count is capped at the 20 slots even though the field says 200.
  EXPECT_EQ(CompanyLiveBondCount(c), 20u);
  EXPECT_GT(CompanyAverageBondRate(c), 0.0f);
  // Index 25 lies below the damaged count but outside the array, so it must repay nothing. Index
  // 19 is the last real slot; the count then becomes 19, one less than the capped 20 and not 199.
  CompanyRepayBond(c, 25, 1);
  CompanyRepayBond(c, 19, 1);
  EXPECT_EQ(+c->bond_count, 19u);
}

TEST_F(Financing, RepayingBondZeroOfThreeMovesTheOthersDown) {
  Company* c = Found(-1);
  g_GameState.free_edit = 1;
  for (int32_t amount : {100000, 200000, 300000}) CompanyIssueBond(c, amount, 5, 0);
  // Read after the three issues, so only the repayment shows: 100,000 of principal and a fee of 2
  // percent, 2,000.
  const double cash = c->balance[kBalanceCash];
  CompanyRepayBond(c, 0, 1);
  ASSERT_EQ(+c->bond_count, 2u);
  EXPECT_EQ(+c->bonds[0].amount, 200000);
  EXPECT_EQ(+c->bonds[1].amount, 300000);
  EXPECT_EQ(+c->bonds[1].maturity_year, 1855u);
  EXPECT_DOUBLE_EQ(+c->balance[kBalanceCash], cash - 100000.0 - 2000.0);
  EXPECT_DOUBLE_EQ(+c->balance[kBalanceBonds], -500000.0);
  // Valid indexes run from 0 to the count less one; -1 and 2, the count itself, change nothing.
  CompanyRepayBond(c, -1, 1);
  CompanyRepayBond(c, 2, 1);
  EXPECT_EQ(+c->bond_count, 2u);
}

TEST_F(Financing, ACompanyRatedFourBorrowsOnlyUnderFreeEdit) {
  Company* c = Found(-1);
  c->bankruptcy_year = 1850;  // rated 0 before its modifier
  c->modifiers[31] = 4;
  ASSERT_EQ(CompanyCreditRating(c, 0), 4.0f);
  EXPECT_EQ(CompanyIssueBond(c, 100000, 10, 1), 0);
  EXPECT_EQ(+c->bond_count, 0u);
  g_GameState.free_edit = 1;
  // Free edit lifts the refusal but not the cost of a poor rating: 0.07 + 6 × 0.01 = 0.13.
  EXPECT_EQ(CompanyIssueBond(c, 100000, 10, 1), 1);
  // Prime 7 percent and six grades below 10.
  EXPECT_FLOAT_EQ(+c->bonds[0].interest_rate, 0.13f);
}

TEST_F(Financing, BondQueries) {
  Company* c = Found(-1);
  EXPECT_EQ(CompanyAverageBondRate(c), 0.0f);
  EXPECT_EQ(CompanyAverageBondTerm(c), 0.0f);
  EXPECT_EQ(CompanyHighestRateBond(c), -1);
  const CompanyBond bonds[3] = {{100000, 1855, 0.05f}, {300000, 1870, 0.07f}, {100000, 1860, 0.07f}};
  // The bonds are written straight into the array, which fixes their rates and years without any
  // issue or posting.
  for (const CompanyBond& b : bonds) c->bonds[c->bond_count++] = b;
  // Weighted by amount: (0.05 × 1 + 0.07 × 3 + 0.07 × 1) / 5 = 0.066. A plain mean would give
  // about 0.063.
  EXPECT_FLOAT_EQ(CompanyAverageBondRate(c), 0.066f);
  EXPECT_FLOAT_EQ(CompanyAverageBondTerm(c), (5 * 1 + 20 * 3 + 10 * 1) / 5.0f);
  // Bonds 1 and 2 tie at 7 percent and the answer is bond 1. With no bonds the answer is -1, since
  // 0 is a valid index.
  EXPECT_EQ(CompanyHighestRateBond(c), 1);
  // The average term depends on the date within the year: 15 in March, but 16 on 1 January.
  SetDate(1850, 1, 1);
  EXPECT_FLOAT_EQ(CompanyAverageBondTerm(c), 15.0f + 1.0f);
  c->active = 0;
  EXPECT_EQ(CompanyAverageBondRate(c), 0.0f);
}

// This capital is split into shares at 50: 2,000,000 / 50 = 40,000. The month-end price starts at
// 200, so on a new company it is no substitute for the share price.
TEST_F(Financing, FoundingWithTwoMillion) {
  Company* c = Found(2000000);
  EXPECT_EQ(+c->share_price, 50.0f);
  EXPECT_EQ(+c->month_end_price, 200.0f);
  EXPECT_EQ(+c->shares_outstanding, 40000);
}

}  // namespace

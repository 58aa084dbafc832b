/*
 * Checks the company books: posting to the balance sheet and income rows, reading both back by
 * year, and projecting a year's income from the part already played. The fixture creates one
 * company founded in 1840 and the tests read it in 1850, so the ten history slots cover its whole
 * past, slot 0 being 1849 and slot 9 being 1840. Tests write the arrays directly when only the
 * reading is in question.
 */
#include <gtest/gtest.h>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "tests/economy/economy_world.h"

namespace {

class Accounts : public EconomyWorld {
 protected:
  void SetUp() override {
    EconomyWorld::SetUp();
    c = GetCompany(CompanyCreate(0, 0, "Books", -1));
    c->founding_year = 1840;
  }
  // Assets are positive, bonds and equity negative, so a complete posting leaves the eight rows
  // summing to 0.
  double Sum() const {
    double s = 0;
    for (int i = 0; i < 8; ++i) s += c->balance[i];
    return s;
  }
  Company* c = nullptr;
};

TEST_F(Accounts, PostingsKeepTheBalanceSheetSummingToZero) {
  double cash = c->balance[kBalanceCash];
  CompanyPostBalance(c, kBalanceTrack, 1000);
  EXPECT_EQ(+c->balance[kBalanceCash], cash - 1000);
  EXPECT_EQ(+c->balance[kBalanceTrack], 1000.0);
  EXPECT_EQ(Sum(), 0.0);

  c->value_stamp = 5;
  // Income goes to the year and lifetime rows and to cash, here -1000 + 250 = -750 from the start,
  // and clears the value stamp.
  CompanyPostIncome(c, kIncomeFreight, 250);
  EXPECT_EQ(+c->value_stamp, 0u);
  EXPECT_EQ(+c->income_year[kIncomeFreight], 250.0);
  EXPECT_EQ(+c->income_lifetime[kIncomeFreight], 250.0);
  EXPECT_EQ(+c->balance[kBalanceCash], cash - 750);
  EXPECT_EQ(Sum(), 0.0);

  // Set again because the last posting cleared it; a posting to an asset and income together must
  // leave both the stamp and cash alone.
  c->value_stamp = 5;
  CompanyPostAssetAndIncome(c, kBalanceTrains, kIncomeEngineUpkeep, -400);
  EXPECT_EQ(+c->balance[kBalanceCash], cash - 750);
  EXPECT_EQ(+c->balance[kBalanceTrains], -400.0);
  EXPECT_EQ(+c->income_year[kIncomeEngineUpkeep], -400.0);
  EXPECT_EQ(+c->income_lifetime[kIncomeEngineUpkeep], -400.0);
  EXPECT_EQ(+c->value_stamp, 5u);

  // Foreign indexes are refused instead of writing past the arrays.
  CompanyPostBalance(c, 8, 1);
  // 13 is one past the last income row, as 8 is for the balance.
  CompanyPostIncome(c, 13, 1);
  CompanyPostAssetAndIncome(c, -1, 0, 1);
  EXPECT_EQ(+c->balance[kBalanceCash], cash - 750);
}

// Row 13 is the total, 14 the revenue of rows 0 to 4, and 15 or above the expenses of rows 5 to
// 12. Year 9001 selects the lifetime figures. A negative row, a future year or one before the
// history gives 0.
TEST_F(Accounts, IncomeRowsByYear) {
  for (int k = 0; k < 13; ++k) {
    c->income_year[k] = k + 1;           // revenue 15, expenses 76
    c->income_lifetime[k] = 10 * (k + 1);
    c->income_history[0][k] = 100 * (k + 1);
    c->income_history[9][k] = -(k + 1);
  }
  struct Case {
    int32_t year;
    int row;
    double want;
  } cases[] = {
      {1850, 2, 3},       {1850, 13, 91},    {1850, 14, 15},   {1850, 15, 76},  {1850, 99, 76},
      {9001, 4, 50},      {9001, 13, 910},   {9001, 14, 150},  {1849, 0, 100},  {1849, 14, 1500},
      {1840, 13, -91},    {1839, 0, 0},      {1850, -1, 0},    {1851, 3, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.year << " row " << k.row);
    EXPECT_EQ(CompanyIncomeByYear(c, k.year, k.row), k.want);
  }
  EXPECT_EQ(CompanyIncomeSum(c, 5, 12), 76.0);
  // A range whose start lies after its end is empty.
  EXPECT_EQ(CompanyIncomeSum(c, 6, 5), 0.0);
  EXPECT_EQ(CompanyHistoryIncomeSum(c, 0, 0, 4), 1500.0);
}

// Row 8 adds the assets, 10 + 5 = 15, and row 9 or above also takes in the bonds, 15 - 7 = 8, but
// never equity. In the past year these are 1 to 6 = 21 and 1 to 7 = 28.
TEST_F(Accounts, BalanceRowsNowAndPast) {
  for (int k = 0; k < 8; ++k) c->balance_history[0][k] = k + 1;
  c->balance[kBalanceCash] = 10;
  c->balance[kBalanceTrack] = 5;
  c->balance[kBalanceBonds] = -7;
  c->balance[kBalanceEquity] = -8;
  struct Case {
    int32_t year;
    int row;
    double want;
  } cases[] = {
      {1850, 0, 10}, {1850, 8, 15}, {1850, 9, 8}, {1850, 42, 8},
      {1849, 3, 4},  {1849, 8, 21}, {1849, 9, 28}, {1860, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.year << " row " << k.row);
    EXPECT_EQ(CompanyBalanceByYear(c, k.year, k.row), k.want);
  }
}

// The year's elapsed share is the weight, at least 0.05. In its founding year a company's income
// is divided by it, 1000 / 0.05 = 20000; an older one blends in last year, 0.95 * 2000 + 0.05 *
// 1000 = 1950. On 1 July the share is (6 * 28 + 1) / 336, and industry income first gets last
// year's 300 times that share added to its 60, ending near 255.
TEST_F(Accounts, ProjectionScalesTheYearSoFar) {
  c->income_year[kIncomeFreight] = 1000;
  c->income_history[0][kIncomeFreight] = 2000;
  c->income_history[0][kIncomeIndustry] = 300;
  c->income_year[kIncomeIndustry] = 60;
  struct Case {
    int month, day, founding, row;
    double want;
  } cases[] = {
      {1, 1, 1850, 1, 1000 / static_cast<double>(0.05f)},   // 1/336 raised to 0.05
      {1, 1, 1840, 1, (1 - static_cast<double>(0.05f)) * 2000 + static_cast<double>(0.05f) * 1000},
      {12, 28, 1850, 1, 1000},
      {12, 28, 1840, 1, 1000},
      {7, 1, 1840, 3,
       (1 - static_cast<double>(169 / 336.0f)) * 300 +
           static_cast<double>(169 / 336.0f) * (60 + static_cast<double>(169 / 336.0f) * 300)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.month << "/" << k.day << " founded " << k.founding);
    SetDate(1850, k.month, k.day);
    c->founding_year = k.founding;
    EXPECT_DOUBLE_EQ(CompanyIncomeProjected(c, k.row), k.want);
  }
}

}  // namespace

// The share price: the value from the accounts, trading pressure and its
// soft limits, the per-minute value cache and the shareholder ranking.
#include <gtest/gtest.h>

#include <cmath>

#include "economy/market/share_price.h"
#include "economy/market/shareholders.h"
#include "tests/economy/finance_world.h"
#include "world/state/rate_modifier.h"

namespace {

using SharePrice = FinanceWorld;

// The freight income still reaches the value through the books: 500,000 of capital and 100,000
// earned over 10,000 shares is 60.
TEST_F(SharePrice, AFirstYearCompanyIsWorthItsBookValuePerShare) {
  SetDate(1850, 9, 1);
  Company* c = Found(-1);  // 10000 shares at 50
  // Earnings and revenue do not count in the founding year, however large.
  CompanyPostIncome(c, kIncomeFreight, 100000);
  EXPECT_EQ(CompanyFundamentalValue(c), 60.0);
  g_GameState.economy_state = 4;
  // The economy state was changed without a posting, so the kept value has to be dropped by hand.
  // State 4 then lifts 60 by a fifth to 72.
  c->value_stamp = 0;
  EXPECT_FLOAT_EQ(static_cast<float>(CompanyFundamentalValue(c)), 72.0f);
}

// The full weights are 40, 10, 20 and 30. The largest term's weight is multiplied by 1.25 and the
// smallest's by 0.8, the earlier term winning a tie; one term that is both gets 1.25 × 0.8 = 1. At
// age 0 only the fourth term counts, and by age 4 the others have their full weight.
TEST_F(SharePrice, TermWeightsByAgeAndRank) {
  struct Case {
    double terms[4];
    int32_t age;
    double weights[4];
  } cases[] = {
      // Four equal terms: the first, earnings, takes both factors.
      {{5, 5, 5, 5}, 10, {40, 10, 20, 30}},
      {{4, 1, 2, 3}, 10, {50, 8, 20, 30}},
      {{1, 1, 9, 2}, 7, {32, 10, 25, 30}},
      {{3, 3, 3, 3}, 0, {0, 0, 0, 30}},
      {{3, 2, 1, 0}, 0, {0, 0, 0, 24}},
      {{1, 2, 3, 4}, 1, {8, 2.5, 7, 37.5}},
      {{1, 2, 3, 4}, 4, {32, 10, 20, 37.5}},
  };
  for (const Case& k : cases) {
    double w[4];
    // Age 1 with terms 1, 2, 3, 4 starts from 10, 2.5, 7 and 30. The first is smallest, 10 × 0.8 =
    // 8, and the last largest, 30 × 1.25 = 37.5.
    ShareValueTermWeights(k.terms, k.age, w);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(w[i], k.weights[i]) << "age " << k.age << " term " << i;
  }
}

// A multiplier of 1 passes unchanged and values away from it are drawn back: 0.5 rises to 0.55 and
// 2.0 drops to 1.85. Even a negative input gives a positive result, 0.3 for -1.
TEST_F(SharePrice, SoftLimitsOfThePressureMultiplier) {
  const double cases[][2] = {{0.5, 0.55}, {0.4, 0.5}, {0.2, 0.425}, {2.0, 1.85}, {10, 4.0875},
                             {30, 6.0},   {1.0, 1.0},   {0.0, 0.375}, {-1.0, 0.3}};
  for (const auto& k : cases) EXPECT_DOUBLE_EQ(ShareMultiplierLimited(k[0]), k[1]) << k[0];
}

TEST_F(SharePrice, TradesMovePressureClampedToAFifth) {
  Company* c = Found(-1);
  c->trading_pressure = 1000.0f;
  // A trade of no shares leaves the pressure alone, even with store set.
  CompanyStockPrice(c, 0, 1);
  EXPECT_EQ(+c->trading_pressure, 1000.0f);
  // Half the shares outstanding counts as a fifth of them.
  CompanyStockPrice(c, c->shares_outstanding / 2, 1);
  // The clamp applies only to the fading of old pressure: 1000 × (1 - 0.2) = 800. The traded 5000
  // shares are then added in full, making 5800.
  EXPECT_EQ(+c->trading_pressure, 1000.0f * 0.8f + 5000.0f);
  // Asks for a quote without trading; it must equal the price the stored trade left in
  // share_price, as the last check confirms.
  const float after = CompanyStockPrice(c, 0, 0);
  EXPECT_GT(after, 50.0f);
  // Without store nothing changes.
  CompanyStockPrice(c, -5000, 0);
  EXPECT_EQ(+c->trading_pressure, 5800.0f);
  EXPECT_EQ(+c->share_price, after);
}

TEST_F(SharePrice, ADamagedShareCountOrScaleMovesNoPrice) {
  Company* c = Found(-1);
  struct Case {
    int32_t shares;
    float scale;
  } cases[] = {{0, 100.0f}, {-5, 100.0f}, {10000, 0.0f}, {10000, -1.0f}};
  for (const Case& k : cases) {
    c->shares_outstanding = k.shares;
    g_GameState.trading_scale = k.scale;
    c->trading_pressure = 100.0f;
    // Moving the clock on retires the value kept from the previous case, so the price is worked
    // out from this case's damaged figures.
    ++g_GameState.clock;
    const float price = CompanyStockPrice(c, 5000, 1);
    EXPECT_TRUE(std::isfinite(price)) << k.shares << " " << k.scale;
    EXPECT_EQ(+c->trading_pressure, 100.0f);
    // Both statistics read 0 when there are no shares to divide by.
    if (k.shares <= 0) {
      EXPECT_EQ(CompanyStatistic(c, 1), 0.0);
      EXPECT_EQ(CompanyStatistic(c, 3), 0.0);
    }
  }
}

TEST_F(SharePrice, TheValueIsKeptForItsMinuteUntilAPosting) {
  Company* c = Found(-1);
  EXPECT_EQ(CompanyFundamentalValue(c), 50.0);
  // A change that bypasses the postings is not seen within the minute...
  c->balance[kBalanceEquity] -= 100000;
  // Equity is the counter-account and runs negative, so taking 100,000 from it raises the book
  // value from 500,000 to 600,000, or 60 a share once it is seen.
  EXPECT_EQ(CompanyFundamentalValue(c), 50.0);
  // ...but is the next minute.
  ++g_GameState.clock;
  EXPECT_EQ(CompanyFundamentalValue(c), 60.0);
  CompanyPostBalance(c, kBalanceCash, 100000);
  // A posting sets the stamp to 0, which forces a new value within the same minute: 700,000 /
  // 10,000 = 70.
  EXPECT_EQ(+c->value_stamp, 0u);
  EXPECT_EQ(CompanyFundamentalValue(c), 70.0);
}

TEST_F(SharePrice, StatisticsFromTheRecord) {
  Company* c = Found(-1);
  c->single_track_cells = 7;
  c->double_track_cells = 3;
  c->load_miles_this_year = 40;
  c->speed_sum_this_year = 1000;
  c->chairman_rating = -12;
  EXPECT_EQ(CompanyStatistic(c, 0), 50.0);
  EXPECT_EQ(CompanyStatistic(c, 1), 50.0);
  EXPECT_EQ(CompanyStatistic(c, 4), 0.5);
  // The 130 fits double track counting twice: (7 + 2 × 3) × 10.
  EXPECT_EQ(CompanyStatistic(c, 10), 130.0);
  EXPECT_EQ(CompanyStatistic(c, 11), 25.0);
  EXPECT_EQ(CompanyStatistic(c, 12), -12.0);
  EXPECT_EQ(CompanyStatistic(c, 13), 10000.0);
  EXPECT_EQ(CompanyStatistic(c, 14), -1.0);
  c->load_miles_this_year = 0;
  // Without load miles the divisor is taken as 1, so the speed sum comes back whole.
  EXPECT_EQ(CompanyStatistic(c, 11), 1000.0);
}

// The part-year return is scaled up, not compounded: 0.1 in half a year becomes 0.2, where
// compounding would give 0.21.
TEST_F(SharePrice, AnnualReturnOfAFirstYearCompanyFromItsLaunchPrice) {
  SetDate(1850, 6, 1);
  Company* c = Found(-1);
  c->dividends_paid_this_year = 5.0f;
  // (5 paid + 50 price - 50 launch) / 50 in half a year: 20 percent a year.
  EXPECT_FLOAT_EQ(CompanyAnnualReturn(c), 0.2f);
}

TEST_F(SharePrice, ShareholdersAreRankedByBlock) {
  Company* c = Found(-1);
  const int32_t holdings[4] = {3000, 0, 5000, 3000};
  // All players are created before any pointer is taken, because creating one may move the records
  // of the others.
  for (int i = 0; i < 4; ++i) NewPlayer(0);
  Player* p[4];
  for (int i = 0; i < 4; ++i) {
    p[i] = ActivePlayerNth(static_cast<uint32_t>(i));
    p[i]->holdings[Index(c)] = holdings[i];
  }
  EXPECT_EQ(CompanyCountShareholders(c, 0), 3);
  // Ranks count from 1, while the result is a position among the active players counted from 0, or
  // -1 when nobody holds that rank.
  EXPECT_EQ(CompanyNthShareholder(c, 1, 0), 2);
  EXPECT_EQ(CompanyNthShareholder(c, 2, 0), 0);  // earlier positions win ties
  EXPECT_EQ(CompanyNthShareholder(c, 3, 0), 3);
  EXPECT_EQ(CompanyNthShareholder(c, 4, 0), -1);
  EXPECT_EQ(CompanyNthShareholder(c, 0, 0), -1);
  p[1]->holdings[Index(c)] = -2000;
  EXPECT_EQ(CompanyCountShareholders(c, 0), 3);
  EXPECT_EQ(CompanyCountShareholders(c, 1), 4);
  EXPECT_EQ(CompanyNthShareholder(c, 4, 0), -1);
  // The last argument lets short holders in; -2000 ranks below every long block.
  EXPECT_EQ(CompanyNthShareholder(c, 4, 1), 1);
  // Only long holdings are taken off, 3000 + 5000 + 3000, and the float may go below zero.
  EXPECT_EQ(CompanyPublicFloat(c), 10000 - 11000);
  EXPECT_EQ(CompanyShortedShares(c), 2000);
  EXPECT_EQ(CompanyHumanHeldShares(c), 3000);  // player 1 is the human one
  c->shares_outstanding = 40000;
  EXPECT_EQ(CompanyHalfFloat(c), 14500);
  // The float is now 40,000 - 11,000 = 29,000, and half of it less the 2000 already short leaves
  // 12,500. With the flag set, the half is halved again to 7250 before the shorts come off.
  EXPECT_EQ(CompanyShortableShares(c, 0), 12500);
  EXPECT_EQ(CompanyShortableShares(c, 1), 7250 - 2000);
  EXPECT_EQ(CompanyFloatLessShorted(c), 27000);
  c->active = 0;
  EXPECT_EQ(CompanyCountShareholders(c, 1), 0);
  EXPECT_EQ(CompanyNthShareholder(c, 1, 1), -1);
}

}  // namespace

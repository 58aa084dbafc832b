// The yearly review's board: a failing chairman is warned, then dismissed;
// a hopeless company fails in its third such year.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "economy/market/share_price.h"
#include "economy/year/year_end.h"
#include "net/session_record.h"
#include "platform/core/random.h"
#include "tests/economy/finance_world.h"

namespace {

class YearReview : public FinanceWorld {
 protected:
  void SetUp() override {
    FinanceWorld::SetUp();
    std::memset(g_GameState.option_flags, 1, sizeof g_GameState.option_flags);
    g_GameState.company_year_end = 1;  // a difficulty above 0
    SetDate(1850, 12, 28);
  }
  // A company chaired since 1840 whose rating and earnings fell last year
  // and fall further this year: the price fell from 1000 and last year's
  // earnings were 0.9 a share.
  Company* FailingChairman(int16_t lastWarning) {
    Player* chair = NewPlayer(0);
    chair->human = 0;
    const int32_t chairId = static_cast<int32_t>(chair->id);
    Company* c = Found(-1);
    CompanySetChairman(c, chairId);
    c->founding_year = 1840;
    c->chairman_since = 1840;
    c->chairman_rating = -60;
    c->statistics_history[0][0] = 1000.0;
    c->statistics_history[0][3] = 0.9;
    c->statistics_history[0][12] = -20.0;
    c->last_board_warning_year = lastWarning;
    return c;
  }
  // A company ten years old whose year matched the last: the same share
  // price and earnings per share one more than last year's, so the year's
  // performance is 0 and a chairman rating of 0 stays 0.
  Company* SteadyCompany(double revenue, double costs) {
    Company* c = Found(-1);
    c->founding_year = 1840;
    c->shares_outstanding = 100000;
    CompanyPostIncome(c, kIncomeFreight, revenue);
    CompanyPostIncome(c, kIncomeConstruction, -costs);
    for (int pass = 0; pass < 2; ++pass) {  // the price may read last year's earnings
      c->statistics_history[0][3] = CompanyStatistic(c, 3) - 1.0;
      c->statistics_history[0][0] = CompanyStatistic(c, 0);
    }
    return c;
  }
};

// Pay drifts towards (rating x 3 + 120) x (root of revenue + 200) / 10,
// after a rise that is larger the easier the game.
TEST_F(YearReview, TheChairmansSalary) {
  struct Case {
    int level;
    int32_t salary;
    int32_t after;
  } cases[] = {
      {0, 10000, 15000},  // 15,000 x 0.65 + 14,400 x 0.35 = 14,790
      {1, 10000, 13000},  // 12,500 x 0.65 + 5,040 = 13,165
      {2, 10000, 12000},  // 6,500 + 5,040 = 11,540
      {2, 1000, 6000},    // 650 + 5,040 = 5,690
  };
  for (const Case& k : cases) {
    g_SessionRecord.options = static_cast<uint8_t>(k.level << 3);
    Company* c = SteadyCompany(1000000, 0);  // a target of 12 x 1,200 = 14,400
    ASSERT_GT(CompanyStatistic(c, 3), 1.0);
    c->chairman_rating = 0;
    c->chairman_salary = k.salary;
    CompanyYearEnd(c);
    EXPECT_EQ(+c->chairman_rating, 0) << k.level;
    EXPECT_EQ(+c->chairman_salary, k.after) << k.level;
  }
}

// A revenue beyond any range (a damaged file) gives the largest salary.
TEST_F(YearReview, RevenueBeyondAnyRangeGivesTheLargestSalary) {
  g_SessionRecord.options = static_cast<uint8_t>(2 << 3);
  Company* c = SteadyCompany(1000000, 0);
  c->income_year[kIncomeFreight] = 1e300;
  c->chairman_rating = 0;
  c->chairman_salary = 10000;
  CompanyYearEnd(c);
  EXPECT_EQ(+c->chairman_salary, INT32_MAX);
}

// Goodwill moves 30% of the way to a mark set by the share of the lots on
// offer that were carried, plus up to 2,000 for speed above the year's
// expected speed; every figure then gets a random term.
TEST_F(YearReview, GoodwillFollowsServiceAndSpeed) {
  constexpr uint32_t kT = 3;
  struct Case {
    uint8_t expectedSpeed;
    uint32_t speed;
    uint16_t handled, offered;
    int16_t goodwill;
    int32_t territory;  // before its random term
    int32_t mark;       // the company's mark, before its random term
  } cases[] = {
      {0, 60, 8, 10, 1000, 1960, 4200},   // (0.8 - 1) x 4000 + 5000
      {40, 60, 10, 10, 0, 1800, 6000},    // half again as fast: 6000
      {40, 100, 15, 10, 2000, 4100, 9000},  // speed counts up to twice
      {40, 20, 2, 4, 0, 600, 2000},       // half as fast: 4000
      {0, 0, 1, 3, 1000, 1000, 2333},     // too few lots offered to judge the territory
      {0, 0, 30, 10, 10000, 10900, 13000},  // past the limit before its random term
  };
  for (const Case& k : cases) {
    g_GameState.yearly_speed = k.expectedSpeed;
    Company* c = Found(-1);
    c->founding_year = 1840;
    c->load_miles_this_year = 10;
    c->speed_sum_this_year = k.speed * 10;
    c->goodwill = k.goodwill;
    c->territories[kT].goodwill = k.goodwill;
    Station* s = GetStation(AddStation(c->id, 0, kT));
    s->lots_produced = k.offered;
    s->lots_shipped = static_cast<uint16_t>(k.handled / 2);
    s->lots_received = static_cast<uint16_t>(k.handled - k.handled / 2);
    const uint32_t seed = GetRandomSeed();
    CompanyYearEnd(c);
    // The same draws again: the company's first, then one per territory.
    SetRandomSeed(seed);
    const int r = Random(-200, 200);
    int rt = 0;
    for (uint32_t t = 0; t <= kT; ++t) rt = Random(-200, 200);
    EXPECT_EQ(+c->territories[kT].goodwill, std::min(k.territory + rt, 10000)) << k.speed;
    EXPECT_EQ(+c->goodwill, std::min(static_cast<int32_t>(k.goodwill * 0.7 + (k.mark + r) * 0.3), 10000)) << k.speed;
  }
}

// The margin factor weighs the net margin of the last three years: a thin
// margin raises costs, a fat one lowers them, within 0.8..1.2; young
// companies and those with a human chairman are nearer 1.
TEST_F(YearReview, TheMarginFactor) {
  struct Case {
    int32_t age;
    double costs;
    double lastRevenue, lastCosts;
    bool human;
    float factor;
  } cases[] = {
      {10, 500000, 0, 0, false, 0.9f},        // 1 - (0.5 - 0.2) / 3
      {10, 0, 0, 0, false, 0.8f},             // 0.733 is below the floor
      {10, 2000000, 0, 0, false, 1.2f},       // 1.4 is above the ceiling
      {2, 500000, 0, 0, false, 0.96f},        // (0.9 x 2 + 3) / 5
      {0, 500000, 0, 0, false, 1.0f},         // the founding year
      {10, 500000, 0, 0, true, 0.95f},        // halfway to 1
      {10, 500000, 1000000, 1000000, false, 0.9686275f},  // 1 - (5 / 17 - 0.2) / 3
  };
  for (const Case& k : cases) {
    if (k.human) {
      ASSERT_GT(+NewPlayer(0)->human, 0);
    }
    const int32_t chair = k.human ? 1 : 0;
    Company* c = SteadyCompany(1000000, k.costs);
    c->founding_year = static_cast<int16_t>(1850 - k.age);
    c->income_history[0][kIncomeFreight] = k.lastRevenue;
    c->income_history[0][kIncomeConstruction] = -k.lastCosts;
    if (chair) CompanySetChairman(c, chair);
    c->chairman_rating = 0;
    CompanyYearEnd(c);
    EXPECT_NEAR(+c->margin_factor, k.factor, 1e-6f) << k.age << " " << k.costs;
  }
}

TEST_F(YearReview, TheBoardWarnsBeforeItDismisses) {
  struct Case {
    int16_t lastWarning;
    bool dismissed;
  } cases[] = {{0, false}, {1848, false}, {1849, true}};
  for (const Case& k : cases) {
    Company* c = FailingChairman(k.lastWarning);
    const uint32_t chair = c->chairman;
    CompanyYearEnd(c);
    EXPECT_EQ(c->chairman == 0, k.dismissed) << k.lastWarning;
    if (!k.dismissed) {
      EXPECT_EQ(+c->chairman, chair);
      EXPECT_LT(+c->chairman_rating, -15);
      EXPECT_EQ(+c->last_board_warning_year, 1850);
    }
  }
}

TEST_F(YearReview, NoDismissalAtTheEasiestLevelOrInUnrestrictedPlay) {
  g_GameState.company_year_end = 0;
  Company* c = FailingChairman(1849);
  CompanyYearEnd(c);
  EXPECT_NE(+c->chairman, 0u);
  g_GameState.company_year_end = 1;
  g_GameState.free_edit = 1;
  c = FailingChairman(1849);
  CompanyYearEnd(c);
  EXPECT_NE(+c->chairman, 0u);
}

TEST_F(YearReview, ThreeHopelessYearsLiquidate) {
  for (int years : {2, 3}) {
    Company* c = Found(-1);
    const uint32_t id = c->id;
    c->founding_year = 1840;
    SetBalance(c, kBalanceCash, -500000);
    CompanyPostIncome(c, kIncomeConstruction, -50000);
    for (int slot = 0; slot < years - 1; ++slot) {
      c->statistics_history[slot][0] = 6.0;
      c->balance_history[slot][kBalanceCash] = -100000;
      c->income_history[slot][kIncomeConstruction] = -50000;
    }
    ASSERT_LT(CompanyStatistic(c, 0), 5.0);
    CompanyYearEnd(GetCompany(id));
    EXPECT_EQ(GetCompany(id)->active == 0, years == 3) << years;
  }
}

}  // namespace

// The yearly review's board: a failing chairman is warned, then dismissed;
// a hopeless company fails in its third such year.
#include <gtest/gtest.h>

#include <cstring>

#include "economy/market/share_price.h"
#include "economy/year/year_end.h"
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
};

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

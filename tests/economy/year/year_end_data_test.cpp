// The year-end report record: the company's figures, the rankings with their
// ten-year histories and the span of years the charts show.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "economy/year/year_end.h"
#include "tests/economy/finance_world.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"

namespace {

class YearEndData : public FinanceWorld {
 protected:
  void SetUp() override {
    FinanceWorld::SetUp();
    g_GameState.start_date.year = 1850;
    SetDate(1854, 12, 28);
  }
  void TearDown() override {
    g_CurrentCompanyId = -1;
    FinanceWorld::TearDown();
  }
  static Company* WithRevenue(double revenue, int32_t founded) {
    Company* c = Found(-1);
    c->founding_year = founded;
    CompanyPostIncome(c, kIncomeFreight, revenue);
    return c;
  }
  YearEndReportData* Build() {
    report_.assign(sizeof(YearEndReportData), 0xA5);
    auto* r = reinterpret_cast<YearEndReportData*>(report_.data());
    BuildYearEndData(r);
    return r;
  }
  std::vector<unsigned char> report_;
};

TEST_F(YearEndData, YearsShownGrowToNine) {
  const struct {
    int year;
    uint32_t years;
  } cases[] = {{1850, 1}, {1854, 5}, {1858, 9}, {1859, 9}, {1875, 9}};
  for (const auto& k : cases) {
    SetDate(k.year, 12, 28);
    const YearEndReportData* r = Build();
    EXPECT_EQ(+r->valid, 1u);
    EXPECT_EQ(+r->year, static_cast<uint32_t>(k.year));
    EXPECT_EQ(+r->years, k.years) << k.year;
    EXPECT_EQ(+r->four, 4u);
  }
}

TEST_F(YearEndData, NoCompanyLeavesTheFiguresEmpty) {
  g_CurrentCompanyId = -1;
  const YearEndReportData* r = Build();
  EXPECT_EQ(+r->company_id, 0u);
  EXPECT_EQ(+r->manager_a, 255);
  EXPECT_EQ(+r->manager_b, 255);
  EXPECT_EQ(+r->controls, 0);
  EXPECT_EQ(+r->revenue, 0.0);
  EXPECT_EQ(+r->text[0], 0);
  EXPECT_EQ(+r->company_count, 0u);
}

// A company of this year has the marker for every earlier year, and its
// figure's change is counted from a new chairman's 10000.
TEST_F(YearEndData, ACompanyOfThisYear) {
  Company* c = WithRevenue(5000.0, 1854);
  c->chairman_salary = 12500;
  c->bonus_paid_this_year = 7000;
  g_CurrentCompanyId = static_cast<int32_t>(c->id);
  const YearEndReportData* r = Build();
  EXPECT_EQ(+r->company_id, +c->id);
  EXPECT_EQ(+r->revenue, 5000.0);
  EXPECT_EQ(+r->figure, 12500.0);
  EXPECT_EQ(+r->figure_change, 2500.0);
  EXPECT_EQ(+r->bonus, 7000.0);
  ASSERT_EQ(+r->company_count, 1u);
  EXPECT_EQ(+r->revenue_history[0][0], 5000.0);
  for (uint32_t k = 1; k < kYearEndHistory; ++k) {
    EXPECT_EQ(+r->revenue_history[0][k], kYearEndNotFounded) << k;
    EXPECT_EQ(+r->profit_history[0][k], kYearEndNotFounded) << k;
  }
}

// An older company: the change is against last year's salary statistic, its
// history reads the stored years.
TEST_F(YearEndData, AnOlderCompanyMeasuresAgainstLastYear) {
  Company* c = WithRevenue(800.0, 1851);
  c->chairman_salary = 15000;
  c->statistics_history[0][13] = 16000.0;
  c->income_history[0][kIncomeFreight] = 300.0;
  g_CurrentCompanyId = static_cast<int32_t>(c->id);
  const YearEndReportData* r = Build();
  EXPECT_EQ(+r->figure_change, -1000.0);
  EXPECT_EQ(+r->revenue_history[0][1], 300.0);
  EXPECT_EQ(+r->revenue_history[0][3], 0.0);  // 1851, founded, nothing earned
  EXPECT_EQ(+r->revenue_history[0][4], kYearEndNotFounded);
}

TEST_F(YearEndData, ManagersOnlyInOddYears) {
  Company* c = WithRevenue(1.0, 1850);
  c->candidate_manager[0] = 7;
  c->candidate_manager[1] = -1;
  g_CurrentCompanyId = static_cast<int32_t>(c->id);
  SetDate(1854, 12, 28);
  const YearEndReportData* even = Build();
  EXPECT_EQ(+even->manager_a, 255);
  EXPECT_EQ(+even->manager_b, 255);
  SetDate(1855, 12, 28);
  const YearEndReportData* odd = Build();
  EXPECT_EQ(+odd->manager_a, 7);
  EXPECT_EQ(+odd->manager_b, 255);
}

// Values compare after truncation: 1000.4 and 1000.7 tie and keep roster
// order; the largest comes first.
TEST_F(YearEndData, RankingTiesKeepRosterOrder) {
  // Ids, not records: a new company may move the others.
  const uint32_t a = WithRevenue(1000.4, 1850)->id;
  const uint32_t b = WithRevenue(1000.7, 1850)->id;
  const uint32_t top = WithRevenue(2000.0, 1850)->id;
  const uint32_t low = WithRevenue(10.0, 1850)->id;
  const YearEndReportData* r = Build();
  ASSERT_EQ(+r->company_count, 4u);
  const uint32_t want[] = {top, a, b, low};
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(+r->by_revenue[n], want[n]) << n;
    EXPECT_EQ(+r->by_profit[n], want[n]) << n;
  }
  EXPECT_EQ(+r->revenue_history[1][0], 1000.4);
  EXPECT_EQ(+r->revenue_history[2][0], 1000.7);
}

TEST_F(YearEndData, PlayersRankedByNetWorth) {
  const uint32_t poor = NewPlayer(100.0)->id;
  const uint32_t rich = NewPlayer(9000.0)->id;
  const YearEndReportData* r = Build();
  ASSERT_EQ(+r->player_count, ActivePlayerCount());
  ASSERT_GE(+r->player_count, 2u);
  EXPECT_EQ(+r->by_worth[0], rich);
  EXPECT_EQ(+r->worth_history[0][0], 9000.0);
  uint32_t poorPlace = 0;
  while (poorPlace < r->player_count && +r->by_worth[poorPlace] != poor) ++poorPlace;
  ASSERT_LT(poorPlace, +r->player_count);
  EXPECT_EQ(+r->worth_history[poorPlace][0], 100.0);
}

// The record is built from nothing each time: a second build of the same
// world gives the same bytes.
TEST_F(YearEndData, BuildingTwiceGivesTheSameRecord) {
  WithRevenue(500.0, 1852);
  NewPlayer(10.0);
  const std::vector<unsigned char> first = (Build(), report_);
  Build();
  EXPECT_EQ(report_, first);
}

}  // namespace

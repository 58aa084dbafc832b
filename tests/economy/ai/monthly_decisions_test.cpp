// A computer company's monthly turn: who is run, its timetable, managers.
#include <gtest/gtest.h>

#include <cstring>

#include "economy/ai/ai_players.h"
#include "economy/character_table.h"
#include "economy/manager_table.h"
#include "tests/economy/finance_world.h"

namespace {

// Runs a computer company's turn through AiMonthlyTick or AiCompanyThink, or calls AiChooseManager
// directly, and reads the result from the stamps and counts left on the company. A stamp equal to
// the clock shows that a step ran, and one new bond after a cash balance of -260000 shows that the
// finance step ran. Computer builds the usual subject: two years old, no manager, and a computer
// chairman only when a trait is given.
class AiDecisions : public FinanceWorld {
 protected:
  void SetUp() override {
    FinanceWorld::SetUp();
    std::memset(g_GameState.option_flags, 1, sizeof g_GameState.option_flags);
    // Every manager row starts out available; clearing these flags leaves nobody to hire.
    std::memset(g_GameState.manager_flags, 1, sizeof g_GameState.manager_flags);
    g_GameState.bond_rating_minimum = 0.0f;
  }
  // A company run by the computer, with a computer chairman of the trait 5
  // when given, founded two years ago, without a manager.
  static uint32_t Computer(double cash, int trait5 = -1) {
    int32_t chairman = 0;
    if (trait5 >= 0) {
      Player* p = NewPlayer(100000.0);  // the first is the human one
      Player* ai = NewPlayer(100000.0);
      (void)p;
      ai->human = 0;
      ai->character_row = 5;
      // The trait belongs to the shared character table, so it is written to the row and not to
      // the player.
      g_CharacterTable[5].traits[5] = trait5;
      chairman = static_cast<int32_t>(ai->id);
    }
    Company* c = Found(1000000, chairman);
    SetBalance(c, kBalanceCash, cash);
    c->founding_year = g_GameState.date.year - 2;
    Fire(c);
    return c->id;
  }
  static void Fire(Company* c) {
    // Both sides of the employment must be cleared. If the employer entry stayed, the row would
    // still count as taken when a cheapest free manager is sought. The range test passes over -1,
    // which means no manager.
    if (c->manager >= 0 && c->manager < kManagerCount) g_GameState.manager_employer[c->manager] = 0;
    c->manager = -1;
  }
};

// The deep negative cash is bait: a computer company would borrow here, so a bond count of 0
// proves that the finance step was skipped too.
TEST_F(AiDecisions, AHumanChairedCompanyIsNeverRun) {
  Player* human = NewPlayer(100000.0);
  ASSERT_TRUE(human->human);
  Company* c = Found(1000000, static_cast<int32_t>(human->id));
  SetBalance(c, kBalanceCash, -260000.0);
  const uint32_t id = c->id, next = c->next_decision_minute;
  AiMonthlyTick();
  c = GetCompany(id);
  EXPECT_EQ(+c->next_decision_minute, next);
  EXPECT_EQ(+c->train_planning_stamp, 0u);
  EXPECT_EQ(+c->bond_count, 0u);
}

TEST_F(AiDecisions, AChairmanNamingNoLivePlayerCountsAsNone) {
  g_GameState.option_flags[12] = 0;
  const uint32_t id = Computer(-260000.0);
  // An id without a player behind it must not shield the company; the one bond shows that it was
  // run.
  GetCompany(id)->chairman = 999;
  AiMonthlyTick();
  EXPECT_EQ(+GetCompany(id)->bond_count, 1u);
}

TEST_F(AiDecisions, WithoutConstructionRulesItPlansBuysAndFinancesButNeverBuilds) {
  for (int rule : {12, 13, 14}) {
    g_GameState.option_flags[rule] = 0;
    // September, because industries are not considered before August and their stamp is checked
    // below.
    SetDate(1852, 9, 1);
    const uint32_t id = Computer(-260000.0);
    Company* c = GetCompany(id);
    c->next_decision_minute = 0;
    AiMonthlyTick();
    c = GetCompany(id);
    // Cash is due to be spent on building from minute 0, and a decision would set a new time; the
    // unchanged 0 shows none was taken.
    EXPECT_EQ(+c->next_decision_minute, 0u) << rule;
    EXPECT_EQ(+c->train_planning_stamp, g_GameState.clock) << rule;
    EXPECT_EQ(+c->industry_buying_stamp, g_GameState.clock) << rule;
    EXPECT_EQ(+c->bond_count, 1u) << rule;
    // Switched back on so that the next round tests a single missing rule.
    g_GameState.option_flags[rule] = 1;
  }
}

TEST_F(AiDecisions, IndustriesAreConsideredOnlyFromAugust) {
  g_GameState.option_flags[12] = 0;
  for (int month = 1; month <= 12; ++month) {
    SetDate(1852, month, 1);
    const uint32_t id = Computer(1000000.0);
    AiCompanyThink(id);
    EXPECT_EQ(+GetCompany(id)->industry_buying_stamp, month >= 8 ? g_GameState.clock : 0u) << month;
  }
}

TEST_F(AiDecisions, TrainsAreReplannedEvery84Days) {
  g_GameState.option_flags[12] = 0;
  // 84 days are 84 * 1440 = 120960 minutes. At exactly that age the old stamp stays; one minute
  // more brings a new plan.
  for (uint32_t age : {120960u, 120961u}) {
    const uint32_t id = Computer(1000000.0);
    const uint32_t stamp = g_GameState.clock - age;
    GetCompany(id)->train_planning_stamp = stamp;
    AiCompanyThink(id);
    EXPECT_EQ(+GetCompany(id)->train_planning_stamp, age > 120960u ? g_GameState.clock : stamp) << age;
  }
}

// The delay is drawn at random, so only its range is checked. The 60 days are added after scaling:
// without a chairman 180 to 360 doubles to 360 to 720, then becomes 420 to 780. Adding them first
// would give 480 to 840.
TEST_F(AiDecisions, TheNextDecisionComesAfter180To360DaysScaledByTrait5) {
  struct Case {
    int trait5;  // -1: no chairman
    uint32_t homeStations;
    double lo, hi;  // the delay in days
  } cases[] = {
      {-1, 0, 360, 720},       // no chairman: days x 2
      {100, 0, 180, 360},      // neutral chairman
      {200, 0, 90, 180},       // an impatient one decides sooner
      {-1, 1, 420, 780},       // nothing built: 60 days more
  };
  for (const Case& k : cases) {
    const uint32_t id = Computer(100000.0, k.trait5);  // too poor to expand
    Company* c = GetCompany(id);
    c->home_network_stations = k.homeStations;
    c->next_decision_minute = 0;
    AiCompanyThink(id);
    // The subtraction is unsigned, so a decision time before the clock would wrap to a huge delay
    // and fail the upper limit.
    const double days = (GetCompany(id)->next_decision_minute - g_GameState.clock) / 1440.0;
    EXPECT_GE(days, k.lo) << k.trait5 << "/" << k.homeStations;
    EXPECT_LE(days, k.hi) << k.trait5 << "/" << k.homeStations;
  }
}

TEST_F(AiDecisions, ACompanyWithoutManagerHiresTheBestEvenAtALoss) {
  SetDate(1853, 3, 1);
  const uint32_t id = Computer(100000.0);
  GetCompany(id)->founding_year = 1853;
  // Founded this year: every bonus is worth nothing, so the best is the
  // cheapest row, hired at a loss.
  int32_t cheapest = 0;
  for (int32_t m = 1; m < kManagerCount; ++m)
    if (g_ManagerTable[m].salary < g_ManagerTable[cheapest].salary && g_GameState.manager_employer[m] == 0)
      cheapest = m;
  // AiChooseManager takes no argument and works on the company named here. It is set back to 0
  // afterwards so that no later test inherits it.
  g_AiCompanyId = id;
  AiChooseManager();
  EXPECT_EQ(+GetCompany(id)->manager, cheapest);
  EXPECT_EQ(+GetCompany(id)->manager_check_year, 1853u);
  g_AiCompanyId = 0;
}

TEST_F(AiDecisions, AWorthlessManagerNeverReplacesAPresentOne) {
  SetDate(1853, 3, 1);
  const uint32_t id = Computer(100000.0);
  // The only difference from a vacant post is this sitting manager, who must be kept when no
  // candidate is worth anything.
  CompanyHireManager(GetCompany(id), 7, 0);
  g_AiCompanyId = id;
  AiChooseManager();
  EXPECT_EQ(+GetCompany(id)->manager, 7);
  g_AiCompanyId = 0;
}

TEST_F(AiDecisions, NoRowAvailableHiresNobody) {
  SetDate(1853, 3, 1);
  const uint32_t id = Computer(100000.0);
  std::memset(g_GameState.manager_flags, 0, sizeof g_GameState.manager_flags);
  g_AiCompanyId = id;
  AiChooseManager();
  EXPECT_EQ(+GetCompany(id)->manager, -1);
  g_AiCompanyId = 0;
}

TEST_F(AiDecisions, ManagersAreReconsideredOnlyInOddYears) {
  for (int year : {1852, 1853}) {
    SetDate(year, 3, 1);
    const uint32_t id = Computer(100000.0);
    // Keeps construction out of the turn, leaving the manager check to be seen alone.
    g_GameState.option_flags[12] = 0;
    AiCompanyThink(id);
    EXPECT_EQ(+GetCompany(id)->manager_check_year, year == 1853 ? 1853u : 0u) << year;
    EXPECT_EQ(+GetCompany(id)->manager >= 0, year == 1853) << year;
  }
}

// Rounding is part of the rule: 7 gives 4, as 7/2 + 7/4 = 3 + 1 does in whole numbers, and not the
// 5 of 21/4. For losses -4 gives -5, but -3 stays -3.
TEST_F(AiDecisions, BonusWorthTakesThreeQuartersOfGainsAndFiveQuartersOfLosses) {
  struct Case {
    int64_t v, worth;
  } cases[] = {{0, 0}, {1000, 750}, {7, 4}, {1, 0}, {-1000, -1250}, {-3, -3}, {-4, -5}};
  for (const Case& k : cases) EXPECT_EQ(AiManagerBonusWorth(k.v), k.worth) << k.v;
}

// Costs are stored as negatives, so the sign of the percentage decides the result: -10 percent on
// -50000 is a gain of 5000, while +10 percent on -80000 is a loss of 8000. Kind 63 counts 0.4 of
// its share: 400000 * 0.1 * 0.4 = 16000.
TEST_F(AiDecisions, BonusEstimatesFromLastYearsAccounts) {
  SetDate(1853, 3, 1);
  const uint32_t id = Computer(100000.0);
  Company* c = GetCompany(id);
  // Last year (history slot 0): revenue 1,000,000 of which 600,000 freight
  // type 0 and 400,000 freight; construction -50,000, running -80,000.
  c->income_history[0][0] = 600000.0;
  c->income_history[0][1] = 400000.0;
  c->income_history[0][5] = -50000.0;
  c->income_history[0][8] = -80000.0;
  c->train_count = 0;
  g_AiCompanyId = id;
  struct Case {
    int kind, percent;
    int64_t v;
  } cases[] = {
      {12, -10, 5000},    // construction 10 percent cheaper
      {15, 20, 2000},     // revenue x 0.01 x p
      {17, 10, -8000},    // running costs
      {35, 10, 30000},    // revenue x 0.3 x p
      {61, 10, 100000},   // freight of both kinds
      {62, 10, 60000},
      {63, 10, 16000},
      {8, 10, 9000},      // a young company's base of 300000 x 0.3 x p
      {14, 50, 15000},
      {99, 50, 0},        // not estimated
  };
  for (const Case& k : cases) EXPECT_EQ(AiManagerBonusEstimate(k.kind, k.percent), k.v) << k.kind;
  // The history stays filled, so the 0 comes from the founding year alone.
  c->founding_year = 1853;
  EXPECT_EQ(AiManagerValue(0), 0);  // founded this year
  g_AiCompanyId = 0;
}

}  // namespace

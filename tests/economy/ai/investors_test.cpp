// Computer investors: founding decisions and share trading.
#include <gtest/gtest.h>

#include <cstring>

#include "economy/ai/ai_players.h"
#include "tests/economy/finance_world.h"

namespace {

// Drives AiInvestorMonthly and AiInvestorTrade for players without a company and checks whether
// they found, postpone or trade. SetUp switches every rule on and creates the human first;
// Investor then adds a computer player whose decision is already due. Postponement shows in
// next_decision_minute and the turn to trading in trading_without_company.
class AiInvestors : public FinanceWorld {
 protected:
  void SetUp() override {
    FinanceWorld::SetUp();
    std::memset(g_GameState.option_flags, 1, sizeof g_GameState.option_flags);
    NewPlayer(100000.0);  // the human
  }
  static Player* Investor(double cash) {
    Player* p = NewPlayer(cash);
    p->human = 0;
    p->next_decision_minute = 0;
    return p;
  }
};

// Among these cases 1500000 is the capital from 150000 up to 1500000 of cash, 2000000 is matched
// in full, and 5000000 is cut to the ceiling of 4000000. No cash gives 0.
TEST_F(AiInvestors, FoundingCapitalFromEquity) {
  struct Case {
    double cash;
    int64_t capital;
  } cases[] = {{100000.0, 1000000},  {100999.9, 1000000},  {400000.0, 1500000},  {150000.0, 1500000},
               {1500000.0, 1500000}, {2000000.0, 2000000}, {5000000.0, 4000000}, {0.0, 0}};
  for (const Case& k : cases) EXPECT_EQ(AiFoundingCapital(k.cash), k.capital) << k.cash;
}

// The limit itself is refused. The decision minute stays 0, so a poor investor is not postponed
// but remains due.
TEST_F(AiInvestors, EightyThousandOrLessNeverFoundsNorTrades) {
  for (double cash : {80000.0, 50000.0}) {
    const uint32_t id = Investor(cash)->id;
    const uint32_t companies = ActiveCompanyCount();
    AiInvestorMonthly(id);
    EXPECT_EQ(ActiveCompanyCount(), companies) << cash;
    EXPECT_EQ(+GetPlayer(id)->trading_without_company, 0) << cash;
    EXPECT_EQ(+GetPlayer(id)->next_decision_minute, 0u) << cash;
  }
}

TEST_F(AiInvestors, NoBuildablePairPostponesFiveYearsAndTrades) {
  // No towns: no first pair can be built anywhere.
  const uint32_t id = Investor(500000.0)->id;
  AiInvestorMonthly(id);
  EXPECT_EQ(+GetPlayer(id)->trading_without_company, 1);
  // Five years of 336 days of 1440 minutes: 5 * 336 * 1440 = 2419200.
  EXPECT_EQ(+GetPlayer(id)->next_decision_minute, 2419200u);
}

TEST_F(AiInvestors, ACrowdedMapPostponesAYear) {
  for (int i = 0; i < 30; ++i) Found(1000000);
  const uint32_t id = Investor(500000.0)->id;
  AiInvestorMonthly(id);
  EXPECT_EQ(+GetPlayer(id)->trading_without_company, 1);
  // One year, 336 * 1440 minutes, against five when no pair can be built.
  EXPECT_EQ(+GetPlayer(id)->next_decision_minute, 483840u);
}

TEST_F(AiInvestors, AFullRosterIsNotFoundingNow) {
  // Clearing this flag takes away the crowding test, so only the full roster can stop him here.
  g_GameState.option_flags[1] = 0;  // must found whatever the room
  while (ActiveCompanyCount() < kMaxCompaniesInPlay) ASSERT_TRUE(Found(100000));
  const uint32_t id = Investor(500000.0)->id;
  AiInvestorMonthly(id);
  EXPECT_EQ(+GetPlayer(id)->chaired_company, 0u);
  EXPECT_EQ(+GetPlayer(id)->next_decision_minute, 483840u);
}

TEST_F(AiInvestors, ANonChairmanNeverSellsShortOrItsLastThousand) {
  const uint32_t a = Found(1000000)->id;
  const uint32_t b = Found(1000000)->id;
  // Holdings are indexed by the company's place in the list, not by its id.
  const int32_t ia = Index(GetCompany(a)), ib = Index(GetCompany(b));
  Player* p = Investor(0.0);
  p->holdings[ia] = 1000;
  p->holdings[ib] = 0;
  // Worth nothing: selling would be all gain.
  GetCompany(a)->value_without_dividends = 0.01f;
  GetCompany(b)->value_without_dividends = 0.01f;
  const uint32_t id = p->id;
  AiInvestorTrade(id);
  EXPECT_EQ(+GetPlayer(id)->holdings[ia], 1000);
  EXPECT_EQ(+GetPlayer(id)->holdings[ib], 0);
}

TEST_F(AiInvestors, ControllingMeansHoldingEveryShare) {
  const uint32_t id = Found(1000000)->id;
  Player* p = Investor(0.0);
  const Company* c = GetCompany(id);
  // Ids that name no company must answer false.
  EXPECT_FALSE(PlayerControlsCompany(p, 0));
  EXPECT_FALSE(PlayerControlsCompany(p, 999));
  // One lot of 1000 short of all the shares is not yet control.
  p->holdings[Index(c)] = c->shares_outstanding - 1000;
  EXPECT_FALSE(PlayerControlsCompany(p, c->id));
  p->holdings[Index(c)] = c->shares_outstanding;
  EXPECT_TRUE(PlayerControlsCompany(p, c->id));
}

}  // namespace

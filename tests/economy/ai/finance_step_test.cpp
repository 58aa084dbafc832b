// The computer company's monthly money step.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "economy/ai/ai_players.h"
#include "economy/ai/finance_step.h"
#include "economy/finance/stock.h"
#include "economy/market/shareholders.h"
#include "tests/economy/finance_world.h"
#include "world/state/view_notify.h"

namespace {

// Runs AiCompanyFinance on prepared companies and checks the bonds, cash and dividend it leaves
// behind. The fixture puts a counting function in the global TickerPost hook, which also notes
// posts made while g_AiFinanceTrialCounter is above zero, so trial changes that leak out as news
// can be seen. Tests build a company with Computer, load it with debt through GiveBond, run the
// step and read the record again by id.
int g_TickerPosts = 0;
int g_TrialPosts = 0;
void CountTickerPost(const char*, int32_t, int32_t, int32_t, int32_t) {
  ++g_TickerPosts;
  if (g_AiFinanceTrialCounter > 0) ++g_TrialPosts;
}

class AiFinance : public FinanceWorld {
 protected:
  void SetUp() override {
    FinanceWorld::SetUp();
    // With every rule on, a test clears just the flag it is about, such as 5 for buy-backs or 6
    // for issuing bonds.
    std::memset(g_GameState.option_flags, 1, sizeof g_GameState.option_flags);
    g_GameState.bond_rating_minimum = 0.0f;  // every rating may borrow
    // The hook is global, so the old pointer is kept for TearDown; otherwise later tests would go
    // on calling the counter.
    saved_ = g_ViewNotify.TickerPost;
    g_ViewNotify.TickerPost = CountTickerPost;
    g_TickerPosts = g_TrialPosts = 0;
  }
  void TearDown() override {
    g_ViewNotify.TickerPost = saved_;
    FinanceWorld::TearDown();
  }
  // A computer-run company with the cash.
  static Company* Computer(double cash) {
    Company* c = Found(1000000);
    SetBalance(c, kBalanceCash, cash);
    return c;
  }
  // Gives the company a bond of the amount and rate, without touching cash.
  static void GiveBond(Company* c, int32_t amount, float rate) {
    CompanyBond& b = c->bonds[c->bond_count++];
    b.amount = amount;
    b.maturity_year = 1870;
    b.interest_rate = rate;
    // Debt is held as a negative balance and equity takes the opposite entry, so the sheet's sum
    // does not move: a 400000 bond posts -400000 and +400000.
    c->balance[kBalanceBonds] -= amount;
    c->balance[kBalanceEquity] += amount;
  }
  // The rate a new 500000 bond would get after repaying bond 0.
  static float RefinancedRate(Company* c) {
    // The repayment is really carried out to get the quote, then the whole record is copied back,
    // so the caller's company keeps bond 0.
    std::unique_ptr<Company> copy(new Company(*c));
    CompanyRepayBond(c, 0, 1);
    const float rate = CompanyNewBondRate(c, 500000, 30);
    *c = *copy;
    return rate;
  }
  decltype(g_ViewNotify.TickerPost) saved_ = nullptr;
};

TEST_F(AiFinance, WithoutBondsNothingIsRefinancedOrRepaid) {
  Company* c = Computer(100000.0);
  AiCompanyFinance(c->id);
  c = GetCompany(c->id);
  EXPECT_EQ(+c->bond_count, 0u);
  EXPECT_DOUBLE_EQ(+c->balance[kBalanceCash], 100000.0);
}

// Borrowing goes in bonds of 500000 while cash is under -250000. Issue costs aside, -260000 is
// cured by one bond, but -760000 is still near -260000 after the first and needs a second.
TEST_F(AiFinance, DeepNegativeCashBorrowsOnceAndOnlyWhenAllowed) {
  struct Case {
    double cash;
    uint8_t issueRule;
    uint32_t bonds;
  } cases[] = {{-260000.0, 1, 1}, {-249000.0, 1, 0}, {-260000.0, 0, 0}, {-760000.0, 1, 2}};
  for (const Case& k : cases) {
    g_GameState.option_flags[6] = k.issueRule;
    Company* c = Computer(k.cash);
    const uint32_t id = c->id;
    AiCompanyFinance(id);
    c = GetCompany(id);
    EXPECT_EQ(+c->bond_count, k.bonds) << k.cash << " rule " << +k.issueRule;
    if (k.bonds) { EXPECT_GE(+c->balance[kBalanceCash], -250000.0) << k.cash; }
    for (uint32_t i = 0; i < c->bond_count; ++i) EXPECT_EQ(+c->bonds[i].amount, 500000);
  }
}

// The old rate is set so that 400000 at that rate costs the new bond's interest plus the margin.
// With a new rate of 0.06 and margin 9000 that is 39000 / 400000 = 0.0975.
TEST_F(AiFinance, RefinancingPaysOnlyWhenItSavesMoreThan8000ABond) {
  for (const int32_t margin : {9000, 7000}) {
    Company* c = Computer(300000.0);
    GiveBond(c, 400000, 0.05f);
    const float next = RefinancedRate(c);
    // Saves margin over the interest of the new bond.
    c->bonds[0].interest_rate = (500000.0f * next + static_cast<float>(margin)) / 400000.0f;
    const uint32_t id = c->id;
    AiCompanyFinance(id);
    c = GetCompany(id);
    EXPECT_EQ(+c->bond_count, margin > 8000 ? 0u : 1u) << margin;
    EXPECT_EQ(g_TrialPosts, 0);
  }
}

TEST_F(AiFinance, SurplusRepaysOnlyBondsAtSixPercentOrMore) {
  struct Case {
    // The limit is inclusive, and 0.06f lies slightly below the double 0.06, so comparing against
    // a double constant would wrongly keep the second bond.
    float rate;
    uint32_t left;
  } cases[] = {{0.059f, 1}, {0.06f, 0}, {0.12f, 0}};
  for (const Case& k : cases) {
    Company* c = Computer(3000000.0);
    GiveBond(c, 100000, k.rate);
    c->surplus_flag = 1;
    g_GameState.option_flags[5] = 0;  // no buy-back to muddle the cash
    const uint32_t id = c->id;
    AiCompanyFinance(id);
    EXPECT_EQ(+GetCompany(id)->bond_count, k.left) << k.rate;
  }
}

TEST_F(AiFinance, ASmallEarnerPaysNoDividendInDecember) {
  SetDate(1853, 12, 1);
  Company* c = Computer(0.0);
  c->founding_year = 1850;
  c->dividend = 2.0f;
  const uint32_t id = c->id;
  AiCompanyFinance(id);
  c = GetCompany(id);
  EXPECT_EQ(+c->dividend, 0.0f);
  // The year is recorded even when the decision is to pay nothing.
  EXPECT_EQ(+c->dividend_year, 1853u);
}

TEST_F(AiFinance, NoSharesOutMeansNoDividend) {
  SetDate(1853, 12, 1);
  Company* c = Computer(5000000.0);
  c->founding_year = 1850;
  c->shares_outstanding = 0;
  const uint32_t id = c->id;
  AiCompanyFinance(id);
  // This equality also fails on infinity or NaN, which a division by zero shares would give.
  EXPECT_EQ(+GetCompany(id)->dividend, 0.0f);
}

TEST_F(AiFinance, TheTrialsLeaveTheRecordAsItWasAndPostNothing) {
  Company* c = Computer(300000.0);
  GiveBond(c, 100000, 0.04f);
  GiveBond(c, 200000, 0.05f);
  std::unique_ptr<Company> before(new Company(*c));
  const uint32_t id = c->id;
  AiCompanyFinance(id);
  EXPECT_EQ(std::memcmp(before.get(), GetCompany(id), sizeof(Company)), 0);
  EXPECT_EQ(g_TickerPosts, 0);
  // A counter left above zero would make later real posts look like trial ones.
  EXPECT_EQ(g_AiFinanceTrialCounter, 0);
}

}  // namespace

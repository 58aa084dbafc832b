// Bankruptcy, chairmen, mergers and their votes, the year's close and
// industry ownership.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "economy/finance/stock.h"
#include "economy/market/share_price.h"
#include "economy/ownership/chairmanship.h"
#include "economy/ownership/merger.h"
#include "economy/territory/territory_rights.h"
#include "economy/votes/votes.h"
#include "economy/year/year_end.h"
#include "net/net_version.h"
#include "tests/support/older_peer.h"
#include "platform/core/random.h"
#include "sim/commands/command_record.h"
#include "tests/economy/finance_world.h"
#include "world/state/view_notify.h"

namespace {

// The fixture gives each test the base finance world and puts back what a test may change outside
// it: the peer version and the view hooks. Two tests also call TearDown and SetUp by hand to get a
// fresh world for each case, so the pair must stay repeatable within one fixture object.
class Ownership : public FinanceWorld {
 protected:
  void SetUp() override {
    FinanceWorld::SetUp();
    std::memset(g_GameState.option_flags, 1, sizeof g_GameState.option_flags);
  }
  // The peer version and the hooks are globals that outlive the fixture. Left changed, they would
  // carry an older peer's rules or a test's message boxes into the next test.
  void TearDown() override {
    cdv_test::PlayWithOlderPeer(0);
    g_ViewNotify = installed_;
    FinanceWorld::TearDown();
  }
  // Writes the bond and its liability together. Liabilities are negative in the balance, so after
  // AddBond the entry falls by exactly the amount. Cash is not credited here, and the count is not
  // checked against the array, so callers must stay within its length.
  static void AddBond(Company* c, int32_t amount, uint32_t maturity) {
    c->bonds[c->bond_count++] = CompanyBond{amount, maturity, 0.05f};
    CompanyPostBalance(c, kBalanceBonds, -static_cast<double>(amount));
  }
  // Gives a positive sum, to be compared with the negated kBalanceBonds entry.
  static double BondSum(const Company* c) {
    double sum = 0;
    for (uint32_t i = 0; i < c->bond_count; ++i) sum += c->bonds[i].amount;
    return sum;
  }
  // Copied when the fixture object is built, before a test body can replace a hook, so it holds
  // the hooks as they were before the test.
  const ViewNotify installed_ = g_ViewNotify;
};

TEST_F(Ownership, BankruptcyHalvesBondsAndOverdraftAndIssuesShares) {
  // An overdraft is halved, from -40000 to -20000, while cash in hand is lost altogether, from
  // 40000 to 0.
  struct Case {
    double cash;
    double cashAfter;
  } cases[] = {{-40000, -20000}, {40000, 0}};
  for (const Case& k : cases) {
    Company* c = Found(-1);
    // The odd amount shows the rounding: half of 100001 is kept as 50000, with the fraction
    // dropped.
    AddBond(c, 100001, 1860);
    AddBond(c, 50000, 1865);
    SetBalance(c, kBalanceCash, k.cash);
    // Half as many shares again, cut down to whole thousands: 10500 * 3 / 2 = 15750, which becomes
    // 15000.
    c->shares_outstanding = 10500;
    const double liability = c->balance[kBalanceBonds];
    CompanyDeclareBankruptcy(c);
    EXPECT_EQ(+c->bonds[0].amount, 50000);
    EXPECT_EQ(+c->bonds[1].amount, 25000);
    // Measured as a change from the liability before the bankruptcy: the entry rises by the two
    // halved amounts, 50000 + 25000.
    EXPECT_DOUBLE_EQ(+c->balance[kBalanceBonds] - liability, 75000.0);
    EXPECT_DOUBLE_EQ(+c->balance[kBalanceCash], k.cashAfter);
    EXPECT_EQ(+c->shares_outstanding, 15000);
    EXPECT_EQ(+c->bankruptcy_year, 1850);
  }
  // Peers of version 9009 issue no shares.
  cdv_test::PlayWithOlderPeer(9009);
  Company* c = Found(-1);
  c->shares_outstanding = 10500;
  CompanyDeclareBankruptcy(c);
  EXPECT_EQ(+c->shares_outstanding, 10500);
}

TEST_F(Ownership, ANewChairmanLeavesTheCompanyHeChaired) {
  Player* p = NewPlayer(0);
  const int32_t id = static_cast<int32_t>(p->id);
  // Kept as an id across the second Found and looked up afterwards, so the pointer used below is
  // taken after the last founding.
  const uint32_t aId = Found(-1)->id;
  Company* b = Found(-1);
  Company* a = GetCompany(aId);
  CompanyNewChairman(a, id);
  EXPECT_EQ(+a->chairman, +p->id);
  CompanyNewChairman(b, id);
  EXPECT_EQ(+b->chairman, +p->id);
  // Chairman 0 means the chair is empty. A player chairs one company at a time, so both companies
  // and the player's own record have to change together.
  EXPECT_EQ(+a->chairman, 0u);
  EXPECT_EQ(+GetPlayer(id)->chaired_company, +b->id);
}

TEST_F(Ownership, AMergerTakesTheFirstBondsAndKeepsTheLiabilityEqualToThem) {
  const uint32_t buyerId = Found(-1)->id;
  Company* target = Found(-1);
  Company* buyer = GetCompany(buyerId);
  for (int i = 0; i < 10; ++i) AddBond(buyer, 10000, 1860);
  // The buyer's 10 bonds and these 15 make 25, but a company ends with 20. The first ten, 1000 to
  // 10000, move over; the last five, 11000 to 15000, do not.
  for (int i = 0; i < 15; ++i) AddBond(target, 1000 * (i + 1), 1870);
  Player* shorter = NewPlayer(100000);
  // A negative holding is a short position. At 30 a share its holder owes 1000 * 30 = 30000 when
  // the company goes.
  shorter->holdings[Index(target)] = -1000;
  const uint32_t train = AddTrain(target->id);
  const uint32_t targetId = target->id;
  CompanyMergeInto(buyer, targetId, 30);
  EXPECT_EQ(+buyer->bond_count, 20u);
  EXPECT_EQ(+buyer->bonds[10].amount, 1000);
  EXPECT_EQ(+buyer->bonds[19].amount, 10000);
  // Only the bonds taken may count: 100000 of the buyer's own plus 55000 from the target makes
  // 155000. Adding the target's whole liability of 120000 would break the match.
  EXPECT_DOUBLE_EQ(-buyer->balance[kBalanceBonds], BondSum(buyer));
  EXPECT_DOUBLE_EQ(+GetPlayer(shorter->id)->cash, 100000.0 - 30000.0);
  EXPECT_EQ(+GetCompany(targetId)->active, 0u);
  EXPECT_EQ(+GetTrain(train)->owner, +buyer->id);
  // The train's owner and the count kept with the company are separate records, so a merger has to
  // update both.
  EXPECT_EQ(+buyer->train_count, 1u);
}

TEST_F(Ownership, TheMergerWarningNamesAtMostFiveTerritories) {
  struct Case {
    int territories;
    const char* text;
  } cases[] = {{0, ""},
               {1, "T has rights in: A. One"},
               {3, "T has rights in: A, B and C. Several"},
               {7, "T has rights in: A, B, C, D, E and more. Several"}};
  for (const Case& k : cases) {
    // A fresh world for each case, so that territories added for one case are not named in the
    // next.
    TearDown();
    SetUp();
    // The pieces the sentence is built from. 2715 joins the last name of a short list, as in " and
    // C"; 2716 carries the fifth name when there are more, as in ", E and more"; 2717 appends 2718
    // or 2719 for one territory or several.
    std::string texts = "2714 \"%1 has rights in: \"\n2715 \" and %1\"\n2716 \", %1 and more\"\n2717 \". %1\"\n"
                        "2718 \"One\"\n2719 \"Several\"\n";
    FreeLanguage();
    g_Language = ParseLanguageText(texts.data(), static_cast<uint32_t>(texts.size()));
    const uint32_t buyerId = Found(-1)->id;
    Company* target = Found(-1);
    Company* buyer = GetCompany(buyerId);
    std::snprintf(target->name, sizeof target->name, "T");
    for (int i = 0; i < k.territories; ++i) {
      const uint32_t t = AddTerritory(0, 0, 0, 0, 0, 0);
      GetTerritory(t)->shown = 1;
      std::snprintf(GetTerritory(t)->name, sizeof GetTerritory(t)->name, "%c", 'A' + i);
      // Access 2 is the track right. The test gives it to the target alone, so the merger would
      // bring the buyer something new in each territory.
      target->territories[t].access = 2;
    }
    char out[512];
    // The buffer starts uninitialised, so even the case that returns 0 must write an empty string
    // for the comparison below to hold.
    EXPECT_EQ(CompanyMergerTerritoryText(buyer, target->id, out, sizeof out), k.territories ? 1 : 0);
    EXPECT_STREQ(out, k.text);
  }
}

TEST_F(Ownership, ABondDueNextYearIsRepaidAtTheClose) {
  Company* c = Found(-1);
  // The close of 1859 looks one year ahead: the bond of 1860 is repaid now, and the bond of 1861
  // stays and moves down to slot 0.
  SetDate(1859, 12, 28);
  AddBond(c, 50000, 1860);
  AddBond(c, 60000, 1861);
  CompanyYearClose(c);
  ASSERT_EQ(+c->bond_count, 1u);
  EXPECT_EQ(+c->bonds[0].amount, 60000);
  EXPECT_DOUBLE_EQ(+c->balance[kBalanceBonds], -60000.0);
}

TEST_F(Ownership, OverheadFollowsTheRevenueOfRecentYears) {
  Company* c = Found(-1);
  SetDate(1850, 12, 28);
  CompanyYearClose(c);
  EXPECT_EQ(+c->overhead, 1000);  // founded this year: one term of 0
  // With an earlier founding year the history rows count as years of business, where the first
  // close had a single term.
  c->founding_year = 1840;
  c->income_history[0][kIncomeFreight] = 1200000;  // the year before
  c->income_year[kIncomeFreight] = 3000000;        // the closing year
  std::memcpy(&c->income_history[1], &c->income_history[0], sizeof c->income_history[0]);
  c->income_history[0][kIncomeFreight] = 1200000;
  CompanyYearClose(c);
  EXPECT_EQ(+c->overhead, 52383);
}

// Revenue a damaged file gives beyond the 64-bit range (and beyond any
// number) makes the largest overhead, never undefined arithmetic.
TEST_F(Ownership, RevenueBeyondAnyRangeGivesTheLargestOverhead) {
  // The signed 64-bit range ends near 9.22e18, so 9.3e18 lies just past it and 1e300 far past.
  // Converting such a double to an integer is undefined in C++, so the limit has to be applied
  // before the conversion.
  for (double revenue : {9.3e18, 1e300}) {
    Company* c = Found(-1);
    SetDate(1850, 12, 28);
    c->founding_year = 1840;
    c->income_year[kIncomeFreight] = revenue;
    c->income_history[0][kIncomeFreight] = revenue;
    CompanyYearClose(c);
    EXPECT_EQ(+c->overhead, INT32_MAX) << revenue;
  }
}

TEST_F(Ownership, ADearStockSplits) {
  Company* c = Found(-1);
  SetDate(1850, 12, 28);
  Player* p = NewPlayer(0);
  c = GetCompany(c->id);
  p->holdings[Index(c)] = 1000;
  // Cash raises the price until it lies between 150 and 200.
  while (CompanyStockPrice(c, 0, 0) < 150.0f) CompanyPostBalance(c, kBalanceCash, 20000);
  // Guards the premise: a last step of cash that carried the price past 200 would test another
  // case than the one meant.
  ASSERT_LT(CompanyStockPrice(c, 0, 0), 200.0f);
  const int32_t shares = c->shares_outstanding;
  c->dividend = 1.5f;
  // The ten slots get the same values, so the checks on slot 9 hold even if the close moves the
  // rows along. Entries 4 and 7 are divided by three with the split, while entry 5 keeps its 9.
  for (int slot = 0; slot < 10; ++slot)
    c->statistics_history[slot][4] = 3.0, c->statistics_history[slot][7] = 6.0, c->statistics_history[slot][5] = 9.0;
  CompanyYearClose(c);
  // Three shares for one: holdings grow from 1000 to 3000 and the dividend of 1.5 falls to 0.5, so
  // a holder's total dividend is unchanged.
  EXPECT_EQ(+c->shares_outstanding, shares * 3);
  EXPECT_EQ(+GetPlayer(p->id)->holdings[Index(c)], 3000);
  EXPECT_FLOAT_EQ(+c->dividend, 0.5f);
  EXPECT_DOUBLE_EQ(+c->statistics_history[9][4], 1.0);
  EXPECT_DOUBLE_EQ(+c->statistics_history[9][7], 2.0);
  EXPECT_DOUBLE_EQ(+c->statistics_history[9][5], 9.0);
}

// A split that would carry a holding past 32 bits is not made.
TEST_F(Ownership, NoSplitPastTheCountsRange) {
  Company* c = Found(-1);
  SetDate(1850, 12, 28);
  Player* p = NewPlayer(0);
  c = GetCompany(c->id);
  while (CompanyStockPrice(c, 0, 0) < 150.0f) CompanyPostBalance(c, kBalanceCash, 20000);
  ASSERT_LT(CompanyStockPrice(c, 0, 0), 200.0f);
  p->holdings[Index(c)] = 1000000000;  // three times that is beyond 32 bits
  const int32_t shares = c->shares_outstanding;
  CompanyYearClose(c);
  // The split is refused as a whole. Tripling the shares outstanding while one holding stayed put
  // would shrink that player's part of the company.
  EXPECT_EQ(+c->shares_outstanding, shares);
  EXPECT_EQ(+GetPlayer(p->id)->holdings[Index(c)], 1000000000);
}

// Industry losses can make the revenue total negative: the chairman's pay
// is still a number.
TEST_F(Ownership, ASalaryAfterANegativeRevenueTotal) {
  Company* c = Found(-1);
  SetDate(1850, 12, 28);
  CompanyPostIncome(c, kIncomeIndustry, -2000000);
  // Makes sure the loss outweighs any other revenue; otherwise the negative case would not be
  // reached.
  ASSERT_LT(CompanyIncomeThisYear(c, kIncomeRevenueTotal), 0.0);
  CompanyYearEnd(c);
  // The exact pay is left open. What must hold is the range from 1000 to 100000, in whole
  // thousands.
  EXPECT_GE(+c->chairman_salary, 1000);
  EXPECT_LE(+c->chairman_salary, 100000);
  EXPECT_EQ(c->chairman_salary % 1000, 0);
}

TEST_F(Ownership, SellingAnIndustryReturnsHalfOfItsPrice) {
  Company* c = Found(-1);
  const uint32_t b = AddBuilding(5, c->id, 0);
  GetBuilding(b)->value = 100000;
  const double cash = c->balance[kBalanceCash];
  // The last argument chooses the direction: 0 sells, 1 buys.
  CompanyBuySellIndustry(c, b, 0);
  EXPECT_DOUBLE_EQ(+c->balance[kBalanceCash] - cash, 50000.0);
  // The industry leaves the books at its full 100000 while cash gains 50000, so the missing 50000
  // is posted as a loss in the income. The entry goes negative because the building was handed
  // over without a purchase being posted.
  EXPECT_DOUBLE_EQ(+c->balance[kBalanceIndustries], -100000.0);
  EXPECT_DOUBLE_EQ(+c->income_year[kIncomeIndustry], -50000.0);
  EXPECT_EQ(+GetBuilding(b)->owner, 0);
  // Selling one it no longer owns changes nothing.
  CompanyBuySellIndustry(c, b, 0);
  EXPECT_DOUBLE_EQ(+c->balance[kBalanceCash] - cash, 50000.0);
}

TEST_F(Ownership, AVoteWithoutOtherHumanHoldersIsTalliedAtOnce) {
  Player* human = NewPlayer(0);  // the local, human player
  human->human = 1;
  g_CurrentPlayerId = static_cast<int32_t>(human->id);
  Player* computer = NewPlayer(0);
  Company* c = Found(-1);
  c = GetCompany(c->id);
  const uint32_t companyId = c->id, humanId = GetPlayer(g_CurrentPlayerId)->id;
  CompanyNewChairman(c, static_cast<int32_t>(computer->id));
  // The two holdings add up to all 10000 shares, so no public float can tip the result.
  c->shares_outstanding = 10000;
  GetPlayer(humanId)->holdings[Index(c)] = 5000;  // exactly half
  GetPlayer(computer->id)->holdings[Index(c)] = 5000;
  CmdChairmanVoteRequest cmd;
  CommandInit(&cmd, kCmdChairmanVoteRequest);
  cmd.company = static_cast<uint8_t>(companyId);
  cmd.player = static_cast<uint8_t>(humanId);
  VoteRequestReceived(&cmd.header);
  // The computer chairman votes no, the float is 0: half is not enough.
  EXPECT_EQ(PoolUsedCount(g_ChairmanVotePool), 0u);
  EXPECT_NE(+GetCompany(companyId)->chairman, humanId);
  EXPECT_EQ(+GetPlayer(humanId)->last_failed_bid, g_GameState.clock);
  // One share moves across, 5001 against 4999, and the total stays at 10000.
  GetPlayer(humanId)->holdings[Index(GetCompany(companyId))] = 5001;
  GetPlayer(computer->id)->holdings[Index(GetCompany(companyId))] = 4999;
  // The clock has not moved since the failed bid was stamped, so this path does not hold that
  // stamp against a new request.
  VoteRequestReceived(&cmd.header);
  EXPECT_EQ(+GetCompany(companyId)->chairman, humanId);
}

TEST_F(Ownership, AnswersToDeadVotesAndRepeatedAnswersChangeNothing) {
  Player* a = NewPlayer(0);
  a->human = 1;
  Player* b = NewPlayer(0);
  b->human = 1;
  const uint32_t aId = a->id, bId = b->id;
  Company* c = Found(-1);
  c->shares_outstanding = 10000;
  GetPlayer(aId)->holdings[Index(c)] = 4000;
  GetPlayer(bId)->holdings[Index(c)] = 6000;
  // The bidder a is not asked, but b is human and holds shares, so the vote stays open until b
  // answers.
  const uint32_t vote = ChairmanVoteCreate(static_cast<int32_t>(c->id), static_cast<int32_t>(aId));
  ASSERT_TRUE(ChairmanVoteIsLive(vote));  // waits for b
  CmdChairmanVote answer;
  CommandInit(&answer, kCmdChairmanVote);
  answer.vote = vote;
  answer.player = static_cast<uint8_t>(aId);  // a awaits no answer
  answer.yes = 0;
  VoteCast(&answer.header);
  EXPECT_TRUE(ChairmanVoteIsLive(vote));
  // The player is now the one awaited, so the vote number alone makes this answer invalid.
  answer.vote = vote + 7;  // no such vote
  answer.player = static_cast<uint8_t>(bId);
  VoteCast(&answer.header);
  EXPECT_TRUE(ChairmanVoteIsLive(vote));
  answer.vote = vote;
  answer.yes = 1;
  // The last awaited answer settles the vote within the call: 4000 and 6000 shares say yes and a
  // takes the chair.
  VoteCast(&answer.header);
  EXPECT_FALSE(ChairmanVoteIsLive(vote));
  EXPECT_EQ(+c->chairman, aId);
}

TEST_F(Ownership, ARejectedOfferBlocksOffersForAYear) {
  const uint32_t buyerId = Found(-1)->id;
  Company* target = Found(-1);
  Company* buyer = GetCompany(buyerId);
  target->shares_outstanding = 10000;
  Player* p = NewPlayer(0);
  p->human = 0;
  p->holdings[Index(target)] = 5000;  // half, with a computer that votes no
  int boxes = 0;
  // A lambda without captures can still use a static local, which is how the hook reaches the
  // counter on the stack.
  static int* counter;
  counter = &boxes;
  g_ViewNotify.ShowMessageBox = [](const char*, int, int, int) {
    ++*counter;
    return 0;
  };
  target->shares_outstanding = 10000;
  // No human has to be asked, so the vote is tallied inside the create call and is already over
  // when its number comes back.
  const uint32_t vote = MergerVoteCreate(static_cast<int32_t>(buyer->id), static_cast<int32_t>(target->id), 1);
  EXPECT_FALSE(MergerVoteIsLive(vote));
  EXPECT_EQ(+buyer->last_merger_attempt, g_GameState.clock);
  EXPECT_NE(+GetCompany(target->id)->active, 0u);
  EXPECT_FALSE(MergerStartOffer(static_cast<int32_t>(buyer->id)));  // text 388
  // Moves the clock past the wait counted from last_merger_attempt, so that the next call gets as
  // far as the dialog.
  g_GameState.clock += 483840;
  // The dialog prices from the base to twice it; short of cash it stays.
  SetBalance(buyer, kBalanceCash, 0);
  g_ViewNotify.ShowMessageBox = [](const char*, int style, int, int) { return style == 2 ? 102 : 0; };
  g_ViewNotify.ShowContentBox = [](const char*, int style, int, int) { return style == 2 ? 102 : 0; };
  EXPECT_FALSE(MergerStartOffer(static_cast<int32_t>(buyer->id)));
  EXPECT_EQ(g_MergerOffer.price, g_MergerOffer.base);
  MergerSetPricePosition(1000000);
  EXPECT_EQ(g_MergerOffer.price, 2 * g_MergerOffer.base);
}

// Offered the target's fair value, holders lean to 0.1 plus the offering
// company's return term and a random term; each dollar over the fair
// value adds 0.7 of it.
TEST_F(Ownership, TheAcceptanceFactorGrowsWithThePremium) {
  const uint32_t buyerId = Found(-1)->id;
  Company* target = Found(-1);
  Company* buyer = GetCompany(buyerId);
  // Deep in debt, the target's fair value is at its floor of 1.
  SetBalance(target, kBalanceCash, -1e9);
  target->value_stamp = 0;
  // Price and fundamental value are each at their floor of 1, which makes the premium in the cases
  // a plain count of dollars over 1.
  ASSERT_LE(CompanyStockPrice(target, 0, 0) + CompanyFundamentalValue(target), 2.0);
  // At the fair value of 1 the base is 0.1. At 2 it is 0.1 + 0.7 = 0.8, and at 4 it is 0.1 + 3 *
  // 0.7 = 2.2.
  struct Case {
    int32_t price;
    float premium;
  } cases[] = {{1, 0.1f}, {2, 0.8f}, {4, 2.2f}};
  for (const Case& k : cases) {
    for (uint32_t seed : {1u, 77u, 4242u}) {
      SetRandomSeed(seed);
      const float a = MergerAcceptanceFactor(buyer, target, k.price);
      // Seeding again repeats the draw made inside MergerAcceptanceFactor. This works while that
      // draw is the first one the function takes after the seed.
      SetRandomSeed(seed);
      const float random = static_cast<float>(Random(-10, 10)) / 100.0f;
      // The return term is zero at a yearly return of 10 percent; a return of 40 percent would add
      // 0.1.
      EXPECT_NEAR(a, k.premium + (CompanyAnnualReturn(buyer) - 0.1f) / 3.0f + random, 1e-5f) << k.price;
    }
  }
}

// Given the same draws, the target's computer chairman accepts at a factor
// 0.45 higher exactly when another computer holder accepts.
TEST_F(Ownership, TheTargetsComputerChairmanNeedsAFactorHigherBy045) {
  int differ = 0;
  for (float a : {0.305f, 0.505f, 0.705f, 0.905f}) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      // The three calls start from the same seed, so they differ only in the factor and the
      // chairman flag.
      SetRandomSeed(seed);
      const bool other = MergerComputerAccepts(a, false);
      SetRandomSeed(seed);
      EXPECT_EQ(MergerComputerAccepts(a + 0.45f, true), other) << a << " " << seed;
      SetRandomSeed(seed);
      differ += MergerComputerAccepts(a, true) != other;
    }
  }
  // Makes sure the flag matters: at the same factor, at least one of the 160 pairs must give
  // different answers.
  EXPECT_GT(differ, 0);
}

TEST_F(Ownership, AtAMergerHoldersArePaidAndShortHoldersPay) {
  struct Case {
    int32_t holding;
    double change;
  } cases[] = {{1000, 30000}, {-1000, -30000}};
  for (const Case& k : cases) {
    const uint32_t playerId = NewPlayer(100000)->id;
    const uint32_t buyerId = Found(-1)->id;
    Company* target = Found(-1);
    // Read before the merger, since holdings go by the company's place in the list and the target
    // leaves that list.
    const int32_t index = Index(target);
    GetPlayer(playerId)->holdings[index] = k.holding;
    Company* buyer = GetCompany(buyerId);
    const double buyerCash = buyer->balance[kBalanceCash] + target->balance[kBalanceCash];
    // The buyer pays for all shares outstanding, whoever holds them, so the cost is the same for
    // the long and the short case. The target's own cash comes over in return.
    const double cost = 30.0 * target->shares_outstanding;
    CompanyMergeInto(buyer, target->id, 30);
    EXPECT_DOUBLE_EQ(+GetPlayer(playerId)->cash, 100000 + k.change) << k.holding;
    EXPECT_EQ(+GetPlayer(playerId)->holdings[index], 0);
    EXPECT_DOUBLE_EQ(+GetCompany(buyerId)->balance[kBalanceCash], buyerCash - cost);
  }
}

TEST_F(Ownership, ExactlyHalfRejectsAnOffer) {
  struct Case {
    int32_t yes;
    bool accepted;
  } cases[] = {{5000, false}, {5001, true}};
  for (const Case& k : cases) {
    TearDown();
    SetUp();
    SetDate(1850, 6, 1);
    const uint32_t chairId = NewPlayer(0)->id;
    Player* other = NewPlayer(0);
    // A human holder keeps the vote open until the answer below; a computer holder would be
    // tallied at once.
    other->human = 1;
    const uint32_t otherId = other->id;
    const uint32_t buyerId = Found(-1)->id;
    Company* target = Found(-1);
    const uint32_t targetId = target->id;
    CompanySetChairman(GetCompany(buyerId), static_cast<int32_t>(chairId));
    target->shares_outstanding = 10000;  // all held: no public float
    GetPlayer(chairId)->holdings[Index(target)] = k.yes;  // votes yes unasked
    GetPlayer(otherId)->holdings[Index(target)] = 10000 - k.yes;
    const uint32_t vote = MergerVoteCreate(static_cast<int32_t>(buyerId), static_cast<int32_t>(targetId), 1);
    ASSERT_TRUE(MergerVoteIsLive(vote));
    CmdMergerVote no;
    CommandInit(&no, kCmdMergerVote);
    no.vote = vote;
    no.player = static_cast<uint8_t>(otherId);
    no.yes = 0;
    MergerVoteCast(&no.header);
    EXPECT_FALSE(MergerVoteIsLive(vote));
    EXPECT_EQ(GetCompany(targetId)->active == 0, k.accepted) << k.yes;
    // Only a rejection stamps the attempt. With 5000 of 10000 the offer fails and the stamp is
    // set; with 5001 it passes and the stamp is left alone.
    EXPECT_EQ(GetCompany(buyerId)->last_merger_attempt == g_GameState.clock, !k.accepted) << k.yes;
  }
}

TEST_F(Ownership, TheOfferedPriceRunsFromTheBaseToTwiceIt) {
  Found(-1);
  Company* target = Found(-1);
  // The dialog is a global, so an offer left by an earlier test is cleared before the target is
  // chosen.
  g_MergerOffer = MergerOfferDialog{};
  MergerSelectTarget(static_cast<int32_t>(target->id));
  const int32_t base = g_MergerOffer.base;
  // The base is the share price with its cents cut off.
  ASSERT_EQ(base, static_cast<int32_t>(CompanyStockPrice(target, 0, 0)));
  ASSERT_GT(base, 1);
  EXPECT_EQ(g_MergerOffer.price, base);  // a new target starts at its base
  // The position counts dollars above the base and is held between 0 and the base itself. With a
  // base of 40, -3 gives 40, 1 gives 41, and both 40 and 41 give 80.
  struct Case {
    int32_t position;
    int32_t price;
  } cases[] = {{-3, base}, {0, base}, {1, base + 1}, {base, 2 * base}, {base + 1, 2 * base}, {1000000, 2 * base}};
  for (const Case& k : cases) {
    MergerSetPricePosition(k.position);
    EXPECT_EQ(g_MergerOffer.price, k.price) << k.position;
    // Widened before the multiplication, since price times shares can pass 32 bits.
    EXPECT_EQ(g_MergerOffer.total, int64_t{k.price} * target->shares_outstanding);
  }
}

}  // namespace

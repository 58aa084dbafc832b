// Share trading: the lot, the buy and sell checks, trades, the margin call
// and the player's history.
#include <gtest/gtest.h>

#include "economy/market/holdings.h"
#include "economy/market/share_price.h"
#include "economy/market/shareholders.h"
#include "tests/economy/finance_world.h"
#include "world/state/calendar.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"

namespace {

class Trading : public FinanceWorld {
 protected:
  // Player 1 (human, local) and player 2 (a computer investor), then two
  // companies of 10000 shares at 50 chaired by nobody.
  uint32_t human = 0, computer = 0;
  uint32_t a = 0, b = 0;
  void SetUp() override {
    CommandPoolsCreate();  // a margin call may slow the game by command
    InGameFlag = 1;
    FinanceWorld::SetUp();
    human = NewPlayer(1000000)->id;
    computer = NewPlayer(1000000)->id;
    a = Found(-1)->id;
    b = Found(-1)->id;
    g_CurrentPlayerId = static_cast<int32_t>(human);
  }
  void TearDown() override {
    FinanceWorld::TearDown();
    InGameFlag = 0;
    CommandPoolsDestroy();
  }
  Player* Human() const { return GetPlayer(human); }
  Player* Computer() const { return GetPlayer(computer); }
  Company* A() const { return GetCompany(a); }
  Company* B() const { return GetCompany(b); }
};

TEST_F(Trading, TheLotGrowsWithTheHolding) {
  // 640000 shares at 78.
  Company* c = Found(50000000);
  Player* p = Human();
  p->cash = 1.0e9;
  struct Case {
    int32_t holding;
    int buy;
    int32_t lot;
  } cases[] = {
      {0, 1, 1000},      {49000, 1, 1000},  {50000, 1, 2000},  {100000, 1, 4000},
      {100000, 0, 4000}, {-100000, 0, 4000}, {30000, 0, 1000},
  };
  for (const Case& k : cases) {
    p->holdings[Index(c)] = k.holding;
    EXPECT_EQ(PlayerShareTradeLot(p, Index(c), k.buy), k.lot) << k.holding << " buy " << k.buy;
  }
  // Without the cash for the larger lots the lot falls back to 1000.
  p->holdings[Index(c)] = 100000;
  p->cash = -1.0e9;
  EXPECT_EQ(PlayerShareTradeLot(p, Index(c), 1), 1000);
  // A computer player always trades 1000.
  Player* q = Computer();
  q->holdings[Index(c)] = 100000;
  q->cash = 1.0e9;
  EXPECT_EQ(PlayerShareTradeLot(q, Index(c), 1), 1000);
}

TEST_F(Trading, CoveringAShortNeedsNoCash) {
  Player* p = Human();
  p->cash = 0;
  p->holdings[Index(A())] = -1000;
  EXPECT_TRUE(PlayerCanBuyShares(p, Index(A()), 0, 1000));
  EXPECT_FALSE(PlayerCanBuyShares(p, Index(A()), 0, 2000));
  PlayerBuyShares(p, Index(A()), 1000, 0, 0);
  EXPECT_EQ(+p->holdings[Index(A())], 0);
  EXPECT_LT(+p->cash, 0.0);
}

TEST_F(Trading, ABuyChargesValueAndFeeAndMovesThePrice) {
  Player* p = Human();
  const int32_t i = Index(A());
  PlayerBuyShares(p, i, 1000, 0, 0);
  EXPECT_EQ(+p->holdings[i], 1000);
  EXPECT_GT(+A()->trading_pressure, 0.0f);
  const float price = CompanyStockPrice(A(), 0, 0);
  EXPECT_GT(price, 50.0f);
  const int32_t value = static_cast<int32_t>(1000.0f * price);
  EXPECT_EQ(+p->cash, 1000000.0 - static_cast<int32_t>(value * (1.0 + 0.03f)));
  const double before = p->cash;
  PlayerSellShares(p, i, 1000, 0);
  EXPECT_EQ(+p->holdings[i], 0);
  EXPECT_GT(+p->cash, before);
  // Without the short flag nothing is sold that is not held.
  PlayerSellShares(p, i, 1000, 0);
  PlayerSellShares(p, i, 0, 0);
  EXPECT_EQ(+p->holdings[i], 0);
  // Negative lots trade nothing, short or forced.
  const double cash = p->cash;
  PlayerSellShares(p, i, -1000, 1);
  PlayerBuyShares(p, i, -1000, 0, 1);
  EXPECT_EQ(+p->holdings[i], 0);
  EXPECT_EQ(+p->cash, cash);
}

TEST_F(Trading, BelowFinancialLevelTwoNoMarginAndNoShorts) {
  Player* p = Human();
  const int32_t i = Index(A());
  p->holdings[Index(B())] = 8000;  // 200000 of margin value
  p->cash = 30000;
  EXPECT_TRUE(PlayerCanBuyShares(p, i, 1, 1000));
  EXPECT_FALSE(PlayerCanBuyShares(p, i, 0, 1000));
  EXPECT_TRUE(PlayerCanSellShares(p, i, 1, 0, 1000));
  g_GameState.margin_checks = 0;
  g_GameState.share_selling = 0;
  EXPECT_FALSE(PlayerCanBuyShares(p, i, 1, 1000));
  EXPECT_FALSE(PlayerCanSellShares(p, i, 1, 0, 1000));
  // No margin call either, however deep in debt.
  p->cash = -1.0e7;
  RunMarginCalls();
  EXPECT_EQ(+p->holdings[Index(B())], 8000);
  EXPECT_EQ(+p->margin_deadline, 0u);
}

TEST_F(Trading, ShortSalesOfCheapSharesOrOfOnesOwnCompanyAreRefused) {
  Player* p = Human();
  const int32_t i = Index(A());
  EXPECT_TRUE(PlayerCanSellShares(p, i, 1, 0, 1000));
  EXPECT_FALSE(PlayerCanSellShares(p, i, 0, 0, 1000));
  A()->chairman = p->id;
  EXPECT_FALSE(PlayerCanSellShares(p, i, 1, 0, 1000));
  A()->chairman = 0;
  A()->shares_outstanding = 200000;  // book value 2.50 a share
  ++g_GameState.clock;
  EXPECT_LT(CompanyStockPrice(A(), 0, 0), 5.0f);
  EXPECT_FALSE(PlayerCanSellShares(p, i, 1, 0, 1000));
  // Selling what is held needs no price.
  p->holdings[i] = 1000;
  EXPECT_TRUE(PlayerCanSellShares(p, i, 0, 0, 1000));
}

TEST_F(Trading, AHumansFirstMarginCallInDecember) {
  SetDate(1850, 12, 5);
  g_GameState.game_speed = 7;
  Player* p = Human();
  p->holdings[Index(A())] = 1000;
  p->cash = -100000;
  RunMarginCalls();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Margin call: settle by January"});
  EXPECT_EQ(+p->margin_deadline, DateToMinutes(1851, 1, 28, 23, 58));
  EXPECT_EQ(+p->holdings[Index(A())], 1000);
  // The game slows to speed 4 on every peer by a game-speed command.
  EXPECT_EQ(+g_GameState.game_speed, 4u);
  // A second check neither warns again nor moves the deadline...
  RunMarginCalls();
  EXPECT_EQ(Messages().size(), 1u);
  // ...and once the deadline has come the shares are sold.
  g_GameState.clock = p->margin_deadline;
  RunMarginCalls();
  EXPECT_EQ(+p->holdings[Index(A())], 0);
  EXPECT_EQ(+p->margin_deadline, 0u);
  EXPECT_EQ(Messages().back(), "Sold 1,000 of " + std::string(A()->name));
}

TEST_F(Trading, ForcedSalesTakeOtherCompaniesFirst) {
  Player* p = Computer();
  A()->chairman = p->id;
  p->chaired_company = a;
  p->holdings[Index(A())] = 5000;
  p->holdings[Index(B())] = 5000;
  // Short by less than one lot of B brings in.
  p->cash = -(0.5 * 50 * 10000) - 100;
  RunMarginCalls();
  EXPECT_EQ(+p->holdings[Index(A())], 5000);
  EXPECT_EQ(+p->holdings[Index(B())], 4000);
  EXPECT_GE(p->cash + PlayerMarginValue(p), 0.0);
  EXPECT_TRUE(Messages().empty());  // a computer player is told nothing
}

TEST_F(Trading, AMarginCallOnAHoldingBelowALotEnds) {
  Player* p = Computer();
  p->holdings[Index(A())] = 500;
  p->cash = -1.0e7;
  RunMarginCalls();
  EXPECT_EQ(+p->holdings[Index(A())], 500);
  EXPECT_EQ(+p->margin_deadline, 0u);
}

TEST_F(Trading, ShortsBeyondTheRoomAreSqueezed) {
  Player* p = Computer();
  // Half the float is 5000: 7000 short is 2000 beyond the room.
  p->holdings[Index(A())] = -7000;
  RunMarginCalls();
  EXPECT_EQ(+p->holdings[Index(A())], -5000);
  EXPECT_GE(CompanyShortableShares(A(), 0), 0);
}

TEST_F(Trading, HoldingsValuesAndHistory) {
  Player* p = Human();
  p->holdings[Index(A())] = 2000;
  p->holdings[Index(B())] = -1000;
  EXPECT_EQ(PlayerHoldingsValue(p, 1), 50000.0);
  EXPECT_EQ(PlayerMarginValue(p), 50000.0 - 75000.0);
  EXPECT_EQ(PlayerNetWorth(p), 1050000.0);
  EXPECT_EQ(PlayerCountHoldings(p, 0), 1);
  EXPECT_EQ(PlayerCountHoldings(p, 1), 2);
  EXPECT_EQ(PlayerNthLargestHolding(p, 1, 1), Index(A()));
  EXPECT_EQ(PlayerNthLargestHolding(p, 2, 1), Index(B()));
  EXPECT_EQ(PlayerNthLargestHolding(p, 2, 0), Index(A()));
  EXPECT_EQ(PlayerNthLargestHolding(p, 0, 1), 0);
  // Holdings beyond the companies in play are not walked.
  p->holdings[20] = 1000000;
  EXPECT_EQ(PlayerHoldingsValue(p, 1), 50000.0);

  PlayerShiftHistory(p);
  SetDate(1851, 1, 1);
  EXPECT_EQ(PlayerHistorySlot(p, 1850), 0);
  EXPECT_EQ(PlayerHistoryValue(p, 1850, 0), 1000000.0);
  EXPECT_EQ(PlayerHistoryValue(p, 1850, 1), 50000.0);
  EXPECT_EQ(PlayerHistoryValue(p, 1850, 2), 1050000.0);
  EXPECT_EQ(PlayerHistoryValue(p, 1850, 3), 0.0);
  EXPECT_EQ(PlayerHistoryValue(p, 1851, 0), 1000000.0);
  EXPECT_EQ(PlayerHistoryValue(p, 1820, 0), 0.0);
}

TEST_F(Trading, MonthlyInterestOnPersonalCash) {
  Player* p = Human();
  p->cash = 120000;
  PlayerMonthlyInterest(p);  // prime 7 percent, 3 above the 4 kept back
  EXPECT_NEAR(p->cash, 120300.0, 1.0);
  p->cash = -120000;
  PlayerMonthlyInterest(p);
  EXPECT_NEAR(p->cash, -120300.0, 1.0);
}

}  // namespace

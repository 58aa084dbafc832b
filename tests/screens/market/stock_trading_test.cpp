// The stock market's trades and pages: buy and sell submit command 14 for
// the local player, a margin purchase or short sale is warned of once per
// run (a No cancels that trade only), rows and pages by players and option,
// and the chart's years and axes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "screens/market/stock_screen.h"
#include "sim/commands/command_record.h"
#include "tests/support/headless_game.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace {

using cdv_test::HeadlessGame;
using cdv_test::PlayerScript;

constexpr int32_t kYes = 102, kNo = 103;

// A trade the game's idle pass makes, as a link's click would from the loop:
// its warning box then runs its own loop, which the script answers.
std::function<void()> g_PendingTrade;
void TradeOnIdle() {
  if (!g_PendingTrade) return;
  std::function<void()> trade = std::move(g_PendingTrade);
  g_PendingTrade = nullptr;
  trade();
}

class StockTrading : public HeadlessGame {
 protected:
  uint32_t human = 0, a = 0, b = 0;
  void SetUp() override {
    HeadlessGame::SetUp();
    g_StockScreen = StockScreenState{};
    g_GameState.margin_checks = 1;
    g_GameState.share_selling = 1;
    g_GameState.share_buying = 1;
    for (int rule : {0, 1, 22, 23}) g_GameState.option_flags[rule] = 1;
    g_GameState.clock = 1000000;
    human = PlayerCreate(0, "Ada", nullptr, 0);
    a = CompanyCreate(0, -1, nullptr, -1);
    b = CompanyCreate(0, -1, nullptr, -1);
    g_CurrentPlayerId = static_cast<int32_t>(human);
  }
  void TearDown() override {
    g_UiGameHooks.idle = nullptr;
    g_PendingTrade = nullptr;
    HeadlessGame::TearDown();
  }
  Player* Human() const { return GetPlayer(human); }
  static CmdTradeShares Trade(size_t i) {
    CmdTradeShares t{};
    EXPECT_EQ(commands().at(i).size(), sizeof t);
    std::memcpy(&t, commands().at(i).data(), sizeof t);
    return t;
  }
};

TEST_F(StockTrading, PlainMarginAndShortTradesSubmitCommandFourteen) {
  struct Case {
    const char* what;
    double cash;
    int32_t holdingB;  // margin value behind the player
    bool buy;
    int32_t answer;    // to the warning, when one is asked
    bool warned;       // the warning was shown earlier in the run
    bool asked, sent;
    int8_t direction;
    uint8_t flag;
  } cases[] = {
      {"plain buy", 1.0e6, 0, true, 0, false, false, true, 1, 0},
      {"margin buy, yes", 30000, 8000, true, kYes, false, true, true, 1, 1},
      {"margin buy, no", 30000, 8000, true, kNo, false, true, false, 0, 0},
      {"margin buy, warned before", 30000, 8000, true, kNo, true, false, true, 1, 1},
      {"no cash, no margin", -1.0e7, 0, true, kYes, false, false, false, 0, 0},
      {"short sale, yes", 1.0e6, 0, false, kYes, false, true, true, -1, 1},
      {"short sale, no", 1.0e6, 0, false, kNo, false, true, false, 0, 0},
      {"short sale, warned before", 1.0e6, 0, false, kNo, true, false, true, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    commands().clear();
    g_StockScreen.marginWarningShown = g_StockScreen.shortWarningShown = c.warned;
    Human()->cash = c.cash;
    Human()->holdings[CompanyListIndex(GetCompany(b))] = c.holdingB;
    Human()->holdings[CompanyListIndex(GetCompany(a))] = 0;
    const int32_t index = CompanyListIndex(GetCompany(a));
    const int32_t answer = c.answer;
    g_UiGameHooks.idle = TradeOnIdle;
    PlayerScript p;
    p.AnswerEveryBox([answer](const std::string&) { return answer; });
    bool done = false;
    p.Do([&] {
       g_PendingTrade = [&] {
         c.buy ? StockBuy(index) : StockSell(index);
         done = true;
       };
     }).Until([&] { return done && MessageBoxSerial() == 0; });
    EXPECT_TRUE(p.Run());
    ASSERT_EQ(p.boxes().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_NE(p.boxes()[0].find(GetText(c.buy ? 2262 : 2263)), std::string::npos);
    }
    // Asked once per run, whatever the answer.
    EXPECT_TRUE(c.buy ? g_StockScreen.marginWarningShown || !c.asked : g_StockScreen.shortWarningShown || !c.asked);
    ASSERT_EQ(commands().size(), c.sent ? 1u : 0u);
    if (!c.sent) continue;
    const CmdTradeShares t = Trade(0);
    EXPECT_EQ(t.header.type, static_cast<uint32_t>(kCmdTradeShares));
    EXPECT_EQ(t.player, static_cast<int8_t>(human));
    EXPECT_EQ(t.company, static_cast<uint8_t>(a));
    EXPECT_EQ(t.direction, c.direction);
    EXPECT_EQ(t.margin, c.flag);
  }
}

TEST_F(StockTrading, ATradeOutsideTheRosterSubmitsNothing) {
  Human()->cash = 1.0e6;
  for (int32_t index : {-1, 2, 36, 1000}) {
    StockBuy(index);
    StockSell(index);
  }
  EXPECT_TRUE(commands().empty());
}

TEST_F(StockTrading, RowsAndPagesByPlayersOptionAndCompanies) {
  // Players in play and the margin option give the rows per page.
  struct Rows {
    int players;
    uint8_t margin;
    int32_t rows;
  } rows[] = {{1, 0, 6}, {16, 0, 6}, {16, 1, 5}, {17, 0, 5}, {24, 1, 5}, {25, 0, 4}, {32, 1, 4}};
  for (const Rows& r : rows) {
    while (static_cast<int>(ActivePlayerCount()) < r.players) PlayerCreate(0, "P", nullptr, 0);
    g_GameState.margin_checks = r.margin;
    EXPECT_EQ(StockRowsPerPage(), r.rows) << r.players << " players, margin " << +r.margin;
  }
  // 12 companies at 5 rows: 3 pages, the last with 2 rows.
  g_GameState.margin_checks = 1;
  while (ActiveCompanyCount() < 12) CompanyCreate(0, -1, nullptr, -1);
  while (ActivePlayerCount() > 16) ActivePlayerRemove(ActivePlayerNth(ActivePlayerCount() - 1)->id);
  ASSERT_EQ(StockRowsPerPage(), 5);
  g_StockScreen.mode = 1;
  EXPECT_EQ(StockPageCount(), 3);
  EXPECT_EQ(12 - 2 * StockRowsPerPage(), 2);
  g_StockScreen.page = 2;
  EXPECT_FALSE(StockHasNextPage());
  EXPECT_TRUE(StockHasPrevPage());
  g_StockScreen.page = 0;
  EXPECT_TRUE(StockHasNextPage());
  EXPECT_FALSE(StockHasPrevPage());
  // The company page has a page per company.
  g_StockScreen.mode = 2;
  EXPECT_EQ(StockPageCount(), 12);
}

TEST(StockChart, YearsFromFoundingBetweenTwoAndTen) {
  struct Case {
    int32_t now, founded, years;
  } cases[] = {{1900, 1900, 2}, {1900, 1899, 2}, {1900, 1898, 3}, {1900, 1885, 10},
               {1900, 1891, 10}, {1900, 1892, 9}, {1900, 1950, 2}, {1900, INT32_MIN, 10}};
  for (const Case& c : cases) EXPECT_EQ(StockChartYears(c.now, c.founded), c.years) << c.founded;
}

TEST(StockChart, SeriesTakeAxesByUnit) {
  struct Case {
    int32_t toggles[6];
    int32_t axis[6];
    int32_t left, right;
    double ratio;
  } cases[] = {
      // Price (money) and revenue (money in the second unit): tied at 0.1.
      {{1, 0, 0, 1, 0, 0}, {0, -1, -1, 1, -1, -1}, 0, 0, 0.1},
      {{1, 1, 0, 0, 0, 0}, {0, 0, -1, -1, -1, -1}, 0, -1, 0.0},
      // Return in percent on the right; a third unit has its own scale.
      {{0, 0, 1, 0, 0, 1}, {-1, -1, 0, -1, -1, 1}, 0, 1, 0.0},
      {{1, 0, 1, 0, 1, 1}, {0, -1, 1, -1, 2, 2}, 0, 0, 0.1},
      {{0, 0, 0, 0, 0, 1}, {-1, -1, -1, -1, -1, 0}, 1, -1, 0.0},
      {{0, 0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1}, -1, -1, 0.0},
  };
  for (const Case& c : cases) {
    const StockChartLayout l = StockChartAxes(c.toggles);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(l.axis[k], c.axis[k]) << k;
    EXPECT_EQ(l.format[0], c.left);
    EXPECT_EQ(l.format[1], c.right);
    EXPECT_EQ(l.ratio, c.ratio);
  }
}

}  // namespace

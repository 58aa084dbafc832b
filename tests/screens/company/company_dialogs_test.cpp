// The company book's finance, chairmanship, manager and editor dialogs,
// played through the book's page links in the real message loop: the boxes
// shown, the commands sent, what the executor then does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/credit_rating.h"
#include "economy/finance/finance_limits.h"
#include "economy/finance/stock.h"
#include "economy/manager_table.h"
#include "economy/ownership/board_limits.h"
#include "economy/player.h"
#include "economy/player_edits.h"
#include "economy/year/year_end.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "screens/company/company_actions.h"
#include "screens/company/company_screen.h"
#include "screens/manager/screen_manager.h"
#include "sim/commands/command_execute.h"
#include "sim/commands/command_record.h"
#include "sim/trains/engine_model.h"
#include "tests/support/headless_game.h"
#include "tests/support/world_records.h"
#include "tools/lib/art_ui.h"
#include "world/state/calendar.h"
#include "world/state/game_data_init.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace {

using cdv_test::PlayerScript;

class CompanyDialogs : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {"compndtl.win", "cdmisc.imb", "complhdr.imb", "clogom14.imb", "clogo_56.imb", "port_56.imb",
                          "portmang.imb", "kitscrl.imb", "kitlist.imb"})
      items.push_back(n);
    for (const std::string& n : ArtBarSetNames()) items.push_back(n);  // the bars made to their lists
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    const int numbers[3] = {1, 2, 7};
    for (int i = 0; i < 3; ++i) g_GameDataFonts[i] = ResLoadFont(numbers[i]);
    SetGameDateAndClock(1900, 3, 1);
    g_GameState.calendar_walk_date = g_GameState.date;
    g_GameState.calendar_walk_clock = g_GameState.clock;
    // So are the new locomotives': the models of the date count as announced.
    for (int m = 0; m < kEngineModelCount; ++m) g_GameState.engine_available[m] = EngineModelAvailable(m, 0) ? 1 : 0;
    g_GameState.game_speed = 0;
    g_GameState.free_edit = 0;
    g_MapEditorFlag = 0;
    std::memset(g_GameState.option_flags, 1, sizeof g_GameState.option_flags);
    g_GameState.bond_rating_minimum = 0;
    CompanyScreenTab = 0;
    CompanyScreenPage = 0;
    const ChairedCompany seat = SeatChairedCompany();
    player_ = seat.player;
    id_ = seat.company;
  }
  void TearDown() override {
    g_GameState.free_edit = 0;
    g_MapEditorFlag = 0;
    // The fonts go back while their cache lives: once the UI has gone, a
    // new object may sit at a released one's address.
    for (Font*& f : g_GameDataFonts) {
      if (f) ResRelease(f);
      f = nullptr;
    }
    HeadlessGame::TearDown();
  }

  Company* C() { return GetCompany(id_); }
  static Window* Book() { return ScreenWindow(4); }
  static bool Has(uint32_t id) { return Book() && WindowFindControl(Book(), id); }

  // The book opened on a tab (1608 finance), then the link clicked; the rest
  // of the play follows.
  PlayerScript& OpenAndClick(PlayerScript& p, int32_t tabButton, int32_t link) {
    p.Do([] { SetScreen(4, 1); }).Until([] { return Book() != nullptr; });
    if (tabButton) p.Click(tabButton);
    return p.Do([link] { ASSERT_TRUE(Has(link)) << link; }).Click(link);
  }
  // Plays a link whose one box is answered with button; the box's text.
  std::string PlayLink(int32_t tabButton, int32_t link, int32_t button) {
    PlayerScript p;
    OpenAndClick(p, tabButton, link).UntilBox().Click(button).Until([] { return MessageBoxSerial() == 0; });
    EXPECT_TRUE(p.Run());
    return p.boxes().empty() ? std::string("(no box)") : p.boxes()[0];
  }
  template <typename Cmd>
  Cmd Sent(size_t i) {
    Cmd c{};
    EXPECT_EQ(commands().at(i).size(), sizeof c);
    std::memcpy(&c, commands().at(i).data(), sizeof c);
    return c;
  }
  static bool Says(const std::string& box, int32_t text) {
    const std::string t = GetText(text);
    const std::string head = t.substr(0, t.find('%'));
    return box.find(head) != std::string::npos;
  }

  uint32_t player_ = 0, id_ = 0;
};

constexpr int32_t kGeneralTab = 1604, kFinanceTab = 1608;

TEST_F(CompanyDialogs, IssueBlocksAreATwentiethInThousands) {
  struct Case {
    int32_t shares, block;
  };
  for (const Case k : {Case{19999, 1000}, Case{45000, 2000}, Case{1000000, 50000}}) {
    SCOPED_TRACE(k.shares);
    TearDown();
    SetUp();
    C()->shares_outstanding = k.shares;
    C()->last_stock_issue = DateRecord{};
    const int32_t before = +C()->shares_outstanding;
    const std::string box = PlayLink(kFinanceTab, 2705, 102);
    if (Says(box, 276)) GTEST_SKIP() << "share price below 5 in this world";
    ASSERT_EQ(commands().size(), 1u) << box;
    const auto c = Sent<CmdIssueStock>(0);
    EXPECT_EQ(+c.header.type, static_cast<uint32_t>(kCmdIssueStock));
    EXPECT_EQ(+c.count, k.block);
    // The command ran as the game went on.
    EXPECT_EQ(+C()->shares_outstanding, before + k.block);
  }
}

TEST_F(CompanyDialogs, BuyBackRefusals) {
  // Every share in the market: the block is all of them.
  C()->shares_outstanding = 1000;
  EXPECT_TRUE(Says(PlayLink(kFinanceTab, 2706, 104), 2705));
  EXPECT_TRUE(commands().empty());
  // Cash for less than 1000 shares: 1000 offered, refused by its cost...
  C()->shares_outstanding = 100000;
  C()->balance[kBalanceCash] = 1000;
  EXPECT_TRUE(Says(PlayLink(kFinanceTab, 2706, 104), 360));
  EXPECT_TRUE(commands().empty());
  // ...unless free edit lifts it.
  g_GameState.free_edit = 1;
  PlayLink(kFinanceTab, 2706, 102);
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(+Sent<CmdIssueStock>(0).count, -1000);
}

TEST_F(CompanyDialogs, TheTwentiethBondSellsTheTwentyFirstIsRefused) {
  C()->bond_count = 19;
  for (uint32_t i = 0; i < 19; ++i) C()->bonds[i] = {100000, 1920, 0.05f};
  PlayLink(kFinanceTab, 2707, 102);
  ASSERT_EQ(commands().size(), 1u);
  const auto c = Sent<CmdIssueBond>(0);
  EXPECT_EQ(+c.amount, 500000u);
  EXPECT_EQ(+c.years, 30);
  EXPECT_EQ(+C()->bond_count, 20u);
  commands().clear();
  const std::string box = PlayLink(kFinanceTab, 2707, 104);
  EXPECT_TRUE(Says(box, 289)) << box;
  EXPECT_NE(box.find("20"), std::string::npos);
  EXPECT_TRUE(commands().empty());
}

// Below the lenders' minimum the map editor's book refuses the bond as the
// game does (a confirmed bond that then never came was the editor's lot);
// the free-edit option alone lifts the minimum, and its bond comes.
TEST_F(CompanyDialogs, ABondBelowTheMinimumRatingIsRefusedInTheEditorTooAndComesUnderFreeEdit) {
  g_MapEditorFlag = 1;
  g_GameState.bond_rating_minimum = std::trunc(CompanyCreditRating(C(), 0)) + 1.0f;
  const std::string box = PlayLink(kFinanceTab, 2707, 104);
  EXPECT_TRUE(Says(box, 290)) << box;
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(+C()->bond_count, 0u);
  g_GameState.free_edit = 1;
  PlayLink(kFinanceTab, 2707, 102);
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(+C()->bond_count, 1u);
}

// The game runs under the repayment's box: when an earlier bond falls due
// meanwhile, the bond confirmed is the one repaid, at the place it moved to,
// and a bond gone itself is repaid by nobody.
TEST_F(CompanyDialogs, TheBondConfirmedIsRepaidThoughAnEarlierOneFellDueUnderTheBox) {
  C()->balance[kBalanceCash] = 1.0e7;
  C()->bond_count = 3;
  const CompanyBond bonds[3] = {{100000, 1901, 0.05f}, {200000, 1920, 0.06f}, {300000, 1930, 0.07f}};
  for (uint32_t i = 0; i < 3; ++i) C()->bonds[i] = bonds[i];
  auto repayUnderTheBox = [this](int32_t link, int32_t fallingDue) {
    PlayerScript p;
    OpenAndClick(p, kFinanceTab, link)
        .UntilBox()
        .Do([this, fallingDue] { CompanyRepayBond(C(), fallingDue, 0); })
        .Click(102)
        .Until([] { return MessageBoxSerial() == 0; });
    EXPECT_TRUE(p.Run());
  };
  repayUnderTheBox(2771, 0);
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(+Sent<CmdRepayBond>(0).bond, 0);
  ASSERT_EQ(+C()->bond_count, 1u);
  EXPECT_EQ(+C()->bonds[0].amount, 300000);
  commands().clear();
  repayUnderTheBox(2770, 0);
  EXPECT_TRUE(commands().empty());
}

// The map editor alone lifts none of the share limits: the dialog refuses
// with the game's text and the command's executor refuses the block too;
// the free-edit option lifts each, and the block is sold or bought.
TEST_F(CompanyDialogs, TheEditorKeepsTheShareLimitsOnlyFreeEditLiftsThem) {
  struct Case {
    const char* limit;
    int32_t link, text;
    std::function<void(Company*)> set;
  };
  const Case cases[] = {
      {"issue price below 5", 2705, 276,
       [](Company* c) {
         // The capital lost with the cash: nothing of value in the books.
         c->launch_price = 1.0f;
         c->balance[kBalanceCash] += c->balance[kBalanceEquity];
         c->balance[kBalanceEquity] = 0;
         c->value_stamp = 0;
       }},
      {"shares sold less than a year ago", 2705, 278, [](Company* c) { c->last_stock_issue = g_GameState.date; }},
      {"buy-back beyond the cash", 2706, 360,
       [](Company* c) {
         c->shares_outstanding = 100000;
         c->balance[kBalanceCash] = 1000;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.limit);
    TearDown();
    SetUp();
    g_MapEditorFlag = 1;
    k.set(C());
    const int32_t before = +C()->shares_outstanding;
    const std::string box = PlayLink(kFinanceTab, k.link, 104);
    EXPECT_TRUE(Says(box, k.text)) << box;
    EXPECT_TRUE(commands().empty());
    CmdIssueStock c{};
    CommandInit(&c, kCmdIssueStock);
    c.company = static_cast<int8_t>(id_);
    c.count = k.link == 2705 ? 1000 : -1000;
    EXPECT_FALSE(CommandExecute(&c.header));
    EXPECT_EQ(+C()->shares_outstanding, before);
    g_GameState.free_edit = 1;
    PlayLink(kFinanceTab, k.link, 102);
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(+C()->shares_outstanding, before + (k.link == 2705 ? 1000 : -1000));
  }
}

// The game runs under the share boxes: when the price moves before OK, the
// block is not sold or bought at a price the player never saw; the box
// comes again with the price now, and only its OK sends the command, which
// then runs at that price.
TEST_F(CompanyDialogs, ASharePriceMovedUnderTheBoxIsShownAgainBeforeTheTrade) {
  struct Case {
    const char* trade;
    int32_t link;
  };
  for (const Case k : {Case{"issue", 2705}, Case{"buy-back", 2706}}) {
    SCOPED_TRACE(k.trade);
    TearDown();
    SetUp();
    const bool issue = k.link == 2705;
    C()->shares_outstanding = 100000;
    C()->balance[kBalanceCash] = 1.0e7;
    auto price = [this, issue] { return issue ? CompanyStockIssuePrice(C()) : CompanyBuyBackPrice(C()); };
    const double shown = price();
    double moved = 0, cashBefore = 0;
    int32_t block = 0;
    uint32_t first = 0;
    PlayerScript p;
    OpenAndClick(p, kFinanceTab, k.link)
        .UntilBox()
        .Do([&] {
          first = MessageBoxSerial();
          C()->trading_pressure = issue ? 4000.0f : -4000.0f;
          moved = price();
        })
        .Click(102)
        .Until([&] { return MessageBoxSerial() != 0 && MessageBoxSerial() != first; })
        .Do([&] {
          EXPECT_TRUE(commands().empty());
          block = issue ? CompanyStockIssueBlock(C()) : CompanyBuyBackBlock(C());
          cashBefore = CompanyBalanceItem(C(), kBalanceCash);
        })
        .Click(102)
        .Until([] { return MessageBoxSerial() == 0; });
    EXPECT_TRUE(p.Run());
    ASSERT_NE(moved, shown);
    ASSERT_EQ(p.boxes().size(), 2u);
    char money[48];
    EXPECT_NE(p.boxes()[0].find(FormatMoney(money, sizeof money, 2, 20, shown)), std::string::npos) << p.boxes()[0];
    EXPECT_NE(p.boxes()[1].find(FormatMoney(money, sizeof money, 2, 20, moved)), std::string::npos) << p.boxes()[1];
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(+Sent<CmdIssueStock>(0).count, issue ? block : -block);
    const double trade = block * moved;
    const double expected = issue ? trade * (1.0 - 0.05) : -trade * (1.0 + g_GameState.share_fee_rate);
    EXPECT_NEAR(CompanyBalanceItem(C(), kBalanceCash) - cashBefore, expected, 1.0);
  }
}

// So is a bond: a rate moved under its box is shown before the bond is sold,
// and the bond then carries that rate.
TEST_F(CompanyDialogs, ABondRateMovedUnderTheBoxIsShownAgainBeforeTheSale) {
  const float shown = CompanyNewBondRate(C(), kBondOfferAmount, kBondOfferYears);
  float moved = 0;
  uint32_t first = 0;
  PlayerScript p;
  OpenAndClick(p, kFinanceTab, 2707)
      .UntilBox()
      .Do([&] {
        first = MessageBoxSerial();
        g_GameState.prime_rate += 0.02f;
        moved = CompanyNewBondRate(C(), kBondOfferAmount, kBondOfferYears);
      })
      .Click(102)
      .Until([&] { return MessageBoxSerial() != 0 && MessageBoxSerial() != first; })
      .Do([this] { EXPECT_TRUE(commands().empty()); })
      .Click(102)
      .Until([] { return MessageBoxSerial() == 0; });
  EXPECT_TRUE(p.Run());
  ASSERT_NE(moved, shown);
  EXPECT_EQ(p.boxes().size(), 2u);
  ASSERT_EQ(commands().size(), 1u);
  ASSERT_EQ(+C()->bond_count, 1u);
  EXPECT_FLOAT_EQ(+C()->bonds[0].interest_rate, moved);
}

// A dividend the board cuts or suspends under the dividend box: the value
// the box still holds would be refused when its command ran, or, left as
// it was, would undo the cut. The player is told why, and the box comes
// again from the dividend now.
TEST_F(CompanyDialogs, ADividendCutUnderTheBoxIsToldAndChosenAgain) {
  struct Case {
    float shown, cut;
    int32_t text;
  };
  for (const Case k : {Case{5.0f, 0.5f, 2713}, Case{5.0f, 0.0f, 2274}, Case{0.05f, 0.0f, 2274}}) {
    SCOPED_TRACE(k.shown);
    SCOPED_TRACE(k.text);
    TearDown();
    SetUp();
    C()->dividend = k.shown;
    uint32_t first = 0, notice = 0;
    float again = -1.0f;
    PlayerScript p;
    OpenAndClick(p, kFinanceTab, 2703)
        .UntilBox()
        .Do([&] {
          first = MessageBoxSerial();
          C()->dividend = k.cut;
        })
        .Click(104)
        .Until([&] { return MessageBoxSerial() != 0 && MessageBoxSerial() != first; })
        .Do([&] { notice = MessageBoxSerial(); })
        .Click(104)
        .Until([&] { return MessageBoxSerial() != 0 && MessageBoxSerial() != notice; })
        .Do([&] { again = DividendChoice; })
        .Click(104)
        .Until([] { return MessageBoxSerial() == 0; });
    EXPECT_TRUE(p.Run());
    ASSERT_GE(p.boxes().size(), 2u);
    EXPECT_TRUE(Says(p.boxes()[1], k.text)) << p.boxes()[1];
    EXPECT_FLOAT_EQ(again, k.cut);
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_FLOAT_EQ(+Sent<CmdSetDividend>(0).dividend, k.cut);
    EXPECT_FLOAT_EQ(+C()->dividend, k.cut);
  }
}

// A value the player chose under the box stands when the board's cut
// leaves it within reach.
TEST_F(CompanyDialogs, ADividendChosenUnderTheBoxStandsThoughTheBoardCutTheOldOne) {
  C()->dividend = 3.0f;
  PlayerScript p;
  OpenAndClick(p, kFinanceTab, 2703)
      .UntilBox()
      .Do([this] { C()->dividend = 0.0f; })
      .Click(1684)
      .Click(104)
      .Until([] { return MessageBoxSerial() == 0; });
  EXPECT_TRUE(p.Run());
  EXPECT_EQ(p.boxes().size(), 1u);
  ASSERT_EQ(commands().size(), 1u);
  const float chosen = +Sent<CmdSetDividend>(0).dividend;
  EXPECT_FLOAT_EQ(chosen, 2.5f);
  EXPECT_FLOAT_EQ(+C()->dividend, chosen);
}

TEST_F(CompanyDialogs, ARuleOffRefusesEveryActionWithText23) {
  struct Case {
    int rule;
    int32_t tab, link;
  };
  for (const Case k : {Case{4, kFinanceTab, 2705}, Case{5, kFinanceTab, 2706}, Case{6, kFinanceTab, 2707},
                       Case{8, kFinanceTab, 2703}, Case{3, kFinanceTab, 2708}}) {
    SCOPED_TRACE(k.link);
    TearDown();
    SetUp();
    g_GameState.option_flags[k.rule] = 0;
    EXPECT_TRUE(Says(PlayLink(k.tab, k.link, 104), 23));
    EXPECT_TRUE(commands().empty());
  }
}

TEST_F(CompanyDialogs, DividendStepsAndCeilingAndTheCommandOnEveryClose) {
  // Unchanged: sent all the same.
  C()->dividend = 0.0f;
  {
    PlayerScript p;
    OpenAndClick(p, kFinanceTab, 2703).UntilBox().Picture("company_dividend").Click(104);
    EXPECT_TRUE(p.Run());
  }
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(+Sent<CmdSetDividend>(0).dividend, 0.0f);
  // From $0.00 up one step of 5 cents.
  commands().clear();
  std::vector<float> seen;
  {
    PlayerScript p;
    OpenAndClick(p, kFinanceTab, 2703).UntilBox().Click(1683).Do([&] { seen.push_back(DividendChoice); }).Click(104);
    EXPECT_TRUE(p.Run());
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0], 0.05f);
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_FLOAT_EQ(+Sent<CmdSetDividend>(0).dividend, 0.05f);
  EXPECT_FLOAT_EQ(+C()->dividend, 0.05f);
  // At the most the earnings carry, raising is refused and changes nothing.
  commands().clear();
  const float ceiling = CompanyDividendCeiling(C());
  C()->dividend = ceiling;
  seen.clear();
  {
    PlayerScript p;
    OpenAndClick(p, kFinanceTab, 2703)
        .UntilBox()
        .Click(1683)
        .UntilBox(1)
        .Click(104)
        .Until([] { return ModalDepth == 1; })
        .Do([&] { seen.push_back(DividendChoice); })
        .Click(104);
    EXPECT_TRUE(p.Run());
    // The outer box is noted again when it comes back.
    ASSERT_GE(p.boxes().size(), 2u);
    EXPECT_TRUE(Says(p.boxes()[1], 2370));
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0], ceiling);
  seen.clear();
  // From $3.00 the step is 50 cents: down to $2.50, then down by 45.
  commands().clear();
  C()->dividend = 3.0f;
  seen.clear();
  {
    PlayerScript p;
    OpenAndClick(p, kFinanceTab, 2703)
        .UntilBox()
        .Click(1684)
        .Do([&] { seen.push_back(DividendChoice); })
        .Click(1684)
        .Do([&] { seen.push_back(DividendChoice); })
        .Click(104);
    EXPECT_TRUE(p.Run());
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FLOAT_EQ(seen[0], 2.5f);
  // From $2.50 the step is 40 cents.
  EXPECT_FLOAT_EQ(seen[1], 2.1f);
}

TEST_F(CompanyDialogs, TheManagerBoxShowsChecksAndPostsOneCost) {
  Company* c = C();
  c->candidate_manager[0] = 3;
  c->candidate_manager[1] = 11;
  const int32_t cost = CompanyManagerHireCost(c, 11);
  // The salary in whole thousands, as hiring posts it.
  EXPECT_EQ(cost, CompanyManagerSalary(c, 11) / 1000 * 1000);
  // Short of cash by a dollar: text 293, nothing sent.
  c->balance[kBalanceCash] = cost - 1;
  const double salariesBefore = CompanyIncomeThisYear(c, kIncomeSalaries);
  {
    PlayerScript p;
    OpenAndClick(p, kGeneralTab, 2702)
        .UntilBox()
        .Do([&] { EXPECT_EQ(ManagerHireCost[1], cost); })
        .Click(1682)
        .UntilBox(1)
        .Click(104)
        .Until([] { return ModalDepth == 1; })
        .Do([&] { c->balance[kBalanceCash] = cost; })
        .Picture("company_manager")
        .Click(1682)
        .Until([] { return MessageBoxSerial() == 0; });
    EXPECT_TRUE(p.Run());
    ASSERT_GE(p.boxes().size(), 2u);
    EXPECT_TRUE(Says(p.boxes()[1], 293));
  }
  ASSERT_EQ(commands().size(), 1u);
  const auto hire = Sent<CmdHireManager>(0);
  EXPECT_EQ(+hire.manager, 11);
  EXPECT_EQ(+c->manager, 11);
  EXPECT_DOUBLE_EQ(CompanyIncomeThisYear(c, kIncomeSalaries) - salariesBefore, -cost);
  EXPECT_DOUBLE_EQ(CompanyBalanceItem(c, kBalanceCash), 0.0);
}

// The game runs under the manager box: a candidate another company takes
// meanwhile is replaced by one the player never saw. Hiring him then shows
// the box again with the candidate now on offer, and only a second hire
// takes that one.
TEST_F(CompanyDialogs, ACandidateTakenUnderTheBoxIsNotReplacedUnseen) {
  Company* c = C();
  c->candidate_manager[0] = 3;
  c->candidate_manager[1] = 11;
  c->balance[kBalanceCash] = 1.0e7;
  const int32_t shownCost = CompanyManagerHireCost(c, 11), newCost = CompanyManagerHireCost(c, 12);
  ASSERT_NE(shownCost, newCost);
  PlayerScript p;
  OpenAndClick(p, kGeneralTab, 2702)
      .UntilBox()
      .Do([c] { c->candidate_manager[1] = 12; })
      .Click(1682)
      .Until([newCost] { return MessageBoxSerial() != 0 && ManagerHireCost[1] == newCost; })
      .Do([this] { EXPECT_TRUE(commands().empty()); })
      .Click(1682)
      .Until([] { return MessageBoxSerial() == 0; });
  EXPECT_TRUE(p.Run());
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(+Sent<CmdHireManager>(0).manager, 12);
  EXPECT_EQ(+c->manager, 12);
}

// With the book's palettes in the pack, for the 8-bit screen.
class CompanyDialogsEightBit : public CompanyDialogs {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = CompanyDialogs::Items();
    for (const char* n : {"defaul6.pal", "rgbto86.dat", "defaul5.pal", "rgbto85.dat"}) items.push_back(n);
    return items;
  }
};

// The dividend and manager boxes in 8-bit colour.
TEST_F(CompanyDialogsEightBit, DividendAndManagerBoxes) {
  cdv_test::UseEightBitScreen();
  C()->candidate_manager[0] = 3;
  C()->candidate_manager[1] = 11;
  const int32_t manager = C()->manager;
  PlayerScript p;
  OpenAndClick(p, kFinanceTab, 2703).UntilBox().Picture("company_dividend_8bit").Click(104).Until([] {
    return MessageBoxSerial() == 0;
  });
  OpenAndClick(p, kGeneralTab, 2702).UntilBox().Picture("company_manager_8bit").Key(27).Until([] {
    return MessageBoxSerial() == 0;
  });
  EXPECT_TRUE(p.Run());
  // Escape hires nobody; the dividend goes on close.
  EXPECT_EQ(+C()->manager, manager);
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), static_cast<uint32_t>(kCmdSetDividend));
}

TEST_F(CompanyDialogs, HiringCostIsTheSalaryInWholeThousands) {
  for (int32_t row = 0; row < kManagerCount; ++row) {
    const int32_t salary = CompanyManagerSalary(C(), row);
    EXPECT_EQ(CompanyManagerHireCost(C(), row), salary / 1000 * 1000) << row;
  }
  EXPECT_EQ(CompanyManagerHireCost(C(), -1), 0);
  EXPECT_EQ(CompanyHireManagerRefusal(C(), -1), kActionNotOffered);
}

TEST_F(CompanyDialogs, AManagerCandidateOfMinusOneHasNoRow) {
  C()->candidate_manager[0] = 5;
  C()->candidate_manager[1] = -1;
  PlayerScript p;
  OpenAndClick(p, kGeneralTab, 2702).UntilBox().Do([] {
    EXPECT_NE(UiFindControl(1681), nullptr);
    EXPECT_EQ(UiFindControl(1682), nullptr);
  }).Click(104);
  EXPECT_TRUE(p.Run());
  EXPECT_TRUE(commands().empty());
}

TEST_F(CompanyDialogs, TheEditorDrawsFreshCandidatesOnEveryVisit) {
  g_MapEditorFlag = 1;
  C()->candidate_manager[0] = -1;
  C()->candidate_manager[1] = -1;
  PlayerScript p;
  OpenAndClick(p, kGeneralTab, 2702).UntilBox().Do([] {
    EXPECT_NE(UiFindControl(1681), nullptr);
    EXPECT_NE(UiFindControl(1682), nullptr);
  }).Click(104);
  EXPECT_TRUE(p.Run());
  EXPECT_GE(+C()->candidate_manager[0], 0);
  EXPECT_GE(+C()->candidate_manager[1], 0);
}

TEST_F(CompanyDialogs, BankruptcyByAgeLossesAndTheLastOne) {
  const int32_t year = g_GameState.date.year;
  struct Case {
    int32_t founded, lastBankruptcy;
    int32_t text;  // 0: the question
  };
  for (const Case k : {Case{year - 1, 0, 3412}, Case{year - 2, year - 4, 297}, Case{year - 2, year - 5, 0}}) {
    SCOPED_TRACE(k.founded);
    TearDown();
    SetUp();
    C()->founding_year = k.founded;
    C()->bankruptcy_year = k.lastBankruptcy;
    const std::string box = PlayLink(kFinanceTab, 2708, k.text ? 104 : 102);
    if (k.text) {
      EXPECT_TRUE(Says(box, k.text)) << box;
      EXPECT_TRUE(commands().empty());
    } else {
      EXPECT_TRUE(Says(box, 366)) << box;
      ASSERT_EQ(commands().size(), 1u);
      EXPECT_EQ(CommandType(0), static_cast<uint32_t>(kCmdDeclareBankruptcy));
      EXPECT_EQ(+C()->bankruptcy_year, year);
    }
  }
}

TEST_F(CompanyDialogs, ResignTakeTheChairAndBankruptcyGoOnYesOnly) {
  C()->founding_year = g_GameState.date.year - 3;
  g_GameState.option_flags[19] = 1;
  EXPECT_TRUE(Says(PlayLink(kGeneralTab, 2709, 103), 362));
  EXPECT_TRUE(Says(PlayLink(kFinanceTab, 2708, 103), 366));
  EXPECT_TRUE(commands().empty());
  PlayLink(kGeneralTab, 2709, 102);
  ASSERT_EQ(commands().size(), 1u);
  const auto resign = Sent<CmdChairmanResign>(0);
  EXPECT_EQ(+resign.player, static_cast<int8_t>(player_));
  EXPECT_EQ(+resign.company, static_cast<int8_t>(id_));
  EXPECT_NE(+C()->chairman, player_);
}

TEST_F(CompanyDialogs, TakingTheChairWithAMajorityGoesOnYesOnly) {
  const uint32_t other = CompanyCreate(0, 5, "Ashmoor Line", -1);
  g_SelectedCompanyId = static_cast<int32_t>(other);
  g_GameState.company_year_end = 1;
  GetCompany(other)->shares_outstanding = 1000;
  CurrentPlayer()->holdings[CompanyListIndex(GetCompany(other))] = 600;
  EXPECT_TRUE(Says(PlayLink(kGeneralTab, 2710, 103), 363));
  EXPECT_TRUE(commands().empty());
  PlayLink(kGeneralTab, 2710, 102);
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), static_cast<uint32_t>(kCmdNewChairman));
  EXPECT_EQ(+GetCompany(other)->chairman, player_);
}

// The game runs on under the chair and bankruptcy questions: a Yes the
// world has overtaken is told why, and nothing is sent.
TEST_F(CompanyDialogs, AChairOrBankruptcyQuestionOvertakenUnderTheBoxIsToldNotSent) {
  struct Case {
    const char* what;
    int32_t tab, link, question;
    int32_t held;  // of another company of 1000 shares, selected; -1: the player's own
    std::function<void(Company*)> move;
    int32_t told;
  };
  const int32_t year = g_GameState.date.year;
  const Case cases[] = {
      {"resign: the chair taken", kGeneralTab, 2709, 362, -1, [](Company* c) { c->chairman = 0; }, 4351},
      {"bankruptcy: the chair taken", kFinanceTab, 2708, 366, -1, [](Company* c) { c->chairman = 0; }, 4351},
      {"bankruptcy: declared meanwhile", kFinanceTab, 2708, 366, -1, [year](Company* c) { c->bankruptcy_year = year; },
       297},
      {"bankruptcy: a year of profit closed", kFinanceTab, 2708, 366, -1,
       [year](Company* c) {
         CompanyPostIncome(c, kIncomeFreight, 1e7);
         CompanyYearClose(c);
         SetGameDateAndClock(year + 1, 1, 1);
       },
       3412},
      {"take: diluted by an issue", kGeneralTab, 2710, 363, 600, [](Company* c) { c->shares_outstanding = 2000; },
       4353},
      {"take: voted in meanwhile", kGeneralTab, 2710, 363, 600,
       [](Company* c) { c->chairman = static_cast<uint32_t>(g_CurrentPlayerId); }, 4352},
      {"ask: diluted below a tenth", kGeneralTab, 2717, 365, 200, [](Company* c) { c->shares_outstanding = 3000; },
       4354},
      {"ask: a majority bought meanwhile", kGeneralTab, 2717, 365, 200,
       [](Company* c) { CurrentPlayer()->holdings[CompanyListIndex(c)] = 600; }, 4355},
      {"ask: the company gone", kGeneralTab, 2717, 365, 200, [](Company* c) { c->active = 0; }, 4350},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    g_GameState.option_flags[19] = 1;
    g_GameState.company_year_end = 1;
    C()->founding_year = year - 3;
    uint32_t target = id_;
    if (k.held >= 0) {
      target = CompanyCreate(0, 5, "Ashmoor Line", -1);
      g_SelectedCompanyId = static_cast<int32_t>(target);
      GetCompany(target)->shares_outstanding = 1000;
      CurrentPlayer()->holdings[CompanyListIndex(GetCompany(target))] = k.held;
    }
    uint32_t question = 0;
    PlayerScript p;
    OpenAndClick(p, k.tab, k.link)
        .UntilBox()
        .Do([&] {
          question = MessageBoxSerial();
          k.move(GetCompany(target));
        })
        .Click(102)
        .Until([&] { return MessageBoxSerial() != 0 && MessageBoxSerial() != question; })
        .Click(104)
        .Until([] { return MessageBoxSerial() == 0; });
    EXPECT_TRUE(p.Run());
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(p.boxes().size(), 2u);
    if (p.boxes().size() != 2) continue;
    EXPECT_TRUE(Says(p.boxes()[0], k.question)) << p.boxes()[0];
    EXPECT_TRUE(Says(p.boxes()[1], k.told)) << p.boxes()[1];
  }
}

TEST_F(CompanyDialogs, AskingAgainWaitsAYearToTheMinute) {
  // A tenth of the shares of another company's chair.
  const uint32_t other = CompanyCreate(0, 5, "Ashmoor Line", -1);
  g_SelectedCompanyId = static_cast<int32_t>(other);
  g_GameState.company_year_end = 1;
  GetCompany(other)->shares_outstanding = 1000;
  CurrentPlayer()->holdings[CompanyListIndex(GetCompany(other))] = 200;
  CurrentPlayer()->last_failed_bid = g_GameState.clock - (kMinutesPerYear - 1);
  EXPECT_TRUE(Says(PlayLink(kGeneralTab, 2717, 104), 364));
  EXPECT_TRUE(commands().empty());
  CurrentPlayer()->last_failed_bid = g_GameState.clock - kMinutesPerYear;
  {
    // The vote opens at once and asks the local holder: answered.
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 102; });
    OpenAndClick(p, kGeneralTab, 2717).UntilBox().Click(102).Until([] { return MessageBoxSerial() == 0; });
    EXPECT_TRUE(p.Run());
    ASSERT_GE(p.boxes().size(), 1u);
    EXPECT_TRUE(Says(p.boxes()[0], 365));
  }
  ASSERT_GE(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), static_cast<uint32_t>(kCmdChairmanVoteRequest));
}

TEST_F(CompanyDialogs, EditorCashGoesAsCommand12AndOnlyWholeNumbers) {
  g_GameState.free_edit = 1;
  C()->balance[kBalanceCash] = 250000;
  ASSERT_TRUE(CompanyEditorEditsOffered());
  struct Case {
    const char* typed;
    bool sent;
    int32_t amount;
  };
  for (const Case k : {Case{"1000000", true, 750000}, Case{"12x", false, 0}, Case{"99999999999", false, 0},
                       Case{"0", true, -250000}}) {
    SCOPED_TRACE(k.typed);
    commands().clear();
    C()->balance[kBalanceCash] = 250000;
    PlayerScript p;
    OpenAndClick(p, kGeneralTab, 2711).UntilBox().Do([] {}).Key(8).Key(8).Key(8).Key(8).Key(8).Key(8).Type(k.typed).Key(13);
    EXPECT_TRUE(p.Run());
    ASSERT_EQ(commands().size(), k.sent ? 1u : 0u);
    if (k.sent) {
      const auto c = Sent<CmdAdjustCompanyCash>(0);
      EXPECT_EQ(+c.amount, k.amount);
      EXPECT_EQ(+c.company, static_cast<int8_t>(id_));
    }
    // The cash moves by the command alone.
    EXPECT_DOUBLE_EQ(CompanyBalanceItem(C(), kBalanceCash), k.sent ? 250000.0 + k.amount : 250000.0);
  }
}

}  // namespace

// The merger offer box played through the real loop: the list of companies
// to buy, the price bar from the target's base to twice it, the summary, OK
// sending command 34 only when the offer stands.
#include "screens/dialogs/merger_offer_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/player.h"
#include "economy/votes/votes.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "screens/dialogs/message_box.h"
#include "tests/support/headless_game.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"
#include "ui/ui_manager.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace {

using cdv_test::PlayerScript;

class MergerOffer : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {"trainbuy.imb", "tbbuillb.imb", "horsb_2.imb"}) items.push_back(n);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    std::memset(g_GameState.option_flags, 1, sizeof g_GameState.option_flags);
    me_ = PlayerCreate(0, "Ada Lane", nullptr, 0);
    g_CurrentPlayerId = static_cast<int32_t>(me_);
    offering_ = CompanyCreate(static_cast<int32_t>(me_), -1, nullptr, 500000);
    for (uint32_t& t : targets_) t = CompanyCreate(0, -1, nullptr, 300000);
    g_CurrentCompanyId = static_cast<int32_t>(offering_);
  }
  void SetCash(double cash) {
    Company* c = GetCompany(offering_);
    c->balance[kBalanceEquity] += c->balance[kBalanceCash] - cash;
    c->balance[kBalanceCash] = cash;
  }
  static ScrollBar* Bar() { return static_cast<ScrollBar*>(UiFindControl(kMergerPriceBar)); }
  // A press on row n of the company list.
  static PlayerScript& ClickRow(PlayerScript& p, int n) {
    return p.Do([n] {
      Control* list = UiFindControl(kMergerCompanyList);
      ASSERT_NE(list, nullptr);
      const int x = list->window->x + list->x + 4 + 140, y = list->window->y + list->y + 4 + 27 * n + 12;
      PlayerScript::ClickAt(x, y, 1);
    });
  }
  uint32_t me_ = 0, offering_ = 0, targets_[2] = {0, 0};
};

TEST_F(MergerOffer, OkSendsTheOfferForTheChosenCompanyAtTheChosenPrice) {
  SetCash(1e9);
  std::vector<std::string> rows;
  std::string summary;
  int32_t firstBase = 0, secondBase = 0, secondPrice = 0;
  uint32_t range = 0;
  PlayerScript q;
  // The warning of the territories the target has rights in is agreed to.
  q.AnswerEveryBox([](const std::string&) { return 102; });
  q.UntilBox()
      .Do([&] {
        ListBox* list = static_cast<ListBox*>(UiFindControl(kMergerCompanyList));
        for (const char* t : list->texts) rows.push_back(t);
        summary = cdv_test::ControlText(kMergerSummary);
        firstBase = g_MergerOffer.base;
        range = Bar()->range;
      })
      .Picture("merger_offer");
  ClickRow(q, 1)
      .Do([&] { secondBase = g_MergerOffer.base; })
      .Do([] {
        int x = 0, y = 0;
        ASSERT_TRUE(cdv_test::ControlCentre(static_cast<int32_t>(Bar()->secondButtonId), &x, &y));
        PlayerScript::ClickAt(x, y, 1);
        PlayerScript::ClickAt(x, y, 1);
      })
      .Do([&] { secondPrice = g_MergerOffer.price; })
      .Click(102);
  EXPECT_TRUE(MergerStartOffer(static_cast<int32_t>(offering_)));
  EXPECT_TRUE(q.Done());
  // Every company in play but the offering one, the first chosen.
  EXPECT_EQ(rows, (std::vector<std::string>{GetCompany(targets_[0])->name, GetCompany(targets_[1])->name}));
  EXPECT_GT(firstBase, 0);
  EXPECT_EQ(range, static_cast<uint32_t>(firstBase + 1));
  EXPECT_NE(summary.find(GetText(159)), std::string::npos);
  EXPECT_EQ(g_MergerOffer.target, static_cast<int32_t>(targets_[1]));
  EXPECT_EQ(secondPrice, secondBase + 2);
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), 34u);
  const std::vector<uint8_t>& c = commands()[0];
  ASSERT_EQ(c.size(), 16u);
  EXPECT_EQ(c[12], offering_);
  EXPECT_EQ(c[13], targets_[1]);
  uint16_t price = 0;
  std::memcpy(&price, &c[14], 2);
  EXPECT_EQ(price, secondBase + 2);
}

TEST_F(MergerOffer, ShortOfCashTheBoxSaysSoAndStaysOpen) {
  SetCash(0);
  bool stillOpen = false;
  PlayerScript p;
  p.UntilBox()
      .Click(102)
      .UntilBox(1)
      .Key(13)
      .Until([] { return ModalDepth == 1; })
      .Do([&] { stillOpen = CurrentMessageBox() != nullptr; })
      .Click(103);
  EXPECT_FALSE(MergerStartOffer(static_cast<int32_t>(offering_)));
  EXPECT_TRUE(p.Done());
  EXPECT_TRUE(stillOpen);
  // The offer box, the refusal in a box of its own, the offer box again.
  ASSERT_GE(p.boxes().size(), 2u);
  EXPECT_EQ(p.boxes()[1], GetText(386));
  EXPECT_TRUE(commands().empty());
}

// The game runs on under the box: the target's price rises past the offer,
// its share count and the buyer's cash change, while the player chooses.
// OK then shows the offer and the cash as they now stand and says why the
// offer moved; a second OK sends it.
TEST_F(MergerOffer, APriceThatRoseUnderTheBoxIsShownAndTheNextOkSendsIt) {
  SetCash(1e9);
  int32_t shownBase = 0, newBase = 0, summaryPrice = 0, shares = 0;
  uint32_t range = 0, position = 99;
  bool stillOpen = false;
  std::string summary, cashLine;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 102; });
  p.UntilBox()
      .Do([&] {
        shownBase = g_MergerOffer.base;
        // Buyers in the market: the price climbs; the target issues shares
        // and the buyer spends.
        if (g_GameState.trading_scale <= 0.0f) g_GameState.trading_scale = 100.0f;
        GetCompany(targets_[0])->trading_pressure = 20000.0f;
        shares = GetCompany(targets_[0])->shares_outstanding += 3000;
        SetCash(9e8);
      })
      .Click(102)
      .Until([] { return ModalDepth == 1; })
      .Do([&] {
        stillOpen = CurrentMessageBox() != nullptr;
        newBase = g_MergerOffer.base;
        summaryPrice = g_MergerOffer.price;
        range = Bar()->range;
        position = static_cast<uint32_t>(Bar()->position);
        summary = cdv_test::ControlText(kMergerSummary);
        cashLine = cdv_test::ControlText(kMergerCashLine);
      })
      .Click(102);
  EXPECT_TRUE(MergerStartOffer(static_cast<int32_t>(offering_)));
  EXPECT_TRUE(p.Done());
  EXPECT_TRUE(stillOpen);
  EXPECT_GT(newBase, shownBase);
  EXPECT_EQ(summaryPrice, newBase);
  EXPECT_EQ(range, static_cast<uint32_t>(newBase + 1));
  EXPECT_EQ(position, 0u);
  char money[40];
  FormatMoney(money, sizeof money, 2, 11, newBase);
  EXPECT_NE(summary.find(money), std::string::npos) << summary;
  char figure[40];
  FormatMoney(figure, sizeof figure, 2, 11, static_cast<double>(int64_t{newBase} * shares));
  EXPECT_NE(summary.find(figure), std::string::npos) << summary;
  FormatMoney(figure, sizeof figure, 2, 11, 9e8);
  EXPECT_NE(cashLine.find(figure), std::string::npos) << cashLine;
  // The reason, naming the company and the price now offered.
  ASSERT_GE(p.boxes().size(), 2u);
  EXPECT_NE(p.boxes()[1].find(GetCompany(targets_[0])->name), std::string::npos) << p.boxes()[1];
  EXPECT_NE(p.boxes()[1].find(money), std::string::npos) << p.boxes()[1];
  ASSERT_EQ(commands().size(), 1u);
  uint16_t price = 0;
  std::memcpy(&price, &commands()[0][14], 2);
  EXPECT_EQ(price, newBase);
}

}  // namespace

// A command refused when it runs is told to the player who sent it and to
// no one else. In a network game the client's player buys a lot of two
// companies in a row with the cash for one: both links stand when clicked,
// as the world has not moved yet; the host runs both, and the second finds
// the cash spent. Every machine refuses it alike; the client's screen says
// why, the host's says nothing. Alone, with the game running on under
// dialogs, a purchase on margin whose backing went while its warning was
// open is told the same way, once the warning has closed. A trade is heard
// when it is made, on its sender's machine: a refused one not at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/market/holdings.h"
#include "economy/market/share_price.h"
#include "net/net_message.h"
#include "net/net_session.h"
#include "net/net_test_transport.h"
#include "platform/core/language.h"
#include "scenario/settings.h"
#include "screens/dialogs/message_box.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_execute.h"
#include "sim/commands/command_queue.h"
#include "tests/screens/market/market_world.h"
#include "tests/support/command_input.h"
#include "world/state/game_messages.h"
#include "world/state/view_notify.h"

namespace {

using cdv_test::PlayerScript;

constexpr uint32_t kHost = cdv_test::kInputHostId, kClient = cdv_test::kInputClientId;
constexpr int32_t kBoxOk = 104;

struct Refusal {
  uint32_t type;
  int32_t player, company, text;
};
std::vector<Refusal> g_Refusals;
void (*g_ShownRefusal)(uint32_t, int32_t, int32_t, int32_t, const RefusalValues*) = nullptr;

// Hears every refusal, then lets the screens tell it as they would.
void HearRefusal(uint32_t type, int32_t player, int32_t company, int32_t text, const RefusalValues* values) {
  g_Refusals.push_back({type, player, company, text});
  g_ShownRefusal(type, player, company, text, values);
}

class RefusedTrade : public cdv_test::MarketScreens {
 protected:
  // A network session brings its chat window.
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = MarketScreens::Items();
    items.push_back("chat.win");
    return items;
  }
  void SetUp() override {
    MarketScreens::SetUp();
    g_Refusals.clear();
    g_ShownRefusal = g_ViewNotify.CommandRefused;
    g_ViewNotify.CommandRefused = HearRefusal;
    for (Player* p : {Human(), Rival()}) p->human = 1;
    Human()->session_player = static_cast<int32_t>(kClient);
    Rival()->session_player = static_cast<int32_t>(kHost);
    // Cash for a lot of either of the first two companies, not for both.
    double cost = 0;
    for (int32_t index : {0, 1}) {
      const double lot = PlayerShareTradeLot(Human(), index, 1);
      const double c = lot * CompanyStockPrice(ActiveCompanyNth(static_cast<uint32_t>(index)), 0, 0);
      cost = c > cost ? c : cost;
    }
    Human()->cash = 1.5 * cost;
    g_GameState.clock += 600;  // mid-morning: the few minutes played stay in the day
    BatchSendEnabled = 1;
  }
  void TearDown() override {
    NetClose();
    NetLoopbackClear();
    BatchSendEnabled = 0;
    g_CommandOwnPending = 0;
    GameMessagesFreeAll();
    g_ViewNotify.CommandRefused = g_ShownRefusal;
    MarketScreens::TearDown();
  }

  // This machine as one of the two: its session, its own player, nothing of
  // another session's batches kept.
  static void BeMachine(uint32_t own, uint32_t player) {
    cdv_test::OpenTestSession(own);
    CommandHostChanged();
    NetLoopbackClear();
    g_CurrentPlayerId = static_cast<int32_t>(player);
  }
  // The messages of a type this machine sent since the last look.
  static std::vector<std::vector<uint8_t>> Sent(uint32_t type) {
    std::vector<std::vector<uint8_t>> bodies;
    NetLoopbackMessage m;
    while (NetLoopbackTake(&m))
      if (m.type == type) bodies.push_back(m.body);
    return bodies;
  }
  // What the trades change: the buyer's cash and holdings, the prices.
  struct Books {
    double cash;
    int32_t held[2];
    float price[2];
  };
  Books Read() const {
    Books b{};
    b.cash = Human()->cash;
    for (uint32_t i = 0; i < 2; ++i) {
      b.held[i] = Human()->holdings[i];
      b.price[i] = CompanyStockPrice(ActiveCompanyNth(i), 0, 0);
    }
    return b;
  }
};

TEST_F(RefusedTrade, OnlyTheSendersScreenTellsWhyTheSecondPurchaseWasRefused) {
  const int32_t lot = PlayerShareTradeLot(Human(), 0, 1);
  // The client's player clicks both buy links before anything runs.
  BeMachine(kClient, human);
  PlayerScript clicks;
  clicks.Do([] { SetScreen(10, 1); }).Click(2910).Click(2911);
  ASSERT_TRUE(clicks.Run());
  ASSERT_EQ(commands().size(), 2u);
  const std::vector<std::vector<uint8_t>> sent = Sent(kNetMessageCommand);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(static_cast<int32_t>(Human()->holdings[0]), 0);
  EXPECT_TRUE(TradeSounds().empty());  // nothing is made yet, nothing heard

  // The world both machines start from.
  const Player human0 = *Human();
  const Player rival0 = *Rival();
  std::vector<Company> companies0;
  for (uint32_t id : companies) companies0.push_back(*GetCompany(id));
  const GameState state0 = g_GameState;

  // The host runs them; its player hears nothing of the refusal.
  BeMachine(kHost, rival);
  PlayerScript host;
  int frames = 0;
  host.AnswerEveryBox([](const std::string&) { return kBoxOk; });
  host.Do([&sent] {
        for (const std::vector<uint8_t>& body : sent)
          ReceiveMessage(kNetMessageCommand, static_cast<int32_t>(kClient), body.data(),
                         static_cast<uint32_t>(body.size()));
      })
      .Until([] { return !g_Refusals.empty(); })
      .Until([&frames] { return ++frames > 30; });
  ASSERT_TRUE(host.Run());
  EXPECT_TRUE(host.boxes().empty());
  EXPECT_TRUE(TradeSounds().empty());  // the host's player traded nothing
  ASSERT_EQ(g_Refusals.size(), 1u);
  const Refusal r = g_Refusals[0];
  EXPECT_EQ(r.type, static_cast<uint32_t>(kCmdTradeShares));
  EXPECT_EQ(r.player, static_cast<int32_t>(human));
  EXPECT_EQ(r.company, static_cast<int32_t>(ActiveCompanyNth(1)->id));
  EXPECT_EQ(r.text, kTextSharesNotAffordable);
  const Books hostBooks = Read();
  EXPECT_EQ(hostBooks.held[0], lot);
  EXPECT_EQ(hostBooks.held[1], 0);
  const std::vector<std::vector<uint8_t>> batches = Sent(kNetMessageBatch);
  ASSERT_GE(batches.size(), 2u);

  // The client, from the same world, runs the host's batches: the same
  // refusal, and this time its player is told why.
  *Human() = human0;
  *Rival() = rival0;
  for (size_t i = 0; i < companies.size(); ++i) *GetCompany(companies[i]) = companies0[i];
  g_GameState = state0;
  BeMachine(kClient, human);
  g_CommandOwnPending = 1;
  PlayerScript client;
  client
      .Do([&batches] {
        for (const std::vector<uint8_t>& body : batches)
          ReceiveMessage(kNetMessageBatch, static_cast<int32_t>(kHost), body.data(),
                         static_cast<uint32_t>(body.size()));
      })
      .UntilBox()
      .Picture("refused_trade_box")
      .Click(kBoxOk)
      .Until([] { return MessageBoxSerial() == 0; });
  ASSERT_TRUE(client.Run());
  // The purchase made is heard; the refused one is not.
  EXPECT_EQ(TradeSounds(), std::vector<int32_t>{1});
  ASSERT_EQ(client.boxes().size(), 1u);
  EXPECT_NE(client.boxes()[0].find(GetText(kTextSharesNotAffordable)), std::string::npos) << client.boxes()[0];
  ASSERT_EQ(g_Refusals.size(), 2u);
  EXPECT_EQ(g_Refusals[1].player, r.player);
  EXPECT_EQ(g_Refusals[1].company, r.company);
  EXPECT_EQ(g_Refusals[1].text, r.text);
  // Both machines decided alike.
  const Books clientBooks = Read();
  EXPECT_EQ(clientBooks.cash, hostBooks.cash);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(clientBooks.held[i], hostBooks.held[i]) << i;
    EXPECT_EQ(clientBooks.price[i], hostBooks.price[i]) << i;
  }
}

TEST_F(RefusedTrade, AloneRunningOnUnderDialogsAMarginPurchaseWhoseBackingWentIsTold) {
  GameSettings settings{};
  settings.words[20] = 1;  // the game runs on under dialogs
  GameSettings* const kept = g_GameSettings;
  g_GameSettings = &settings;
  g_GameState.margin_checks = 1;
  Human()->cash = 30000;
  Human()->holdings[2] = 8000;  // what the margin lends against
  PlayerScript p;
  p.Do([] { SetScreen(10, 1); })
      .Click(2910)
      .UntilBox()
      // While the warning is open the world moves on: the holding the
      // purchase would borrow against is sold.
      .Do([this] { Human()->holdings[2] = 0; })
      .Click(102)
      .UntilBox()
      .Click(kBoxOk)
      .Until([] { return MessageBoxSerial() == 0; });
  const bool ran = p.Run();
  g_GameSettings = kept;
  ASSERT_TRUE(ran);
  ASSERT_EQ(commands().size(), 1u);
  ASSERT_EQ(p.boxes().size(), 2u);
  EXPECT_NE(p.boxes()[0].find(GetText(2262)), std::string::npos) << p.boxes()[0];
  EXPECT_NE(p.boxes()[1].find(GetText(kTextSharesNotAffordable)), std::string::npos) << p.boxes()[1];
  ASSERT_EQ(g_Refusals.size(), 1u);
  EXPECT_EQ(g_Refusals[0].player, static_cast<int32_t>(human));
  EXPECT_EQ(static_cast<int32_t>(Human()->holdings[0]), 0);
  EXPECT_TRUE(TradeSounds().empty());
}

}  // namespace

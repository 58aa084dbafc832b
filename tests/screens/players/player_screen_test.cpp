// The player book and list played as a player: the two spreads of a player,
// the holdings pages, stepping through players, the set-cash edit sent as
// command 13 in free edit only, and the list's rows.
#include "screens/players/player_screen.h"

#include <gtest/gtest.h>

#include "economy/market/holdings.h"
#include "economy/player_edits.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "tests/screens/market/market_world.h"
#include "world/state/calendar.h"

namespace {

using cdv_test::PlayerScript;

class PlayerScreen : public cdv_test::MarketScreens {
 protected:
  void TearDown() override {
    g_GameState.free_edit = 0;
    MarketScreens::TearDown();
  }
  // n companies more, the human holding a block of each, largest first.
  void Holdings(int n) {
    while (static_cast<int>(ActiveCompanyCount()) < n) CompanyCreate(0, -1, nullptr, -1);
    for (int i = 0; i < n; ++i) Human()->holdings[i] = (i == 4 ? -1 : 1) * 1000 * (20 - i);
  }
  static CmdAdjustPlayerCash Cash(size_t i) {
    CmdAdjustPlayerCash t{};
    EXPECT_EQ(commands().at(i).size(), sizeof t);
    std::memcpy(&t, commands().at(i).data(), sizeof t);
    return t;
  }
};

TEST_F(PlayerScreen, FirstSpreadShowsPortraitNameFortuneAndBiography) {
  g_SelectedPlayerId = static_cast<int32_t>(human);
  PlayerScript p;
  p.Do([] { SetScreen(5, 1); }).Picture("player_spread_0");
  ASSERT_TRUE(p.Run());
  // The local player in a game of one machine may edit his identity; the
  // cash only in free edit.
  EXPECT_NE(UiFindControl(1081), nullptr);
  EXPECT_EQ(UiFindControl(2802), nullptr);
  EXPECT_EQ(UiFindControl(2801), nullptr);  // no holdings: one spread
  PlayerScript next;
  next.Click(1077);
  ASSERT_TRUE(next.Run());
  EXPECT_EQ(g_SelectedPlayerId, static_cast<int32_t>(rival));
  EXPECT_EQ(UiFindControl(1081), nullptr);  // not the local player
}

// The portrait the screen holds goes back with the screen's window: kept, a
// later screen would release it again after the cache has let it go, from
// whatever object then sits at its address. Portrait 0, the first
// character's (the editor's own player), has its big picture too.
void ExpectPortraitHeldByTheWindow(Player* player) {
  g_SelectedPlayerId = static_cast<int32_t>(player->id);
  PlayerScript p;
  p.Do([] { SetScreen(5, 1); });
  ASSERT_TRUE(p.Run());
  char name[32];
  PlayerBigPortraitName(name, sizeof name, player->portrait);
  ImageList* portrait = ResLoadImage(name);
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(ResUseCount(portrait), 2);  // the screen's and this test's
  ScreenWindowsDestroy();
  EXPECT_EQ(ResUseCount(portrait), 1);
  ResRelease(portrait);
}

TEST_F(PlayerScreen, ThePortraitGoesWithTheWindow) { ExpectPortraitHeldByTheWindow(Human()); }

TEST_F(PlayerScreen, TheFirstCharactersPortraitShowsBig) {
  Human()->portrait = 0;
  ExpectPortraitHeldByTheWindow(Human());
}

TEST_F(PlayerScreen, ThirteenHoldingsFillTwelveRowsThenOne) {
  Holdings(13);
  g_SelectedPlayerId = static_cast<int32_t>(human);
  EXPECT_EQ(PlayerCountHoldings(Human(), 1), 13);
  EXPECT_EQ(PlayerScreenPageCount(Human()), 4);
  PlayerScript p;
  p.Do([] { SetScreen(5, 1); }).Click(2801).Picture("player_spread_2");
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(PlayerScreenSpread, 2);
  EXPECT_NE(UiFindControl(2800), nullptr);
  EXPECT_EQ(UiFindControl(2801), nullptr);
  PlayerScript back;
  back.Click(2800);
  ASSERT_TRUE(back.Run());
  EXPECT_EQ(PlayerScreenSpread, 0);
}

TEST_F(PlayerScreen, SetCashSendsTheDifferenceInFreeEditOnly) {
  g_GameState.free_edit = 1;
  g_SelectedPlayerId = static_cast<int32_t>(human);
  struct Case {
    const char* typed;
    bool sent;
    int64_t amount;
  } cases[] = {
      {"300000", true, 50000},
      {"-5000000000", true, INT32_MIN},
      {"12.5", false, 0},
      {"lots", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    commands().clear();
    Human()->cash = 250000;
    PlayerScript p;
    const std::string typed = c.typed;
    p.Do([] { SetScreen(5, 1); })
        .Click(2802)
        .UntilBox()
        .Key(279)
        .Key(8)
        .Key(8)
        .Key(8)
        .Key(8)
        .Key(8)
        .Key(8)
        .Key(8)
        .Key(8)
        .Key(8)
        .Key(8)
        .Type(typed)
        .Key(13)
        .Until([] { return MessageBoxSerial() == 0; });
    ASSERT_TRUE(p.Run());
    ASSERT_EQ(commands().size(), c.sent ? 1u : 0u);
    if (!c.sent) {
      EXPECT_EQ(Human()->cash, 250000.0);
      continue;
    }
    const CmdAdjustPlayerCash sent = Cash(0);
    const uint32_t type = sent.header.type;
    const int8_t who = sent.player;
    const int64_t amount = sent.amount;
    EXPECT_EQ(type, static_cast<uint32_t>(kCmdAdjustPlayerCash));
    EXPECT_EQ(who, static_cast<int8_t>(human));
    EXPECT_EQ(amount, c.amount);
    // The command, run at once in a game of one machine, set the cash.
    EXPECT_EQ(Human()->cash, 250000.0 + static_cast<double>(c.amount));
  }
}

TEST_F(PlayerScreen, CashEditIsRefusedWhenItRunsOutsideFreeEdit) {
  // The executor asks the same limit as the screen.
  g_GameState.free_edit = 0;
  EXPECT_FALSE(PlayerCashEditAllowed());
  g_GameState.free_edit = 1;
  EXPECT_TRUE(PlayerCashEditAllowed());
  int32_t amount = 0;
  EXPECT_TRUE(PlayerCashEditAmount(" 1000 ", 250.75, &amount));
  EXPECT_EQ(amount, 749);
  EXPECT_TRUE(PlayerCashEditAmount("99999999999", 0, &amount));
  EXPECT_EQ(amount, INT32_MAX);
  for (const char* bad : {"", "-", "1e5", "0x10", "12 000", "7.0"}) EXPECT_FALSE(PlayerCashEditAmount(bad, 0, &amount)) << bad;
}

TEST_F(PlayerScreen, PortraitsOutsideTheSetShowTheBlankOne) {
  char name[32];
  for (uint32_t stored : {0u, 41u, 255u}) {
    EXPECT_EQ(PlayerPortraitShown(stored), 0);
    PlayerBigPortraitName(name, sizeof name, stored);
    EXPECT_STREQ(name, "bigp00.imb");
  }
  PlayerBigPortraitName(name, sizeof name, 7);
  EXPECT_STREQ(name, "bigp07.imb");
  PlayerBigPortraitName(name, sizeof name, 40);
  EXPECT_STREQ(name, "bigp40.imb");
  Human()->portrait = 200;  // from a file
  g_SelectedPlayerId = static_cast<int32_t>(human);
  PlayerScript p;
  p.Do([] { SetScreen(5, 1); });
  ASSERT_TRUE(p.Run());
}

TEST_F(PlayerScreen, TheListShowsEveryPlayerAndFourHoldingsOfFive) {
  Holdings(5);
  Rival()->holdings[0] = 2000;
  PlayerScript p;
  p.Do([] { SetScreen(9, 1); }).Picture("player_list");
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(PlayerCountHoldings(Human(), 1), 5);
}

// A box closing over some rows repaints only those: the figures are drawn
// anew once a game day, so no part of the book or the list lags behind.
TEST_F(PlayerScreen, TheBookAndTheListDrawTheirFiguresAnewEachDay) {
  for (int mode : {5, 9}) {
    g_SelectedPlayerId = static_cast<int32_t>(human);
    PlayerScript p;
    p.Do([mode] { SetScreen(mode, 1); })
        .Do([this] {
          UiUpdateScreen(1, 0);
          Human()->cash += 250000;
          g_GameState.clock += kMinutesPerDay;
        })
        .Do([] {});
    ASSERT_TRUE(p.Run()) << mode;
    EXPECT_TRUE(cdv_test::ScreenIsPaintedWhole()) << mode;
  }
}

}  // namespace

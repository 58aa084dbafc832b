// The stock market played as a player: the market page with its prices,
// portraits and trade links, trades sent as command 14 from the links, the
// pages of companies, the company page with its figures, shareholders and
// chart toggles, and a company leaving play under the screen.
#include "screens/market/stock_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "economy/company.h"
#include "economy/market/holdings.h"
#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "screens/company/page_art.h"
#include "screens/dialogs/message_box.h"
#include "screens/market/line_chart.h"
#include "screens/panels/info_hooks.h"
#include "screens/popups/info_popup.h"
#include "tests/screens/market/market_world.h"
#include "tests/support/list_bar.h"
#include "ui/controls/control_draw.h"
#include "ui/ui_manager.h"

namespace {

using cdv_test::PlayerScript;

class StockScreen : public cdv_test::MarketScreens {
 protected:
  // The company whose pop-up a right press on a control opens, under the
  // game's own right-press hook (the button held until it is open).
  static int32_t RightPressOn(int32_t id) {
    const Control* c = UiFindControl(id);
    EXPECT_NE(c, nullptr) << id;
    if (!c) return -1;
    const int x = ControlScreenX(c) + c->w / 2, y = ControlScreenY(c) + c->h / 2;
    const UiGameHooks hooks = g_UiGameHooks;
    g_UiGameHooks.rightClickFirst = OpenInfoPopupForControl;
    int32_t subject = -1;
    PlayerScript script;
    script.Do([x, y] { PlayerScript::MoveTo(x, y), cdv_test::PushPointer(4, x, y, 0x800); })
        .UntilBox()
        .Do([&subject, x, y] { subject = g_CompanyPopupSubject, cdv_test::PushPointer(5, x, y, 0); })
        .Until([] { return MessageBoxSerial() == 0; });
    EXPECT_TRUE(script.Run()) << id;
    g_UiGameHooks = hooks;
    return subject;
  }
};

TEST_F(StockScreen, MarketPageShowsThePlayersCompaniesAndLinksAndBuysFromTheLink) {
  Human()->holdings[0] = 3000;
  Human()->holdings[1] = -1000;
  Rival()->holdings[0] = 5000;
  PlayerScript p;
  p.Do([] { SetScreen(10, 1); }).Picture("stock_market");
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_StockScreen.mode, 1);
  EXPECT_EQ(g_StockScreen.viewedPlayer, static_cast<int32_t>(human));
  // Two portraits, the viewed one framed; a details link per company.
  for (int32_t id : {2950, 2951, 2902, 2930, 2931, 2932, 3020, 3021, 3022}) EXPECT_NE(UiFindControl(id), nullptr) << id;
  for (int32_t id : {2952, 2933, 2900, 2901}) EXPECT_EQ(UiFindControl(id), nullptr) << id;
  ASSERT_NE(UiFindControl(2910), nullptr);
  EXPECT_EQ(StatusOf(2910), GetText(306));
  // Alone the trades run at the click, and each is heard then, with its
  // own sound, once it has been made.
  const int32_t held = Human()->holdings[0];
  PlayerScript buy;
  buy.Click(2910)
      .Do([&] {
        EXPECT_EQ(TradeSounds(), std::vector<int32_t>{1});
        EXPECT_GT(static_cast<int32_t>(Human()->holdings[0]), held);
      })
      .Until([] { return UiFindControl(2920) != nullptr; })
      .Click(2920)
      .Do([&] {
        EXPECT_EQ(TradeSounds(), (std::vector<int32_t>{1, 0}));
        EXPECT_EQ(static_cast<int32_t>(Human()->holdings[0]), held);
      });
  ASSERT_TRUE(buy.Run());
  ASSERT_EQ(commands().size(), 2u);
  const CmdTradeShares b = Trade(0), s = Trade(1);
  EXPECT_EQ(b.header.type, static_cast<uint32_t>(kCmdTradeShares));
  EXPECT_EQ(b.player, static_cast<int8_t>(human));
  EXPECT_EQ(b.company, static_cast<uint8_t>(ActiveCompanyNth(0)->id));
  EXPECT_EQ(b.direction, 1);
  EXPECT_EQ(b.margin, 0);
  EXPECT_EQ(s.company, static_cast<uint8_t>(ActiveCompanyNth(0)->id));
  EXPECT_EQ(s.direction, -1);
}

TEST_F(StockScreen, OnlyAMarginPurchaseShowsItsCaptionAndAsksOnceAYesSendsIt) {
  g_GameState.margin_checks = 1;
  Human()->cash = 30000;
  Human()->holdings[2] = 8000;  // what the margin lends against
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 103; });
  p.Do([] { SetScreen(10, 1); }).Do([&] { EXPECT_EQ(StatusOf(2910), GetText(2160)); }).Click(2910).Until([] {
     return MessageBoxSerial() == 0;
   });
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 1u);
  EXPECT_NE(p.boxes()[0].find(GetText(2262)), std::string::npos);
  EXPECT_TRUE(commands().empty());  // No cancelled that trade only
  PlayerScript again;
  again.Click(2910);
  ASSERT_TRUE(again.Run());
  EXPECT_TRUE(again.boxes().empty());  // asked once in the run
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(Trade(0).margin, 1);
}

TEST_F(StockScreen, TwelveCompaniesAtFiveRowsTurnThroughThreePages) {
  g_GameState.margin_checks = 1;
  while (ActiveCompanyCount() < 12) CompanyCreate(0, -1, nullptr, -1);
  PlayerScript p;
  p.Do([] { SetScreen(10, 1); }).Click(2901).Click(2901);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_StockScreen.page, 2);
  for (int32_t id : {2930, 2931, 2900}) EXPECT_NE(UiFindControl(id), nullptr) << id;
  for (int32_t id : {2932, 2901}) EXPECT_EQ(UiFindControl(id), nullptr) << id;
  // The details link of the last row opens that company's page.
  PlayerScript d;
  d.Click(2931);
  ASSERT_TRUE(d.Run());
  EXPECT_EQ(g_StockScreen.mode, 2);
  EXPECT_EQ(g_StockScreen.page, 11);
}

// After a turn of the page a right press on a company names the company
// shown there now, on the market page and on the company page alike.
TEST_F(StockScreen, AfterATurnOfThePageARightPressNamesTheCompanyShownThere) {
  g_GameState.margin_checks = 1;
  while (ActiveCompanyCount() < 7) CompanyCreate(0, -1, nullptr, -1);
  PlayerScript market;
  market.Do([] { SetScreen(10, 1); }).Click(2901);
  ASSERT_TRUE(market.Run());
  ASSERT_EQ(g_StockScreen.page, 1);
  EXPECT_EQ(RightPressOn(3020), static_cast<int32_t>(ActiveCompanyNth(5)->id));
  PlayerScript company;
  company.Click(2930).Click(2901);
  ASSERT_TRUE(company.Run());
  ASSERT_EQ(g_StockScreen.mode, 2);
  ASSERT_EQ(g_StockScreen.page, 6);
  EXPECT_EQ(RightPressOn(3020), static_cast<int32_t>(ActiveCompanyNth(6)->id));
}

TEST_F(StockScreen, CompanyPageChartsTheToggledSeriesAndItsShareholders) {
  Company* c = ActiveCompanyNth(1);
  c->founding_year = 1895;
  Human()->holdings[1] = 5000;
  Rival()->holdings[1] = 2000;
  PlayerScript p;
  p.Do([] { SetScreen(10, 1); }).Click(2931).Picture("stock_company").Click(2941).Click(2940);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_StockScreen.mode, 2);
  EXPECT_EQ(g_StockScreen.page, 1);
  const int32_t want[6] = {0, 1, 0, 1, 0, 0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(g_StockScreen.chartToggles[k], want[k]) << k;
  // A shareholder's row changes nothing on the company page.
  PlayerScript s;
  s.Click(2950);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(g_StockScreen.mode, 2);
  EXPECT_EQ(g_StockScreen.viewedPlayer, static_cast<int32_t>(human));
  EXPECT_TRUE(commands().empty());
}

TEST_F(StockScreen, AFoundingThisYearChartsTwoYearsOneOfFifteenYearsTen) {
  Company* c = ActiveCompanyNth(0);
  const int32_t on[6] = {1, 0, 0, 1, 0, 0};
  ChartSeries series[6];
  float values[6][10];
  int32_t first = 0, years = 0;
  for (const auto& k : {std::pair<int32_t, int32_t>{1900, 2}, {1885, 10}}) {
    c->founding_year = k.first;
    EXPECT_EQ(StockChartSeries(c, 1900, on, series, values, &first, &years), 2);
    EXPECT_EQ(years, k.second);
    EXPECT_EQ(first, 1900 - k.second + 1);
    EXPECT_EQ(series[0].count, k.second);
    EXPECT_EQ(series[1].axis, 1);
  }
}

TEST_F(StockScreen, APortraitChoosesThePlayerShownWhoseHoldingsOfferNoTrades) {
  PlayerScript p;
  p.Do([] { SetScreen(10, 1); }).Click(2951);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_StockScreen.viewedPlayer, static_cast<int32_t>(rival));
  for (int32_t id : {2910, 2920}) EXPECT_EQ(UiFindControl(id), nullptr) << id;
  EXPECT_NE(UiFindControl(2930), nullptr);
}

// A rival of millions with an overdraft and a long name: beside the
// portrait his name takes one line and every figure stands clear of its
// label.
TEST_F(StockScreen, AWealthyPlayersNameAndFiguresFitBesideThePortrait) {
  Player* r = Rival();
  std::snprintf(r->name, sizeof r->name, "%s", "Rosalind Ditchfield");
  r->cash = -463000;
  r->holdings[0] = 84000;
  r->holdings[1] = 40000;
  PlayerScript p;
  p.Do([] { SetScreen(10, 1); }).Click(2951).Picture("stock_market_wealthy");
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(g_StockScreen.viewedPlayer, static_cast<int32_t>(rival));
  Font* f = CompanyPageFont();
  const int width = StockFiguresBox(0, 0).w;
  EXPECT_LE(TextWidth(f, r->name), width);
  const double cash = r->cash, held = PlayerHoldingsValue(r, 0);
  ASSERT_GT(held, 5.0e6);
  for (const auto& line : {std::pair<int32_t, double>{31, cash}, {42, held}, {139, cash + held}}) {
    char money[64];
    FormatMoney(money, sizeof money, 1, sizeof money - 1, line.second);
    const std::string label = std::string(GetText(line.first)) + ":", figure = std::string("   ") + money + " ";
    EXPECT_LT(TextWidth(f, label.c_str()) + TextWidth(f, figure.c_str()), width) << label << figure;
  }
}

TEST_F(StockScreen, ACompanyLeavingPlayTurnsItsPageBackToTheMarket) {
  PlayerScript p;
  p.Do([] { SetScreen(10, 1); }).Click(2932).Do([] { CompanyLiquidate(ActiveCompanyNth(2), 0); });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_StockScreen.mode, 1);
  EXPECT_EQ(g_StockScreen.page, 0);
  EXPECT_EQ(UiFindControl(2932), nullptr);
  // A page that showed a later company follows it down the roster.
  PlayerScript q;
  const uint32_t second = ActiveCompanyNth(1)->id;
  q.Click(2931).Do([] { CompanyLiquidate(ActiveCompanyNth(0), 0); });
  ASSERT_TRUE(q.Run());
  EXPECT_EQ(g_StockScreen.mode, 2);
  EXPECT_EQ(ActiveCompanyNth(static_cast<uint32_t>(g_StockScreen.page))->id, second);
}

// A company leaving play under the market page moves the rows below it up:
// a right press on the first row then names the company now shown there.
TEST_F(StockScreen, ACompanyLeavingPlayUnderTheMarketMovesItsRowsHotSpotsUp) {
  PlayerScript p;
  p.Do([] { SetScreen(10, 1); }).Do([] { CompanyLiquidate(ActiveCompanyNth(0), 0); });
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(g_StockScreen.mode, 1);
  EXPECT_EQ(RightPressOn(3020), static_cast<int32_t>(ActiveCompanyNth(0)->id));
}

// Left on the company page, the screen opens on it again; with no company
// in play by then (gone while the map was shown, or another game loaded) it
// opens on the market, without a box the player did not ask for.
TEST_F(StockScreen, OpenedWithNoCompanyLeftItShowsTheMarketWithoutABox) {
  {
    PlayerScript p;
    p.Do([] { SetScreen(10, 1); }).Click(1905).Do([] {
      EXPECT_EQ(g_StockScreen.mode, 2);
      SetScreen(1, 1);
    });
    ASSERT_TRUE(p.Run());
  }
  while (ActiveCompanyCount() > 0) CompanyLiquidate(ActiveCompanyNth(0), 0);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  SetScreen(10, 1);
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(p.boxes().empty());
  EXPECT_EQ(g_StockScreen.mode, 1);
  EXPECT_EQ(g_CurrentScreenMode, 10);
}

TEST_F(StockScreen, NoCompanyInPlayRefusesTheCompanyTabAndTheCompanyScreen) {
  while (ActiveCompanyCount() > 0) CompanyLiquidate(ActiveCompanyNth(0), 0);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(10, 1); }).Click(1905).Until([] { return MessageBoxSerial() == 0; }).Click(1906).Until([] {
    return MessageBoxSerial() == 0;
  });
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 2u);
  EXPECT_NE(p.boxes()[0].find(GetText(351)), std::string::npos);
  EXPECT_NE(p.boxes()[1].find(GetText(336)), std::string::npos);
  EXPECT_EQ(g_StockScreen.mode, 1);
  EXPECT_EQ(g_CurrentScreenMode, 10);
}

// The player list's scroll bar runs the list's height.
TEST_F(StockScreen, ThePlayerListsBarIsAsHighAsTheList) {
  PlayerScript p;
  p.Do([] { SetScreen(9, 1); }).Do([] { cdv_test::ExpectBarFitsList(1501); });
  EXPECT_TRUE(p.Run());
}

}  // namespace

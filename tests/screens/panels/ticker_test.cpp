// The ticker: its queue of ten, the display hold of train news, the pages it
// shows, the chimes a delivery rings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "economy/ai/finance_step.h"
#include "platform/core/image_list.h"
#include "platform/core/resource_cache.h"
#include "screens/panels/cash_chimes.h"
#include "tests/screens/panels/panels_game.h"
#include "tools/lib/art_market.h"
#include "tools/lib/art_sprites.h"

namespace {

using cdv_test::PlayerScript;

class Ticker : public cdv_test::PanelsGame {
 protected:
  DeliveryReport Report(int32_t revenue, uint32_t train = 0) {
    DeliveryReport r{};
    r.total = revenue;
    r.own_share = 1.0f;
    r.train = train;
    std::strcpy(r.station, "Eastfield");
    std::strcpy(r.previous, "Westmoor");
    return r;
  }
  int Chimes() const {
    int n = 0;
    for (const std::string& t : Traces()) n += t.rfind("CashChime ", 0) == 0;
    return n;
  }
};

TEST_F(Ticker, ATrainMessageHoldsBackDeliveriesForNineSeconds) {
  const uint32_t train = cdv_test::AddTestTrain(company_);
  GetTrain(train)->on_map = 1;
  NullBackendSetTicks(20000);
  TickerPost("Train 1 broke down", 7, 0, 0, static_cast<int32_t>(train));
  EXPECT_EQ(InfoPanelPage, 2);
  EXPECT_EQ(g_InfoPanelObjectId, static_cast<int32_t>(train));
  const DeliveryReport r = Report(5000);
  NullBackendSetTicks(28999);
  TickerPostDelivery(&r);
  EXPECT_EQ(TickerCount(), 1) << "held back";
  EXPECT_EQ(InfoPanelPage, 2);
  // A second train message is never held back by the first.
  TickerPost("Train 1 was robbed", 7, 0, 0, static_cast<int32_t>(train));
  EXPECT_EQ(TickerCount(), 2);
  NullBackendSetTicks(29000 + 9001);
  TickerPostDelivery(&r);
  EXPECT_EQ(TickerCount(), 3);
  EXPECT_EQ(InfoPanelPage, 6);
}

TEST_F(Ticker, AnyPageSwitchReleasesTheHold) {
  const uint32_t train = cdv_test::AddTestTrain(company_);
  TickerPost("Train 1 crashed", 7, 0, 0, static_cast<int32_t>(train));
  InfoPanelShow(0, -1, 0, 0);
  const DeliveryReport r = Report(5000);
  TickerPostDelivery(&r);
  EXPECT_EQ(TickerCount(), 2);
  EXPECT_EQ(InfoPanelPage, 6);
}

TEST_F(Ticker, TheEleventhPostPushesOutTheOldestAndTextsAreCut) {
  for (int i = 0; i < 11; ++i) TickerPost(std::to_string(i).c_str(), 8, 0, 0, 0);
  EXPECT_EQ(TickerCount(), 10);
  TickerShowEntry(9);
  EXPECT_STREQ(TickerShownMessage.text, "1");
  const std::string longText(600, 'x');
  TickerPost(longText.c_str(), 8, 0, 0, 0);
  EXPECT_EQ(std::strlen(TickerShownMessage.text), 400u);
  // Records of another size than their kind's are refused.
  uint8_t bytes[600] = {};
  TickerEnqueue(1, 200, bytes, 0, 0);
  TickerEnqueue(0, sizeof(TickerMessage), bytes, 0, 0);
  TickerEnqueue(2, sizeof(TickerMessage), bytes, 0, 0);
  EXPECT_EQ(TickerCount(), 10);
  EXPECT_STREQ(TickerShownMessage.text, longText.substr(0, 400).c_str());
  TickerClear();
  EXPECT_EQ(TickerCount(), 0);
  EXPECT_EQ(TickerCurrent, -1);
}

TEST_F(Ticker, PostsAreIgnoredWhileAComputerTriesItsFinance) {
  ++g_AiFinanceTrialCounter;
  TickerPost("trial", 2, static_cast<int32_t>(company_), 0, 0);
  --g_AiFinanceTrialCounter;
  EXPECT_EQ(TickerCount(), 0);
}

TEST_F(Ticker, ChimesByNetAndSetting) {
  struct Case {
    int32_t revenue;
    float factor;
    int32_t fees;
    uint32_t setting;
    int32_t chimes;
  } const cases[] = {
      {10000, 1.0f, 0, 0, 1},      {600000, 1.0f, 0, 0, 10}, {600000, 1.0f, 0, 2, 0}, {50000, 1.0f, 0, 0, 2},
      {100000, 1.0f, 0, 1, 2},     {1000, 0.5f, 600, 0, 0},  {1000, 0.5f, 400, 0, 1}, {-5000, 1.0f, 0, 0, 0},
      {2147483647, 2.0f, 0, 0, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CashChimeCount(c.revenue, c.factor, c.fees, c.setting), c.chimes) << c.revenue << " " << c.setting;
  // A delivery rings them, one chime sound 150 ms apart.
  const DeliveryReport r = Report(600000);
  TickerPostDelivery(&r);
  EXPECT_EQ(Chimes(), 10);
  Traces().clear();
  settings_.words[137] = 2;
  TickerPostDelivery(&r);
  EXPECT_EQ(Chimes(), 0);
  PlayCashChimes(0);
  PlayCashChimes(-3);
  EXPECT_EQ(Chimes(), 0);
}

TEST_F(Ticker, MessagePagesShowTheLogoBeforeThePortrait) {
  GetCompany(company_)->logo_slot = 5;
  GetPlayer(player_)->portrait = 3;
  TickerPost("Both", 1, static_cast<int32_t>(company_), static_cast<int32_t>(player_), 0);
  EXPECT_EQ(InfoPanelPage, 7);
  ASSERT_NE(InfoPanelMessagePicture, nullptr) << "the company's logo";
  // The picture goes with the main window and comes back with it.
  ImageList* logo = InfoPanelMessagePicture;
  ResAddUse(logo);  // this test's, so that the count can be read after the window's goes
  const int uses = ResUseCount(logo);
  ScreenWindowsDestroy();
  EXPECT_EQ(InfoPanelMessagePicture, nullptr);
  EXPECT_EQ(ResUseCount(logo), uses - 1);
  SetScreen(4, 1);
  SetScreen(1, 1);
  EXPECT_EQ(InfoPanelPage, 7);
  EXPECT_EQ(InfoPanelMessagePicture, logo);
  EXPECT_EQ(ResUseCount(logo), uses);
  ResRelease(logo);
  // A logo slot past every set draws nothing.
  GetCompany(company_)->logo_slot = 200;
  TickerPost("Far", 1, static_cast<int32_t>(company_), 0, 0);
  EXPECT_EQ(InfoPanelMessagePicture, nullptr);
}

// News naming a player, a computer investor's trade in the player's
// company, shows his portrait beside it, found again when the player walks
// back to it with clicks on the panel.
class TickerPortraits : public Ticker {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = Ticker::Items();
    items.push_back("brplyr03.imb");
    return items;
  }
};

TEST_F(TickerPortraits, APlayersNewsShowsHisPortrait) {
  GetPlayer(player_)->portrait = 3;
  TickerPost("Ada Penrose buys 1,000 shares.", 5, 0, static_cast<int32_t>(player_), 0);
  TickerPost("Trade is brisk.", 8, 0, 0, 0);
  EXPECT_EQ(InfoPanelMessagePicture, nullptr);
  PlayerScript script;
  script.Click(265);
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(InfoPanelPage, 7);
  EXPECT_STREQ(TickerShownMessage.text, "Ada Penrose buys 1,000 shares.");
  ASSERT_NE(InfoPanelMessagePicture, nullptr) << "the player's portrait";
  Image* portrait = ImageListGet(InfoPanelMessagePicture, 0);
  ASSERT_NE(portrait, nullptr);
  // Set in past the panel's frame, as a company's logo is.
  EXPECT_EQ(ImageWidth(portrait, 0), kArtPortraitW + kArtLogoInsetX);
  EXPECT_EQ(ImageHeight(portrait, 0), kArtPortraitH + kArtLogoInsetY);
}

TEST_F(Ticker, ClicksOnThePanelWalkTheQueue) {
  TickerPost("first", 8, 0, 0, 0);
  TickerPost("second", 8, 0, 0, 0);
  EXPECT_STREQ(TickerShownMessage.text, "second");
  PlayerScript script;
  script.Click(265);
  ASSERT_TRUE(script.Run());
  EXPECT_STREQ(TickerShownMessage.text, "first");
  EXPECT_EQ(TickerCurrent, 1);
  PlayerScript more;
  more.Click(265);
  ASSERT_TRUE(more.Run());
  EXPECT_EQ(InfoPanelPage, 0) << "past the oldest: the plain page";
  EXPECT_EQ(TickerCurrent, -1);
}

}  // namespace

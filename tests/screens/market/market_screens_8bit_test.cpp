// The stock market, player and identity screens on an 8-bit screen: one
// reviewed picture each, played as in their 16-bit tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "tests/screens/market/market_world.h"

namespace {

using cdv_test::PlayerScript;

class EightBitMarket : public cdv_test::MarketScreens {
 protected:
  void SetUp() override {
    MarketScreens::SetUp();
    // A long and a short position, so the human's holdings show both signs.
    Human()->holdings[0] = 3000;
    Human()->holdings[1] = -1000;
    Rival()->holdings[0] = 5000;
    // Company 1 is the one link 2931 opens below; founded five years before the fixture's 1900,
    // its chart has past years to plot.
    ActiveCompanyNth(1)->founding_year = 1895;
    g_SelectedPlayerId = static_cast<int32_t>(human);
    cdv_test::UseEightBitScreen();
    // Filled after the switch to 8-bit, so the colour is converted for the format now in use.
    FillBox(&ScreenBitmap, 0, 0, 1024, 768, Rgb5ToPixel(4, 6, 8), 0, 0, 0, 0, 0);
  }
};

TEST_F(EightBitMarket, Screens) {
  const struct {
    const char* picture;
    std::function<void(PlayerScript&)> play;
  } cases[] = {
      {"stock_market_8bit", [](PlayerScript& p) { p.Do([] { SetScreen(10, 1); }); }},
      {"stock_company_8bit", [](PlayerScript& p) { p.Do([] { SetScreen(10, 1); }).Click(2931); }},
      {"player_spread_0_8bit", [](PlayerScript& p) { p.Do([] { SetScreen(5, 1); }); }},
      {"player_identity_8bit", [](PlayerScript& p) { p.Do([] { SetScreen(5, 1); }).Click(1081).UntilBox(); }},
      {"player_spread_2_8bit", [](PlayerScript& p) { p.Do([] { SetScreen(5, 1); }).Click(2801); }},
      {"player_list_8bit", [](PlayerScript& p) { p.Do([] { SetScreen(9, 1); }); }},
  };
  // All cases share one world from a single SetUp, so what one leaves open or changed carries into
  // the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    PlayerScript p;
    // This only queues the steps; they play in Run, with the picture after them.
    c.play(p);
    p.Picture(c.picture);
    // The identity picture is taken with its box open, so the box is closed before the next case.
    if (std::string(c.picture) == "player_identity_8bit") p.Click(103).Until([] { return MessageBoxSerial() == 0; });
    ASSERT_TRUE(p.Run());
  }
  EXPECT_TRUE(commands().empty());
}

}  // namespace

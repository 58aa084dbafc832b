// The headless game of the stock market and the player screens: their
// layouts and art from the data kit, two players and a few companies made by
// the game's own founding, trading allowed.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/player.h"
#include "engine/display_colours.h"
#include "platform/core/resource_cache.h"
#include "screens/manager/screen_manager.h"
#include "screens/market/stock_screen.h"
#include "screens/players/player_screen.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/command_record.h"
#include "sim/trains/engine_model.h"
#include "tests/support/headless_game.h"
#include "tests/support/world_records.h"
#include "tools/lib/art_market.h"
#include "tools/lib/art_ui.h"
#include "world/state/game_data_init.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace cdv_test {

class MarketScreens : public HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = MessageBoxItems();
    for (const std::string& n : ArtMarketSetNames()) items.push_back(n);
    for (const char* n : {"stockdtl.win", "playrdtl.win", "Playrlst.win", "cdmisc.imb", "edextra.imb", "kitscrl.imb", "kitlist.imb",
                          "port_56.imb", "port_14.imb", "clogom14.imb", "defaul4.pal", "rgbto84.dat", "defaul5.pal",
                          "rgbto85.dat", "defaul6.pal", "rgbto86.dat"})
      items.push_back(n);
    for (const std::string& n : ArtBarSetNames()) items.push_back(n);  // the bars made to their lists
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    g_StockScreen = StockScreenState{};
    PlayerScreenSpread = 0;
    g_GameState.margin_checks = 0;
    g_GameState.share_selling = 1;
    g_GameState.share_buying = 1;
    for (int rule : {0, 1, 2, 22, 23}) g_GameState.option_flags[rule] = 1;
    const int numbers[3] = {1, 2, 7};
    for (int i = 0; i < 3; ++i) g_GameDataFonts[i] = ResLoadFont(numbers[i]);
    SetGameDateAndClock(1900, 3, 1);
    // The calendar's announcements are behind it; the clock stands still.
    g_GameState.calendar_walk_date = g_GameState.date;
    g_GameState.calendar_walk_clock = g_GameState.clock;
    // So are the new locomotives': the models of the date count as announced.
    for (int m = 0; m < kEngineModelCount; ++m) g_GameState.engine_available[m] = EngineModelAvailable(m, 0) ? 1 : 0;
    g_GameState.game_speed = 0;
    human = PlayerCreate(7, "Ada Lovell", "Built the first line across the marshes.", 0);
    rival = PlayerCreate(12, "Silas Brant", nullptr, 1);
    g_CurrentPlayerId = static_cast<int32_t>(human);
    for (int k = 0; k < 3; ++k) companies.push_back(CompanyCreate(0, -1, nullptr, -1));
    Human()->cash = 250000;
    TradeSounds().clear();
    g_SimTrace = [](const char* call, int32_t a, int32_t) {
      if (std::strcmp(call, "StockTradeSound") == 0) TradeSounds().push_back(a);
    };
  }
  void TearDown() override {
    g_SimTrace = nullptr;
    companies.clear();
    g_SelectedPlayerId = 0;
    g_SelectedCompanyId = 0;
    // The fonts go back while their cache lives: once the UI has gone, a
    // new object may sit at a released one's address.
    for (Font*& f : g_GameDataFonts) {
      if (f) ResRelease(f);
      f = nullptr;
    }
    HeadlessGame::TearDown();
  }
  Player* Human() const { return GetPlayer(human); }
  Player* Rival() const { return GetPlayer(rival); }
  static CmdTradeShares Trade(size_t i) {
    CmdTradeShares t{};
    EXPECT_EQ(commands().at(i).size(), sizeof t);
    std::memcpy(&t, commands().at(i).data(), sizeof t);
    return t;
  }
  // The trade sounds heard, in order: 1 a purchase's, 0 a sale's.
  static std::vector<int32_t>& TradeSounds() {
    static std::vector<int32_t> sounds;
    return sounds;
  }
  static std::string StatusOf(int32_t id) {
    Control* c = UiFindControl(id);
    return c && c->statusText ? c->statusText : "";
  }

  uint32_t human = 0, rival = 0;
  std::vector<uint32_t> companies;
};

}  // namespace cdv_test

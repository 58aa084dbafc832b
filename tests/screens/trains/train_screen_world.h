// The headless game of the train screens: their layouts and art from the
// data kit, a company of this machine with two stations and cash, and trains
// bought through the purchase command.
#pragma once
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "screens/manager/screen_manager.h"
#include "screens/trains/train_screen.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/stations/station.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/vehicle_type.h"
#include "tests/support/command_input.h"
#include "tests/support/headless_game.h"
#include "tests/support/world_records.h"
#include "tools/lib/art_trains.h"
#include "tools/lib/art_ui.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"

namespace cdv_test {

class TrainScreens : public HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = MessageBoxItems();
    for (const std::string& n : ArtTrainSetNames()) items.push_back(n);
    for (const char* n : {"traindtl.win", "trainlst.win", "trainbuy.win", "trainbuy.imb", "kitbutt.imb", "kitback.imb",
                          "kitscrl.imb", "kitlist.imb", "stnpanel.imb", "tdmisc.imb", "statnsym.imb", "side08_2.imb",
                          "side10_7.imb", "side11_8.imb", "side15_1.imb", "side06_5.imb", "side05_0.imb"})
      items.push_back(n);
    for (const std::string& n : ArtBarSetNames()) items.push_back(n);  // the bars made to their lists
    // The 8-bit palettes of the map (1), the detail screen (2) and the lists (5), and
    // the flat colours of each.
    for (const char* n : {"defaul1.pal", "rgbto81.dat", "defaul2.pal", "rgbto82.dat", "defaul3.pal", "rgbto83.dat", "defaul5.pal", "rgbto85.dat",
                          "flatc81.dat", "flatc82.dat"})
      items.push_back(n);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    player = AddTestPlayer();
    company = AddTestCompany(player);
    SetCurrentPlayer(static_cast<int32_t>(player));
    SetDate(1900);
    stationA = Station("Ashford");
    stationB = Station("Brook Halt");
  }
  void TearDown() override {
    g_SelectedTrainId = 0;
    RouteEditedFlag = 0;
    HeadlessGame::TearDown();
  }
  uint32_t Station(const char* name) {
    const uint32_t id = AddTestStation(company);
    ::Station* s = GetStation(id);
    if (!s) {
      ADD_FAILURE() << "no station record for " << name;
      return id;
    }
    std::snprintf(s->name, sizeof s->name, "%s", name);
    s->x = 10 + static_cast<int32_t>(id) * 8;
    s->y = 12;
    return id;
  }
  void Cash(double amount) { CompanyPostIncome(GetCompany(company), kIncomeOther, amount); }
  // The first model of the class on offer now.
  static int ModelOfClass(int engineClass) {
    for (int n = 0; n < kEngineModelCount; ++n)
      if (g_EngineModels[n].engineClass == engineClass && g_EngineModels[n].enabled &&
          g_EngineModels[n].firstYear <= g_GameState.date.year && g_GameState.date.year <= g_EngineModels[n].lastYear)
        return n;
    return -1;
  }
  // A model of the class on offer now, else the first of the class in any
  // year; the game's date moved into that model's second year on sale.
  static int ModelOfClassOnOffer(int engineClass) {
    int model = ModelOfClass(engineClass);
    for (int n = 0; model < 0 && n < kEngineModelCount; ++n)
      if (g_EngineModels[n].engineClass == engineClass && g_EngineModels[n].enabled) model = n;
    if (model >= 0) SetDate(g_EngineModels[model].firstYear + 1);
    return model;
  }
  // June of the year; the calendar's announcements and the new locomotives
  // of the date are behind it, and the clock stands still: no box of the
  // world's opens over a screen.
  static void SetDate(int year) {
    SetGameDateAndClock(year, 6, 1);
    g_GameState.calendar_walk_date = g_GameState.date;
    g_GameState.calendar_walk_clock = g_GameState.clock;
    for (int m = 0; m < kEngineModelCount; ++m) g_GameState.engine_available[m] = EngineModelAvailable(m, 0) ? 1 : 0;
    g_GameState.game_speed = 0;
  }
  // A train of the company bought as the purchase window buys it.
  uint32_t BuyTrain(int model) {
    Cash(5e6);
    CmdCreateTrain c{};
    CommandInit(&c, kCmdCreateTrain);
    c.company = static_cast<int8_t>(company);
    c.engine_model = static_cast<uint8_t>(model);
    const uint32_t before = g_TrainPool ? PoolUsedCount(g_TrainPool) : 0;
    CommandSubmit(&c.header);
    commands().clear();
    if (PoolUsedCount(g_TrainPool) == before) return 0;
    uint32_t last = 0;
    for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id)) last = id;
    RouteEditedFlag = 0;
    return last;
  }
  template <class Cmd>
  const Cmd& Sent(size_t i) const {
    return *reinterpret_cast<const Cmd*>(commands().at(i).data());
  }

  uint32_t player = 0, company = 0, stationA = 0, stationB = 0;
};

}  // namespace cdv_test

// The company book and the company list, played by script through the real
// message loop: tabs and pages, the page links, the territory tab and its
// rights box, the list; then the commands sent, the world and a picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/player.h"
#include "platform/core/resource_cache.h"
#include "scenario/game_file_header.h"
#include "screens/company/company_actions.h"
#include "screens/company/company_list.h"
#include "screens/company/company_pages.h"
#include "screens/company/company_screen.h"
#include "screens/company/page_links.h"
#include "screens/company/territory_tab.h"
#include "screens/manager/screen_manager.h"
#include "sim/clock/sim_trace.h"
#include "engine/text/text_layout.h"
#include "tests/support/headless_game.h"
#include "tests/support/world_records.h"
#include "ui/controls/list_box.h"
#include "ui/controls/picture.h"
#include "world/state/game_data_init.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/towns/territory.h"

namespace {

using cdv_test::PlayerScript;

std::vector<std::string> g_Trace;
void Record(const char* call, int32_t a, int32_t) {
  if (std::strcmp(call, "CompanyPageSound") == 0 && a == 0) g_Trace.push_back(call);
}

class CompanyBook : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {"compndtl.win", "compnlst.win", "cdmisc.imb", "complhdr.imb", "clogom14.imb",
                          "clogo_56.imb", "port_56.imb", "portmang.imb", "kitscrl.imb", "kitlist.imb"})
      items.push_back(n);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    const int numbers[3] = {1, 2, 7};
    for (int i = 0; i < 3; ++i) g_GameDataFonts[i] = ResLoadFont(numbers[i]);
    SetGameDateAndClock(1900, 3, 1);
    // The calendar's announcements are behind it; the clock stands still.
    g_GameState.calendar_walk_date = g_GameState.date;
    g_GameState.calendar_walk_clock = g_GameState.clock;
    g_GameState.game_speed = 0;
    g_Trace.clear();
    g_SimTrace = Record;
    CompanyScreenTab = 0;
    CompanyScreenPage = 0;
    g_GameState.company_screen_setting = 0;
  }
  void TearDown() override {
    g_SimTrace = nullptr;
    HeadlessGame::TearDown();
    for (Font*& f : g_GameDataFonts) {
      if (f) ResRelease(f);
      f = nullptr;
    }
  }

  // A company founded this year; the local one is chaired by the local
  // player.
  uint32_t NewCompany(bool local, const char* name) {
    uint32_t player = 0;
    if (local) {
      player = PlayerCreate(3, "Ada Lark", nullptr, -1);
      GetPlayer(player)->human = 1;
    }
    const uint32_t id = CompanyCreate(static_cast<int32_t>(player), 2, name, -1);
    if (local) {
      g_CurrentPlayerId = static_cast<int32_t>(player);
      g_CurrentCompanyId = static_cast<int32_t>(id);
      GetCompany(id)->chairman = player;
    }
    return id;
  }
  static Window* Book() { return ScreenWindow(4); }
  static bool Has(uint32_t id) { return Book() && WindowFindControl(Book(), id); }
};

TEST_F(CompanyBook, ShowsTheGeneralPagesOfTheLocalCompany) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  g_SelectedCompanyId = static_cast<int32_t>(id);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string& t) { ADD_FAILURE() << "box: " << t; return 104; });
  p.Do([] { SetScreen(4, 1); }).Until([] { return Book() != nullptr; }).Picture("company_general");
  EXPECT_TRUE(p.Run());
  EXPECT_EQ(CompanyScreenTab, 0);
  EXPECT_EQ(CompanyScreenPageCount(), 5);
  EXPECT_TRUE(Has(2701));
  EXPECT_FALSE(Has(2700));
  EXPECT_TRUE(Has(2702));
  EXPECT_TRUE(commands().empty());
}

}  // namespace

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
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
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

namespace {

size_t Count(uint32_t id) {
  size_t n = 0;
  if (Window* w = ScreenWindow(4))
    for (Control* c = w->lastControl; c; c = c->prev) n += c->id == id ? 1 : 0;
  return n;
}

// A shown main territory with its name.
uint32_t NewTerritory(const char* name, bool restricted) {
  const uint32_t id = AddTerritory();
  Territory* t = GetTerritory(id);
  std::snprintf(t->name, sizeof t->name, "%s", name);
  t->shown = 1;
  t->main = 1;
  t->restricted = restricted ? 1 : 0;
  t->for_sale[0] = t->for_sale[1] = 1;
  t->access_price[0] = t->access_price[1] = 40;
  return id;
}

struct CountCase {
  int tab;
  bool local;
  int yearsAgo;
  int territories;
  int bonds;
  int view;
  int expected;
};

TEST_F(CompanyBook, PageCountsOfEveryTab) {
  const uint32_t local = NewCompany(true, "Local Line");
  const uint32_t other = NewCompany(false, "Other Line");
  const CountCase cases[] = {
      {0, false, 0, 0, 0, 0, 3},  {0, true, 0, 0, 0, 0, 5},   {1, false, 0, 0, 0, 0, 2},  {2, false, 0, 0, 0, 0, 1},
      {0, false, 10, 0, 0, 0, 13}, {0, false, 14, 0, 0, 0, 13}, {1, true, 14, 0, 0, 0, 12}, {2, false, 11, 0, 0, 0, 11},
      // A founding year after today (from a file) counts as this year.
      {0, false, -3, 0, 0, 0, 3},
      {3, false, 0, 0, 0, 0, 2},  {3, false, 0, 10, 0, 0, 2}, {3, false, 0, 11, 0, 0, 4}, {3, false, 0, 11, 0, 1, 2},
      {3, false, 0, 11, 0, 2, 2}, {4, false, 0, 0, 5, 0, 2},  {4, false, 0, 0, 6, 0, 3},  {4, false, 0, 0, 18, 0, 4},
      {4, false, 0, 0, 20, 0, 4},
  };
  int made = 0;
  for (const CountCase& k : cases) {
    while (made < k.territories) NewTerritory(("T" + std::to_string(++made)).c_str(), false);
    Company* c = GetCompany(k.local ? local : other);
    c->founding_year = 1900 - k.yearsAgo;
    c->bond_count = static_cast<uint32_t>(k.bonds);
    g_SelectedCompanyId = static_cast<int32_t>(c->id);
    CompanyScreenTab = k.tab;
    g_GameState.company_screen_setting = static_cast<uint8_t>(k.view);
    EXPECT_EQ(CompanyScreenPageCount(), k.expected)
        << "tab " << k.tab << " local " << k.local << " years " << k.yearsAgo << " territories " << k.territories
        << " bonds " << k.bonds << " view " << k.view;
  }
}

TEST_F(CompanyBook, TabsAndPagesTurnAsPlayed) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  const uint32_t second = NewCompany(false, "Ashmoor Line");
  GetCompany(id)->founding_year = 1895;  // 10 general pages
  GetCompany(second)->founding_year = 1895;
  g_SelectedCompanyId = static_cast<int32_t>(id);
  size_t soundsAtTab = 0, soundsAtPage = 0;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string& t) { ADD_FAILURE() << "box: " << t; return 104; });
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Do([] { EXPECT_TRUE(g_Trace.empty()) << "the book opens without a page sound"; })
      .Click(1605)
      .Do([&] {
        soundsAtTab = g_Trace.size();
        EXPECT_EQ(CompanyScreenTab, 1);
        EXPECT_EQ(CompanyScreenPage, 0);
      })
      .Click(1604)
      .Click(2701)
      .Do([&] {
        soundsAtPage = g_Trace.size();
        EXPECT_EQ(CompanyScreenPage, 2);
        // Redrawing the pages makes no second hot spot.
        UiInvalidateScreen();
        UiUpdateScreen(1, 0);
        EXPECT_EQ(Count(2700), 1u);
        EXPECT_EQ(Count(2701), 1u);
      })
      .Click(2701)
      .Click(1677)  // another company keeps tab and page
      .Do([&] {
        EXPECT_EQ(g_SelectedCompanyId, static_cast<int32_t>(second));
        EXPECT_EQ(CompanyScreenTab, 0);
        EXPECT_EQ(CompanyScreenPage, 4);
      })
      .Click(1679)
      .Until([] { return g_CurrentScreenMode == 8; })
      .Do([] { g_Trace.clear(); SetScreen(4, 1); })
      .Do([] {
        // Back in the book: the page comes back without a sound.
        EXPECT_EQ(CompanyScreenPage, 4);
        EXPECT_TRUE(g_Trace.empty());
      });
  EXPECT_TRUE(p.Run());
  EXPECT_EQ(soundsAtTab, 1u);
  EXPECT_EQ(soundsAtPage, 3u);  // the tab back and the page turn
  EXPECT_EQ(g_SelectedCompanyId, static_cast<int32_t>(second));
  EXPECT_TRUE(commands().empty());
}

TEST_F(CompanyBook, HoveringALinkRedrawsItInColourEight) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  g_SelectedCompanyId = static_cast<int32_t>(id);
  uint32_t before = 0, hovered = 0;
  auto pixelAt = [](int x, int y) { return static_cast<const uint16_t*>(ScreenBitmap.pixels)[y * 1024 + x]; };
  int lx = 0, ly = 0;
  PlayerScript p;
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Do([&] {
        ASSERT_TRUE(cdv_test::ControlCentre(2702, &lx, &ly));
        UiUpdateScreen(1, 0);
        // The underline's row under the link's middle.
        before = 0;
        for (int y = ly - 8; y <= ly + 8; ++y) before += pixelAt(lx, y);
        InputEvent e{};
        e.type = 6;
        e.x = lx;
        e.y = ly;
        InputQueuePush(e);
      })
      .Do([&] {
        EXPECT_EQ(HoveredPageLink, 2702);
        UiUpdateScreen(1, 0);
        for (int y = ly - 8; y <= ly + 8; ++y) hovered += pixelAt(lx, y);
        InputEvent e{};
        e.type = 6;
        e.x = 5;
        e.y = 5;
        InputQueuePush(e);
      })
      .Do([] { EXPECT_EQ(HoveredPageLink, -1); });
  EXPECT_TRUE(p.Run());
  EXPECT_NE(before, hovered);
  EXPECT_EQ(Count(2702), 1u);
}

TEST_F(CompanyBook, RefusedButtonsSayWhy) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  g_SelectedCompanyId = static_cast<int32_t>(id);
  g_GameState.option_flags[2] = 0;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Click(1618)
      .Until([] { return g_CurrentScreenMode == 4 && MessageBoxSerial() == 0; })
      .Click(1672)
      .Until([] { return MessageBoxSerial() == 0; })
      .Click(1673)
      .Until([] { return MessageBoxSerial() == 0; });
  EXPECT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 3u);
  EXPECT_NE(p.boxes()[0].find(GetText(23)), std::string::npos);
  EXPECT_NE(p.boxes()[1].find(GetText(348)), std::string::npos);
  EXPECT_NE(p.boxes()[2].find(GetText(349)), std::string::npos);
  EXPECT_EQ(g_CurrentScreenMode, 4);
}

TEST_F(CompanyBook, NextCompanySkipsInactiveRecordsAndStaysWhenNoneIsActive) {
  const uint32_t a = NewCompany(true, "A Line");
  const uint32_t b = NewCompany(false, "B Line");
  const uint32_t c = NewCompany(false, "C Line");
  GetCompany(b)->active = 0;
  g_SelectedCompanyId = static_cast<int32_t>(a);
  std::vector<int32_t> seen;
  PlayerScript p;
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Click(1677)
      .Do([&] { seen.push_back(g_SelectedCompanyId); })
      .Click(1677)
      .Do([&] { seen.push_back(g_SelectedCompanyId); })
      .Click(1676)
      .Do([&] {
        seen.push_back(g_SelectedCompanyId);
        for (uint32_t id : {a, c}) GetCompany(id)->active = 0;
      })
      .Click(1677)
      .Do([&] { seen.push_back(g_SelectedCompanyId); });
  EXPECT_TRUE(p.Run());
  const std::vector<int32_t> expected = {static_cast<int32_t>(c), static_cast<int32_t>(a), static_cast<int32_t>(c),
                                         static_cast<int32_t>(c)};
  EXPECT_EQ(seen, expected);
}

struct ChairCase {
  int held;  // of 1000 shares
  bool freeEdit;
  int32_t link;  // 0 none
};

TEST_F(CompanyBook, TheWayToTheChairNeedsMoreThanHalfTheVoteATenth) {
  NewCompany(true, "Local Line");
  const uint32_t other = NewCompany(false, "Other Line");
  Company* c = GetCompany(other);
  c->shares_outstanding = 1000;
  g_GameState.company_year_end = 1;
  g_GameState.option_flags[18] = 1;
  g_SelectedCompanyId = static_cast<int32_t>(other);
  const ChairCase cases[] = {{501, false, 2710}, {500, false, 2717}, {100, false, 2717}, {99, false, 0},
                             {0, true, 2710}};
  SetScreen(4, 1);
  ASSERT_NE(Book(), nullptr);
  for (const ChairCase& k : cases) {
    CurrentPlayer()->holdings[CompanyListIndex(c)] = k.held;
    g_GameState.free_edit = k.freeEdit ? 1 : 0;
    CompanyScreenSetPage(0, 1);
    EXPECT_EQ(Count(2710), k.link == 2710 ? 1u : 0u) << k.held;
    EXPECT_EQ(Count(2717), k.link == 2717 ? 1u : 0u) << k.held;
  }
  g_GameState.free_edit = 0;
}

TEST_F(CompanyBook, AModelChangeRebuildsThePagesUnlessTheManagerBoxIsOpen) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  g_SelectedCompanyId = static_cast<int32_t>(id);
  SetScreen(4, 1);
  ASSERT_TRUE(Has(2702));
  // A mark on the link shows whether the pages were rebuilt (the link made
  // again) or left alone.
  auto mark = [] { WindowFindControl(Book(), 2702)->savedId = 1; };
  auto kept = [] { return Has(2702) && WindowFindControl(Book(), 2702)->savedId == 1; };
  mark();
  CompanyScreenManagerBoxOpen = 1;
  CompanyHireManager(GetCompany(id), CompanyPickManager(GetCompany(id), -1), 0);
  EXPECT_TRUE(kept()) << "the manager box is open";
  CompanyScreenManagerBoxOpen = 0;
  // Another company's change leaves the pages alone.
  const uint32_t other = NewCompany(false, "Other");
  CompanyHireManager(GetCompany(other), CompanyPickManager(GetCompany(other), -1), 0);
  EXPECT_TRUE(kept()) << "another company";
  // Hiring a manager for the company shown rebuilds its pages.
  CompanyHireManager(GetCompany(id), CompanyPickManager(GetCompany(id), -1), 0);
  EXPECT_TRUE(Has(2702));
  EXPECT_FALSE(kept());
}

}  // namespace

namespace {

uint32_t AddTextEvent(const char* message) {
  EventRecord scratch;
  EventInit(&scratch);
  scratch.trigger_type = kTriggerText;
  EventTextsOfRecord(&scratch)->texts[0] = message;
  EventPrepareCondition(&scratch, "True", nullptr);
  const uint32_t id = EventAddToPool(&scratch);
  EventDestroy(&scratch, 0);
  return id;
}

TEST_F(CompanyBook, GoalsPagesOnlyForTheLocalCompanyAndTheyFireNothingIntoTheGame) {
  const uint32_t local = NewCompany(true, "Cindervale Railway");
  const uint32_t other = NewCompany(false, "Ashmoor Line");
  const uint32_t goal = AddTextEvent("Carry 500 loads of coal by 1905.");
  g_SelectedCompanyId = static_cast<int32_t>(local);
  PlayerScript p;
  p.Do([] { SetScreen(4, 1); }).Until([] { return Book() != nullptr; }).Click(2701).Do([&] {
    EXPECT_EQ(CompanyScreenPage, 2);
    // Drawing the goals leaves the saved event as a peer has it.
    EXPECT_EQ(static_cast<int>(GetEvent(goal)->has_fired), 0);
  });
  EXPECT_TRUE(p.Run());
  // The other company's pages 2 and 3 are its yearly statistics: two pages
  // fewer.
  g_SelectedCompanyId = static_cast<int32_t>(other);
  EXPECT_EQ(CompanyScreenPageCount(), 3);
  g_SelectedCompanyId = static_cast<int32_t>(local);
  EXPECT_EQ(CompanyScreenPageCount(), 5);
}

TEST_F(CompanyBook, FinancePagesListTheBondsWithTheirLinks) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  Company* c = GetCompany(id);
  c->bond_count = 7;
  for (uint32_t i = 0; i < 7; ++i) c->bonds[i] = {100000 + 50000 * static_cast<int32_t>(i), 1910 + i, 0.05f + 0.005f * i};
  c->shares_outstanding = 20000;
  c->dividend = 0.5f;
  g_SelectedCompanyId = static_cast<int32_t>(id);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string& t) { ADD_FAILURE() << "box: " << t; return 104; });
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Click(1608)
      .Picture("company_finance")
      .Do([] {
        EXPECT_EQ(CompanyScreenPageCount(), 3);
        for (uint32_t link : {2703u, 2705u, 2706u, 2707u, 2708u}) EXPECT_TRUE(Has(link)) << link;
        for (uint32_t i = 0; i < 5; ++i) EXPECT_TRUE(Has(2770 + i)) << i;
        EXPECT_FALSE(Has(2775));
      })
      .Click(2701)
      .Do([] {
        EXPECT_TRUE(Has(2775));
        EXPECT_TRUE(Has(2776));
        EXPECT_FALSE(Has(2777));
      })
      .Click(2776);
  EXPECT_TRUE(p.Run());
  // The dialogs are not there yet: nothing was sent.
  EXPECT_TRUE(commands().empty());
}

}  // namespace

// The year-end report as a player reads it: the cover and the four pages
// walked with Enter, the rankings' sub-pages through their links, the
// refusal without a report, and the record of a saved game made safe.
#include "screens/company/year_end_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "tests/support/headless_game.h"
#include "world/state/game_state.h"
#include "world/state/selections.h"

namespace {

using cdv_test::PlayerScript;

class YearEndReport : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {kYearEndLayout, "yearend.imb", "clogo_56.imb", "clogo_14.imb", "port_14.imb", "chat.win"})
      items.push_back(n);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    g_GameState.start_date.year = 1850;
    g_GameState.date.year = 1855;
  }
  void TearDown() override {
    g_CurrentCompanyId = g_CurrentPlayerId = -1;
    std::memset(&g_GameState.year_end, 0, sizeof g_GameState.year_end);
    HeadlessGame::TearDown();
  }
  // A record of the fifth year: n companies, the first the player's and
  // founded this year, and two players.
  static YearEndReportData& Record(int companies) {
    YearEndReportData& r = g_GameState.year_end;
    std::memset(&r, 0, sizeof r);
    r.valid = 1;
    r.year = 1855;
    r.years = 5;
    r.four = 4;
    r.manager_a = r.manager_b = 255;
    r.economy_state = 2;
    r.grade = 7;
    r.figure = 12500;
    r.figure_change = 2500;
    r.revenue = 1234567;
    r.net_profit = 234567;
    r.haulage = 5400;
    r.per_unit = 22.5;
    r.average_load = 31;
    std::snprintf(r.text, sizeof r.text, "%s",
                  "The line reached the coast in the spring.\n\nThe harvest filled every freight car in the "
                  "valley, and the mills ran through the winter.");
    r.company_count = static_cast<uint32_t>(companies);
    for (int i = 0; i < companies; ++i) {
      const uint32_t id = CompanyCreate(0, i, nullptr, 100000);
      if (i == 0) {
        r.company_id = id;
        g_CurrentCompanyId = static_cast<int32_t>(id);
      }
      Put(r.by_revenue, i, id);
      Put(r.by_profit, companies - 1 - i, id);
      for (uint32_t k = 0; k < kYearEndHistory; ++k) {
        Put(r.revenue_history, i * 10 + k, i == 0 && k > 0 ? kYearEndNotFounded : 900000.0 - 90000.0 * i - 40000.0 * k);
        Put(r.profit_history, (companies - 1 - i) * 10 + k, 200000.0 - 30000.0 * i + 10000.0 * k);
      }
    }
    r.player_count = 2;
    for (int i = 0; i < 2; ++i) {
      const uint32_t id = PlayerCreate(static_cast<uint8_t>(i + 1), i ? "Mara Quill" : "Tobias Finch", nullptr, 0);
      if (i == 0) g_CurrentPlayerId = static_cast<int32_t>(id);
      Put(r.by_worth, i, id);
      for (uint32_t k = 0; k < kYearEndHistory; ++k) Put(r.worth_history, i * 10 + k, 500000.0 - 150000.0 * i - 30000.0 * k);
    }
    return r;
  }
  // Entry n of a table of the packed record.
  template <class T>
  static void Put(void* field, size_t n, T value) {
    std::memcpy(static_cast<uint8_t*>(field) + n * sizeof value, &value, sizeof value);
  }
  template <class T>
  static T Get(const void* field, size_t n) {
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(field) + n * sizeof value, sizeof value);
    return value;
  }
  static bool Open() { return YearEndCurrentPage() >= 0; }
  static bool On(int page) { return YearEndCurrentPage() == page; }
};

// Enter turns from the cover through pages 1-4 and closes on the last; each
// page as drawn on both screens.
TEST_F(YearEndReport, EnterWalksThePagesAndCloses) {
  Record(7);
  for (bool eight : {false, true}) {
    SCOPED_TRACE(eight ? "8-bit" : "RGB565");
    cdv_test::ScreenInFormat(eight ? kFormatPalette : kFormatRgb565);
    const std::string suffix = eight ? "_8bit" : "";
    std::vector<int> pages;
    PlayerScript p;
    p.Until(Open);
    const char* const names[5] = {"year_end_cover", "year_end_company", "year_end_text", "year_end_companies",
                                  "year_end_players"};
    for (int k = 0; k < 5; ++k) {
      p.Until([k] { return On(k); }).Do([&pages] { pages.push_back(YearEndCurrentPage()); });
      p.Picture(names[k] + suffix).Key(13);
    }
    ShowYearEndReport();
    EXPECT_TRUE(p.Done());
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(p.boxes().empty());
  }
  cdv_test::ScreenInFormat(kFormatRgb565);
}

// Tab and Space turn the pages as Enter does, and only that: Tab does not
// open the chat line over the report too (a chat line that opened is noted
// and left with Escape).
TEST_F(YearEndReport, TabAndSpaceOnlyTurnThePage) {
  Record(7);
  int chats = 0;
  auto noChat = [&chats] {
    if (!UiFindControl(4901)) return;
    ++chats;
    PlayerScript::PushKey(7, 27, 0, 27);
    PlayerScript::PushKey(8, 27, 0, 27);
  };
  PlayerScript p;
  p.Until(Open).Key(9).Do(noChat).Until([] { return On(1); }).Key(32).Do(noChat).Until([] { return On(2); });
  p.Key(27);
  ShowYearEndReport();
  EXPECT_TRUE(p.Done());
  EXPECT_EQ(chats, 0);
  EXPECT_FALSE(Open());
}

// Seven companies: two parts a table, four sub-pages walked by the next
// link; the last has no next link and the first no previous one.
TEST_F(YearEndReport, SevenCompaniesGiveFourSubPages) {
  Record(7);
  std::vector<int> subs;
  bool lastHasNext = true, firstHasPrev = true;
  PlayerScript p;
  p.Until(Open).Click(kYearEndTabSpot + 2).Until([] { return On(3); }).Do([&] {
    EXPECT_EQ(YearEndSubPageCount(), 4);
    firstHasPrev = UiFindControl(kYearEndPrevLink) != nullptr;
  });
  for (int k = 1; k < 4; ++k)
    p.Until([] { return UiFindControl(kYearEndNextLink) != nullptr; }).Click(kYearEndNextLink).Until([k] {
      return YearEndCurrentSubPage() == k;
    }).Do([&subs] { subs.push_back(YearEndCurrentSubPage()); });
  p.Do([&] { lastHasNext = UiFindControl(kYearEndNextLink) != nullptr; });
  p.Until([] { return UiFindControl(kYearEndPrevLink) != nullptr; }).Click(kYearEndPrevLink).Until([] {
    return YearEndCurrentSubPage() == 2;
  });
  p.Key(27);
  ShowYearEndReport();
  EXPECT_TRUE(p.Done());
  EXPECT_EQ(subs, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(firstHasPrev);
  EXPECT_FALSE(lastHasNext);
}

// With no company in play the rankings page says so once: no link leads to a
// second page saying the same.
TEST_F(YearEndReport, NoCompanyRankingsHaveOnePage) {
  Record(0);
  int count = -1, frames = 0;
  bool next = true;
  PlayerScript p;
  p.Until(Open).Click(kYearEndTabSpot + 2).Until([] { return On(3); }).Until([&frames] { return ++frames > 5; });
  p.Do([&] {
    count = YearEndSubPageCount();
    next = UiFindControl(kYearEndNextLink) != nullptr;
  });
  p.Key(27);
  ShowYearEndReport();
  EXPECT_TRUE(p.Done());
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(next);
}

TEST_F(YearEndReport, NoReportAnswersText389) {
  const struct {
    const char* what;
    uint32_t valid;
    int32_t year;
  } cases[] = {{"never built", 0, 1855}, {"first year", 1, 1850}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Record(1).valid = c.valid;
    g_GameState.date.year = c.year;
    bool opened = false;
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Do([&] { opened = opened || Open(); });
    ShowYearEndReport();
    ASSERT_TRUE(p.Run());
    ASSERT_EQ(p.boxes().size(), 1u);
    EXPECT_NE(p.boxes()[0].find(GetText(389)), std::string::npos);
    EXPECT_FALSE(opened);
  }
}

TEST_F(YearEndReport, ASecondCallWhileOpenDoesNothing) {
  Record(2);
  int depthInside = -1, depthAfter = -1;
  PlayerScript p;
  p.Until(Open).Do([&] {
    depthInside = ModalDepth;
    ShowYearEndReport();
    depthAfter = ModalDepth;
  });
  p.Click(kYearEndClose);
  ShowYearEndReport();
  EXPECT_TRUE(p.Done());
  EXPECT_EQ(depthAfter, depthInside);
  EXPECT_FALSE(Open());
}

// The managers on offer appear only when the record names them (odd years).
TEST_F(YearEndReport, ManagerLineOnlyWhenTheRecordNamesManagers) {
  YearEndReportData& r = Record(1);
  const std::string heading = std::string(GetText(2377)).substr(0, 10);
  EXPECT_EQ(YearEndCompanyParagraph(r).find(heading), std::string::npos);
  r.manager_a = 3;
  r.manager_b = 7;
  EXPECT_NE(YearEndCompanyParagraph(r).find(heading), std::string::npos);
}

// A record read from a file is held within its tables before it is drawn.
TEST_F(YearEndReport, ARecordFromAFileIsMadeShowable) {
  YearEndReportData& r = g_GameState.year_end;
  std::memset(&r, 0, sizeof r);
  r.company_count = 900;
  r.player_count = 77;
  r.years = 4000;
  std::memset(r.text, 'x', sizeof r.text);
  r.revenue = 1e300;
  Put(r.worth_history, 32, -1e300);
  Put(r.profit_history, 0, std::nan(""));
  YearEndMakeShowable(&r);
  EXPECT_EQ(+r.company_count, kYearEndCompanies);
  EXPECT_EQ(+r.player_count, kYearEndPlayers);
  EXPECT_EQ(+r.years, kYearEndHistory);
  EXPECT_EQ(std::strlen(r.text), kYearEndTextSize - 1);
  EXPECT_EQ(+r.revenue, 1e13);
  EXPECT_EQ(Get<double>(r.worth_history, 32), -1e13);
  EXPECT_EQ(Get<double>(r.profit_history, 0), 0.0);
}

// Nine years of history under large figures leave the chart narrow: the
// years are written every other tick so that they stay apart.
TEST_F(YearEndReport, NineYearsOfRankingsKeepTheirYearsApart) {
  YearEndReportData& r = Record(7);
  r.years = 9;
  for (uint32_t k = 0; k < kYearEndHistory; ++k) Put(r.revenue_history, k, 12000000.0 - 90000.0 * k);
  PlayerScript p;
  for (int k = 0; k < 3; ++k) p.Until([k] { return On(k); }).Key(13);
  p.Until([] { return On(3); }).Picture("year_end_companies_nine_years").Key(27);
  ShowYearEndReport();
  EXPECT_TRUE(p.Done());
}
}  // namespace

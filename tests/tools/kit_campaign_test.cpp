// The campaigns' maps of the data kit: every scenario has one where the
// campaign screen opens it, which the game reads as that scenario's campaign
// map, and whose events play the goals the campaign screen shows: Gold won
// once reached, Silver or Bronze at the deadline, the scenario lost without.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/player.h"
#include "scenario/end/scenario_end.h"
#include "scenario/events/event_firing.h"
#include "scenario/files/game_file.h"
#include "scenario/files/game_file_find.h"
#include "scenario/game_file_header.h"
#include "screens/campaign/campaign.h"
#include "tests/support/game_dirs.h"
#include "tools/lib/kit_campaign_maps.h"
#include "tools/lib/kit_campaign_texts.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/world_life.h"

namespace {

// The maps, written once where the game looks for them.
class KitCampaignMaps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dirs_ = new cdv_test::GameDirs;
    for (int c = 0; c < kKitCampaigns; ++c)
      for (int s = 0; s < kKitCampaignScenarios; ++s) {
        std::string bytes, error;
        ASSERT_TRUE(KitMapBytes(KitCampaignMapDesc(c, s), &bytes, &error)) << error;
        ASSERT_TRUE(dirs_->PutData(KitCampaignMapPath(c, s), bytes)) << KitCampaignMapPath(c, s);
      }
  }
  static void TearDownTestSuite() {
    delete dirs_;
    dirs_ = nullptr;
  }
  void TearDown() override {
    WorldClear();
    g_GameState.scenario_result = 0;
  }
  static cdv_test::GameDirs* dirs_;
};
cdv_test::GameDirs* KitCampaignMaps::dirs_ = nullptr;

std::string FileName(int c, int s) { return KitCampaignMapPath(c, s).substr(5); }

TEST_F(KitCampaignMaps, EveryScenarioHasACampaignMapTheGameReads) {
  std::set<uint32_t> seeds;
  for (int c = 0; c < kKitCampaigns; ++c)
    for (int s = 0; s < kKitCampaignScenarios; ++s) {
      SCOPED_TRACE(KitCampaignMapPath(c, s));
      const KitMapDesc desc = KitCampaignMapDesc(c, s);
      seeds.insert(desc.seed);
      // Under the name and extension the campaign screen asks for.
      EXPECT_EQ(FileName(c, s), std::string(g_CampaignScenarios[c][s].map) + (c == 0 ? ".map" : ".mp2"));
      GameFileHeader header;
      std::string why;
      ASSERT_TRUE(ReadFileHeader(FileName(c, s).c_str(), &header, nullptr, &why)) << why;
      EXPECT_STREQ(header.name, KitCampaignTitle(c, s).c_str());
      EXPECT_NE(header.name[0], 0);
      // Copies: gtest binds references, and the records are packed.
      EXPECT_EQ(int32_t{header.start_year}, desc.startYear);
      EXPECT_EQ(header.campaign_game, 1);
      ASSERT_TRUE(ReadGameFile(KitCampaignMapPath(c, s).c_str(), 0)) << GameFileLastError();
      EXPECT_EQ(int32_t{g_GameState.start_date.year}, desc.startYear);
      EXPECT_EQ(PoolUsedCount(g_EventPool), desc.events.size());
      std::set<std::string> names;
      const uint32_t towns = PoolUsedCount(g_CityPool);
      for (uint32_t id = PoolFirst(g_CityPool); id; id = PoolNext(g_CityPool, id)) names.insert(GetCity(id)->name);
      EXPECT_GE(towns, 4u);
      EXPECT_EQ(names.size(), towns);
    }
  EXPECT_EQ(seeds.size(), static_cast<size_t>(kKitCampaigns * kKitCampaignScenarios));
}

// The figure a goal measures, as its text reads: the first number, in
// thousands where the text says so.
int64_t Amount(const std::string& text) {
  const size_t digit = text.find_first_of("0123456789");
  const int64_t n = digit == std::string::npos ? -1 : std::strtoll(text.c_str() + digit, nullptr, 10);
  return text.find("thousand") == std::string::npos ? n : n * 1000;
}

std::string GoalText(int c, int s, int level) {
  const int32_t id = static_cast<int32_t>(g_CampaignScenarios[c][s].goals[level]);
  for (const LngEntry& e : KitCampaignTexts())
    if (e.id == id) return e.text;
  return "";
}

// The player's company, founded on the map just read.
Company* FoundCompany() {
  Player* p = ActivePlayerNth(0);
  if (!p) return nullptr;
  p->human = 1;
  SetCurrentPlayer(static_cast<int32_t>(p->id));
  const uint32_t id = CompanyCreate(static_cast<int32_t>(p->id), -1, "Test Line", -1);
  return id ? GetCompany(id) : nullptr;
}

// Brings the company's figure of the goal's kind to value.
void Drive(Company* c, KitGoalKind kind, int64_t value) {
  switch (kind) {
    case KitGoalKind::kTrack:
      c->track_cells = static_cast<uint32_t>(value);
      break;
    case KitGoalKind::kLoads:
      c->loads_lifetime = static_cast<uint32_t>(value);
      break;
    case KitGoalKind::kRevenue:
      CompanyPostIncome(c, kIncomeOther, static_cast<double>(value) - CompanyIncomeThisYear(c, kIncomeRevenueTotal));
      break;
    case KitGoalKind::kWorth:
      CompanyPostIncome(c, kIncomeOther, static_cast<double>(value) - CompanyBalanceItem(c, kBalanceBookValue));
      break;
  }
}

// December 28th of the scenario's year n (0 the start year), when its year
// ends.
void YearEnd(int32_t n) {
  DateRecord d;
  SetDateRecord(&d, g_GameState.start_date.year + n, 12, 28, 0, 0);
  g_GameState.date = d;
}

// The year-end report's goals page of every scenario: its three goals and
// the year by whose end they count.
TEST_F(KitCampaignMaps, TheYearEndReportListsTheGoals) {
  for (int c = 0; c < kKitCampaigns; ++c)
    for (int s = 0; s < kKitCampaignScenarios; ++s) {
      SCOPED_TRACE(KitCampaignMapPath(c, s));
      ASSERT_TRUE(ReadGameFile(KitCampaignMapPath(c, s).c_str(), 0)) << GameFileLastError();
      ASSERT_NE(FoundCompany(), nullptr);
      char text[4101] = {};
      EventsFireTextTrigger(text, sizeof text);
      const std::string page = text;
      for (int level = 0; level < 3; ++level) EXPECT_NE(page.find(GoalText(c, s, level)), std::string::npos) << page;
      const int32_t lastYear = KitCampaignMapDesc(c, s).startYear + KitCampaignGoalOf(c, s).years - 1;
      EXPECT_NE(page.find(std::to_string(lastYear)), std::string::npos) << page;
    }
}

// Each scenario, reaching one level (or none, -1) in its first year: Gold
// ends it at once, Silver and Bronze at the deadline and not the year before,
// and none loses it then.
TEST_F(KitCampaignMaps, TheGoalsWinAtTheirLevelAndTheDeadlineLoses) {
  for (int c = 0; c < kKitCampaigns; ++c)
    for (int s = 0; s < kKitCampaignScenarios; ++s)
      for (int level = -1; level < 3; ++level) {
        SCOPED_TRACE(KitCampaignMapPath(c, s) + " level " + std::to_string(level));
        const KitCampaignGoal goal = KitCampaignGoalOf(c, s);
        ASSERT_TRUE(ReadGameFile(KitCampaignMapPath(c, s).c_str(), 0)) << GameFileLastError();
        g_GameState.scenario_result = 0;
        g_ScenarioEndText.clear();
        Company* company = FoundCompany();
        ASSERT_NE(company, nullptr);
        const int64_t reached = level < 0 ? Amount(GoalText(c, s, 0)) - 1 : Amount(GoalText(c, s, level));
        ASSERT_GT(reached, 0);
        // Just short of it first.
        Drive(company, goal.kind, reached - 1);
        EventsFire(kTriggerMonthEnd);
        EXPECT_EQ(ScenarioResult(), 0);
        Drive(company, goal.kind, reached);
        EventsFire(kTriggerMonthEnd);
        if (level == 2) {
          EXPECT_EQ(ScenarioResult(), 3);
          EXPECT_NE(g_ScenarioEndText.find("Gold"), std::string::npos) << g_ScenarioEndText;
          continue;
        }
        EXPECT_EQ(ScenarioResult(), 0);
        // The figure may fall again: a level once reached counts.
        Drive(company, goal.kind, 0);
        YearEnd(goal.years - 2);
        EventsFire(kTriggerAfterPlayersYear);
        EXPECT_EQ(ScenarioResult(), 0);
        YearEnd(goal.years - 1);
        EventsFire(kTriggerAfterPlayersYear);
        EXPECT_EQ(ScenarioResult(), level < 0 ? kScenarioLost : level + 1);
      }
}

}  // namespace

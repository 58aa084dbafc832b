#include "tools/lib/kit_campaign_texts.h"

#include <cstdio>
#include <string>

#include "tools/lib/kit_dialog_texts.h"

namespace {

// Title text of each campaign's first scenario; each scenario takes four
// ids: its title and its three goals.
constexpr int kFirstTitle[2] = {2765, 3100};

// A null title is written with the high scores' texts, which name the same
// scenarios.
const char* const kTitles[2][18] = {
    {"The First Line", "Harbour Run", "Bridging the Gorge", "Silver Valley", "White Peaks", "Crossroads",
     "Birch Hollow", "The Eastern Road", nullptr, "Twenty Towns", "Bread and Coal", nullptr,
     "Crown Junction", "Long Reach", "Whistle Stop", "Clay Country", "A Bold Wager", "The Capital"},
    {"Northern Dawn", nullptr, "Copper Coast", "Salt Flats", "Iron Ridge", "Lakeside", "The Long Haul",
     "River Barons", "Mountain Pass", "Grain Belt", "Steel Town", "Frontier Mail", "Oil Country", "The Great Divide",
     "Harvest Express", "Gold Rush", "Twin Cities", "Coast to Coast"},
};

// Each kind of goal: what it asks, the company figure of the event language
// that measures it and its unit there, and the first level's amount (the
// next levels ask two and three times as much, each scenario a quarter more).
struct Aim {
  const char* form;     // %d: the amount
  const char* keyword;  // of the event language
  int unit;             // the keyword's value per unit of the amount
  int amount;
};
constexpr Aim kAims[4] = {
    {"lay %d cells of track", "CompanyTrackCells", 1, 80},
    {"earn %d thousand in a year", "CompanyRevenueThisYear", 1000, 250},
    {"haul %d loads", "CompanyLoadsHauledLifetime", 1, 1500},
    {"build a company worth %d thousand", "CompanyBookValue", 1000, 2000},
};
const char* const kLevels[3] = {"Bronze", "Silver", "Gold"};

}  // namespace

std::vector<LngEntry> KitCampaignTexts() {
  std::vector<LngEntry> t = {
      {2253, "Press a scenario to choose it; press it twice to play it"},
      {2254, "Mark the goal you mean to reach"},
      {2255, "Start this scenario"},
      {2256, "Play the chosen scenario"},
      {2257, "Leave"},
      {2258, "Back to the start menu"},
      {2689, "The Cindervale Line"},
      {2694, "Laying out the scenario..."},
      {2939, "%1 could not be read: %2"},
      {2207, "The scenario is over. Would you like to play on?"},
      {2862, "The scenario is over. The network game plays on."},
  };
  for (int c = 0; c < 2; ++c)
    for (int s = 0; s < 18; ++s) {
      const int id = kFirstTitle[c] + 4 * s;
      if (kTitles[c][s]) t.push_back({id, kTitles[c][s]});
      const KitCampaignGoal goal = KitCampaignGoalOf(c, s);
      for (int k = 0; k < 3; ++k)
        t.push_back({id + 1 + k, std::string(kLevels[k]) + ": " + KitCampaignGoalAim(goal, k)});
    }
  return t;
}

std::string KitCampaignTitle(int campaign, int scenario) {
  if (campaign < 0 || campaign > 1 || scenario < 0 || scenario >= 18) return "";
  if (kTitles[campaign][scenario]) return kTitles[campaign][scenario];
  const int id = kFirstTitle[campaign] + 4 * scenario;
  for (const LngEntry& e : KitDialogTexts())
    if (e.id == id) return e.text;
  return "";
}

KitCampaignGoal KitCampaignGoalOf(int campaign, int scenario) {
  const int kind = (scenario + campaign) % 4;
  const Aim& aim = kAims[kind];
  KitCampaignGoal goal{static_cast<KitGoalKind>(kind), {}, 10 + scenario / 3};
  for (int k = 0; k < 3; ++k) goal.amounts[k] = aim.amount * (k + 1) + scenario * (aim.amount / 4);
  return goal;
}

const char* KitCampaignLevelName(int level) { return level >= 0 && level < 3 ? kLevels[level] : ""; }

std::string KitCampaignGoalAim(const KitCampaignGoal& goal, int level) {
  char what[96];
  std::snprintf(what, sizeof what, kAims[static_cast<int>(goal.kind)].form, goal.amounts[level]);
  return what;
}

std::string KitCampaignGoalCondition(const KitCampaignGoal& goal, int level) {
  const Aim& aim = kAims[static_cast<int>(goal.kind)];
  return std::string(aim.keyword) + ">=" + std::to_string(static_cast<int64_t>(goal.amounts[level]) * aim.unit);
}

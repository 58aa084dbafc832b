#include "tools/lib/kit_campaign_texts.h"

#include <cstdio>
#include <string>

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

// Each scenario asks one kind of thing at three levels.
struct Aim {
  const char* form;  // %d: the amount
  int amount;        // the first level's; the next ones ask two and three times as much
};
constexpr Aim kAims[4] = {
    {"link %d towns by rail", 4},
    {"earn %d thousand in a year", 250},
    {"haul %d loads", 1500},
    {"build a company worth %d thousand", 2000},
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
  };
  for (int c = 0; c < 2; ++c)
    for (int s = 0; s < 18; ++s) {
      const int id = kFirstTitle[c] + 4 * s;
      if (kTitles[c][s]) t.push_back({id, kTitles[c][s]});
      const Aim& aim = kAims[(s + c) % 4];
      for (int k = 0; k < 3; ++k) {
        char what[96], line[128];
        std::snprintf(what, sizeof what, aim.form, aim.amount * (k + 1) + s * (aim.amount / 4));
        std::snprintf(line, sizeof line, "%s: %s", kLevels[k], what);
        t.push_back({id + 1 + k, line});
      }
    }
  return t;
}

/*
 * Describes the campaign maps for a map generator, from a fixed table of seeds, sizes and start
 * years. KitCampaignMapDesc takes a scenario's row and goal, draws town names from the seed and
 * has GoalEvents turn the goal into the briefing, the win and loss events and the report text. The
 * results depend only on campaign and scenario, so repeated runs give the same description.
 */
#include "tools/lib/kit_campaign_maps.h"

#include <cstdint>
#include <cstdio>

#include "scenario/events/event_firing.h"
#include "screens/campaign/campaign.h"
#include "tools/lib/kit_campaign_texts.h"

namespace {

// Sizes stay modest, so that the generator stays quick.
struct MapRow {
  // Starts the sequence of town name picks and is also handed on in the description.
  uint32_t seed;
  int32_t size;
  // Distance between lattice lines; with the size it decides how many names are drawn.
  int32_t townSpacing;
  // First year of play, from which the last year in the texts is worked out.
  int32_t startYear;
};
constexpr MapRow kMaps[kKitCampaigns][kKitCampaignScenarios] = {
    {
        {4107, 64, 18, 1830},
        {5261, 72, 20, 1832},
        {6383, 72, 18, 1835},
        {7411, 80, 22, 1838},
        {8527, 64, 16, 1840},
        {9643, 80, 20, 1843},
        {1759, 72, 20, 1846},
        {2861, 88, 22, 1850},
        {3967, 80, 18, 1853},
        {4073, 88, 20, 1856},
        {5189, 72, 16, 1860},
        {6299, 80, 22, 1864},
        {7307, 88, 18, 1868},
        {8419, 80, 20, 1872},
        {9521, 72, 18, 1876},
        {1637, 88, 20, 1880},
        {2749, 80, 16, 1885},
        {3851, 88, 18, 1890},
    },
    {
        {4957, 72, 20, 1850},
        {6067, 64, 18, 1853},
        {7177, 80, 20, 1856},
        {8287, 72, 16, 1859},
        {9397, 88, 22, 1862},
        {1409, 80, 18, 1865},
        {2511, 72, 20, 1868},
        {3623, 88, 20, 1872},
        {4733, 64, 16, 1876},
        {5843, 80, 20, 1880},
        {6959, 88, 18, 1884},
        {7069, 72, 18, 1888},
        {8171, 80, 22, 1892},
        {9281, 88, 20, 1896},
        {1399, 80, 18, 1900},
        {2417, 72, 16, 1905},
        {3527, 88, 22, 1910},
        {4639, 80, 20, 1915},
    },
};

// Town names of two parts; a map takes its own, each once.
const char* const kFirst[] = {"Alder", "Bram",  "Carrow", "Dun",   "Elder", "Fern",   "Gorse", "Hazel",
                              "Ivel",  "Kirk",  "Lynd",   "Mere",  "North", "Orrin",  "Pike",  "Quill",
                              "Rush",  "Sedge", "Tarn",   "Ulver", "Vale",  "Wether", "Yew",   "Heron"};
const char* const kSecond[] = {"ford",   "by",   "wick",  "ton",  "ham",   "stead", "mouth", "field",
                               "bridge", "wood", "combe", "dale", "hurst", "well",  "gate",  "moor"};
// 24 first parts and 16 second parts make 384 different names.
constexpr uint32_t kFirstCount = sizeof kFirst / sizeof *kFirst, kSecondCount = sizeof kSecond / sizeof *kSecond;

// The towns the map's lattice can hold.
size_t LatticeTowns(const MapRow& m) {
  // Counts the lattice positions along one side, keeping 10 clear at both ends. Size 64 with
  // spacing 18 gives 10, 28 and 46, so 3 a side and 9 towns.
  size_t side = 0;
  for (int32_t v = 10; v < m.size - 10; v += m.townSpacing) ++side;
  return side * side;
}

// Draws names from a seeded generator until there is one for each lattice town. The loop can end
// only while the towns number no more than the 384 names; the table's maps need 16 at most.
std::vector<std::string> TownNames(const MapRow& m) {
  std::vector<std::string> names;
  std::vector<bool> taken(kFirstCount * kSecondCount, false);
  uint32_t state = m.seed;
  while (names.size() < LatticeTowns(m)) {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat quickly, so they are dropped. Pick 100 is first part
    // 6 and second part 4, Gorseham.
    const uint32_t pick = (state >> 8) % (kFirstCount * kSecondCount);
    if (taken[pick]) continue;
    taken[pick] = true;
    names.push_back(std::string(kFirst[pick / kSecondCount]) + kSecond[pick % kSecondCount]);
  }
  return names;
}

// Indexed by goal level: 0 is Bronze, 1 Silver and 2 Gold.
constexpr int kWinCode[3] = {1, 2, 3};
constexpr int kLostCode = 4;
// Company variables 1 and 2 mark Bronze and Silver reached (effects that
// set them).
constexpr int kSetVariableCode[2] = {249, 250};

// Gold is tested at each month's end and wins at once. Silver and Bronze are only noted in company
// variables then, and are settled by the year events once the deadline has passed.
std::vector<KitMapEvent> GoalEvents(const std::string& title, const KitCampaignGoal& goal, int32_t startYear) {
  // The start year counts as the first: 10 years from 1830 end with 1839.
  const int32_t lastYear = startYear + goal.years - 1;
  const std::string deadline = "GameYearsElapsedSinceStart>=" + std::to_string(goal.years);
  auto aim = [&](int k) { return KitCampaignGoalAim(goal, k); };
  std::string briefing = title + "\n\nThe goals for your company, by the end of " + std::to_string(lastYear) + ":\n";
  for (int k = 2; k >= 0; --k) briefing += std::string(KitCampaignLevelName(k)) + ": " + aim(k) + "\n";
  briefing += "\nGold wins as soon as it is reached. When " + std::to_string(lastYear) +
              " ends, the better of Silver and Bronze reached by then wins; with neither, the scenario is lost.";
  std::vector<KitMapEvent> events;
  events.push_back({kTriggerRequest, "True", briefing});
  events.push_back({kTriggerMonthEnd, KitCampaignGoalCondition(goal, 2),
                    "(COMPANY) has reached the Gold goal: " + aim(2) + ".", kWinCode[2], 1, true, true});
  // The text is empty, so reaching these levels is recorded without a message.
  for (int k = 1; k >= 0; --k)
    events.push_back({kTriggerMonthEnd, KitCampaignGoalCondition(goal, k), "", kSetVariableCode[k], 1, true, false});
  // Silver comes before Bronze, because a company that reached both meets both conditions. Level k
  // is kept in variable k + 1.
  for (int k = 1; k >= 0; --k)
    events.push_back(
        {kTriggerAfterPlayersYear, deadline + " AND CompanyVariable" + std::to_string(k + 1) + ">=1",
         "Time is up: (COMPANY) has reached the " + std::string(KitCampaignLevelName(k)) + " goal: " + aim(k) + ".",
         kWinCode[k], 1, true, true});
  // The bare deadline also holds whenever a win condition above does, so this event has to stay
  // after them.
  events.push_back({kTriggerAfterPlayersYear, deadline, "Time is up, and no goal was reached: the scenario is lost.",
                    kLostCode, 1, false, true});
  // The year-end report's goals page: the goals and the deadline, every year.
  std::string goals = "The goals for your company, by the end of " + std::to_string(lastYear) + ":\n";
  for (int k = 2; k >= 0; --k) goals += std::string(KitCampaignLevelName(k)) + ": " + aim(k) + "\n";
  events.push_back({kTriggerText, "True", goals, 0, 1, false, false});
  return events;
}

}  // namespace

std::string KitCampaignMapPath(int campaign, int scenario) {
  return "maps/" + CampaignMapFileName(campaign, g_CampaignScenarios[campaign][scenario].map);
}

// Both numbers index the table directly and must be within its bounds.
KitMapDesc KitCampaignMapDesc(int campaign, int scenario) {
  const MapRow& m = kMaps[campaign][scenario];
  const KitCampaignGoal goal = KitCampaignGoalOf(campaign, scenario);
  KitMapDesc d;
  d.seed = m.seed;
  d.size = m.size;
  d.townSpacing = m.townSpacing;
  d.townNames = TownNames(m);
  d.startYear = m.startYear;
  d.title = KitCampaignTitle(campaign, scenario);
  // snprintf cuts a longer text to fit and still ends it with a zero.
  char description[300];
  std::snprintf(description, sizeof description, "From %d on. Gold: %s; Silver: %s; Bronze: %s; by the end of %d.",
                static_cast<int>(m.startYear), KitCampaignGoalAim(goal, 2).c_str(), KitCampaignGoalAim(goal, 1).c_str(),
                KitCampaignGoalAim(goal, 0).c_str(), static_cast<int>(m.startYear + goal.years - 1));
  d.description = description;
  d.campaign = true;
  // The briefing opens with the title, so d.title must be set by now.
  d.events = GoalEvents(d.title, goal, m.startYear);
  return d;
}

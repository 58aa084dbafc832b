// The English texts of the campaign screen: its links and hints, and the
// titles and three goals of both campaigns' scenarios. The goals' amounts
// are one table, which the campaign maps' events test too.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitCampaignTexts();

// The title of a campaign's scenario (campaign 0-1, scenario 0-17).
std::string KitCampaignTitle(int campaign, int scenario);

// What a scenario asks of the player's company, at three levels.
enum class KitGoalKind { kTrack, kRevenue, kLoads, kWorth };
struct KitCampaignGoal {
  KitGoalKind kind;
  int32_t amounts[3];  // Bronze, Silver, Gold
  int32_t years;       // the deadline: the years from the start year on
};
KitCampaignGoal KitCampaignGoalOf(int campaign, int scenario);
// Level 0-2: its name ("Bronze"), what it asks ("haul 1500 loads") and the
// condition of the event language that holds once it is reached.
const char* KitCampaignLevelName(int level);
std::string KitCampaignGoalAim(const KitCampaignGoal& goal, int level);
std::string KitCampaignGoalCondition(const KitCampaignGoal& goal, int level);

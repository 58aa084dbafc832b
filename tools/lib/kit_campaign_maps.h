// The maps of both campaigns' scenarios, in the data set's "maps" folder
// under the names the campaign screen opens ("<name>.map" in the first
// campaign, "<name>.mp2" in the second). Each is a campaign map with its
// scenario's title, a start year and towns of its own, and the events that
// play its goals (kit_campaign_texts.h): a briefing at the start, Gold won
// as soon as it is reached, and at the deadline Silver or Bronze when
// reached by then, else the scenario lost.
#pragma once
#include <string>

#include "tools/lib/kit_map.h"

constexpr int kKitCampaigns = 2;
constexpr int kKitCampaignScenarios = 18;

// The map's path below the installation directory.
std::string KitCampaignMapPath(int campaign, int scenario);
KitMapDesc KitCampaignMapDesc(int campaign, int scenario);

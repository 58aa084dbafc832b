// The two campaigns' scenarios in playing order, and the first map of each
// campaign, by which its disc is recognised.
#include "screens/campaign/campaign.h"

#include <string>

#include "platform/core/file_slot.h"

// Each scenario's three goal texts follow its title.
#define ROW(character, title, map) {character, title, map, {title + 1, title + 2, title + 3}}

// Titles rise by 4 because each is followed by its three goals: title 2765 has goals 2766 to 2768,
// and the next title is 2769. Inserting or moving a row must keep these numbers in step with the
// texts. Map names carry no extension, as it depends on the campaign.
const CampaignScenario g_CampaignScenarios[kCampaignCount][kCampaignScenarios] = {
    {
        ROW(32, 2765, "#01b&o~1"),
        ROW(28, 2769, "#02han~1"),
        ROW(19, 2773, "#03bri~1"),
        ROW(17, 2777, "#04sil~1"),
        ROW(20, 2781, "#05whi~1"),
        ROW(25, 2785, "#06cro~1"),
        ROW(3, 2789, "#07bir~1"),
        ROW(31, 2793, "#08ori~1"),
        ROW(1, 2797, "#09kni~1"),
        ROW(31, 2801, "#1020t~1"),
        ROW(6, 2805, "#11bre~1"),
        ROW(40, 2809, "#12whe~1"),
        ROW(31, 2813, "#13cro~1"),
        ROW(36, 2817, "#14sam~1"),
        ROW(8, 2821, "#15whi~1"),
        ROW(37, 2825, "#16chi~1"),
        ROW(8, 2829, "#17dil~1"),
        ROW(22, 2833, "#18cap~1"),
    },
    {
        ROW(32, 3100, "#e01camp"),
        ROW(28, 3104, "#e02camp"),
        ROW(19, 3108, "#e03camp"),
        ROW(17, 3112, "#e04camp"),
        ROW(20, 3116, "#e05camp"),
        ROW(25, 3120, "#e06camp"),
        ROW(3, 3124, "#e07camp"),
        ROW(31, 3128, "#e08camp"),
        ROW(1, 3132, "#e09camp"),
        ROW(31, 3136, "#e10camp"),
        ROW(6, 3140, "#e11camp"),
        ROW(40, 3144, "#e12camp"),
        ROW(31, 3148, "#e13camp"),
        ROW(36, 3152, "#e14camp"),
        ROW(8, 3156, "#e15camp"),
        ROW(37, 3160, "#e16camp"),
        ROW(8, 3164, "#e17camp"),
        ROW(22, 3168, "#e18camp"),
    },
};

#undef ROW

// Only two initializers are given, so entries 2 to 17 are null and must be checked before use.
const char* g_CampaignMapNames[kCampaignEntries] = {g_CampaignScenarios[0][0].map, g_CampaignScenarios[1][0].map};
int32_t g_CampaignScrollOffset = 0;
uint8_t g_CampaignState = 0;
int32_t g_TutorialRequested = 0;

// Any campaign number other than 0 gets the second ending: base #e01camp in campaign 1 gives
// #e01camp.mp2.
std::string CampaignMapFileName(int campaign, const char* base) {
  return std::string(base) + (campaign == 0 ? ".map" : ".mp2");
}

// The range is checked before the number indexes the table. Campaign 0 looks for
// maps/#01b&o~1.map.
bool CampaignFirstMapFound(int campaign) {
  if (campaign < 0 || campaign >= kCampaignCount) return false;
  return GameFileExists(("maps/" + CampaignMapFileName(campaign, g_CampaignScenarios[campaign][0].map)).c_str());
}

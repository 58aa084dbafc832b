// The campaign table has no entries until the campaign screen is written.
#include "screens/campaign/campaign.h"

const char* g_CampaignMapNames[kCampaignEntries] = {};
int32_t g_CampaignScrollOffset = 0;
uint8_t g_CampaignState = 0;

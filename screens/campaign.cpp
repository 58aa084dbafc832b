// The campaign table has no entries until the campaign screen is written.
#include "screens/campaign.h"

const char* g_CampaignMapNames[kCampaignEntries] = {};

// Least form: the campaign table has no entries yet.
#include "screens/campaign.h"

const char* CampaignMapNames[kCampaignEntries] = {};

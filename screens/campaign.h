// The campaign's scenario table.
#pragma once

constexpr int kCampaignEntries = 18;
// Base file name of each campaign scenario's map (in "maps"), null when none.
extern const char* g_CampaignMapNames[kCampaignEntries];

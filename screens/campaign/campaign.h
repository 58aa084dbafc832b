// The campaign's scenario table and the state of the campaign screen.
#pragma once
#include <cstdint>

constexpr int kCampaignEntries = 18;
// Base file name of each campaign scenario's map (in "maps"), null when none.
extern const char* g_CampaignMapNames[kCampaignEntries];

// Horizontal scroll offset of the campaign panorama in pixels.
extern int32_t g_CampaignScrollOffset;
// State byte of the campaign screen; no pigeons are heard while it is 1.
extern uint8_t g_CampaignState;

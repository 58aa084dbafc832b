// The campaigns' scenario table and the state of the campaign screen.
#pragma once
#include <cstdint>
#include <string>

#include "scenario/end/scenario_end.h"

constexpr int kCampaignCount = 2;
constexpr int kCampaignEntries = 18;

// A scenario of a campaign: the character shown on its row, its title and
// three goal texts, and the base name of its map in "maps" (".map" in
// campaign 0, ".mp2" in campaign 1).
struct CampaignScenario {
  uint32_t character;
  uint32_t title;
  const char* map;
  uint32_t goals[3];
};
extern const CampaignScenario g_CampaignScenarios[kCampaignCount][kCampaignScenarios];

// The campaign a game's campaign kind byte plays: kinds 0 and 2 the first,
// 1 and 3 the second.
inline int CampaignOfKind(uint32_t kind) { return static_cast<int>(kind & 1); }

// Entry c is the first map of campaign c (the one a campaign's disc is
// known by); the other entries are empty.
extern const char* g_CampaignMapNames[kCampaignEntries];
// The file name of a campaign's map of this base name, in the folder "maps":
// the first campaign's maps end in ".map", the second's in ".mp2".
std::string CampaignMapFileName(int campaign, const char* base);
// Whether the first map of campaign 0-1 is found in the game's folders (the
// data set's own maps, or a disc's).
bool CampaignFirstMapFound(int campaign);

// Horizontal scroll offset of the campaign panorama in pixels.
extern int32_t g_CampaignScrollOffset;
// State byte of the campaign screen; no pigeons are heard while it is 1.
extern uint8_t g_CampaignState;

// The tutorial's saved game, "games/Tutorial.gm2" (".gam" too), played from
// the set-up screen's tutorial page.
inline constexpr const char* kTutorialGameName = "Tutorial";
// Set by the set-up screen's tutorial start: the campaign screen then plays
// the tutorial's saved game at its first idle instead of offering the
// campaign; without that file it offers the first campaign.
extern int32_t g_TutorialRequested;

// The end of a scenario: an event sets the game state's result (1..3 won with
// that grade, 4 lost); the game input then runs ScenarioFinish once, which
// records the result in the campaign progress, saves a campaign game, shows
// the win/lose window, asks whether to play on, enters the high score and
// leads on to the campaign, set-up or main screen.
#pragma once
#include <cstddef>
#include <cstdint>

#include "scenario/game_file_header.h"
#include "world/state/game_state.h"

constexpr uint8_t kScenarioLost = 4;
constexpr int kCampaignScenarios = 18;

// The game state's result byte and the flag ScenarioFinish sets (both are
// saved with a game, so a game saved after its end stays ended).
inline uint8_t& ScenarioResult() { return g_GameState.scenario_result; }
inline uint8_t& ScenarioEndHandled() { return g_GameState.scenario_end_handled; }
// The loaded map's header switches the screens read: money amounts hidden
// (map settings box 33599) and the date shown with the time of day (33597).
inline uint8_t& HideMoneyMapOption() { return g_GameFileHeader.quiet_finance; }
inline uint8_t& TimeOfDayMapOption() { return g_GameFileHeader.economy_freeze; }
// Empty cars drawn like loaded ones in the side panel's trains (box 33598),
// and the territories' two figures shown in place of the standing (33695).
inline uint8_t& PlainCarsMapOption() { return g_GameFileHeader.fixed_consist; }
inline uint8_t& TerritoryFiguresMapOption() { return g_GameFileHeader.territory_mode; }
// The campaign being played (0 or 1), which also picks the campaign screen's
// look.
inline uint8_t& CampaignVariant() { return g_GameOptions.campaign_kind; }

// True when the result is set and its end not yet handled.
bool ScenarioEndPending();
// Handles the end of the scenario; runs once per result.
void ScenarioFinish();

// The campaign progress byte after a result: a first result or one after a
// loss is taken; otherwise a win keeps the better grade and a loss changes
// nothing.
uint8_t CampaignProgressAfter(uint8_t progress, uint8_t result);
// The autosave name of campaign scenario index (0-based): the campaign's
// text and the scenario number in two digits ("01" .. "18").
void CampaignAutosaveName(int32_t index, uint8_t kind, char* out, size_t size);
// Whether the index is the campaign's last scenario (kinds 0 and 1 have 18,
// kind 2 three, kind 3 six).
bool CampaignLastScenario(uint8_t kind, int32_t index);

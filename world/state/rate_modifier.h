// Rate modifiers set by scenario events, and the availability of locomotive
// models and station improvements by date.
#pragma once
#include <cstdint>

#include "world/state/game_data_access.h"

// The modifier kind that scales the price of stations and their improvements.
constexpr int kRateModifierStationCost = 8;

// A factor, single precision held in a double, never below 0.01.
double GetRateModifier(int kind, int32_t company, int32_t player, int32_t territory);
// The same for holders found once (FindModifierHolders), for several kinds.
double RateModifierOf(const ModifierHolders& holders, int kind);
// The sum of the entries, without a floor.
int32_t GetIntModifier(int kind, int32_t company, int32_t player, int32_t territory);
bool EngineModelAvailable(int model, int32_t company);
// Whether the company may buy an engine of class 2 (electric); free-edit play
// and the user's switch that offers them, counted only when allowMore is set
// (peers of a network game do not share that switch), offer them always.
bool AnyEngineOfClass2Available(int32_t company, bool allowMore);
bool StationImprovementAvailable(int row);
// The same, with the user's switch that offers every improvement counted only
// when allowMore is set (peers of a network game do not share that switch).
bool StationImprovementAvailableWith(int row, bool allowMore);

// The speed a train aims for: engine power against load, grade, curves,
// age and bridges, in 16.16 fixed point (65536 = 1 speed unit).
#pragma once
#include <cstdint>

#include "world/state/game_data_access.h"

struct Train;
struct MemoModifierInputs;

// Set by a typed chat command: every train aims for twice its speed.
extern int32_t g_FastTrains;

// How much a bridge type (0 none, 1..4) slows a train: 0, 4, 1, 3, 2.
int BridgeSeverity(int bridgeType);
// The load that costs speed: heavier on a curve (heavy set), up or down the
// grade, less the model's free load and engine weight; never below 0.
int32_t TrainEffectiveLoad(int32_t load, int heavy, int32_t model, double grade);
// The speed of the model pulling the load, at least 1.0 unit.
int32_t TrainComputeSpeed(int32_t model, int32_t load, int slow, int32_t age, int32_t company, int32_t territory,
                          double grade);
// The speed the train aims for now; slow is set when it stands on a curve or
// a slow bridge (it then brakes faster).
int32_t TrainTargetSpeed(Train* train, int* slow);
// The same with the modifier holders of the train's owner and territory
// (FindModifierHolders(owner, 0, territory)) found by the caller; when
// engineModel is given it receives TrainGetEngineModel(train), which the
// speed reads anyway. A caller with other memos to look up gives the
// holders' memo inputs it read (MemoModifierInputsOf(holders)).
int32_t TrainTargetSpeedWith(Train* train, int* slow, const ModifierHolders& holders,
                             int32_t* engineModel = nullptr, const MemoModifierInputs* memoInputs = nullptr);
// The speed shown for a model in lists, in display units, at the speed
// setting (percent).
int32_t TrainEstimateTopSpeed(int32_t model, int32_t company, float setting);
// The reference train's speed (the model with three 40-ton cars) in display
// units x 1.8 x (p / 85), truncated: the engine sheet's maintenance figure.
int32_t TrainEstimateSpeedOnGrade(double p, uint32_t model, uint32_t company);

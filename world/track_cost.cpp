/*
 * Defines the two prices shared across the program, both zero until code elsewhere assigns them.
 */
#include "world/track_cost.h"

int32_t g_TrackPieceCost = 0;
int32_t g_TrackElectrificationCost = 0;

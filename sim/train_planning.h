// Engine choice and stop planning for computer trains.
#pragma once
#include <cstdint>

// The row of the best engine model for purchase (drawing from the game
// generator), or -1 when none is available.
int32_t TrainChooseEngineModel(int32_t mode);

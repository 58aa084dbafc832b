// Trains of the companies that the computer runs.
#pragma once
#include <cstdint>

// The load ratio of the company being planned: what its trains carry against
// what its stations offer. Set during a planning pass and 0 outside it; the
// stop planner raises it while no station offers value.
extern float g_AiLoadRatio;

// Gives the train a new route of two stops chosen by the planner.
void AiReplanTrainRoute(uint32_t trainId);
struct Train;
// Chooses the car list of a computer train at its current stop.
void AiAdjustStopConsist(Train* train);

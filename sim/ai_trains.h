// Trains of the companies that the computer runs.
#pragma once
#include <cstdint>

// Gives the train a new route of two stops chosen by the planner.
void AiReplanTrainRoute(uint32_t trainId);
struct Train;
// Chooses the car list of a computer train at its current stop.
void AiAdjustStopConsist(Train* train);

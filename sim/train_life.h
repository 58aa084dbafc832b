// Removing trains and resetting their figures.
#pragma once
#include <cstdint>

// Removes a train completely, units and route included.
void TrainDelete(uint32_t id);
// Clears the train's statistics for a new game date.
struct Train;
void TrainResetStatistics(Train* train);
// Total weight of all units and weight of the cars alone; then the cargo-17
// flag.
void TrainRecomputeWeight(Train* train);

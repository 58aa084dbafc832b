// Queries about trains.
#pragma once
#include <cstdint>

struct Train;

// All units of the train, counted along the unit chain from the lead unit.
int32_t TrainCountUnits(const Train* train);
// The station of the train's current stop, or of the first station stop after
// it when that stop is a waypoint; 0 when there is none.
uint32_t TrainCurrentStationId(const Train* train);

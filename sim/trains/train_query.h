// Queries about trains.
#pragma once
#include <cstdint>

struct Station;
struct Train;

// All units of the train, counted along the unit chain from the lead unit.
int32_t TrainCountUnits(const Train* train);
// The station of the train's current stop, or of the first station stop after
// it when that stop is a waypoint; 0 when there is none.
uint32_t TrainCurrentStationId(const Train* train);
// The record of TrainCurrentStationId's station; null for none (or a station
// that is gone).
Station* TrainCurrentStation(const Train* train);
// Stops with the waypoint bit.
int32_t TrainCountWaypoints(const Train* train);
// Index of the waypoint stop numbered n (0 the first in route order); -1 when
// the route has fewer waypoints.
int32_t TrainFindWaypoint(const Train* train, int32_t n);

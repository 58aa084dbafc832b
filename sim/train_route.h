// A train's route: a cycle of stops, each a station or a waypoint cell.
#pragma once
#include <cstdint>

#include "sim/route_stop.h"

struct Train;

// The current stop index is a signed byte, so a route holds at most this many.
constexpr uint32_t kMaxRouteStops = 128;

// Stop index of the train; no bounds test, callers stay below the count.
RouteStop* TrainGetStop(Train* train, uint32_t index);
// Inserts a stop at index (the front when out of range): a copy of the
// template when given, else a station or waypoint stop that takes the car
// list and options of the stop before it.
void TrainAddStop(Train* train, int32_t index, const RouteStop* stopTemplate, uint32_t station, int waypoint,
                  int32_t x, int32_t y);
// Makes stop index current (stop 0 when out of range).
void TrainSetCurrentStop(Train* train, int32_t index, int validate);
// The first route of a new train: the stops of the source train when it
// exists.
void TrainInitRoute(Train* train, uint32_t source);
// Checks the route against the track after track or station changes.
void TrainValidateRoute(Train* train);
// The map's fixed-consist option: trains run with the cars they were given and
// never load or unload.
bool FixedConsistOption();

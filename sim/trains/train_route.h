// A train's route: a cycle of stops, each a station or a waypoint cell, the
// route clipboard and the route length.
#pragma once
#include <cstdint>

#include "sim/trains/route_stop.h"

struct Station;
struct Train;

// The current stop index is a signed byte, so a route holds at most this many.
constexpr uint32_t kMaxRouteStops = 128;
// Stops the route clipboard of the game state holds.
constexpr uint32_t kRouteClipboardStops = 12;
// Car list entries of a stop.
constexpr int kStopCarListSize = 6;
constexpr uint8_t kStopWaypoint = 0x08;

inline bool StopIsWaypoint(const RouteStop* stop) { return (stop->flags & kStopWaypoint) != 0; }
inline int StopOptionA(const RouteStop* stop) { return (stop->flags >> 6) & 3; }
inline int StopOptionB(const RouteStop* stop) { return (stop->flags >> 4) & 3; }
// Valid entries of the car list; a count above the list (from a file, a
// template or the clipboard) reads as the whole list.
inline int StopCarCount(const RouteStop* stop) {
  return stop->car_count > kStopCarListSize ? kStopCarListSize : stop->car_count;
}

// Stop index of the train; no bounds test, callers stay below the count.
RouteStop* TrainGetStop(Train* train, uint32_t index);
// The current stop, or null when the train has none.
RouteStop* TrainCurrentStop(const Train* train);
// Null for a waypoint or a station that is gone, else the stop's station.
Station* TrainStopStation(Train* train, uint32_t index);
// Inserts a stop at index (the front when out of range): a copy of the
// template when given, else a station or waypoint stop that takes the car
// list and options of the stop before it. Refused when the route is full.
void TrainAddStop(Train* train, int32_t index, const RouteStop* stopTemplate, uint32_t station, int waypoint,
                  int32_t x, int32_t y);
// Makes stop index current (stop 0 when out of range); nothing without stops.
void TrainSetCurrentStop(Train* train, int32_t index, int validate);
// The first route of a new train: the stops of the source train when it
// exists, else one or two stations of its company.
void TrainInitRoute(Train* train, uint32_t source);
// After track or station changes: waypoints without track are removed.
void TrainValidateRoute(Train* train);
// Raised when the world changed under the trains' routes; the next movement
// step validates all routes.
extern int32_t g_RoutesNeedValidation;
// Checks every train's route (pool order) after track changes, and lowers
// the flag.
void TrainsValidateAllRoutes();
// Asks every train to plan its path again.
void TrainsMarkRoutesDirty();
// Copies the first stops (at most the clipboard's size) into the route
// clipboard; nothing for fewer than two stops.
void TrainCopyRoute(Train* train);
// Sum over the legs of the distance between consecutive stops plus 8.
void TrainComputeRouteLength(Train* train);
// Refreshes the train detail screen when it shows the train.
void TrainRefreshPanelIfShown(Train* train);
// The map's fixed-consist option: trains run with the cars they were given and
// never load or unload.
bool FixedConsistOption();

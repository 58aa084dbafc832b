/*
 * Answers questions about a train by walking its unit chain or its stop array, changing neither.
 * The station queries lead from the current stop to a station id and then to its record, while the
 * waypoint queries scan the stops in route order. A train without a stop array gets 0, null or -1.
 */
#include "sim/trains/train_query.h"

#include "sim/trains/route_stop.h"
#include "sim/stations/station.h"
#include "world/state/object_pools.h"

namespace {
constexpr uint8_t kStopWaypoint = 0x08;
}

int32_t TrainCountUnits(const Train* train) {
  // A damaged chain from a file ends after as many steps as there are units.
  uint32_t steps = PoolUsedCount(g_TrainUnitPool);
  int32_t units = 0;
  // A chain that loops back on itself in a pool of 5 used units gives 5 instead of running
  // forever.
  for (uint32_t at = train->lead_unit; steps && TrainUnitIsLive(at); at = GetTrainUnit(at)->next, --steps) ++units;
  return units;
}

uint32_t TrainCurrentStationId(const Train* train) {
  const int32_t count = train->stop_count;
  const int32_t current = train->current_stop;
  // This also turns away a route without stops, so the modulo below never divides by zero.
  if (current < 0 || current >= count) return 0;
  const RouteStop* stops = static_cast<const RouteStop*>(TrainStopArray(train->id));
  if (!stops) return 0;
  // A waypoint looks ahead, cyclically, for the first station stop.
  for (int32_t k = 0; k < count; ++k) {
    // With 3 stops and current 2 the order is 2, 0, 1.
    const RouteStop& stop = stops[(current + k) % count];
    if (!(stop.flags & kStopWaypoint)) return stop.station;
  }
  return 0;
}

Station* TrainCurrentStation(const Train* train) {
  const uint32_t id = TrainCurrentStationId(train);
  // The id is returned as the stop stores it and may name a station that is gone, hence the test
  // before the lookup.
  return id && StationIsLive(id) ? GetStation(id) : nullptr;
}

int32_t TrainCountWaypoints(const Train* train) {
  const RouteStop* stops = static_cast<const RouteStop*>(TrainStopArray(train->id));
  if (!stops) return 0;
  int32_t n = 0;
  for (int32_t i = 0; i < train->stop_count; ++i)
    if (stops[i].flags & kStopWaypoint) ++n;
  return n;
}

// With waypoints at stops 1 and 3, n = 1 gives 3 and n = 2 gives -1.
int32_t TrainFindWaypoint(const Train* train, int32_t n) {
  const RouteStop* stops = static_cast<const RouteStop*>(TrainStopArray(train->id));
  if (!stops || n < 0) return -1;
  int32_t seen = 0;
  for (int32_t i = 0; i < train->stop_count; ++i) {
    if (!(stops[i].flags & kStopWaypoint)) continue;
    if (seen == n) return i;
    ++seen;
  }
  return -1;
}

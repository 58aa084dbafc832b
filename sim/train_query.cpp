#include "sim/train_query.h"

#include "sim/route_stop.h"
#include "world/object_pools.h"

namespace {
constexpr uint8_t kStopWaypoint = 0x08;
}

int32_t TrainCountUnits(const Train* train) {
  // A damaged chain from a file ends after as many steps as there are units.
  uint32_t steps = PoolUsedCount(g_TrainUnitPool);
  int32_t units = 0;
  for (uint32_t at = train->lead_unit; steps && TrainUnitIsLive(at); at = GetTrainUnit(at)->next, --steps) ++units;
  return units;
}

uint32_t TrainCurrentStationId(const Train* train) {
  const int32_t count = train->stop_count;
  const int32_t current = train->current_stop;
  if (current < 0 || current >= count) return 0;
  const RouteStop* stops = static_cast<const RouteStop*>(TrainStopArray(train->id));
  if (!stops) return 0;
  // A waypoint looks ahead, cyclically, for the first station stop.
  for (int32_t k = 0; k < count; ++k) {
    const RouteStop& stop = stops[(current + k) % count];
    if (!(stop.flags & kStopWaypoint)) return stop.station;
  }
  return 0;
}

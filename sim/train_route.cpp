// The stop array is whole. Until route editing exists, a new stop ignores the
// map's stop template and options, no route length or consist is worked out,
// making a stop current only sets the index, and a train without a source
// starts without stops.
#include "sim/train_route.h"

#include <cstdlib>
#include <cstring>

#include "net/net_version.h"
#include "sim/sim_trace.h"
#include "sim/train.h"
#include "world/game_data_access.h"
#include "world/object_pools.h"

RouteStop* TrainGetStop(Train* train, uint32_t index) {
  return static_cast<RouteStop*>(TrainStopArray(train->id)) + index;
}

void TrainAddStop(Train* train, int32_t index, const RouteStop* stopTemplate, uint32_t station, int waypoint,
                  int32_t x, int32_t y) {
  const uint32_t count = train->stop_count;
  if (count >= kMaxRouteStops) return;
  if (index < 0 || static_cast<uint32_t>(index) > count) index = 0;
  const uint32_t at = static_cast<uint32_t>(index);
  RouteStop* old = count ? TrainGetStop(train, 0) : nullptr;
  RouteStop stop{};
  if (stopTemplate) {
    stop = *stopTemplate;
  } else {
    if (count) stop = old[(at + count - 1) % count];
    stop.flags = static_cast<uint8_t>((stop.flags & ~0x08) | (waypoint ? 0x08 : 0));
    stop.station = static_cast<uint16_t>(station);
    stop.waypoint_x = static_cast<uint16_t>(x);
    stop.waypoint_y = static_cast<uint16_t>(y);
  }
  RouteStop* stops = static_cast<RouteStop*>(std::malloc((count + 1) * sizeof(RouteStop)));
  if (!stops) return;
  if (at) std::memcpy(stops, old, at * sizeof(RouteStop));
  stops[at] = stop;
  if (count > at) std::memcpy(stops + at + 1, old + at, (count - at) * sizeof(RouteStop));
  std::free(old);
  TrainStopArray(train->id) = stops;
  if (count == 0) {
    train->stop_count = 1;
    TrainSetCurrentStop(train, 0, 1);
  } else {
    train->stop_count = static_cast<uint8_t>(count + 1);
    if (train->current_stop >= index && NetGetCommonVersion() > 9004) ++train->current_stop;
  }
}

void TrainSetCurrentStop(Train* train, int32_t index, int validate) {
  (void)validate;
  int32_t i = index >= 0 && index < train->stop_count ? index : 0;
  train->current_stop = static_cast<int8_t>(i);
}

void TrainInitRoute(Train* train, uint32_t source) {
  if (source == 0 || !TrainIsLive(source) || source == train->id) return;
  Train* from = GetTrain(source);
  for (uint32_t i = 0; i < from->stop_count; ++i) {
    RouteStop stop = *TrainGetStop(from, i);
    TrainAddStop(train, static_cast<int32_t>(i), &stop, 0, 0, 0, 0);
  }
}

// Nothing is checked until trains keep a path ring on the track; the call is
// announced to the observers.
void TrainValidateRoute(Train* train) { SimTrace("TrainValidateRoute", static_cast<int32_t>(train->id)); }

bool FixedConsistOption() { return FileHeaderBlock()[kHeaderFixedConsist] != 0; }

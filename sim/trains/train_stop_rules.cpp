#include "sim/trains/train_stop_rules.h"

#include <algorithm>

#include "sim/commands/command_record.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_route.h"
#include "world/buildings/cargo_query.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"

namespace {

// Whether every car of the list the editor does not offer is one of the
// stop's own cars, taken no more often than the stop holds it.
bool KeepsOnlyOwnCars(const uint8_t (&kinds)[6], const RouteStop& stop) {
  const int held = std::min<int>(stop.car_count, 6);
  for (uint8_t kind : kinds) {
    if (kind == kNoCarKind || CarKindOffered(kind)) continue;
    if (std::count(kinds, kinds + 6, kind) > std::count(stop.car_list, stop.car_list + held, kind)) return false;
  }
  return true;
}

}  // namespace

bool RouteStopTargetAccepted(uint32_t station, bool waypoint, int32_t x, int32_t y) {
  if (!waypoint) return StationInService(station) != nullptr;
  const MapCell* cell = MapCellOnMap(x, y);
  // Track, whatever the ground under it: the ground flag marks the towns'
  // street network, which track mostly does not cross.
  return cell && cell->track_piece && TrackPieceIsLive(cell->track_piece);
}

int32_t RouteStopLastPlace(const Train& train) { return train.stop_count; }

bool StopCarListAccepted(const uint8_t (&kinds)[6]) {
  int a = 0, b = 0;
  bool ended = false;
  for (uint8_t kind : kinds) {
    // A stop counts its cars and reads that many from the front.
    if (kind == kNoCarKind) {
      ended = true;
      continue;
    }
    if (ended || kind >= kCargoTypeCount) return false;
    a += kind == kSingleCarKindA;
    b += kind == kSingleCarKindB;
  }
  return a <= 1 && b <= 1;
}

bool CarKindOffered(int kind) {
  if (kind < 0 || kind >= kCargoTypeCount) return false;
  if (static_cast<int32_t>(g_CargoTypes[kind].firstYear) > static_cast<int32_t>(g_GameState.date.year)) return false;
  return !AlternateEconomy() || CargoDisplayType(kind) == kind;
}

bool StopCarKindsOffered(Train* train, uint8_t stop, const uint8_t (&kinds)[6]) {
  if (!train) return false;
  if (std::all_of(kinds, kinds + 6, [](uint8_t kind) { return kind == kNoCarKind || CarKindOffered(kind); }))
    return true;
  if (stop != kEveryStop) return stop < train->stop_count && KeepsOnlyOwnCars(kinds, *TrainGetStop(train, stop));
  // The list for every stop is the one of the station stop the editor shows.
  for (uint32_t i = 0; i < train->stop_count; ++i) {
    const RouteStop* s = TrainGetStop(train, i);
    if (RouteStopTakesCars(*s) && KeepsOnlyOwnCars(kinds, *s)) return true;
  }
  return false;
}

bool RouteStopTakesCars(const RouteStop& stop) { return !StopIsWaypoint(&stop); }

bool StopOptionValueAccepted(bool optionA, uint8_t value) {
  return value < (optionA ? kStopOptionAValues : kStopOptionBValues);
}

bool RouteLocked() { return FixedConsistOption(); }

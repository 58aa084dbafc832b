#include "sim/trains/train_stop_rules.h"

#include "sim/commands/command_record.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "sim/trains/train_route.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"

bool RouteStopTargetAccepted(uint32_t station, bool waypoint, int32_t x, int32_t y) {
  if (!waypoint) return StationInService(station) != nullptr;
  const MapCell* cell = MapCellOnMap(x, y);
  return cell && (cell->b3 & kCellGroundFlag) != 0;
}

bool StopCarListAccepted(const uint8_t (&kinds)[6]) {
  int a = 0, b = 0;
  for (uint8_t kind : kinds) {
    if (kind != kNoCarKind && kind >= kCargoTypeCount) return false;
    a += kind == kSingleCarKindA;
    b += kind == kSingleCarKindB;
  }
  return a <= 1 && b <= 1;
}

bool RouteStopTakesCars(const RouteStop& stop) { return !StopIsWaypoint(&stop); }

bool StopOptionValueAccepted(bool optionA, uint8_t value) {
  return value < (optionA ? kStopOptionAValues : kStopOptionBValues);
}

bool RouteLocked() { return FixedConsistOption(); }

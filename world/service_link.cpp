/*
 * Decides whether a station's catchment reaches a building, and takes a station's links out of the
 * buildings. ServiceLinkInRange measures from the station to the nearest served cell of the
 * building's footprint. RemoveStationLinks empties the station's own list if it is live, then
 * walks the building pool and unlinks it from each building's singly linked list.
 */
#include "world/service_link.h"

#include "platform/core/strutil.h"
#include "screens/build_tools.h"
#include "world/building.h"
#include "world/building_type.h"
#include "world/object_pools.h"

namespace {

constexpr uint16_t kFootprintServed = 0x043;  // solid and field cells

int32_t TruncatedDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return SaturateToInt(DistanceF(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                                 static_cast<float>(y1)));
}

}  // namespace

bool ServiceLinkInRange(const Building* b, const Building* s, int32_t* distance) {
  if (b->kind == 0 && b != s) return false;  // station buildings serve only themselves
  int32_t cx, cy, radius;
  if (s->station && StationIsLive(s->station)) {
    const Station* station = GetStation(s->station);
    cx = station->x;
    cy = station->y;
    radius = CatchmentRadius(station->size);
  } else {
    // Without a live station the preview anchor and type stand in for it; a negative x counts as
    // out of range.
    cx = PreviewStationAnchor.x;
    cy = PreviewStationAnchor.y;
    radius = CatchmentRadius(g_BuildingTypes[ClampBuildingType(PreviewStationType)].stationSize);
  }
  if (cx < 0) return false;
  // Spares distant buildings the scan of 100 cells; 11 is slack for the footprint's spread around
  // b->x, b->y.
  if (TruncatedDistance(cx, cy, b->x, b->y) > radius + 11) return false;
  const BuildingType& type = g_BuildingTypes[ClampBuildingType(b->type)];
  int32_t d = 9999;
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < 10; ++column)
      if (type.footprint[row][column] & kFootprintServed) {
        // The corner is row 9, column 9 of the footprint: with corner_x 50, column 7 lies at x 48.
        const int32_t e = TruncatedDistance(cx, cy, b->corner_x - (9 - column), b->corner_y - (9 - row));
        if (e < d) d = e;
      }
  if (d > radius) return false;
  if (distance) *distance = d;
  return true;
}

void RemoveStationLinks(uint32_t stationId) {
  if (StationIsLive(stationId)) {
    GetStation(stationId)->link_head = 0;
    GetStation(stationId)->link_count = 0;
  }
  if (!g_BuildingPool || !g_ServiceLinkPool) return;  // a world being released
  for (uint32_t b = PoolFirst(g_BuildingPool); b; b = PoolNext(g_BuildingPool, b)) {
    Building* building = GetBuilding(b);
    uint32_t prev = 0;
    for (uint32_t link = building->link_head; link; link = GetServiceLink(link)->next_of_building) {
      if (GetServiceLink(link)->station != stationId) {
        prev = link;
        continue;
      }
      const uint32_t next = GetServiceLink(link)->next_of_building;
      if (prev)
        GetServiceLink(prev)->next_of_building = next;
      else
        building->link_head = next;
      PoolFree(g_ServiceLinkPool, link);
      building->link_count = static_cast<int8_t>(building->link_count - 1);
      // Leaves before the loop would read the freed link, so one call removes at most one link per
      // building.
      break;
    }
  }
}

// Links nothing until catchments are linked building by building; stations
// keep the links they were given.
void RelinkStation(uint32_t stationId) { (void)stationId; }

/*
 * Keeps the records that tie stations to the buildings they serve, each sitting in two singly
 * linked lists, one headed in the station and one in the building. The Relink functions run the
 * range test over a whole pool and hand each hit to ServiceLinkAdd. The Remove functions drop the
 * list of the side being removed and free its records while taking them out of the other side's
 * lists. Adding does not look for an existing pair, so a rebuild has to remove first.
 */
#include "world/buildings/service_link.h"

#include "platform/core/strutil.h"
#include "world/buildings/building.h"
#include "world/buildings/building_type.h"
#include "world/buildings/station_networks.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"

namespace {

constexpr uint16_t kFootprintServed = 0x043;  // solid and field cells

int32_t TruncatedDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return SaturateToInt(DistanceF(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                                 static_cast<float>(y1)));
}

// A station's list runs through the next-of-station fields and names
// buildings; a building's list the other way round.
enum class Chain { kStation, kBuilding };

uint32_t NextOf(const ServiceLink* link, Chain chain) {
  return chain == Chain::kStation ? link->next_of_station : link->next_of_building;
}

void SetNext(ServiceLink* link, Chain chain, uint32_t next) {
  if (chain == Chain::kStation)
    link->next_of_station = next;
  else
    link->next_of_building = next;
}

// Unlinks and frees the first link of the list that names other; the head is
// passed by value because list heads are packed fields.
bool UnlinkFirst(uint32_t* head, Chain chain, uint32_t other) {
  // Stays 0 while the list's first link is at hand; a match there moves the caller's copy of the
  // head, which the caller must then store back.
  uint32_t prev = 0;
  for (uint32_t at = *head; at; at = NextOf(GetServiceLink(at), chain)) {
    ServiceLink* link = GetServiceLink(at);
    const uint32_t named = chain == Chain::kStation ? link->building : link->station;
    if (named != other) {
      prev = at;
      continue;
    }
    if (prev)
      SetNext(GetServiceLink(prev), chain, NextOf(link, chain));
    else
      *head = NextOf(link, chain);
    // The successor has been read by now, as the record must not be used once freed. Only the list
    // given by chain is mended; the other list may still name this id, so the callers drop that
    // list's head.
    PoolFree(g_ServiceLinkPool, at);
    return true;
  }
  return false;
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
    cx = g_PreviewStationAnchor.x;
    cy = g_PreviewStationAnchor.y;
    radius = CatchmentRadius(g_BuildingTypes[ClampBuildingType(g_PreviewStationType)].stationSize);
  }
  if (cx < 0) return false;
  // A coarse test spares distant buildings the scan of up to 100 cells: with radius 4, a distance
  // above 15 is already out.
  if (TruncatedDistance(cx, cy, b->x, b->y) > radius + 11) return false;
  const BuildingType& type = g_BuildingTypes[ClampBuildingType(b->type)];
  // Larger than any catchment radius, so a footprint without a served cell fails the radius test
  // below.
  int32_t d = 9999;
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < 10; ++column)
      if (type.footprint[row][column] & kFootprintServed) {
        // The corner is the cell of row 9, column 9, and the footprint extends towards lower
        // coordinates: with corner_x 50, column 0 lies at x 41.
        const int32_t e = TruncatedDistance(cx, cy, b->corner_x - (9 - column), b->corner_y - (9 - row));
        if (e < d) d = e;
      }
  if (d > radius) return false;
  if (distance) *distance = d;
  return true;
}

uint32_t ServiceLinkAdd(uint32_t building, uint32_t station, int32_t distance) {
  Building* b = GetBuilding(building);
  Station* s = GetStation(station);
  // The new record takes both old heads as its successors, so it is filled before either head
  // changes; a failed allocation leaves lists and counts as they were.
  ServiceLink link{static_cast<uint16_t>(building), static_cast<uint16_t>(station), static_cast<int16_t>(distance),
                   b->link_head, s->link_head};
  const uint32_t id = PoolAlloc(g_ServiceLinkPool, &link);
  if (!id) return 0;
  b->link_head = id;
  b->link_count = static_cast<int8_t>(b->link_count + 1);
  s->link_head = id;
  s->link_count += 1;
  return id;
}

void RemoveBuildingLinks(uint32_t building) {
  if (BuildingIsLive(building)) {
    Building* b = GetBuilding(building);
    b->link_head = 0;
    b->link_count = 0;
  }
  // A world being released drops its stations whole: unlinking each of its
  // buildings from every station would cost buildings times stations.
  if (!g_StationPool || !g_ServiceLinkPool || g_WorldReleaseDepth > 0) return;
  // Every station is walked because the building's own list was dropped above. One link is freed
  // per station, so a pair must not be linked twice.
  for (uint32_t sid = PoolFirst(g_StationPool); sid; sid = PoolNext(g_StationPool, sid)) {
    Station* s = GetStation(sid);
    uint32_t head = s->link_head;
    if (UnlinkFirst(&head, Chain::kStation, building)) {
      s->link_head = head;
      s->link_count -= 1;
    }
  }
}

void RemoveStationLinks(uint32_t station) {
  if (StationIsLive(station)) {
    Station* s = GetStation(station);
    s->link_head = 0;
    s->link_count = 0;
  }
  if (!g_BuildingPool || !g_ServiceLinkPool) return;  // a world being released
  for (uint32_t bid = PoolFirst(g_BuildingPool); bid; bid = PoolNext(g_BuildingPool, bid)) {
    Building* b = GetBuilding(bid);
    uint32_t head = b->link_head;
    if (UnlinkFirst(&head, Chain::kBuilding, station)) {
      b->link_head = head;
      b->link_count = static_cast<int8_t>(b->link_count - 1);
    }
  }
}

// The range test finds the anchor through house->station, so that field must already name this
// station; with no live station there, the preview's anchor would be measured.
void RelinkStation(uint32_t station) {
  const Station* s = GetStation(station);
  if (!BuildingIsLive(s->building)) return;
  const Building* house = GetBuilding(s->building);
  for (uint32_t bid = PoolFirst(g_BuildingPool); bid; bid = PoolNext(g_BuildingPool, bid)) {
    const Building* b = GetBuilding(bid);
    int32_t distance = 0;
    if (!b->destroyed && ServiceLinkInRange(b, house, &distance)) ServiceLinkAdd(bid, station, distance);
  }
}

void RelinkBuilding(uint32_t building) {
  const Building* b = GetBuilding(building);
  for (uint32_t sid = PoolFirst(g_StationPool); sid; sid = PoolNext(g_StationPool, sid)) {
    const Station* s = GetStation(sid);
    if (s->deleted || !BuildingIsLive(s->building)) continue;
    int32_t distance = 0;
    if (ServiceLinkInRange(b, GetBuilding(s->building), &distance)) ServiceLinkAdd(building, sid, distance);
  }
}

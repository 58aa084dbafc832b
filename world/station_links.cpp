// RelinkStation links nothing until catchments are computed from the
// buildings' footprints; stations then keep the links they were given.
#include "world/building.h"
#include "world/object_pools.h"
#include "world/service_link.h"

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
      break;
    }
  }
}

void RelinkStation(uint32_t stationId) { (void)stationId; }

/*
 * Takes one lot out of the building's chain, linked through next_of_source and ended by 0; the
 * previous id decides whether a neighbour or the chain's head is relinked.
 */
#include "world/building_production.h"

#include "world/object_pools.h"

CargoLot* BuildingUnlinkCargoLot(Building* building, uint32_t lotId) {
  CargoLot* lot = GetCargoLot(lotId);
  uint16_t prev = 0;
  for (uint16_t at = building->lot_head; at; at = GetCargoLot(at)->next_of_source) {
    if (at == lotId) {
      if (prev)
        GetCargoLot(prev)->next_of_source = lot->next_of_source;
      else
        building->lot_head = lot->next_of_source;
      break;
    }
    prev = at;
  }
  lot->next_of_source = 0;
  return lot;
}

// Production figures are not kept until buildings produce.
void BuildingDateReset(Building* building) { (void)building; }

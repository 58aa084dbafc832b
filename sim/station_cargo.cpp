/*
 * Cuts a lot out of a station's singly linked waiting list by walking from its head.
 */
#include "sim/station_cargo.h"

#include "world/object_pools.h"

void StationUnlinkCargoLot(Station* station, uint32_t lotId) {
  CargoLot* lot = GetCargoLot(lotId);
  uint16_t prev = 0;
  for (uint16_t at = station->lot_head; at; at = GetCargoLot(at)->next_waiting) {
    if (at == lotId) {
      if (prev)
        GetCargoLot(prev)->next_waiting = lot->next_waiting;
      else
        station->lot_head = lot->next_waiting;
      lot->next_waiting = 0;
      break;
    }
    prev = at;
  }
  // Cleared even when the walk did not find the lot.
  lot->waiting_at = 0;
}

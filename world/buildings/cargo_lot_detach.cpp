/*
 * Keeps the stations' waiting counters per cargo kind in step with the lots on offer. A lot with
 * waiting_at 0 counts at every station linked to its source building, and a lot waiting at a
 * station counts at that one alone, so detaching must follow the same split.
 */
#include "world/buildings/cargo_lot_detach.h"

#include "sim/stations/station_cargo.h"
#include "world/state/object_pools.h"

namespace {
void LowerWaiting(Station* station, int kind) {
  if (kind < 0 || kind >= kStationCargoKinds) return;
  // Stops at 0, because the uint16_t counter would otherwise wrap to 65535.
  if (station->waiting[kind]) station->waiting[kind] = static_cast<uint16_t>(station->waiting[kind] - 1);
}
}  // namespace

void CargoLotAttach(const CargoLot* lot) {
  const int kind = lot->kind;
  Building* source = GetBuilding(lot->source);
  if (!source || kind < 0 || kind >= kStationCargoKinds) return;
  for (uint32_t link = source->link_head; link; link = GetServiceLink(link)->next_of_building)
    if (Station* s = GetStation(GetServiceLink(link)->station))
      s->waiting[kind] = static_cast<uint16_t>(s->waiting[kind] + 1);
}

void CargoLotDetach(uint32_t lotId) {
  CargoLot* lot = GetCargoLot(lotId);
  int kind = lot->kind;
  if (lot->waiting_at == 0) {
    if (!BuildingIsLive(lot->source)) return;
    Building* source = GetBuilding(lot->source);
    for (uint32_t link = source->link_head; link; link = GetServiceLink(link)->next_of_building)
      if (Station* s = GetStation(GetServiceLink(link)->station)) LowerWaiting(s, kind);
    return;
  }
  if (!StationIsLive(lot->waiting_at)) return;
  Station* station = GetStation(lot->waiting_at);
  LowerWaiting(station, kind);
  // When the last waiting lot of this cargo goes, supply level 2 drops to 0; other levels stay.
  if (kind >= 0 && kind < kStationCargoKinds && station->waiting[kind] == 0 && station->supply_level[kind] == 2)
    station->supply_level[kind] = 0;
  StationUnlinkCargoLot(station, lotId);
}

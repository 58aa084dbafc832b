/*
 * Moves a unit's cargo lot to a station, delivered or left waiting, and derives a train's cargo 17
 * bit from the lots its units carry.
 */
#include "sim/trains/train_unit_cargo.h"

#include "sim/stations/cargo_delivery.h"
#include "sim/stations/cargo_lot.h"
#include "sim/stations/station.h"
#include "sim/stations/station_cargo.h"
#include "sim/trains/train.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_unit.h"
#include "world/state/object_pools.h"

int TrainUnitDeliverCargo(TrainUnit* unit, Station* station, CargoDeliveryFigures* figures, int keep) {
  *figures = CargoDeliveryFigures{};
  if (!unit->cargo_lot) return 0;
  CargoLotDeliver(station, unit->cargo_lot, figures, keep);
  if (!keep) unit->cargo_lot = 0;
  return 1;
}

void TrainUnitUnloadCargo(TrainUnit* unit, Station* station) {
  if (!unit->cargo_lot) return;
  StationLinkCargoLot(station, unit->cargo_lot);
  // A unit that kept the id would still count as loaded, and TrainUnitLoadCargo turns such units
  // away.
  unit->cargo_lot = 0;
}

// The route display follows the flag once routes are drawn.
void TrainUpdateCargo17Flag(Train* train) {
  bool carries = false;
  if (StationMapOption(3)) {
    ForEachTrainUnit(train, [&](TrainUnit* unit) {
      const uint32_t lot = unit->cargo_lot;
      // Liveness is tested before the lookup, so a stale id counts as no cargo.
      if (lot && CargoLotIsLive(lot) && GetCargoLot(lot)->kind == 17) carries = true;
      return !carries;
    });
  }
  train->flags = static_cast<uint8_t>(carries ? train->flags | kTrainCarriesCargo17 : train->flags & ~kTrainCarriesCargo17);
}

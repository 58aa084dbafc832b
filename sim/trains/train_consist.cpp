/*
 * Answers questions about a train's units by walking them from the lead with ForEachTrainUnit. A
 * unit counts as a car when its vehicle type's cargo kind is not kCargoNone.
 */
#include "sim/trains/train_consist.h"

#include "sim/stations/cargo_type.h"
#include "sim/trains/vehicle_type.h"

int TrainUnitCargoKind(const TrainUnit* unit) {
  return static_cast<uint8_t>(g_VehicleTypes[ClampVehicleType(unit->vehicle_type)].cargo);
}

int32_t TrainCountCars(const Train* train, int withoutSpecial) {
  int32_t n = 0;
  ForEachTrainUnit(train, [&](TrainUnit* unit) {
    const int kind = TrainUnitCargoKind(unit);
    if (kind != kCargoNone && (!withoutSpecial || (kind != 44 && kind != 45))) ++n;
    return true;
  });
  return n;
}

TrainUnit* TrainNthCar(const Train* train, int32_t n) {
  TrainUnit* found = nullptr;
  if (n < 1) return nullptr;
  ForEachTrainUnit(train, [&](TrainUnit* unit) {
    // The test short-circuits, so n drops only for cars: in engine, tender, car, car, n = 2 finds
    // the fourth unit.
    if (TrainUnitCargoKind(unit) != kCargoNone && --n == 0) found = unit;
    return found == nullptr;
  });
  return found;
}

int32_t TrainCountEmptyUnits(const Train* train) {
  int32_t n = 0;
  ForEachTrainUnit(train, [&](TrainUnit* unit) {
    if (!unit->cargo_lot) ++n;
    return true;
  });
  return n;
}

// Small queries over a train's cars: the units whose vehicle type carries a
// cargo kind, counted from 1 along the chain from the lead unit.
#pragma once
#include <cstdint>

#include "sim/trains/train.h"
#include "sim/trains/train_unit.h"
#include "world/state/object_pools.h"

// Calls f(unit) for the train's units from the lead to the last while f
// returns true. Unit ids are 16-bit: a longer chain read from a file is a
// loop and ends there.
template <class F>
void ForEachTrainUnit(const Train* train, F f) {
  int32_t steps = 0;
  for (uint32_t u = train->lead_unit; u && TrainUnitIsLive(u) && steps < 0x10000; ++steps) {
    TrainUnit* unit = GetTrainUnit(u);
    if (!f(unit)) return;
    u = unit->next;
  }
}

// Cars of the train; without special, cars of kinds 44 and 45 are left out.
int32_t TrainCountCars(const Train* train, int withoutSpecial);
// Units (engines included) that carry no lot.
int32_t TrainCountEmptyUnits(const Train* train);
// The n-th car (from 1), or null.
TrainUnit* TrainNthCar(const Train* train, int32_t n);
// The cargo kind of a unit's vehicle type (127 for engines and tenders).
int TrainUnitCargoKind(const TrainUnit* unit);

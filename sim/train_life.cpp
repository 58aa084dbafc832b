/*
 * Frees a train's record and resets or recomputes the figures kept in it. The statistics reset
 * takes its year and minute from the game state, while the weights are summed afresh over the
 * train's units, so they hold only until a unit's weight changes.
 */
#include "sim/train_life.h"

#include "sim/train.h"
#include "sim/train_money.h"
#include "sim/train_consist.h"
#include "sim/train_unit.h"
#include "sim/train_unit_cargo.h"
#include "sim/vehicle_type.h"
#include "world/game_state.h"
#include "world/object_pools.h"

// Lowers the owner's train count and frees the record and its route; its
// units, track claims and write-off go with the train code.
void TrainDelete(uint32_t id) {
  if (!TrainIsLive(id)) return;
  Train* t = GetTrain(id);
  if (CompanyIsLive(t->owner) && GetCompany(t->owner)->train_count > 0) --GetCompany(t->owner)->train_count;
  // The stop array is looked up by train id, so it goes before the id returns to the pool.
  FreeAndClear(&TrainStopArray(id));
  PoolFree(g_TrainPool, id);
}

void TrainResetStatistics(Train* train) {
  TrainShiftRevenueYears(train);
  train->year_built = g_GameState.date.year;
  train->engine_year = g_GameState.date.year;
  train->cached_load_minute = 0;
  train->distance_per_minute = 0;
  train->step_start_minute = 0;
  train->wait_until = 0;
  train->last_tick_minute = g_GameState.clock;
  train->departure_minute = g_GameState.clock;
}

void TrainRecomputeWeight(Train* train) {
  uint32_t total = 0, cars = 0;
  ForEachTrainUnit(train, [&](TrainUnit* unit) {
    const uint32_t w = TrainUnitWeight(unit);
    total += w;
    // Units of other kinds count only toward the total.
    if (g_VehicleTypes[ClampVehicleType(unit->vehicle_type)].kind == kVehicleCar) cars += w;
    return true;
  });
  train->total_weight = total;
  train->car_weight = cars;
  TrainUpdateCargo17Flag(train);
}

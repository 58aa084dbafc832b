// Trains do not move yet: each stays where it is, and entering a cell
// records only the cell, until train movement exists.
#include "sim/train_move.h"

#include "sim/train.h"
#include "sim/train_consist.h"
#include "sim/train_units.h"
#include "world/object_pools.h"

void TrainMove(Train*, uint32_t, int) {}

void TrainEnterCell(Train* train, int32_t x, int32_t y) {
  train->last_cell_x = static_cast<int16_t>(x);
  train->last_cell_y = static_cast<int16_t>(y);
}

void TrainResetCellStats(Train* train) {
  train->trip_cells = 0;
  train->departed = 0;
}

void TrainStepLeadUnit(Train* train, int32_t x, int32_t y, int32_t ringIndex) {
  if (TrainUnitIsLive(train->lead_unit)) TrainUnitStep(GetTrainUnit(train->lead_unit), x, y, ringIndex);
}

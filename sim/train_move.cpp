// Trains do not move yet: each stays where it is, and entering a cell
// records only the cell, until train movement exists.
#include "sim/train_move.h"

#include "sim/train.h"

void TrainMove(Train*, uint32_t, int) {}

void TrainEnterCell(Train* train, int32_t x, int32_t y) {
  train->last_cell_x = static_cast<int16_t>(x);
  train->last_cell_y = static_cast<int16_t>(y);
}

void TrainResetCellStats(Train* train) {
  train->trip_cells = 0;
  train->departed = 0;
}

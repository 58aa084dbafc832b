// Train movement.
#pragma once
#include <cstdint>

struct Train;

// One movement step of a train over that many game minutes; it may delete
// the train.
void TrainMove(Train* train, uint32_t minutes, int update);
// The lead unit entered the cell: the train's per-cell statistics.
void TrainEnterCell(Train* train, int32_t x, int32_t y);
// A new trip begins: the trip's cell counts start again.
void TrainResetCellStats(Train* train);
// Puts a lifted train back: its lead unit steps onto the cell and ring index
// it was lifted from.
void TrainStepLeadUnit(Train* train, int32_t x, int32_t y, int32_t ringIndex);

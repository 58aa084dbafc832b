// Train movement: one step of a train over the minutes that passed, its stop
// and start logic, the speed approach, and the per-cell statistics.
#pragma once
#include <cstdint>

struct Train;

// One movement step of a train over that many game minutes; it may delete
// the train (a crashed train whose time is up).
void TrainMove(Train* train, uint32_t minutes, int update);
// Recovery from a breakdown or robbery, the stop waits and departure, and
// the speed's approach to its target.
void TrainTickState(Train* train, uint32_t now);
// 1 when the train may move now: it is released from its halt.
int32_t TrainTryDepart(Train* train);
// The lead unit entered the cell: the train's per-cell statistics.
void TrainEnterCell(Train* train, int32_t x, int32_t y);
// A new trip begins: the trip's cell counts start again.
void TrainResetCellStats(Train* train);
// The priority the train holds track with against other trains.
void TrainUpdateEffectiveMode(Train* train);
// Places the lead unit at (x, y) and the ring index (a lifted train put back).
void TrainStepLeadUnit(Train* train, int32_t x, int32_t y, int32_t ringIndex);

// Train operations that game commands run.
#pragma once
#include <cstdint>

struct Train;

// 1 when the train stands at a stop in its stop procedure (halted with halt
// state 2, 3, 4, 6 or 9); otherwise whether it is being built.
int TrainIsStopped(const Train* train);
// Run mode 0..3; nothing for a crashed, broken-down or out-of-service train.
void TrainSetRunMode(Train* train, uint8_t mode);
void TrainSetSpeedSetting(Train* train, float percent);
// Options A and B (0..3) of stop index, which lies below the stop count.
void TrainSetStopOptionA(Train* train, uint32_t index, uint8_t value);
void TrainSetStopOptionB(Train* train, uint32_t index, uint8_t value);
// Removes stop index (below the stop count).
void TrainRemoveStop(Train* train, uint32_t index);
// A new engine of the model; free posts its price back.
void TrainReplaceEngine(Train* train, uint32_t model, int free);
// Number of trains of the same owner before it in the train pool's order.
uint32_t TrainOrdinal(const Train* train);

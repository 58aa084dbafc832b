// Train operations that game commands run.
#pragma once
#include <cstdint>

struct Train;

// 1 when the train stands at a stop in its stop procedure (halted with halt
// state 2, 3, 4, 6 or 9); otherwise whether it is being built.
int TrainIsStopped(const Train* train);
// Run mode 0..3; nothing for a train TrainRunModeOffered refuses.
void TrainSetRunMode(Train* train, uint8_t mode);
void TrainSetSpeedSetting(Train* train, float percent);
// The train screen's throttle sets the speed only while game rule 9 is on;
// without it the lever stays where it is.
bool TrainThrottleOffered();
// Options A and B (0..3) of stop index, which lies below the stop count.
void TrainSetStopOptionA(Train* train, uint32_t index, uint8_t value);
void TrainSetStopOptionB(Train* train, uint32_t index, uint8_t value);
// The text that names option A's value (0..3) wherever a stop's option A
// button is labelled: one table, so the label drawn with the row and the one
// a command sets read alike.
int32_t StopOptionAText(uint32_t option);
// Takes stop index (below the stop count) out of the array; the same stop
// stays current, or the next one when the current stop goes.
void TrainDeleteStopAt(Train* train, uint32_t index);
// Removes stop index (below the stop count); a train left without stops is
// halted, unable to go on.
void TrainRemoveStop(Train* train, uint32_t index);
// Under map option 3 the car lists along the route follow the stations that
// handle cargo kind 17: other stops take the list of the stop before them.
void TrainUpdateConsistDisplay(Train* train);
// The station at the lead unit's cell, or 0 (also off the map).
uint32_t TrainStationUnderLead(const Train* train);
// A new engine of the model; free posts its price back.
void TrainReplaceEngine(Train* train, uint32_t model, int free);
// Number of trains of the same owner before it in the train pool's order.
uint32_t TrainOrdinal(const Train* train);

// Train movement.
#pragma once
#include <cstdint>

struct Train;

// One movement step of a train over that many game minutes; it may delete
// the train.
void TrainMove(Train* train, uint32_t minutes, int update);

// Trains do not move yet: each stays where it is until train movement exists.
#include "sim/train_move.h"

void TrainMove(Train*, uint32_t, int) {}

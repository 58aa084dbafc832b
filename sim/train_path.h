// A train's path ring, its claim on the track pieces along it, and halts.
#pragma once
#include <cstdint>

struct Train;

// Halts (halted = 1) or releases the train with a halt detail and state; a
// release into state 0 resumes a pending stop state after a 1000-minute wait.
void TrainSetHalt(Train* train, int32_t halted, int32_t detail, int32_t state);

#include "sim/train_path.h"

#include "sim/train.h"

// Keeps the halt fields of the record; the holder slots along the train's
// claimed cells stay as they are until trains keep a path ring.
void TrainSetHalt(Train* train, int32_t halted, int32_t detail, int32_t state) {
  if (state == 0 && train->pending_halt_state >= 2) {
    state = train->pending_halt_state;
    halted = 1;
    train->wait_until = train->last_tick_minute + 1000;
  }
  train->pending_halt_state = 0;
  train->halt_detail = static_cast<uint8_t>(detail);
  train->halt_state = static_cast<uint8_t>(state);
  train->halted = static_cast<uint8_t>(halted);
}

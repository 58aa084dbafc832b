// The receiving side of the lock-step command batches.
#pragma once
#include <cstdint>

// Sequence numbers of the batches received (10 rows of 10), 0 empty.
extern uint32_t BatchIdHistory[100];

void CommandClearBatchHistory();

// The minute up to which the clock may run; 0 until a batch announces one.
uint32_t CommandGetTickHorizon();
void CommandSetTickHorizon(uint32_t minute);
// Cleared at a scenario start: a command of this machine awaits its batch.
extern uint32_t g_CommandOwnPending;
// Set at a scenario start: the host sends the next batch at once.
extern uint32_t g_CommandBatchSendDue;

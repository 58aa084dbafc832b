// The receiving side of the lock-step command batches.
#pragma once
#include <cstdint>

// Sequence numbers of the batches received (10 rows of 10), 0 empty.
extern uint32_t BatchIdHistory[100];

void CommandClearBatchHistory();

#include "sim/command_batch.h"

#include <cstring>

uint32_t BatchIdHistory[100];

void CommandClearBatchHistory() { std::memset(BatchIdHistory, 0, sizeof BatchIdHistory); }

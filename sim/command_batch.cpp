/*
 * Keeps the lock-step state: batch numbers, two flags and the clock's horizon.
 */
#include "sim/command_batch.h"

#include <cstring>

#include "world/game_state.h"

uint32_t BatchIdHistory[100];

void CommandClearBatchHistory() { std::memset(BatchIdHistory, 0, sizeof BatchIdHistory); }

namespace {
uint32_t g_TickHorizon = 0;
}
uint32_t g_CommandOwnPending = 0;
uint32_t g_CommandBatchSendDue = 0;

// A stored 0 means unset, so the current clock is returned instead.
uint32_t CommandGetTickHorizon() { return g_TickHorizon ? g_TickHorizon : g_GameState.clock; }
void CommandSetTickHorizon(uint32_t minute) { g_TickHorizon = minute; }

// Commands are not executed yet: the pump only holds its guard, and due
// commands wait in the ready queue until the command executor exists.
#include "sim/command_queue.h"

#include <cstring>

#include "world/game_state.h"
#include "world/object_pools.h"
#include "world/rosters.h"

int32_t g_CommandPumpGuard = 0;
uint32_t g_OwnCommandMinute = 0;

void CommandPumpQueue() {
  if (g_CommandPumpGuard) return;
  g_CommandPumpGuard = 1;
  g_CommandPumpGuard = 0;
}

uint32_t CommandNextDueTick() {
  if (!g_QueuedCommandPool || PoolUsedCount(g_QueuedCommandPool) == 0) return 0;
  if (NetPlayerCount() < 2) return g_GameState.clock;
  const void* command = QueuedCommandBuffer(PoolFirst(g_QueuedCommandPool));
  if (!command) return 0;
  uint32_t executeAt;
  std::memcpy(&executeAt, static_cast<const uint8_t*>(command) + 8, 4);
  return executeAt;
}

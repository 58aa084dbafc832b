#include "sim/command_queue.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/lobby.h"
#include "net/net_message.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "sim/command_batch.h"
#include "sim/command_byteorder.h"
#include "sim/command_execute.h"
#include "sim/command_sender.h"
#include "sim/game_clock.h"
#include "ui/ui_repaint.h"
#include "world/game_state.h"
#include "world/object_pools.h"

int32_t InGameFlag = 0;
int32_t BatchSendEnabled = 0;
int32_t ImmediateSpeedCommands = 0;
int32_t g_CommandPumpGuard = 0;
uint32_t g_OwnCommandMinute = 0;

namespace {

bool g_RunGuard = false;

bool InNetworkPlay() { return NetGetPlayerCount() > 1; }

// The heap copy of a queued command: the command's size bytes, then its
// origin.
void* HeapCopy(const GameCommand* command, const CommandOrigin& origin) {
  const uint32_t size = command->size;
  uint8_t* copy = static_cast<uint8_t*>(std::malloc(size + sizeof origin));
  if (!copy) return nullptr;
  std::memcpy(copy, command, size);
  std::memcpy(copy + size, &origin, sizeof origin);
  return copy;
}

// Appends a heap copy of a command to a queue pool, its buffer kept in the
// side table; false when the pool is full. The pool doubles when it fills, so
// that a long queue costs as much per command as a short one.
bool Append(RecordPool* pool, void*& (*buffer)(uint32_t), const GameCommand* command, const CommandOrigin& origin) {
  void* copy = HeapCopy(command, origin);
  if (!copy) return false;
  if (PoolUsedCount(pool) + 1 >= pool->capacity && pool->capacity < kPoolMaxCapacity)
    PoolGrow(pool, pool->capacity);
  QueuedCommand record{};
  uint32_t id = PoolAlloc(pool, &record);
  if (!id) {
    std::free(copy);
    return false;
  }
  buffer(id) = copy;
  return true;
}

}  // namespace

void CommandSubmit(const GameCommand* command) {
  const uint32_t size = command->size;
  // Anything else could neither be queued whole nor carried in a batch.
  if (size < kCommandHeaderSize || size > kCommandMaxSize) return;
  std::vector<uint8_t> bytes(size);
  std::memcpy(bytes.data(), command, size);
  GameCommand* c = reinterpret_cast<GameCommand*>(bytes.data());
  SwapGameCommand(c, c);

  if (InNetworkPlay()) {
    cdv::WriteLE32(&c->type, c->type);
    cdv::WriteLE32(&c->size, c->size);
    cdv::WriteLE32(&c->execute_at, c->execute_at);
    if (!NetIsHost()) {
      g_CommandOwnPending = 1;
      NetSendMessage(kNetMessageCommand, static_cast<uint32_t>(NetGetHostId()), c, size);
    } else {
      CommandQueueForBatch(c);
      g_OwnCommandMinute = CommandBatchMinute();
    }
    return;
  }
  CommandQueueLocal(c);
  AdvanceGameClock(0);
}

void CommandQueueLocal(GameCommand* command) { CommandQueueLocalFrom(command, CommandOrigin()); }

void CommandQueueLocalFrom(GameCommand* command, const CommandOrigin& origin, bool report) {
  SwapGameCommand(command, command, report);
  if (command->type == kCmdSetGameSpeed && ImmediateSpeedCommands) {
    CommandExecute(command);
    return;
  }
  if (command->size < kCommandHeaderSize || command->size > kCommandMaxSize) return;
  Append(g_QueuedCommandPool, QueuedCommandBuffer, command, origin);
}

CommandOrigin CommandOriginOf(const GameCommand* queued) {
  CommandOrigin origin;
  std::memcpy(&origin, reinterpret_cast<const uint8_t*>(queued) + queued->size, sizeof origin);
  return origin;
}

void CommandRunDue() {
  if (g_RunGuard) return;
  g_RunGuard = true;
  {
    RepaintHold hold;
    const bool network = InNetworkPlay();
    while (uint32_t id = PoolFirst(g_QueuedCommandPool)) {
      GameCommand* c = static_cast<GameCommand*>(QueuedCommandBuffer(id));
      if (network && c->execute_at > g_GameState.clock) break;
      if (!network || CommandActsForSender(c, CommandOriginOf(c))) CommandExecute(c);
      // A command that ended network play has emptied the queues meanwhile;
      // the id may then stand for a newer command.
      if (PoolFirst(g_QueuedCommandPool) == id && QueuedCommandBuffer(id) == c) DeleteQueuedCommand(id);
    }
  }
  g_RunGuard = false;
  UiUpdateScreen(1, 0);
}

void CommandPumpQueue() {
  if (g_CommandPumpGuard) return;
  g_CommandPumpGuard = 1;
  if (InGameFlag)
    CommandRunDue();
  else
    RunLobbyMessages();
  g_CommandPumpGuard = 0;
}

uint32_t CommandNextDueTick() {
  const GameCommand* first = CommandQueueFirst();
  if (!first) return 0;
  return InNetworkPlay() ? first->execute_at : g_GameState.clock;
}

const GameCommand* CommandQueueFirst() {
  // The queues exist from start-up on; before that nothing is queued.
  if (!g_QueuedCommandPool) return nullptr;
  uint32_t id = PoolFirst(g_QueuedCommandPool);
  return id ? static_cast<const GameCommand*>(QueuedCommandBuffer(id)) : nullptr;
}

void CommandQueuePopFirst() { DeleteQueuedCommand(PoolFirst(g_QueuedCommandPool)); }

const GameCommand* CommandBatchQueueFirst() {
  uint32_t id = PoolFirst(g_OutgoingCommandPool);
  return id ? static_cast<const GameCommand*>(OutgoingCommandBuffer(id)) : nullptr;
}

void CommandBatchQueuePopFirst() { DeleteOutgoingCommand(PoolFirst(g_OutgoingCommandPool)); }

bool CommandBatchQueueAppend(const GameCommand* command, const CommandOrigin& origin) {
  return Append(g_OutgoingCommandPool, OutgoingCommandBuffer, command, origin);
}

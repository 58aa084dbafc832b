#include "sim/commands/command_queue.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "sim/clock/game_clock.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_byteorder.h"
#include "sim/commands/command_execute.h"
#include "sim/commands/command_sender.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"

int32_t InGameFlag = 0;
int32_t BatchSendEnabled = 0;
int32_t ImmediateSpeedCommands = 0;
int32_t g_CommandPumpGuard = 0;
uint32_t g_OwnCommandMinute = 0;

namespace {

bool g_RunGuard = false;

bool InNetworkPlay() { return NetGetPlayerCount() > 1; }

// Whether a command of network play came from this machine: the host's own
// are marked as such, the others carry their sender.
bool FromThisMachine(const CommandOrigin& origin) {
  return origin.host ? NetIsHost() != 0 : origin.sender == NetGetOwnPlayerId();
}

// The origins of the commands of the ready and the outgoing queue, by record
// id. A record that no append made (none but a test's) counts as the host's.
std::vector<CommandOrigin> g_ReadyOrigins, g_OutgoingOrigins;

CommandOrigin OriginAt(const std::vector<CommandOrigin>& origins, uint32_t id) {
  return id < origins.size() ? origins[id] : CommandOrigin();
}
void ForgetOrigin(std::vector<CommandOrigin>& origins, uint32_t id) {
  if (id < origins.size()) origins[id] = CommandOrigin();
}

// A heap copy of size bytes, or null.
void* HeapCopy(const void* bytes, uint32_t size) {
  void* copy = std::malloc(size);
  if (copy) std::memcpy(copy, bytes, size);
  return copy;
}

// Appends a heap copy of a command to a queue pool, its buffer kept in the
// side table; false when the pool is full. The pool doubles when it fills, so
// that a long queue costs as much per command as a short one.
bool Append(RecordPool* pool, void*& (*buffer)(uint32_t), std::vector<CommandOrigin>& origins,
            const GameCommand* command, const CommandOrigin& origin) {
  void* copy = HeapCopy(command, command->size);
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
  if (origins.size() <= id) origins.resize(id + 1);
  origins[id] = origin;
  return true;
}

}  // namespace

CommandSubmitObserver g_CommandSubmitObserver = nullptr;

void CommandSubmit(const GameCommand* command) {
  if (g_CommandSubmitObserver) g_CommandSubmitObserver(command);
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
  Append(g_QueuedCommandPool, QueuedCommandBuffer, g_ReadyOrigins, command, origin);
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
      // A command refused, by its sender's rights or by its own checks, is
      // said once with who sent it, and told to the sender's screen; what it
      // is and whom it concerns are read first, as a command that ends
      // network play frees it.
      const CommandOrigin origin = OriginAt(g_ReadyOrigins, id);
      const uint32_t type = c->type;
      const int32_t player = CommandSenderPlayer(origin);
      const int32_t company = CommandActingCompany(c);
      const bool acts = !network || CommandActsForSender(c, origin);
      // The sender's screen hears of its own command taken; it gets a copy,
      // for the same reason.
      std::vector<uint8_t> own;
      if (!network || FromThisMachine(origin))
        own.assign(reinterpret_cast<const uint8_t*>(c), reinterpret_cast<const uint8_t*>(c) + c->size);
      if (acts && CommandExecute(c)) {
        if (!own.empty()) g_ViewNotify.OwnCommandTaken(reinterpret_cast<const GameCommand*>(own.data()));
      } else {
        int32_t reason = kTextCommandNoLongerApplies;
        const RefusalValues* values = nullptr;
        if (acts) {
          reason = CommandRefusalText();
          values = &CommandRefusalValues();
        } else if (company) {
          reason = kTextNoLongerChairman;  // the chair went to another meanwhile, most likely
        }
        CommandReportRefusal(type, origin.host ? NetGetHostId() : static_cast<int32_t>(origin.sender), player, company,
                             reason, values);
      }
      // A command that ended network play has emptied the queues meanwhile;
      // the id may then stand for a newer command.
      if (PoolFirst(g_QueuedCommandPool) == id && QueuedCommandBuffer(id) == c) {
        ForgetOrigin(g_ReadyOrigins, id);
        DeleteQueuedCommand(id);
      }
    }
  }
  g_RunGuard = false;
  g_ViewNotify.UiUpdateScreen(1, 0);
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

CommandOrigin CommandQueueFirstOrigin() {
  return g_QueuedCommandPool ? OriginAt(g_ReadyOrigins, PoolFirst(g_QueuedCommandPool)) : CommandOrigin();
}

void CommandQueuePopFirst() {
  const uint32_t id = PoolFirst(g_QueuedCommandPool);
  ForgetOrigin(g_ReadyOrigins, id);
  DeleteQueuedCommand(id);
}

const GameCommand* CommandBatchQueueFirst() {
  uint32_t id = PoolFirst(g_OutgoingCommandPool);
  return id ? static_cast<const GameCommand*>(OutgoingCommandBuffer(id)) : nullptr;
}

CommandOrigin CommandBatchQueueFirstOrigin() { return OriginAt(g_OutgoingOrigins, PoolFirst(g_OutgoingCommandPool)); }

void CommandBatchQueuePopFirst() {
  const uint32_t id = PoolFirst(g_OutgoingCommandPool);
  ForgetOrigin(g_OutgoingOrigins, id);
  DeleteOutgoingCommand(id);
}

bool CommandBatchQueueAppend(const GameCommand* command, const CommandOrigin& origin) {
  return Append(g_OutgoingCommandPool, OutgoingCommandBuffer, g_OutgoingOrigins, command, origin);
}

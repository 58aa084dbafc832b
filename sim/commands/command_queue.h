// The command queues: commands waiting for their minute (the ready queue),
// commands the host will put into its next batch (the outgoing queue) and
// batches received before their predecessor (the held batches). Each is a
// linked pool used in its linked order: appended at the tail, taken from the
// head.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"
#include "sim/commands/command_record.h"

// Records of the queues. They stay in memory; the heap copy each one owns is
// held in a side table by record id.
#pragma pack(push, 1)
struct QueuedCommand {
  uint32_t command_ref;  // stands for the heap copy of the command
};

struct HeldCommandBatch {
  uint32_t length;
  uint32_t copy_ref;  // stands for the heap copy of the batch
};
#pragma pack(pop)
CDV_RECORD_SIZE(QueuedCommand, 4);
CDV_RECORD_SIZE(HeldCommandBatch, 8);

// Set when a game starts (the lobby's start command); while 0 the pump runs
// the lobby's commands instead of the game's.
extern int32_t InGameFlag;
// The lock-step flag: set when a scenario starts or a game is loaded; while
// set, the host's batches carry execution minutes and horizons.
extern int32_t BatchSendEnabled;
// While set, a game-speed command runs as soon as it is queued.
extern int32_t ImmediateSpeedCommands;

// Submits a command in memory order; the caller's buffer is neither kept nor
// changed. Alone, the command runs before this returns, unless commands are
// running already (then it runs with the next pump); in a network game it
// goes to the host and runs on every machine at the minute of its batch.
void CommandSubmit(const GameCommand* command);
// Hears every command submitted, in memory order, before it is sent; nothing
// listens in play (the tests record what the screens send).
using CommandSubmitObserver = void (*)(const GameCommand* command);
extern CommandSubmitObserver g_CommandSubmitObserver;
// Queues a command given in wire order; it is converted to memory order in
// place. A game-speed command runs at once while ImmediateSpeedCommands is set.
void CommandQueueLocal(GameCommand* command);

// Who a queued command acts for in network play: the player who sent it, and
// whether it is the host's own (which the host alone checked). Every machine
// checks the other players' commands again when they run, against the world
// as it then stands.
struct CommandOrigin {
  uint32_t sender = 0;
  bool host = true;
};
// CommandQueueLocal for a command of a known origin; with report false a size
// that does not match the type's layout is not written (see SwapGameCommand).
void CommandQueueLocalFrom(GameCommand* command, const CommandOrigin& origin, bool report = true);

// Runs the due commands: all queued ones alone, those whose minute has come
// in a network game. Nothing while it runs already.
void CommandRunDue();
// Runs the due game commands, or the lobby's before a game starts. Nothing
// while it runs already.
void CommandPumpQueue();
// Set while the pump runs: the clock stands still meanwhile.
extern int32_t g_CommandPumpGuard;
// The minute by which this machine's last own command will have run; the
// frame tick hurries the clock toward the horizon while it lies ahead.
extern uint32_t g_OwnCommandMinute;
// The minute the first queued command is due: 0 when none is queued; the
// clock when alone (everything queued is due).
uint32_t CommandNextDueTick();

// Heads of the ready queue and of the outgoing queue (null when empty), and
// their removal.
const GameCommand* CommandQueueFirst();
void CommandQueuePopFirst();
const GameCommand* CommandBatchQueueFirst();
void CommandBatchQueuePopFirst();
// The origins of those heads (the host's own when a queue is empty).
CommandOrigin CommandQueueFirstOrigin();
CommandOrigin CommandBatchQueueFirstOrigin();
// Appends a heap copy of a command (size bytes) to the outgoing queue;
// false when the queue is full.
bool CommandBatchQueueAppend(const GameCommand* command, const CommandOrigin& origin = CommandOrigin());

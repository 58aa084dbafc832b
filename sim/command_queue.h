// Records of the command queues and the pump that runs due commands. The
// records stay in memory; the heap copy each one owns is held in a side table
// by record id.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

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

// Set while CommandPumpQueue runs; the clock does not move meanwhile.
extern int32_t g_CommandPumpGuard;
// The minute by which this machine's last own command will have executed.
extern uint32_t g_OwnCommandMinute;

// Executes the due commands (the lobby's before the game has started).
void CommandPumpQueue();
// 0 when the ready queue is empty; else the minute its first command is due
// (in single-player play the clock: everything queued is due).
uint32_t CommandNextDueTick();

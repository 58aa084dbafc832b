// Records of the command queues. They stay in memory; the heap copy each
// one owns is held in a side table by record id.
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

// A packet held back to imitate a slow link. It stays in memory; its heap
// copy is held in a side table by record id.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct DelayedPacket {
  uint32_t destination;
  uint32_t length;
  uint32_t copy_ref;  // stands for the heap copy of the packet
  uint32_t due;       // ticks
};
#pragma pack(pop)
CDV_RECORD_SIZE(DelayedPacket, 16);

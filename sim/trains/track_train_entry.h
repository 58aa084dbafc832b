// One entry of a track piece's list of the trains that claim it.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct TrackTrainEntry {
  uint8_t exit_side;
  uint16_t train;
  uint16_t next;
};
#pragma pack(pop)
CDV_RECORD_SIZE(TrackTrainEntry, 5);
CDV_FIELD_AT(TrackTrainEntry, train, 1);
CDV_FIELD_AT(TrackTrainEntry, next, 3);

inline void SwapRecord(TrackTrainEntry& r) {
  CDV_SWAP(r, train);
  CDV_SWAP(r, next);
}

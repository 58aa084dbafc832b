// A shareholders' vote on an offer to buy a company.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct MergerVote {
  uint32_t id;
  uint16_t offering;
  uint16_t target;
  uint16_t price;  // whole dollars per share
  uint8_t answered[32];
  uint8_t yes[32];
};
#pragma pack(pop)
CDV_RECORD_SIZE(MergerVote, 74);
CDV_FIELD_AT(MergerVote, price, 8);
CDV_FIELD_AT(MergerVote, answered, 10);
CDV_FIELD_AT(MergerVote, yes, 42);

inline void SwapRecord(MergerVote& r) {
  CDV_SWAP(r, id);
  CDV_SWAP(r, offering);
  CDV_SWAP(r, target);
  CDV_SWAP(r, price);
}

// A shareholders' vote on a player's bid for a company's chair.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct ChairmanVote {
  uint32_t id;
  uint16_t company;
  uint16_t candidate;
  uint8_t answered[32];  // per player slot: 1 = no answer awaited
  uint8_t yes[32];
};
#pragma pack(pop)
CDV_RECORD_SIZE(ChairmanVote, 72);
CDV_FIELD_AT(ChairmanVote, answered, 8);
CDV_FIELD_AT(ChairmanVote, yes, 40);

inline void SwapRecord(ChairmanVote& r) {
  CDV_SWAP(r, id);
  CDV_SWAP(r, company);
  CDV_SWAP(r, candidate);
}

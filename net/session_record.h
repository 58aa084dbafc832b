// The set-up of a game that every machine of a session agrees on: the chosen
// map, the options and the start positions. Saved inside every game file.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct SessionSlot {
  uint8_t character_row;  // 1..40, 0 none
  int8_t human_index;     // into the network players; negative: no human
  int8_t computer_index;  // negative: none
  uint8_t flags;          // bit 7 occupied
};

struct SessionRecord {
  uint8_t computer_opponents;
  uint8_t preset;
  char title[31];
  uint8_t saved_game;
  int16_t start_year;  // 0: the map's own
  uint32_t file_checksum;
  uint8_t player_limits[6];
  uint32_t seed;
  uint8_t options;  // bits 2-0 level A, 5-3 level B, 6 unrestricted play
  uint8_t reserved;
  uint8_t handicap_a;
  uint8_t handicap_b;
  SessionSlot slots[32];
};
#pragma pack(pop)
CDV_RECORD_SIZE(SessionSlot, 4);
CDV_RECORD_SIZE(SessionRecord, 182);
CDV_FIELD_AT(SessionRecord, start_year, 34);
CDV_FIELD_AT(SessionRecord, file_checksum, 36);
CDV_FIELD_AT(SessionRecord, seed, 46);
CDV_FIELD_AT(SessionRecord, options, 50);
CDV_FIELD_AT(SessionRecord, slots, 54);

constexpr uint8_t kSessionSlotOccupied = 0x80;
// Bit 6 of the options: unrestricted play.
constexpr uint8_t kSessionUnrestrictedPlay = 0x40;

inline void SwapRecord(SessionRecord& r) {
  CDV_SWAP(r, start_year);
  CDV_SWAP(r, file_checksum);
  CDV_SWAP(r, seed);
}

extern SessionRecord g_SessionRecord;

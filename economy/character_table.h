// The 41 characters a player can take: portrait, personality and names.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

constexpr int kCharacterCount = 41;

#pragma pack(push, 1)
struct CharacterRow {
  uint8_t in_use;  // run-time flag; cleared for every new world
  uint8_t portrait;
  uint8_t group;      // 0, 1 or 2; the map editor sorts by it
  int32_t traits[7];  // percent, 100 neutral
  uint16_t name_text;
  uint16_t biography_text;
};
#pragma pack(pop)
CDV_RECORD_SIZE(CharacterRow, 35);
CDV_FIELD_AT(CharacterRow, traits, 3);
CDV_FIELD_AT(CharacterRow, name_text, 31);
CDV_FIELD_AT(CharacterRow, biography_text, 33);

extern CharacterRow g_CharacterTable[kCharacterCount];

// Clears every row's in-use flag (a new world).
void CharacterTableReset();

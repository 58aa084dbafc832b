// The built-in table of the game's sound effects, selected by row number.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"
// The row count and the rows the game plays by name are the game model's.
#include "world/state/view_notify.h"

#pragma pack(push, 1)
struct SoundDesc {
  char name[13];  // pack item name; rows 0 and 114 are blank and never played
  uint8_t channels;
  uint8_t bits;   // 16 signed little-endian, or 8 unsigned
  uint16_t rate;  // Hz
  uint8_t flag;   // set on the engine-chug rows; no sound operation reads it
};
#pragma pack(pop)
CDV_RECORD_SIZE(SoundDesc, 18);
CDV_FIELD_AT(SoundDesc, rate, 15);

extern const SoundDesc g_SoundDescs[kSoundDescCount];

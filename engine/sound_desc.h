// The built-in table of the game's sound effects, selected by row number.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

constexpr int kSoundDescCount = 125;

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

// Rows the simulation plays by name.
enum SoundRow : int {
  kSoundAddBuilding = 14,  // "addbu61m.raw"
  kSoundBulldoze = 16,     // "bulld61m.raw"
  kSoundNextStop = 38,     // "nexts61m.raw"
  kSoundTrainIn = 76,     // "tr_in61m.raw"
  kSoundAddStop = 83,     // "adds161m.raw"
  kSoundBellA = 81,       // "bella61m.raw"
  kSoundBellB = 82,       // "bellb61m.raw"
  kSoundHawk = 87,        // "hawk_61m.raw"
  kSoundRoost = 98,       // "roost61m.raw"
  kSoundGeese = 102,      // "GEESE61m.raw"
  kSoundAfrica = 103,     // "AFRIC61m.raw"
  kSoundGameSpeed = 104,  // "GAMES61m.raw"
  kSoundPigeons = 105,    // "pigeo61m.raw"
  kSoundFlyBy = 124,      // "flyby61m.raw"
};

// A smoke or fire particle standing on a map cell.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
// Packed to 35 bytes without padding, so wider fields such as x at offset 3 are unaligned; a
// change of layout must keep the size and offsets stated below in step.
struct EffectParticle {
  uint8_t kind;   // 1 smoke, 2 fire
  uint8_t frame;  // 255 when made
  uint8_t image;
  uint16_t x;
  uint16_t y;
  uint8_t sub_x;
  uint8_t sub_y;
  int16_t height;
  int8_t start_sub_x;
  int8_t start_sub_y;
  uint16_t start_height;
  uint32_t made_minute;
  float rate_x;
  float rate_y;
  float rate_height;
  float rate_frames;
};
#pragma pack(pop)
CDV_RECORD_SIZE(EffectParticle, 35);
CDV_FIELD_AT(EffectParticle, x, 3);
CDV_FIELD_AT(EffectParticle, y, 5);
CDV_FIELD_AT(EffectParticle, height, 9);
CDV_FIELD_AT(EffectParticle, start_height, 13);
CDV_FIELD_AT(EffectParticle, made_minute, 15);
CDV_FIELD_AT(EffectParticle, rate_frames, 31);

// Swaps the nine fields wider than one byte; a new field of that sort must be added here too.
inline void SwapRecord(EffectParticle& r) {
  CDV_SWAP(r, x);
  CDV_SWAP(r, y);
  CDV_SWAP(r, height);
  CDV_SWAP(r, start_height);
  CDV_SWAP(r, made_minute);
  CDV_SWAP(r, rate_x);
  CDV_SWAP(r, rate_y);
  CDV_SWAP(r, rate_height);
  CDV_SWAP(r, rate_frames);
}

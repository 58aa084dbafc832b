/*
 * Expands 4-bit ADPCM codes to 16-bit samples, each a scaled step from the one before, and stores
 * the running value and step index back so that a later call can carry on.
 */
#include "engine/movie/adpcm.h"

namespace {

const int16_t kStepSizes[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int8_t kIndexChanges[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// With step 16 (index 8), code 5 gives 2 + 16 + 4 = 22 and moves the index to 12; code 13 gives
// -22. The index clamp keeps the next lookup inside kStepSizes.
inline int16_t DecodeOne(int32_t& value, int32_t& index, int code) {
  const int32_t step = kStepSizes[index];
  int32_t diff = step >> 3;
  if (code & 4) diff += step;
  if (code & 2) diff += step >> 1;
  if (code & 1) diff += step >> 2;
  if (code & 8) diff = -diff;
  value += diff;
  if (value > 32767) value = 32767;
  if (value < -32768) value = -32768;
  index += kIndexChanges[code];
  if (index < 0) index = 0;
  if (index > 88) index = 88;
  return static_cast<int16_t>(value);
}

}  // namespace

void SmjpegAdpcmDecode(AdpcmDecoderState* state, const uint8_t* codes, size_t count, int16_t* out) {
  int32_t value = state->value;
  // Clamped before the first lookup, since a caller may pass a raw header byte, up to 255, as the
  // index.
  int32_t index = state->index < 0 ? 0 : state->index > 88 ? 88 : state->index;
  for (size_t i = 0; i < count; ++i) {
    out[2 * i] = DecodeOne(value, index, codes[i] >> 4);
    out[2 * i + 1] = DecodeOne(value, index, codes[i] & 15);
  }
  state->value = value;
  state->index = index;
}

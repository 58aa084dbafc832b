// IMA (Intel/DVI) ADPCM decoding: two 4-bit codes a byte, high nibble first.
#pragma once
#include <cstddef>
#include <cstdint>

struct AdpcmDecoderState {
  int32_t value;  // -32768..32767
  int32_t index;  // 0..88
};

// Decodes 2 * count samples (host order) from count code bytes into out.
void SmjpegAdpcmDecode(AdpcmDecoderState* state, const uint8_t* codes, size_t count, int16_t* out);

// The run-length rows of 8-bit image frames, read with bounds: the image
// list's check of a frame as it loads and the frame coverage's decoding
// both walk them through these. (The blitters read the rows those checks
// have passed without bounds, in their own inner loops.)
//
// A row's head is one byte, or two where its bit 7 is set, giving the row's
// length in bytes with the head; a head byte of 0xC0 or more ends the frame.
// Its codes: below 0x80 a copy of that many pixels' bytes; 0x80-0x9F a remap
// through table (code >> 3) & 3 of code & 7 pixels; 0xA0-0xBF a tint of
// code & 31 pixels by as many alpha bytes (a count of 0: the next byte
// holds it); above 0xC0 a skip of code & 63; 0x00 ends the row and 0xC0 the
// frame.
#pragma once
#include <cstdint>

enum class RleHead : uint8_t { kRow, kFrameEnd, kCutOff };

// The head of the row at pos (pos < size): its length and head bytes.
inline RleHead RleReadRowHead(const uint8_t* d, uint32_t pos, uint32_t size, uint32_t* length, uint32_t* headBytes) {
  const uint8_t b0 = d[pos];
  if (b0 >= 0xC0) return RleHead::kFrameEnd;
  *length = b0, *headBytes = 1;
  if (b0 & 0x80) {
    if (pos + 1 >= size) return RleHead::kCutOff;
    *length = static_cast<uint32_t>(b0 & 0x7F) << 8 | d[pos + 1];
    *headBytes = 2;
  }
  return RleHead::kRow;
}

enum class RleCode : uint8_t { kCopy, kRemap, kTint, kSkip, kRowEnd, kFrameEnd };

struct RleRun {
  RleCode kind;
  uint8_t table;   // of a remap
  uint32_t n;      // pixels
  uint32_t bytes;  // data bytes after the code (copied pixels, tint alphas)
};

// The run code at d[*at] (*at < end), *at moved past it and its count byte;
// false where that count byte would lie at or past end (the kind is set).
inline bool RleReadRun(const uint8_t* d, uint32_t* at, uint32_t end, RleRun* run) {
  const uint8_t code = d[(*at)++];
  run->table = 0, run->n = 0, run->bytes = 0;
  if (code == 0x00 || code == 0xC0) {
    run->kind = code ? RleCode::kFrameEnd : RleCode::kRowEnd;
  } else if (code < 0x80) {
    run->kind = RleCode::kCopy, run->n = run->bytes = code;
  } else if (code > 0xC0) {
    run->kind = RleCode::kSkip, run->n = code & 63;
  } else {
    const bool remap = code < 0xA0;
    run->kind = remap ? RleCode::kRemap : RleCode::kTint;
    run->table = remap ? static_cast<uint8_t>((code >> 3) & 3) : 0;
    uint32_t n = code & (remap ? 7 : 31);
    if (n == 0) {
      if (*at >= end) return false;
      n = d[(*at)++];
    }
    run->n = n, run->bytes = remap ? 0 : n;
  }
  return true;
}

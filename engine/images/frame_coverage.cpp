#include "engine/images/frame_coverage.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/image_list.h"

namespace {

void SetBits(uint64_t* row, uint32_t from, uint32_t count, uint32_t width) {
  const uint32_t end = from + count < width ? from + count : width;
  for (uint32_t x = from; x < end; ++x) row[x >> 6] |= uint64_t{1} << (x & 63);
}

// Decodes the rows as the run-length blitter does (a row head of 0xC0 or
// more, or a 0xC0 code, ends the frame; 0x00 ends a row), marking the
// columns. False when a row or run would leave the data.
bool Decode(const ImageFrame* f, FrameCoverage* c) {
  const uint8_t* d = static_cast<const uint8_t*>(f->pixels);
  const uint32_t size = f->dataSize, words = c->words;
  uint32_t pos = 0;
  for (uint32_t row = 0; row < f->height; ++row) {
    if (pos >= size) return false;
    const uint8_t b0 = d[pos];
    if (b0 >= 0xC0) return true;
    uint32_t length = b0, head = 1;
    if (b0 & 0x80) {
      if (pos + 1 >= size) return false;
      length = static_cast<uint32_t>(b0 & 0x7F) << 8 | d[pos + 1];
      head = 2;
    }
    if (length < head || length > size - pos) return false;
    uint64_t* copied = c->bits + static_cast<size_t>(row) * words * 2;
    uint64_t* changed = copied + words;
    const uint32_t end = pos + length;
    uint32_t at = pos + head, x = 0;
    while (at < end) {
      const uint8_t code = d[at++];
      if (code == 0x00) break;
      if (code == 0xC0) return true;
      uint32_t n, bytes = 0;
      if (code < 0x80) {
        n = bytes = code;
      } else if (code > 0xC0) {
        if (static_cast<uint32_t>(code & 63) > f->width - x) return false;
        x += code & 63;
        continue;
      } else if (code < 0xA0) {
        n = code & 7;
        if (n == 0) {
          if (at >= end) return false;
          n = d[at++];
        }
      } else {
        n = code & 31;
        if (n == 0) {
          if (at >= end) return false;
          n = d[at++];
        }
        bytes = n;
      }
      if (bytes > end - at || n > f->width - x) return false;
      at += bytes;
      if (code < 0x80)
        SetBits(copied, x, n, f->width);
      else if (code < 0xA0)
        c->remapTables |= static_cast<uint8_t>(1u << ((code >> 3) & 3));
      else
        c->tints = 1;
      SetBits(changed, x, n, f->width);
      x += n;
    }
    pos = end;
  }
  return true;
}

}  // namespace

const FrameCoverage* ImageFrameCoverage(ImageFrame* f) {
  if (!f) return nullptr;
  if (f->coverage) return f->coverage;
  const bool described = f->encoding != kEncodingPlain && (f->flags & kBitmap8Bit) && f->pixels &&
                         f->width > 0 && f->width <= kCoverageMaxWidth;
  const uint32_t words = described ? (f->width + 63) / 64 : 0, rows = described ? f->height : 0;
  const size_t bytes = sizeof(FrameCoverage) + (static_cast<size_t>(rows) * words * 2) * sizeof(uint64_t);
  FrameCoverage* c = static_cast<FrameCoverage*>(std::calloc(1, bytes));
  if (!c) return nullptr;
  c->words = words, c->width = described ? f->width : 0, c->rows = rows;
  if (described && !Decode(f, c)) {
    std::memset(c->bits, 0, static_cast<size_t>(rows) * words * 2 * sizeof(uint64_t));
    c->words = 0, c->width = 0, c->remapTables = 0, c->tints = 0;
  }
  f->coverage = c;
  return c;
}

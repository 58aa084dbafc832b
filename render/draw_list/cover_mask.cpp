#include "render/draw_list/cover_mask.h"

#include <algorithm>
#include <cstring>

#include "engine/images/frame_coverage.h"
#include "platform/core/byteorder.h"

namespace {

// 64 bits of a row from byte p on: bit i is bit i % 8 of byte p + i / 8.
// One load or store each (the byte-wise ReadLE64 and WriteLE64 are not
// always merged into one, and this is the forest paint's inner loop).
inline uint64_t Load(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return cdv::kHostBigEndian ? cdv::ByteSwap64(v) : v;
}

inline void Store(uint8_t* p, uint64_t v) {
  if (cdv::kHostBigEndian) v = cdv::ByteSwap64(v);
  std::memcpy(p, &v, sizeof v);
}

// Bits [from, from + 56) of a frame row of `words` words (0 past its end).
inline uint64_t Chunk(const uint64_t* row, uint32_t words, uint32_t from) {
  const uint32_t k = from >> 6, b = from & 63;
  uint64_t v = row[k] >> b;
  if (b > 8 && k + 1 < words) v |= row[k + 1] << (64 - b);
  return v & ((uint64_t{1} << 56) - 1);
}

constexpr uint32_t kChunk = 56;  // bits placed at once: with a shift of up to 7, one 64-bit window

}  // namespace

void CoverMask::Begin(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // End leaves the store empty: a mask over the same rectangle is ready.
  if (!bytes_.empty() && x0 == x0_ && y0 == y0_ && x1 - x0 + 1 == width_ && y1 - y0 + 1 == height_) return;
  x0_ = x0, y0_ = y0, width_ = x1 - x0 + 1, height_ = y1 - y0 + 1;
  rowBytes_ = static_cast<size_t>(width_ + 7) / 8 + 8;
  clean_.assign(rowBytes_, 0xFF);
  std::fill(clean_.begin(), clean_.begin() + width_ / 8, 0);
  if (width_ & 7) clean_[static_cast<size_t>(width_ / 8)] = static_cast<uint8_t>(0xFF << (width_ & 7));
  bytes_.resize(rowBytes_ * static_cast<size_t>(height_));
  for (int32_t y = 0; y < height_; ++y) std::memcpy(bytes_.data() + rowBytes_ * y, clean_.data(), rowBytes_);
  low_ = height_, high_ = -1;
}

uint64_t CoverMask::Cover(const FrameCoverage& c, int64_t left, int64_t top, bool copiesOnly) {
  const int64_t firstRow = std::max<int64_t>(0, y0_ - top);
  const int64_t lastRow = std::min<int64_t>(static_cast<int64_t>(c.rows) - 1, y0_ + height_ - 1 - top);
  const int64_t pos = left - x0_;  // the mask column of the frame's column 0
  const uint32_t words = c.words;
  if (firstRow > lastRow || pos >= width_ || pos + int64_t{64} * words <= 0) return 0;
  const int32_t maskLow = static_cast<int32_t>(top + firstRow - y0_);
  const int32_t maskHigh = static_cast<int32_t>(top + lastRow - y0_);
  low_ = std::min(low_, maskLow), high_ = std::max(high_, maskHigh);
  const uint32_t test = copiesOnly ? 0 : words;  // where in a row the mask to be covered lies
  uint64_t open = 0;                            // by row
  uint8_t* row = bytes_.data() + rowBytes_ * static_cast<size_t>(maskLow);
  const uint64_t* frame = c.Row(static_cast<uint32_t>(firstRow));
  if (c.width <= kChunk && pos >= 0 && lastRow < 64) {
    // The common sprite: each row fits one window.
    uint8_t* at = row + (pos >> 3);
    const size_t step = rowBytes_;
    const int shift = static_cast<int>(pos & 7);
    const uint64_t* const end = frame + 2 * (lastRow - firstRow + 1);
    // Most sprites of a dense forest are hidden: first only whether any
    // pixel shows (a hidden sprite's copies add nothing to the mask).
    const uint8_t* probe = at;
    uint64_t seen = 0;
    for (const uint64_t* f = frame; f != end && !seen; probe += step, f += 2) seen = (f[test] << shift) & ~Load(probe);
    if (!seen) return 0;
    for (uint64_t bit = uint64_t{1} << firstRow; frame != end; at += step, frame += 2, bit <<= 1) {
      const uint64_t m = Load(at);
      if ((frame[test] << shift) & ~m) open |= bit;
      Store(at, m | frame[0] << shift);
    }
    return open;
  }
  const uint32_t width = words * 64;
  for (int64_t r = firstRow; r <= lastRow; ++r, row += rowBytes_, frame += 2 * words) {
    uint64_t seen = 0;
    for (uint32_t from = 0; from < width; from += kChunk) {
      int64_t p = pos + from;
      if (p + kChunk <= 0) continue;
      if (p >= width_) break;
      uint64_t copied = Chunk(frame, words, from), changed = Chunk(frame + test, words, from);
      if (p < 0) copied >>= -p, changed >>= -p, p = 0;
      uint8_t* at = row + (p >> 3);
      const int shift = static_cast<int>(p & 7);
      const uint64_t m = Load(at);
      seen |= (changed << shift) & ~m;
      Store(at, m | copied << shift);
    }
    open |= uint64_t{seen != 0} << std::min<int64_t>(r, 63);
  }
  return open;
}

void CoverMask::End() {
  for (int32_t y = low_; y <= high_; ++y) std::memcpy(bytes_.data() + rowBytes_ * y, clean_.data(), rowBytes_);
  low_ = height_, high_ = -1;
}

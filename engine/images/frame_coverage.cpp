/*
 * Turns a run-length frame into row masks and a run list, once per frame. ImageFrameCoverage
 * returns the record kept in the frame or, when there is none, has Decode walk the rows into
 * vectors, packs these into a single block and hangs it on the frame. A frame that cannot be
 * described still gets a record, with words 0, so later calls do not decode it again.
 */
#include "engine/images/frame_coverage.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/image_list.h"
#include "platform/core/rle_rows.h"

namespace {

void SetBits(uint64_t* row, uint32_t from, uint32_t count) {
  for (uint32_t x = from; x < from + count; ++x) row[x >> 6] |= uint64_t{1} << (x & 63);
}

struct Decoded {
  std::vector<uint64_t> bits;
  std::vector<uint32_t> runStart;
  std::vector<FrameRun> runs;
  uint8_t remapTables = 0, tints = 0;
};

// Decodes the rows as the run-length blitter does (a row head of 0xC0 or
// more, or a 0xC0 code, ends the frame; 0x00 ends a row). False when a row
// or run would leave the data or the frame's width.
bool Decode(const ImageFrame* f, uint32_t words, Decoded* out) {
  const uint8_t* d = static_cast<const uint8_t*>(f->pixels);
  const uint32_t size = f->dataSize;
  out->bits.assign(static_cast<size_t>(f->height) * words * 2, 0);
  out->runStart.assign(f->height + 1, 0);
  uint32_t pos = 0, row = 0;
  bool ended = false;
  for (; row < f->height && !ended; ++row) {
    out->runStart[row] = static_cast<uint32_t>(out->runs.size());
    if (pos >= size) return false;
    uint32_t length = 0, head = 0;
    const RleHead kind = RleReadRowHead(d, pos, size, &length, &head);
    if (kind == RleHead::kFrameEnd) break;
    if (kind == RleHead::kCutOff || length < head || length > size - pos) return false;
    // A row has its copied words first, then its changed words: a frame 65 wide has words 2, so
    // row 1 starts at bits[4] and its changed mask at bits[6].
    uint64_t* copied = out->bits.data() + static_cast<size_t>(row) * words * 2;
    uint64_t* changed = copied + words;
    const uint32_t end = pos + length;
    uint32_t at = pos + head, x = 0;
    while (at < end) {
      RleRun code;
      if (!RleReadRun(d, &at, end, &code)) return false;
      if (code.kind == RleCode::kRowEnd) break;
      if (code.kind == RleCode::kFrameEnd) {
        ended = true;
        break;
      }
      // x never exceeds the width, so the unsigned subtraction cannot wrap: at x = 60 in a frame
      // 64 wide, a run of 5 is refused.
      if (code.n > f->width - x) return false;
      if (code.kind == RleCode::kSkip) {
        x += code.n;
        continue;
      }
      if (code.bytes > end - at) return false;
      FrameRun run{};
      if (code.kind == RleCode::kRemap) {
        run.kind = 1, run.table = code.table;
        out->remapTables |= static_cast<uint8_t>(1u << run.table);
      } else if (code.kind == RleCode::kTint) {
        run.kind = 2;
        out->tints = 1;
      }
      // ImageFrameCoverage lets no frame wider than kCoverageMaxWidth come here, so place and
      // length fit 16 bits.
      run.x = static_cast<uint16_t>(x), run.n = static_cast<uint16_t>(code.n), run.data = at;
      out->runs.push_back(run);
      if (code.kind == RleCode::kCopy) SetBits(copied, x, code.n);
      SetBits(changed, x, code.n);
      at += code.bytes;
      x += code.n;
    }
    pos = end;
  }
  // Rows after an early frame end get the current run count as their start and so hold no runs;
  // this also sets the closing entry runStart[height].
  for (; row <= f->height; ++row) out->runStart[row] = static_cast<uint32_t>(out->runs.size());
  return true;
}

}  // namespace

const FrameCoverage* ImageFrameCoverage(ImageFrame* f) {
  if (!f) return nullptr;
  if (f->coverage) return f->coverage;
  Decoded decoded;
  bool described = f->encoding != kEncodingPlain && (f->flags & kBitmap8Bit) && f->pixels && f->width > 0 &&
                   f->width <= kCoverageMaxWidth;
  const uint32_t words = (f->width + 63) / 64;
  described = described && Decode(f, words, &decoded);
  // Decode may have stopped halfway, so its partial masks and runs are dropped.
  if (!described) decoded = Decoded{};
  // One block: the record, its masks, then the row starts and the runs.
  const size_t bitBytes = decoded.bits.size() * sizeof(uint64_t);
  const size_t startBytes = decoded.runStart.size() * sizeof(uint32_t);
  const size_t runBytes = decoded.runs.size() * sizeof(FrameRun);
  // The record's size already counts one mask word, so the block is slightly larger than its parts
  // need.
  const size_t startAt = sizeof(FrameCoverage) + bitBytes;
  const size_t runAt = (startAt + startBytes + alignof(FrameRun) - 1) / alignof(FrameRun) * alignof(FrameRun);
  uint8_t* block = static_cast<uint8_t*>(std::calloc(1, runAt + runBytes));
  // Without memory nothing is kept in the frame, and the next call tries again.
  if (!block) return nullptr;
  FrameCoverage* c = reinterpret_cast<FrameCoverage*>(block);
  c->words = described ? words : 0;
  c->width = described ? f->width : 0;
  c->rows = described ? f->height : 0;
  c->remapTables = decoded.remapTables;
  c->tints = decoded.tints;
  if (bitBytes) std::memcpy(c->bits, decoded.bits.data(), bitBytes);
  uint32_t* starts = reinterpret_cast<uint32_t*>(block + startAt);
  if (startBytes) std::memcpy(starts, decoded.runStart.data(), startBytes);
  FrameRun* runs = reinterpret_cast<FrameRun*>(block + runAt);
  if (runBytes) std::memcpy(runs, decoded.runs.data(), runBytes);
  c->runStart = starts;
  c->runs = runs;
  f->coverage = c;
  return c;
}

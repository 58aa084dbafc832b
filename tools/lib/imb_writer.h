// Writes image sets (".imb" pack items) and the run-length rows of their
// frames.
//
// Item layout, little-endian, no magic, no gaps:
//   u32 image count
//   per image: a 68-byte record of 17 words
//       word 0      layer flags (bit 0 layer 0, bit 1 layer 1)
//       word 1      colour table number ("PALT%04d.PAL")
//       word 2      0 (the reader's table pointer)
//       words 3-14  i32 sequence index [level 0-5][layer 0-1]
//       word 15     0 (the reader's sequence pointer)
//       word 16     u32 sequence count
//     per sequence: u32 length in ticks, u16 frame count, tick order bytes
//       (only when length >= 2), then per frame a 29-byte header
//       {u8 flags, u32 level, u32 encoding, i32 x, i32 y, u32 width,
//        u32 height, u32 0}, u32 data size and the data.
//
// Frames: flags bit 1 = 8-bit indices, bit 0 = index 0 transparent (plain
// frames only); encoding 2 = plain rows, 1 = run-length rows (ImbRleEncode).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t kImbFlag8Bit = 2;
constexpr uint8_t kImbFlagZeroClear = 1;
constexpr uint32_t kImbEncodingRle = 1;
constexpr uint32_t kImbEncodingPlain = 2;

struct ImbFrame {
  uint8_t flags = kImbFlag8Bit;
  uint32_t level = 0;
  uint32_t encoding = kImbEncodingPlain;
  int32_t x = 0, y = 0;
  uint32_t width = 0, height = 0;
  std::string data;  // plain: width x height bytes; run-length: coded rows
};

struct ImbSequence {
  uint32_t length = 1;         // ticks; the order is written only from 2 up
  std::vector<uint8_t> order;  // length frame indices
  std::vector<ImbFrame> frames;
};

struct ImbImage {
  uint32_t layerFlags = 1;
  uint32_t palette = 0;
  int32_t sequenceIndex[6][2] = {};
  std::vector<ImbSequence> sequences;
};

// The item's bytes.
std::string ImbEncode(const std::vector<ImbImage>& images);

// One pixel of a picture to be run-length coded.
struct ImbPixel {
  enum Kind : uint8_t { kSkip, kIndex, kRemap, kTint } kind = kSkip;
  uint8_t value = 0;  // colour index, global shade table 0-3, or tint alpha
};
inline ImbPixel ImbSkip() { return {}; }
inline ImbPixel ImbIndex(uint8_t i) { return {ImbPixel::kIndex, i}; }
inline ImbPixel ImbRemap(uint8_t table) { return {ImbPixel::kRemap, table}; }
inline ImbPixel ImbTint(uint8_t alpha) { return {ImbPixel::kTint, alpha}; }

// A picture of width x height pixels, row after row.
struct ImbPicture {
  int width = 0, height = 0;
  std::vector<ImbPixel> pixels;
  ImbPicture() = default;
  ImbPicture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  ImbPixel& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const ImbPixel& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Run-length rows of a picture. Each row: its length (one byte below 128,
// else 0x80 | L >> 8 and L & 0xFF; L counts the row's bytes from its first
// length byte on), then runs: literal 0x01-0x7F + indices; remap
// 0x80 | table << 3 | n (n 1-7) or 0x80 | table << 3 + count byte; tint
// 0xA0 | n (n 1-31) or 0xA0 + count byte, then n alphas; skip 0xC0 | n
// (n 1-63); and 0x00 to end the row. Skips at the end of a row are left out.
// After the last row comes the closing pair 0x01 0xC0: a row of length 1
// whose first code ends the picture, which both the drawing and the
// row-stepping readers stop at. Empty when a row would reach 16384 bytes.
std::string ImbRleEncode(const ImbPicture& picture);

// Frames made from pictures (8-bit, at the given level and offset).
ImbFrame ImbRleFrame(const ImbPicture& picture, uint32_t level, int32_t x, int32_t y);
// Plain frame of width x height indices; zeroClear makes index 0 transparent.
ImbFrame ImbPlainFrame(const std::vector<uint8_t>& indices, int width, int height, uint32_t level, int32_t x,
                       int32_t y, bool zeroClear);

// An image whose levels share one sequence of still frames: frames[i] is
// used for every level in levels[i] (a bit mask of levels 0-5), on layer 0;
// a level in no mask is pointed at the first sequence. layer1 frames, when
// given, form a second set with the same masks.
ImbImage ImbStillImage(uint32_t palette, const std::vector<ImbFrame>& frames, const std::vector<uint8_t>& levels,
                       const std::vector<ImbFrame>& layer1 = {});
// An image with one animated sequence on layer 0 for every level: frame i
// shown for ticksPer ticks in turn.
ImbImage ImbAnimatedImage(uint32_t palette, const std::vector<ImbFrame>& frames, int ticksPer);

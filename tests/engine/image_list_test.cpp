/*
 * Checks the decoder of encoded image sets and the lookups made on its result. Most tests describe
 * images as specs, let OwnedImageSet encode and decode them, and then compare frames, header
 * fields, pixels or bounds with the specs. They assert that decoding succeeded before they touch
 * an image, since the lookups dereference what the decoder filled in. The last two tests call
 * ImageListDecode directly on bytes damaged on purpose and look for a fragment of the expected
 * reason in the error text.
 */
#include "platform/core/image_list.h"

#include <gtest/gtest.h>

#include "tests/engine/image_fixture.h"

namespace {

using cdv_test::FrameSpec;
using cdv_test::ImageSpec;
using cdv_test::OwnedImageSet;
using cdv_test::SequenceSpec;

// The flags keep FrameSpec's default of 8 bits per pixel, so w x h bytes fill the frame exactly. A
// caller that changes the flags or needs distinct pixels must replace plain with data of the
// matching size.
FrameSpec Plain(int32_t x, int32_t y, uint32_t w, uint32_t h, uint8_t fill = 1) {
  FrameSpec f;
  f.x = x, f.y = y, f.width = w, f.height = h;
  f.plain.assign(static_cast<size_t>(w) * h, fill);
  return f;
}

TEST(ImageSets, TickOrderPicksTheFrame) {
  ImageSpec one;
  // An empty order is encoded as length 1 with no order bytes, so every tick shows frame 0
  // although three frames are stored.
  one.sequences.push_back({{}, {Plain(0, 0, 1, 1, 1), Plain(0, 0, 1, 1, 2), Plain(0, 0, 1, 1, 3)}});
  ImageSpec four;
  four.sequences.push_back({{0, 1, 1, 2}, {Plain(0, 0, 1, 1, 1), Plain(0, 0, 1, 1, 2), Plain(0, 0, 1, 1, 3)}});
  OwnedImageSet set({one, four});
  ASSERT_TRUE(set.ok) << set.why;
  for (uint32_t tick : {0u, 1u, 2u, 7u, 1000u}) EXPECT_EQ(ImageGetFrame(set.image(0), 0, 0, tick), &set.image(0)->sequences[0].frames[0]);
  const ImageFrame* frames = set.image(1)->sequences[0].frames;
  // The tick wraps at the order's length of 4: ticks 5 and 6 become 1 and 2, and both of those
  // entries name frame 1.
  for (uint32_t tick : {1u, 2u, 5u, 6u}) EXPECT_EQ(ImageGetFrame(set.image(1), 0, 0, tick), &frames[1]) << tick;
  EXPECT_EQ(ImageGetFrame(set.image(1), 0, 0, 3), &frames[2]);
  EXPECT_EQ(ImageGetFrame(set.image(1), 0, 0, 4), &frames[0]);
  EXPECT_EQ(ImageGetFrame(set.image(1), 1, 0, 0), nullptr);  // no sequence at level 1
}

TEST(ImageSets, FramesKeepTheirHeaderFields) {
  ImageSpec im;
  FrameSpec f = Plain(-3, 4, 2, 3);
  f.flags = kBitmap8Bit | kBitmapTransparent;
  f.level = 2;
  f.plain = {0, 1, 2, 3, 4, 5};
  // The first subscript is the zoom level and the second the layer. Level 0 still names sequence 0
  // by default, so both levels share it, and the lookup below asks for level 2.
  im.index[2][0] = 0;
  im.palette = 42;
  im.sequences.push_back({{}, {f}});
  OwnedImageSet set({im});
  ASSERT_TRUE(set.ok) << set.why;
  const ImageFrame* got = ImageGetFrame(set.image(), 2, 0, 0);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(set.image()->paletteNumber, 42u);
  EXPECT_EQ(got->flags, kBitmap8Bit | kBitmapTransparent);
  EXPECT_EQ(got->level, 2u);
  EXPECT_EQ(got->encoding, kEncodingPlain);
  EXPECT_EQ(got->x, -3);
  EXPECT_EQ(got->y, 4);
  EXPECT_EQ(got->width, 2u);
  EXPECT_EQ(got->height, 3u);
  EXPECT_EQ(static_cast<const uint8_t*>(got->pixels)[5], 5);
}

TEST(ImageSets, SixteenBitFramesAreInHostOrder) {
  ImageSpec im;
  FrameSpec f = Plain(0, 0, 2, 1);
  // Without kBitmap8Bit a pixel takes two bytes, low byte first, so this 2 x 1 frame needs four
  // bytes instead of the two Plain made.
  f.flags = 0;
  f.plain = {0x34, 0x12, 0xCD, 0xAB};
  im.sequences.push_back({{}, {f}});
  OwnedImageSet set({im});
  ASSERT_TRUE(set.ok) << set.why;
  const uint16_t* words = static_cast<const uint16_t*>(ImageGetFrame(set.image(), 0, 0, 0)->pixels);
  EXPECT_EQ(words[0], 0x1234);
  EXPECT_EQ(words[1], 0xABCD);
}

TEST(ImageSets, BoundsAreTheUnionOfTheFirstPresentLayer) {
  ImageSpec both;
  // Bit 0 marks layer 0 as present and bit 1 marks layer 1. Layer 1 is given the second sequence,
  // whose 100 x 100 frame would show in the result if the layers were merged.
  both.layerFlags = 3;
  both.index[0][1] = 1;
  both.sequences.push_back({{}, {Plain(0, 0, 10, 10), Plain(-2, 4, 5, 20)}});
  both.sequences.push_back({{}, {Plain(-50, -50, 100, 100)}});
  ImageSpec onlyTwo = both;
  onlyTwo.layerFlags = 2;
  ImageSpec offset;
  offset.sequences.push_back({{}, {Plain(3, 0, 10, 4)}});
  ImageSpec none = offset;
  none.layerFlags = 0;
  OwnedImageSet set({both, onlyTwo, offset, none});
  ASSERT_TRUE(set.ok) << set.why;
  int32_t r[4] = {7, 7, 7, 7};
  ImageFrameBounds(r, set.image(0), 0);
  // The result is left, top, width, height. The frames span -2 to 10 across and 0 to 24 down, so
  // the width is 12 and not the right edge 10.
  EXPECT_EQ(r[0], -2);
  EXPECT_EQ(r[1], 0);
  EXPECT_EQ(r[2], 12);
  EXPECT_EQ(r[3], 24);
  ImageFrameBounds(r, set.image(1), 0);
  EXPECT_EQ(r[0], -50);
  EXPECT_EQ(r[2], 100);
  // The width counts from the origin to the right edge, offset 3 plus 10 pixels, not just the
  // frame's own 10.
  EXPECT_EQ(ImageWidth(set.image(2), 0), 13);
  EXPECT_EQ(ImageHeight(set.image(2), 0), 4);
  // With no layer present the rectangle is left as the caller had it, hence the distinct starting
  // values.
  int32_t kept[4] = {1, 2, 3, 4};
  ImageFrameBounds(kept, set.image(3), 0);
  EXPECT_EQ(kept[0], 1);
  EXPECT_EQ(kept[3], 4);
}

TEST(ImageSets, RunLengthRowsDecodeWhenWellFormed) {
  ImageSpec im;
  FrameSpec f;
  f.rle = true;
  // A row splits into literals of 127, 127 and 46: 300 values, 3 code bytes and a closing 0 make
  // 304. With its own two bytes the length is 306, stored as 0x81 0x32.
  f.width = 300;  // two-byte row lengths
  f.height = 2;
  f.pixels.resize(600);
  for (int i = 0; i < 600; ++i) f.pixels[i] = {cdv_test::Op::kLiteral, static_cast<uint8_t>(i)};
  im.sequences.push_back({{}, {f}});
  OwnedImageSet set({im});
  EXPECT_TRUE(set.ok) << set.why;
}

// Damaged sets are refused with a reason, never read outside their bytes.
TEST(ImageSets, DamagedSetsAreRefusedWithTheReason) {
  ImageSpec good;
  good.sequences.push_back({{0, 1}, {Plain(0, 0, 2, 2), Plain(0, 0, 2, 2)}});
  const std::string base = cdv_test::EncodeImageSet({good});
  // Offsets: count 0; image record 4..71 (sequence index at 16, count at 68);
  // sequence 72: length, 76: frame count, 78: order; frame 80: flags, 81 level,
  // 85 encoding, 89 x, 93 y, 97 width, 101 height, 105 -, 109 size, 113 data.
  struct Case {
    const char* name;
    // For a cut this is the length the bytes are shortened to, and value is not used.
    size_t at;
    uint32_t value;  // little-endian u32 written at `at` (or the new size when cut)
    bool cut;
    const char* reason;
  } cases[] = {
      {"too many images", 0, 1000, false, "images cannot fit"},
      {"sequence index past the sequences", 16, 5, false, "names sequence 5"},
      {"too many sequences", 68, 0x10000000, false, "sequences cannot fit"},
      {"tick order past the frames", 78, 0x02020202, false, "names frame 2"},
      {"too many frames", 76, 0xFFFF, false, "frames cannot fit"},
      {"zoom level 6", 81, 6, false, "zoom level 6"},
      {"huge frame", 97, 0x80000000, false, "a frame of"},
      {"plain frame data short", 97, 3, false, "plain 3 x 2 frame"},
      {"data past the item", 109, 1000, false, "run past the item"},
      {"cut inside the second frame header", 149, 0, true, "frame header"},
      {"cut before the count", 3, 0, true, "image count"},
  };
  for (const Case& c : cases) {
    std::string bytes = base;
    if (c.cut) {
      bytes.resize(c.at);
    } else {
      // All four bytes are written even over narrower fields. The tick order case at 78 therefore
      // also changes the first frame's flags and the low byte of its level, yet the order must be
      // what is reported.
      for (int i = 0; i < 4; ++i) bytes[c.at + i] = static_cast<char>(c.value >> (8 * i) & 0xFF);
    }
    ImageList list{};
    char error[200] = "";
    EXPECT_FALSE(ImageListDecode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &list,
                                 error, sizeof error))
        << c.name;
    EXPECT_NE(std::string(error).find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(list.images, nullptr);
  }
}

TEST(ImageSets, DamagedRunLengthRowsAreRefused) {
  struct Case {
    // The rows are written by hand because EncodeRle produces only well-formed ones. A row's
    // length counts its own byte: {4, 3, 5, 0} leaves three bytes of codes, where a literal of 3
    // finds only two before the row ends.
    const char* name;
    std::vector<uint8_t> data;
    const char* reason;
  } cases[] = {
      {"no end", {3, 1, 5}, "without an end"},
      {"length 0", {0, 0xC0}, "length 0"},
      {"row past the data", {9, 1, 5, 0}, "past the data"},
      {"literal past its row", {4, 3, 5, 0, 1, 0xC0}, "data past its row"},
      {"run wider than the frame", {3, 0xC5, 0, 1, 0xC0}, "wider than the frame"},
      {"remap count past its row", {2, 0x80, 1, 0xC0}, "count past its row"},
      {"tint alphas past their row", {4, 0xA3, 1, 2, 1, 0xC0}, "data past its row"},
      {"drawing rows below the height", {4, 1, 7, 0, 4, 1, 7, 0, 4, 1, 7, 0, 1, 0xC0}, "below the frame's height"},
      {"two-byte length cut", {0x80}, "cut off"},
  };
  for (const Case& c : cases) {
    std::string bytes;
    cdv_test::PutLe32(&bytes, 1);
    ImageSpec im;
    // An empty sequence encodes as length 1, no order bytes and a frame count of 0. The header
    // thus ends at byte 78, just after the count at 76, and a frame can be appended directly.
    im.sequences.push_back({});
    const std::string header = cdv_test::EncodeImageSet({im});
    bytes = header.substr(0, header.size());
    // One frame: the sequence's frame count becomes 1 and a frame follows.
    bytes[76] = 1;
    // The fields follow the order PutFrame uses. The 4 x 2 size matters to the cases: a skip of 5
    // is too wide, and a third drawing row falls below the frame.
    bytes.push_back(static_cast<char>(kBitmap8Bit));
    cdv_test::PutLe32(&bytes, 0);
    cdv_test::PutLe32(&bytes, 0);  // run-length
    cdv_test::PutLe32(&bytes, 0);
    cdv_test::PutLe32(&bytes, 0);
    cdv_test::PutLe32(&bytes, 4);  // width
    cdv_test::PutLe32(&bytes, 2);  // height
    cdv_test::PutLe32(&bytes, 0);
    cdv_test::PutLe32(&bytes, static_cast<uint32_t>(c.data.size()));
    bytes.append(c.data.begin(), c.data.end());
    ImageList list{};
    char error[200] = "";
    EXPECT_FALSE(ImageListDecode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &list,
                                 error, sizeof error))
        << c.name;
    EXPECT_NE(std::string(error).find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace

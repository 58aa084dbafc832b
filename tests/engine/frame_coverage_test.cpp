/*
 * Checks the coverage record of run-length frames, and the own-size blitter that can leave out
 * rows, against independent answers. Random frame descriptions are encoded into an image set; the
 * first two tests compare the record from ImageFrameCoverage with the description, and the last
 * draws one frame with ImageBlitRleOwnSize and with the ordinary run-length blitter onto equal
 * targets. DrawTest resets the drawing switches around each test and puts the 16-bit format back.
 */
#include "engine/images/frame_coverage.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/display_colours.h"
#include "engine/images/image_blit.h"
#include "tests/engine/image_fixture.h"

namespace {

using cdv_test::FrameSpec;
using cdv_test::ImageSpec;
using cdv_test::Op;
using cdv_test::OwnedBitmap;
using cdv_test::OwnedImageSet;
using cdv_test::RandomFrame;

class FrameCoverageTest : public cdv_test::DrawTest {};

ImageFrame* FrameOf(OwnedImageSet& set) { return ImageGetFrame(set.image(), 0, 0, 0); }

// Each pixel's bits say what its description says: copied for a literal,
// changed for any pixel not skipped; and the kinds of its other runs.
TEST_F(FrameCoverageTest, TheMasksAreThoseOfTheFramesPixels) {
  std::mt19937 rng(83);
  for (int round = 0; round < 300; ++round) {
    const FrameSpec spec = RandomFrame(rng, true, round % 4 == 0 ? 300 : 70);
    ImageSpec im;
    im.sequences.push_back({{}, {spec}});
    OwnedImageSet set({im});
    ASSERT_TRUE(set.ok) << set.why;
    const FrameCoverage* c = ImageFrameCoverage(FrameOf(set));
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(c, ImageFrameCoverage(FrameOf(set))) << "worked out once";
    // A frame wider than the limit still gets a record, but with words at 0; a caller must test
    // words, not the pointer, before reading rows.
    if (spec.width > kCoverageMaxWidth) {
      EXPECT_EQ(0u, c->words) << round;
      continue;
    }
    ASSERT_EQ((spec.width + 63) / 64, c->words) << round;
    ASSERT_EQ(spec.width, c->width);
    ASSERT_EQ(spec.height, c->rows);
    uint8_t tables = 0, tints = 0;
    for (uint32_t y = 0; y < spec.height; ++y)
      for (uint32_t x = 0; x < c->words * 64; ++x) {
        // The loop runs to the end of the last word, so padding is checked too: a 70-pixel row
        // takes two words, and bits 70 to 127 must be clear.
        const Op op = x < spec.width ? spec.pixels[y * spec.width + x].op : Op::kSkip;
        // Bit n stands for remap table n, so a frame using tables 0 and 2 gives 5.
        if (op == Op::kRemap) tables |= static_cast<uint8_t>(1u << spec.pixels[y * spec.width + x].value);
        if (op == Op::kTint) tints = 1;
        // A row holds all its copied words first, then its changed words. With two words to a
        // mask, pixel 70 is bit 6 of row[1] and of row[3].
        const uint64_t* row = c->Row(y);
        const bool copied = row[x >> 6] >> (x & 63) & 1, changed = row[c->words + (x >> 6)] >> (x & 63) & 1;
        ASSERT_EQ(op == Op::kLiteral, copied) << round << " at " << x << "," << y;
        ASSERT_EQ(op != Op::kSkip, changed) << round << " at " << x << "," << y;
      }
    EXPECT_EQ(tables, c->remapTables) << round;
    EXPECT_EQ(tints, c->tints) << round;
  }
}

TEST_F(FrameCoverageTest, PlainFramesAreNotDescribed) {
  std::mt19937 rng(7);
  ImageSpec im;
  im.sequences.push_back({{}, {RandomFrame(rng, false)}});
  OwnedImageSet set({im});
  ASSERT_TRUE(set.ok) << set.why;
  const FrameCoverage* c = ImageFrameCoverage(FrameOf(set));
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(0u, c->words);
}

// A frame drawn at its own size is what the run-length blitter draws; drawn
// with only some rows, it is that drawing in those rows and the target as
// it was in the others (rows from the 64th on go with bit 63).
TEST_F(FrameCoverageTest, RowsLeftOutKeepTheTarget) {
  std::mt19937 rng(2026);
  for (bool eight : {false, true}) {
    cdv_test::UseFormat(eight ? kFormatPalette : kFormatRgb565);
    // Remap pixels look their colour up in the global shade tables, whose entries depend on the
    // format, so the format is set first.
    ShadeTablesAlloc();
    std::vector<uint16_t> table16(256);
    std::vector<uint8_t> table8(256);
    for (int i = 0; i < 256; ++i) table16[i] = static_cast<uint16_t>(rng()), table8[i] = static_cast<uint8_t>(rng());
    const void* table = eight ? static_cast<const void*>(table8.data()) : table16.data();
    for (int round = 0; round < 200; ++round) {
      const FrameSpec spec = RandomFrame(rng, true, 90);
      ImageSpec im;
      im.sequences.push_back({{}, {spec}});
      OwnedImageSet set({im});
      ASSERT_TRUE(set.ok) << set.why;
      ImageFrame* frame = FrameOf(set);
      // Half the frames drawn from their runs decoded once (wholly inside
      // the clip's columns), half from their coded rows.
      if (round % 2) {
        ASSERT_NE(nullptr, ImageFrameCoverage(frame));
      }
      // Two random words ANDed leave each bit set about one time in four, so most rows are left
      // out.
      const uint64_t rows = (uint64_t{rng()} << 32 | rng()) & (uint64_t{rng()} << 32 | rng());
      const int x = static_cast<int>(rng() % 100) - 30, y = static_cast<int>(rng() % 100) - 30;
      const int x0 = static_cast<int>(rng() % 30) - 5, y0 = static_cast<int>(rng() % 30) - 5;
      const int x1 = x0 + static_cast<int>(rng() % 90), y1 = y0 + static_cast<int>(rng() % 90);
      const uint32_t tint = rng() % 3 ? kNoTint : (eight ? rng() % 256 : rng() & 0xFFFF);
      // Four targets get one noise pattern: before stays as it was, whole gets every row, some the
      // masked rows, and blitter the reference drawing.
      OwnedBitmap before(80, 80, eight), whole(80, 80, eight), some(80, 80, eight), blitter(80, 80, eight);
      for (int i = 0; i < 80 * 80; ++i) {
        const uint32_t v = eight ? rng() % 256 : rng() & 0xFFFF;
        before.Set(i % 80, i / 80, v), whole.Set(i % 80, i / 80, v), some.Set(i % 80, i / 80, v);
        blitter.Set(i % 80, i / 80, v);
      }
      if (eight)
        ImageBlit8Rle(frame, blitter.get(), x, y, 1, x0, y0, x1, y1, table8.data(), tint);
      else
        ImageBlit16Rle(frame, blitter.get(), x, y, 1, x0, y0, x1, y1, table16.data(), tint);
      ImageBlitRleOwnSize(frame, whole.get(), x, y, x0, y0, x1, y1, table, tint);
      ImageBlitRleOwnSize(frame, some.get(), x, y, x0, y0, x1, y1, table, tint, rows);
      for (int py = 0; py < 80; ++py) {
        const int r = py - (y + frame->y);
        // Rows count from the frame's own top, with one mask bit each up to row 62; row 70 shares
        // bit 63 with all rows from 63 on.
        const bool drawn = r >= 0 && (rows >> std::min(r, 63) & 1);
        for (int px = 0; px < 80; ++px) {
          ASSERT_EQ(blitter.At(px, py), whole.At(px, py)) << "round " << round << " at " << px << "," << py;
          ASSERT_EQ(drawn ? whole.At(px, py) : before.At(px, py), some.At(px, py))
              << "round " << round << " eight " << eight << " at " << px << "," << py;
        }
      }
    }
  }
  DisplayColoursFree();
}

}  // namespace

/*
 * Compares the frame blitters and DrawImageFrame with a plain pixel-by-pixel model and with known
 * answers. NaiveDraw works from a random FrameSpec, while the code under test reads the same frame
 * after encoding and decoding, so a mistake in coding, clipping, shrinking or blending shows as a
 * differing pixel. The Blitters tests use such random frames in both depths; the DrawImage tests
 * use small hand-made ones. The format must be chosen before shade tables and image sets are made,
 * since their colours are held in that format.
 */
#include "engine/images/image_blit.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/display_colours.h"
#include "engine/draw_bounds.h"
#include "tests/engine/image_fixture.h"
#include "tools/lib/imb_writer.h"

namespace {

using cdv_test::FrameSpec;
using cdv_test::ImageSpec;
using cdv_test::Op;
using cdv_test::RandomFrame;
using cdv_test::OwnedBitmap;
using cdv_test::OwnedImageSet;
using cdv_test::UseFormat;

// Both ends are inclusive: x0 = 2, x1 = 5 covers four columns.
struct ClipBox {
  int x0, y0, x1, y1;
};

// What a frame drawn at (x, y) must leave in the target, worked out pixel by
// pixel from the picture's description, not from its coded bytes.
void NaiveDraw(const FrameSpec& f, OwnedBitmap& dst, int x, int y, ClipBox c, const std::vector<uint32_t>& table,
               uint32_t tint, int s, bool checker) {
  // Callers pass a box of plus and minus 100000 for no clipping, so it is first cut to the bitmap
  // to keep every write inside.
  c.x0 = std::max(c.x0, 0), c.y0 = std::max(c.y0, 0);
  c.x1 = std::min(c.x1, static_cast<int>(dst->width) - 1), c.y1 = std::min(c.y1, static_cast<int>(dst->height) - 1);
  // The shift rounds down for negative offsets too: at s = 1 an offset of -5 becomes -3, where a
  // division would give -2.
  const int left = x + (f.x >> s), top = y + (f.y >> s);
  const int mask = (1 << s) - 1;
  const bool eight = dst.Eight();
  if (!f.rle) {
    // Plain frames keep the first pixel of each block, part blocks included: 5 pixels at s = 1
    // give (5 - 1) >> 1 = 2, so columns 0 to 2 show pixels 0, 2 and 4.
    const int right = left + ((static_cast<int>(f.width) - 1) >> s), bottom = top + ((static_cast<int>(f.height) - 1) >> s);
    const int dx0 = std::max(left, c.x0), dx1 = std::min(right, c.x1), dy0 = std::max(top, c.y0), dy1 = std::min(bottom, c.y1);
    for (int dy = dy0; dy <= dy1; ++dy) {
      // The checkerboard is anchored to the lowest visible row: there the even columns are drawn,
      // one row up the odd ones. With dy = dy1 and dx0 = 3 the sum is 4, so column 3 is skipped
      // and column 4 is drawn.
      const bool firstWritten = ((dx0 + (dy1 - dy + 1)) & 1) != 0;
      for (int dx = dx0; dx <= dx1; ++dx) {
        if (checker && (((dx - dx0) % 2 == 0) != firstWritten)) continue;
        const uint8_t v = f.plain[static_cast<size_t>((dy - top) << s) * f.width + ((dx - left) << s)];
        // Value 0 is a hole when the frame has the transparent flag, otherwise an ordinary colour.
        if (v == 0 && (f.flags & kBitmapTransparent)) continue;
        dst.Set(dx, dy, table[v]);
      }
    }
    return;
  }
  int tr, tg, tb;
  PixelToRgb5(eight ? (tint & 0xFF) : (tint & 0xFFFF), &tr, &tg, &tb);
  for (uint32_t sy = 0; sy < f.height; ++sy)
    for (uint32_t sx = 0; sx < f.width; ++sx) {
      // Run-length frames keep the last pixel of each block instead and drop part blocks: at s = 1
      // a width of 5 leaves pixels 1 and 3.
      if (s && ((static_cast<int>(sx) & mask) != mask || (static_cast<int>(sy) & mask) != mask)) continue;
      const int dx = left + static_cast<int>(sx >> s), dy = top + static_cast<int>(sy >> s);
      if (dx < c.x0 || dx > c.x1 || dy < c.y0 || dy > c.y1) continue;
      const cdv_test::RlePixel& p = f.pixels[sy * f.width + sx];
      if (p.op == Op::kSkip) continue;
      if (checker) {
        // At full size the checkerboard thins out literals alone, by target position; remaps and
        // tints are drawn whole.
        if (s == 0 && p.op == Op::kLiteral && !((dx + dy) & 1)) continue;
        // When shrunk it applies to every kind of pixel and follows the position within the frame,
        // so the pattern moves with the frame.
        if (s && !(((sx >> s) + (sy >> s)) & 1)) continue;
      }
      const uint32_t old = dst.At(dx, dy);
      if (p.op == Op::kLiteral) {
        dst.Set(dx, dy, table[p.value]);
      } else if (p.op == Op::kRemap) {
        // The frame's value chooses the table, and the pixel already in the target is the index
        // into it.
        dst.Set(dx, dy, eight ? static_cast<const uint8_t*>(GlobalShadeTables[p.value])[old]
                              : static_cast<const uint16_t*>(GlobalShadeTables[p.value])[old]);
      } else if (tint != kNoTint) {
        if (p.value == 0) {
          dst.Set(dx, dy, eight ? (tint & 0xFF) : (tint & 0xFFFF));
        } else {
          int r, g, b;
          PixelToRgb5(old, &r, &g, &b);
          const int a = p.value;
          // The weights add up to 255 but the shift divides by 256, so blends come out slightly
          // low: a = 255 with tr = 10 gives 2550 >> 8 = 9. Value 0 would give no tint by this
          // formula, yet it stands for the solid one, hence its own branch above.
          dst.Set(dx, dy, Rgb5ToPixel((r * (255 - a) + a * tr) >> 8, (g * (255 - a) + a * tg) >> 8, (b * (255 - a) + a * tb) >> 8));
        }
      }
    }
}

class Blitters : public cdv_test::DrawTest {};

TEST_F(Blitters, EveryBlitterEqualsTheNaiveDrawing) {
  std::mt19937 rng(20261215);
  for (bool eight : {false, true}) {
    UseFormat(eight ? kFormatPalette : kFormatRgb565);
    ShadeTablesAlloc();
    std::vector<uint32_t> table(256);
    for (int i = 0; i < 256; ++i) table[i] = eight ? static_cast<uint32_t>(rng() & 0xFF) : static_cast<uint32_t>(rng() & 0xFFFF);
    std::vector<uint16_t> table16(table.begin(), table.end());
    std::vector<uint8_t> table8(table.begin(), table.end());
    for (int round = 0; round < 400; ++round) {
      const bool rle = round % 2 == 1;
      const FrameSpec spec = RandomFrame(rng, rle);
      ImageSpec im;
      im.sequences.push_back({{}, {spec}});
      OwnedImageSet set({im});
      ASSERT_TRUE(set.ok) << set.why;
      const ImageFrame* frame = ImageGetFrame(set.image(), 0, 0, 0);
      const int s = static_cast<int>(rng() % 3);
      const bool checker = rng() % 3 == 0;
      // With the flag at 0 the blitters must ignore the box, which may well cut the frame;
      // NaiveDraw is then given a box without effect.
      const int clipFlag = static_cast<int>(rng() % 2);
      ClipBox c{static_cast<int>(rng() % 60) - 10, static_cast<int>(rng() % 50) - 10, 0, 0};
      c.x1 = c.x0 + static_cast<int>(rng() % 50);
      c.y1 = c.y0 + static_cast<int>(rng() % 40);
      const int x = static_cast<int>(rng() % 70) - 15, y = static_cast<int>(rng() % 60) - 15;
      const uint32_t tint = rng() % 4 == 0 ? kNoTint : (eight ? rng() % 256 : rng() & 0xFFFF);
      // Both targets start from the same noise, so a pixel written by mistake, or missed, shows
      // up.
      OwnedBitmap got(48, 40, eight), want(48, 40, eight);
      for (int i = 0; i < 48 * 40; ++i) {
        const uint32_t v = eight ? rng() % 256 : rng() & 0xFFFF;
        got.Set(i % 48, i / 48, v);
        want.Set(i % 48, i / 48, v);
      }
      // The plain and full-size blitters follow this switch; the shrinking run-length ones have a
      // separate checkerboard function. DrawTest does not reset it, so it goes back to 0 before a
      // failed ASSERT can leave the test.
      ImageCheckerboard = checker ? 1 : 0;
      if (eight) {
        const uint8_t* t = table8.data();
        if (!rle && s == 0) ImageBlit8Plain(frame, got.get(), x, y, clipFlag, c.x0, c.y0, c.x1, c.y1, t);
        if (!rle && s > 0) ImageBlit8PlainZoom(frame, got.get(), x, y, clipFlag, c.x0, c.y0, c.x1, c.y1, t, s);
        if (rle && s == 0) ImageBlit8Rle(frame, got.get(), x, y, clipFlag, c.x0, c.y0, c.x1, c.y1, t, tint);
        if (rle && s > 0 && !checker) ImageBlit8RleZoom(frame, got.get(), x, y, clipFlag, c.x0, c.y0, c.x1, c.y1, t, tint, s);
        if (rle && s > 0 && checker)
          ImageBlit8RleZoomChecker(frame, got.get(), x, y, clipFlag, c.x0, c.y0, c.x1, c.y1, t, tint, s);
      } else {
        const uint16_t* t = table16.data();
        if (!rle && s == 0) ImageBlit16Plain(frame, got.get(), x, y, clipFlag, c.x0, c.y0, c.x1, c.y1, t);
        if (!rle && s > 0) ImageBlit16PlainZoom(frame, got.get(), x, y, clipFlag, c.x0, c.y0, c.x1, c.y1, t, s);
        if (rle && s == 0) ImageBlit16Rle(frame, got.get(), x, y, clipFlag, c.x0, c.y0, c.x1, c.y1, t, tint);
        if (rle && s > 0 && !checker) ImageBlit16RleZoom(frame, got.get(), x, y, clipFlag, c.x0, c.y0, c.x1, c.y1, t, tint, s);
        if (rle && s > 0 && checker)
          ImageBlit16RleZoomChecker(frame, got.get(), x, y, clipFlag, c.x0, c.y0, c.x1, c.y1, t, tint, s);
      }
      ImageCheckerboard = 0;
      NaiveDraw(spec, want, x, y, clipFlag ? c : ClipBox{-100000, -100000, 100000, 100000}, table, tint, s, checker);
      int differing = 0, firstX = -1, firstY = -1;
      for (int py = 0; py < 40; ++py)
        for (int px = 0; px < 48; ++px)
          if (got.At(px, py) != want.At(px, py) && differing++ == 0) firstX = px, firstY = py;
      ASSERT_EQ(differing, 0) << "round " << round << " eight " << eight << " rle " << rle << " s " << s << " checker "
                              << checker << " first at " << firstX << "," << firstY;
    }
  }
  DisplayColoursFree();
}

// The data kit's writer and this reader agree: its run-length frames draw
// exactly as their pictures say, at every shrink, in both depths.
TEST_F(Blitters, TheDataKitsFramesDrawAsTheirPictures) {
  std::mt19937 rng(99);
  for (bool eight : {false, true}) {
    UseFormat(eight ? kFormatPalette : kFormatRgb565);
    ShadeTablesAlloc();
    for (int round = 0; round < 40; ++round) {
      const FrameSpec spec = RandomFrame(rng, true);
      ImbPicture picture(static_cast<int>(spec.width), static_cast<int>(spec.height));
      for (size_t i = 0; i < spec.pixels.size(); ++i) {
        const cdv_test::RlePixel& p = spec.pixels[i];
        picture.pixels[i] = p.op == Op::kSkip      ? ImbSkip()
                            : p.op == Op::kLiteral ? ImbIndex(p.value)
                            : p.op == Op::kRemap   ? ImbRemap(p.value)
                                                   : ImbTint(p.value);
      }
      ImbImage im;
      im.sequenceIndex[0][1] = -1;
      // Shrink levels 1 and 2 reuse sequence 0 and higher levels have none, so what is drawn at
      // levels 0 to 2 comes from the one full-size frame.
      for (int l = 1; l < 6; ++l) im.sequenceIndex[l][0] = im.sequenceIndex[l][1] = l <= 2 ? 0 : -1;
      im.sequences.push_back({});
      im.sequences[0].frames.push_back(ImbRleFrame(picture, 0, spec.x, spec.y));
      const std::string bytes = ImbEncode({im});
      ImageList list{};
      char error[200] = "";
      ASSERT_TRUE(ImageListDecode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &list,
                                  error, sizeof error))
          << error;
      cdv_test::OwnedShadeTable table;
      list.images[0].colourTable = &table.t;
      const void* row = ShadeTableGet(&table.t, 16);
      std::vector<uint32_t> lookup(256);
      for (int i = 0; i < 256; ++i)
        lookup[i] = eight ? static_cast<const uint8_t*>(row)[i] : static_cast<const uint16_t*>(row)[i];
      const int level = round % 3;
      const int x = static_cast<int>(rng() % 40) - 10, y = static_cast<int>(rng() % 30) - 10;
      const uint32_t tint = eight ? 77 : 0x4321;
      OwnedBitmap got(48, 40, eight, eight ? 200 : 0x7777), want(48, 40, eight, eight ? 200 : 0x7777);
      DrawImageFrame(&list.images[0], got.get(), x, y, 0, 0, 0, 0, 0, 16, level, 1, tint);
      NaiveDraw(spec, want, x, y, ClipBox{-100000, -100000, 100000, 100000}, lookup, tint, level, false);
      for (int i = 0; i < 48 * 40; ++i) ASSERT_EQ(got.At(i % 48, i / 48), want.At(i % 48, i / 48)) << round << " at " << i;
      // The colour table belongs to the local object, so it is taken off the image before the list
      // is destroyed.
      list.images[0].colourTable = nullptr;
      ImageListDestroy(&list, 0);
    }
  }
  DisplayColoursFree();
}

// A run-length frame wholly inside the clip is drawn without clipping its
// runs; cut into two clipped halves it must leave the same pixels.
TEST_F(Blitters, AFrameWhollyInsideDrawsAsItsClippedHalves) {
  std::mt19937 rng(830516);
  for (bool eight : {false, true}) {
    UseFormat(eight ? kFormatPalette : kFormatRgb565);
    ShadeTablesAlloc();
    std::vector<uint16_t> table16(256);
    std::vector<uint8_t> table8(256);
    for (int i = 0; i < 256; ++i) table16[i] = static_cast<uint16_t>(rng()), table8[i] = static_cast<uint8_t>(rng());
    for (int round = 0; round < 300; ++round) {
      FrameSpec spec = RandomFrame(rng, true);
      // A split needs a column on either side, so a one-pixel-wide frame is widened and its pixels
      // resized to match.
      spec.width = std::max<uint32_t>(spec.width, 2);
      spec.pixels.resize(static_cast<size_t>(spec.width) * spec.height);
      ImageSpec im;
      im.sequences.push_back({{}, {spec}});
      OwnedImageSet set({im});
      ASSERT_TRUE(set.ok) << set.why;
      const ImageFrame* frame = ImageGetFrame(set.image(), 0, 0, 0);
      const uint32_t tint = rng() % 4 == 0 ? kNoTint : (eight ? rng() % 256 : rng() & 0xFFFF);
      // Whole inside the bitmap, some rows cut by the clip's top or bottom.
      const int x = 12 + static_cast<int>(rng() % 20), y = 12 + static_cast<int>(rng() % 20);
      // About half the rounds start the clip at one of the frame's own rows, so that the rows
      // above it are cut.
      const int y0 = rng() % 2 ? 0 : y + spec.y + static_cast<int>(rng() % spec.height);
      // The split lies from left + 1 to left + width - 1; at width 2 that is just left + 1.
      const int left = x + spec.x, split = left + 1 + static_cast<int>(rng() % (spec.width - 1));
      OwnedBitmap whole(96, 96, eight), halves(96, 96, eight);
      for (int i = 0; i < 96 * 96; ++i) {
        const uint32_t v = eight ? rng() % 256 : rng() & 0xFFFF;
        whole.Set(i % 96, i / 96, v);
        halves.Set(i % 96, i / 96, v);
      }
      // The halves share no column: a remap or tint pixel drawn twice would change the target
      // twice and differ from the whole drawing.
      const ClipBox parts[2] = {{0, y0, split - 1, 95}, {split, y0, 95, 95}};
      if (eight) {
        ImageBlit8Rle(frame, whole.get(), x, y, 1, 0, y0, 95, 95, table8.data(), tint);
        for (const ClipBox& c : parts)
          ImageBlit8Rle(frame, halves.get(), x, y, 1, c.x0, c.y0, c.x1, c.y1, table8.data(), tint);
      } else {
        ImageBlit16Rle(frame, whole.get(), x, y, 1, 0, y0, 95, 95, table16.data(), tint);
        for (const ClipBox& c : parts)
          ImageBlit16Rle(frame, halves.get(), x, y, 1, c.x0, c.y0, c.x1, c.y1, table16.data(), tint);
      }
      for (int i = 0; i < 96 * 96; ++i)
        ASSERT_EQ(whole.At(i % 96, i / 96), halves.At(i % 96, i / 96))
            << "round " << round << " eight " << eight << " at " << i % 96 << "," << i / 96;
    }
  }
  DisplayColoursFree();
}

class DrawImage : public cdv_test::DrawTest {};

// Gives the pixel in column i, row j the value i + 16j. Up to a side of 16 these are all
// different, so the value tells which source pixel was drawn.
FrameSpec Square(uint32_t side, uint8_t value, uint32_t level = 0, bool rle = false) {
  FrameSpec f;
  f.level = level;
  f.width = f.height = side;
  f.rle = rle;
  if (rle) {
    for (uint32_t i = 0; i < side * side; ++i) f.pixels.push_back({Op::kLiteral, static_cast<uint8_t>(i % side + 16 * (i / side))});
  } else {
    for (uint32_t i = 0; i < side * side; ++i) f.plain.push_back(static_cast<uint8_t>(i % side + 16 * (i / side)));
  }
  (void)value;
  return f;
}

TEST_F(DrawImage, RightEdgeOnTheClipIsDrawnWhole) {
  UseFormat(kFormatRgb565);
  ImageSpec im;
  im.sequences.push_back({{}, {Square(4, 1)}});
  OwnedImageSet set({im});
  const uint16_t* t = static_cast<const uint16_t*>(ShadeTableGet(&set.table.t, 16));
  OwnedBitmap b(16, 8, false, 0x0F0F);
  // At x = 2 the frame covers columns 2 to 5 and its last column falls on the inclusive clip edge;
  // at x = 3 column 5 shows frame column 2, and column 6 is cut.
  DrawImageFrame(set.image(), b.get(), 2, 1, 1, 0, 0, 5, 7, 16, 0, 3, kNoTint);
  EXPECT_EQ(b.At(5, 1), t[3]);
  OwnedBitmap c(16, 8, false, 0x0F0F);
  DrawImageFrame(set.image(), c.get(), 3, 1, 1, 0, 0, 5, 7, 16, 0, 3, kNoTint);
  EXPECT_EQ(c.At(5, 1), t[2]);
  EXPECT_EQ(c.At(6, 1), 0x0F0Fu);
}

TEST_F(DrawImage, ShrinkingSamplesFirstOrLastPixelOfEachBlock) {
  UseFormat(kFormatRgb565);
  ImageSpec plain, rle;
  plain.sequences.push_back({{}, {Square(16, 0)}});
  rle.sequences.push_back({{}, {Square(16, 0, 0, true)}});
  // Level 2 needs an entry of its own in the index; here both images point it at the full-size
  // frame.
  plain.index[2][0] = rle.index[2][0] = 0;
  OwnedImageSet set({plain, rle});
  ASSERT_TRUE(set.ok) << set.why;
  const uint16_t* t = static_cast<const uint16_t*>(ShadeTableGet(&set.table.t, 16));
  for (int which = 0; which < 2; ++which) {
    OwnedBitmap b(8, 8, false, 0x0F0F);
    DrawImageFrame(set.image(which), b.get(), 0, 0, 0, 0, 0, 0, 0, 16, 2, 3, kNoTint);
    // Plain samples pixel 0 of each block of four, run-length pixel 3: target column 1 shows
    // source column 4 or 7.
    const int first = which == 0 ? 0 : 3;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) EXPECT_EQ(b.At(i, j), t[(first + 4 * i) + 16 * (first + 4 * j)]) << which << i << j;
    EXPECT_EQ(b.At(4, 0), 0x0F0Fu);
    EXPECT_EQ(b.At(0, 4), 0x0F0Fu);
  }
}

TEST_F(DrawImage, MeasuringAShrunkFrameGrowsBoundsOnly) {
  UseFormat(kFormatRgb565);
  ImageSpec im;
  im.index[1][0] = 0;
  FrameSpec f = Square(16, 0);
  f.x = 4, f.y = -6;
  im.sequences.push_back({{}, {f}});
  OwnedImageSet set({im});
  OwnedBitmap b(32, 32, false, 7);
  ResetDirtyRect();
  MeasureMode = 1;
  DrawImageFrame(set.image(), b.get(), 10, 10, 0, 0, 0, 0, 0, 16, 1, 3, kNoTint);
  // The offsets shrink too: 10 + (4 >> 1) = 12 and 10 + (-6 >> 1) = 7. The size 16 >> 1 = 8 ends 7
  // further on, as the bounds are inclusive.
  EXPECT_EQ(DrawBounds.x0, 12);
  EXPECT_EQ(DrawBounds.y0, 7);
  EXPECT_EQ(DrawBounds.x1, 12 + 7);
  EXPECT_EQ(DrawBounds.y1, 7 + 7);
  for (int i = 0; i < 32 * 32; ++i) ASSERT_EQ(b.At(i % 32, i / 32), 7u);
}

TEST_F(DrawImage, LayersSharingASequenceDrawOnce) {
  UseFormat(kFormatRgb565);
  ShadeTablesAlloc();
  ImageSpec im;
  im.layerFlags = 3;
  // Both layers now point at sequence 0. A remap reads the target, so a second drawing would send
  // the pixel through the table again.
  im.index[0][1] = 0;
  FrameSpec f;
  f.rle = true;
  f.width = f.height = 1;
  f.pixels = {{Op::kRemap, 0}};
  im.sequences.push_back({{}, {f}});
  OwnedImageSet set({im});
  OwnedBitmap b(2, 2, false, Rgb5ToPixel(31, 31, 31));
  DrawImageFrame(set.image(), b.get(), 0, 0, 0, 0, 0, 0, 0, 16, 0, 3, kNoTint);
  int r, g, bl;
  PixelToRgb5(b.At(0, 0), &r, &g, &bl);
  EXPECT_EQ(r, 23);  // darkened once: 31 -> 23 (twice would stay 23 too, so check the tag)
  EXPECT_EQ(b.At(0, 0), static_cast<const uint16_t*>(GlobalShadeTables[0])[Rgb5ToPixel(31, 31, 31)]);
  DisplayColoursFree();
}

TEST_F(DrawImage, AnimationPassDrawsOnlyChangedFrames) {
  UseFormat(kFormatPalette);
  ImageSpec im;
  FrameSpec a = Square(1, 0), bFrame = Square(1, 0), cFrame = Square(1, 0);
  a.plain = {1}, bFrame.plain = {2}, cFrame.plain = {3};
  // The list gives the frame for each tick: 1 at ticks 0 and 1, 2 at ticks 2 and 3. Frame 0 is the
  // base, drawn beneath them outside an animation pass.
  im.sequences.push_back({{1, 1, 2, 2}, {a, bFrame, cFrame}});
  OwnedImageSet set({im});
  const uint8_t* t = static_cast<const uint8_t*>(ShadeTableGet(&set.table.t, 16));
  OwnedBitmap b(1, 1, true, 0);
  DrawAnimationTick = 1, DrawPreviousAnimationTick = 0;
  AnimationPass = 1;
  DrawImageFrame(set.image(), b.get(), 0, 0, 0, 0, 0, 0, 0, 16, 0, 3, kNoTint);
  EXPECT_EQ(b.At(0, 0), 0u);  // ticks 0 and 1 both show frame 1
  DrawAnimationTick = 2, DrawPreviousAnimationTick = 1;
  DrawImageFrame(set.image(), b.get(), 0, 0, 0, 0, 0, 0, 0, 16, 0, 3, kNoTint);
  EXPECT_EQ(b.At(0, 0), t[3]);
  AnimationPass = 0;
  DrawAnimationTick = 0;
  b.Set(0, 0, 0);
  DrawImageFrame(set.image(), b.get(), 0, 0, 0, 0, 0, 0, 0, 16, 0, 3, kNoTint);
  EXPECT_EQ(b.At(0, 0), t[2]);  // frame 0, then the current frame over it
  // DrawTest does not restore the ticks, so they go back to 0 for later tests.
  DrawPreviousAnimationTick = 0;
}

TEST_F(DrawImage, TintOfAlphaZeroAndFull) {
  UseFormat(kFormatRgb555);
  ImageSpec im;
  FrameSpec f;
  f.rle = true;
  f.width = 2, f.height = 1;
  f.pixels = {{Op::kTint, 0}, {Op::kTint, 255}};
  im.sequences.push_back({{}, {f}});
  OwnedImageSet set({im});
  OwnedBitmap b(2, 1, false, Rgb5ToPixel(31, 31, 31));
  const uint32_t tint = Rgb5ToPixel(10, 20, 30);
  DrawImageFrame(set.image(), b.get(), 0, 0, 0, 0, 0, 0, 0, 16, 0, 1, tint);
  EXPECT_EQ(b.At(0, 0), tint);
  // Full alpha gives the white background no weight, yet 255 x 10 >> 8 is 9, not 10; alpha 0 above
  // writes the tint unchanged.
  EXPECT_EQ(b.At(1, 0), Rgb5ToPixel((255 * 10) >> 8, (255 * 20) >> 8, (255 * 30) >> 8));
}

TEST_F(DrawImage, CheckerboardIsLeftOutDuringAHitTest) {
  UseFormat(kFormatPalette);
  ImageSpec im;
  FrameSpec f = Square(4, 0);
  im.sequences.push_back({{}, {f}});
  OwnedImageSet set({im});
  OwnedBitmap half(4, 4, true, 0), full(4, 4, true, 0);
  // The 5 is layer bit 1 plus the checkerboard bit 4; a non-zero PixelHitDepth makes the second
  // call ignore the latter, so all 16 pixels are drawn.
  DrawImageFrame(set.image(), half.get(), 0, 0, 0, 0, 0, 0, 0, 16, 0, 5, kNoTint);
  PixelHitDepth = 1;
  DrawImageFrame(set.image(), full.get(), 0, 0, 0, 0, 0, 0, 0, 16, 0, 5, kNoTint);
  PixelHitDepth = 0;
  int drawnHalf = 0, drawnFull = 0;
  const uint8_t* t = static_cast<const uint8_t*>(ShadeTableGet(&set.table.t, 16));
  for (int i = 0; i < 16; ++i) {
    drawnHalf += half.At(i % 4, i / 4) == t[(i % 4) + 16 * (i / 4)];
    drawnFull += full.At(i % 4, i / 4) == t[(i % 4) + 16 * (i / 4)];
  }
  EXPECT_EQ(drawnFull, 16);
  EXPECT_EQ(drawnHalf, 8);
}

TEST_F(DrawImage, FramesItCannotDrawAreSkipped) {
  UseFormat(kFormatRgb565);
  ImageSpec sixteen;
  FrameSpec f = Square(2, 0);
  f.flags = 0;
  // With no flags a pixel takes two bytes, so the 2 x 2 frame needs 8.
  f.plain.resize(8, 0x11);
  sixteen.sequences.push_back({{}, {f}});
  ImageSpec higher;
  // This frame is stored for level 3, so drawing at level 0 has to pass it over.
  higher.sequences.push_back({{}, {Square(2, 0, 3)}});
  OwnedImageSet set({sixteen, higher});
  ASSERT_TRUE(set.ok) << set.why;
  OwnedBitmap b(4, 4, false, 5);
  DrawImageFrame(set.image(0), b.get(), 0, 0, 0, 0, 0, 0, 0, 16, 0, 3, kNoTint);
  DrawImageFrame(set.image(1), b.get(), 0, 0, 0, 0, 0, 0, 0, 16, 0, 3, kNoTint);
  DrawImageFrame(set.image(1), b.get(), 0, 0, 0, 0, 0, 0, 0, 40, 0, 3, kNoTint);  // no table 40
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b.At(i % 4, i / 4), 5u);
}

}  // namespace

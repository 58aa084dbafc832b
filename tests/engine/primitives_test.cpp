/*
 * Draws on small bitmaps of a known colour, then counts pixels and probes single ones, so that
 * missing and stray writes both show. The primitives read shared globals: ClipMode and DrawBounds
 * limit drawing, MeasureMode makes some calls grow DrawBounds instead of writing, AnimationPass
 * suppresses others, and ScreenBitmap is the target of calls that take no bitmap. Tests set these
 * before drawing and clear ScreenBitmap before the local pixels behind it go away. Boxes and
 * copies take a width and height, while DrawBounds and calls such as ClearRect take inclusive
 * corners.
 */
#include "engine/draw/primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"
#include "tests/engine/draw_fixture.h"
#include "tests/engine/image_fixture.h"

namespace {

using cdv_test::DrawTest;
using cdv_test::OwnedBitmap;
using cdv_test::UseFormat;

class Primitives : public DrawTest {};

int CountColour(OwnedBitmap& b, uint32_t colour) {
  int n = 0;
  for (uint32_t y = 0; y < b->height; ++y)
    for (uint32_t x = 0; x < b->width; ++x) n += b.At(static_cast<int>(x), static_cast<int>(y)) == colour;
  return n;
}

TEST_F(Primitives, FillBoxWithoutClipLosesThePartLeftOfTheBitmap) {
  OwnedBitmap b(8, 4, false);
  // Five columns from x = -3 end at x = 1, so columns 0 and 1 of rows 1 and 2 remain: four pixels.
  FillBox(b.get(), -3, 1, 5, 2, 0x1234, 0, 0, 0, 0, 0);
  EXPECT_EQ(CountColour(b, 0x1234), 4);
  EXPECT_EQ(b.At(0, 1), 0x1234u);
  EXPECT_EQ(b.At(1, 2), 0x1234u);
  EXPECT_EQ(b.At(2, 1), 0u);
}

TEST_F(Primitives, FillBoxClipsToTheCallersRectangleAndDrawBounds) {
  OwnedBitmap b(10, 10, true);
  ClipMode = 1;
  // The bounds are inclusive and are intersected with the caller's clip: x 4..7 and y 2..4 remain,
  // 4 * 3 pixels.
  DrawBounds = {2, 2, 7, 7};
  FillBox(b.get(), 0, 0, 10, 10, 5, 1, 4, 0, 10, 5);  // caller's clip: x 4..13, y 0..4
  EXPECT_EQ(CountColour(b, 5), 4 * 3);
  EXPECT_EQ(b.At(4, 2), 5u);
  EXPECT_EQ(b.At(7, 4), 5u);
  EXPECT_EQ(b.At(8, 4), 0u);
}

TEST_F(Primitives, DrawFrameIsFourBands) {
  OwnedBitmap b(6, 5, true);
  DrawFrame(b.get(), 0, 0, 6, 5, 1, 9, 0, 0, 0, 0, 0);
  // Top and bottom bands take the full width of 6; the sides fill only the 3 rows between them, so
  // no corner counts twice.
  EXPECT_EQ(CountColour(b, 9), 6 * 2 + 3 * 2);
  EXPECT_EQ(b.At(2, 2), 0u);
}

TEST_F(Primitives, LineOfOnePointWritesOnePixel) {
  OwnedBitmap b(5, 5, false);
  DrawLine(b.get(), 2, 3, 2, 3, 7, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(CountColour(b, 7), 1);
  EXPECT_EQ(b.At(2, 3), 7u);
}

TEST_F(Primitives, SmoothFlagOnAStraightLineDrawsAPlainLine) {
  UseFormat(kFormatRgb565);
  OwnedBitmap b(8, 3, false);
  const uint32_t white = Rgb5ToPixel(31, 31, 31);
  DrawLine(b.get(), 1, 1, 6, 1, white, 0, 0, 0, 0, 0, 1);
  // Both end points belong to the line, so x runs 1..6. The second count shows that no blended
  // neighbour was written above or below it.
  EXPECT_EQ(CountColour(b, white), 6);
  EXPECT_EQ(CountColour(b, 0), 24 - 6);
}

TEST_F(Primitives, LineSteppingFollowsTheFixedPointRule) {
  OwnedBitmap b(8, 8, true);
  DrawLine(b.get(), 0, 0, 6, 3, 1, 0, 0, 0, 0, 0, 0);
  // Step y = 3 * 65536 / 6 = 0.5: rows 0,0,1,1,2,2,3.
  const int rows[7] = {0, 0, 1, 1, 2, 2, 3};
  // The row is the whole part of the position, without rounding: at x = 5 it is 2.5 and the pixel
  // stays in row 2.
  for (int x = 0; x <= 6; ++x) EXPECT_EQ(b.At(x, rows[x]), 1u) << x;
  EXPECT_EQ(CountColour(b, 1), 7);
}

TEST_F(Primitives, SmoothLineBlendsEachPointWithItsNeighbour) {
  UseFormat(kFormatRgb555);
  OwnedBitmap b(8, 8, false);
  DrawLine(b.get(), 1, 1, 5, 3, Rgb5ToPixel(31, 0, 0), 0, 0, 0, 0, 0, 1);
  // First point: f = 0, a = (0xFFFF - 0x8000) >> 8 = 127, neighbour one row up.
  int r, g, bl;
  PixelToRgb5(b.At(1, 1), &r, &g, &bl);
  // The background is 0, so a blend is just colour * weight >> 8. The weights 127 and 129 add up
  // to 256, and both give 15 here.
  EXPECT_EQ(r, (31 * 127) >> 8);
  PixelToRgb5(b.At(1, 0), &r, &g, &bl);
  EXPECT_EQ(r, (31 * 129) >> 8);
  // Middle point x = 3: y = 2.0 exactly.
  PixelToRgb5(b.At(3, 2), &r, &g, &bl);
  EXPECT_EQ(r, (31 * 127) >> 8);
}

TEST_F(Primitives, ClippedLineWithEmptyDrawBoundsDrawsNothing) {
  OwnedBitmap b(8, 8, true);
  ClipMode = 1;
  // A reset leaves DrawBounds empty (its x1 is -1), so with ClipMode on nothing can pass, although
  // the caller's own clip covers the whole bitmap.
  ResetDirtyRect();
  DrawLine(b.get(), 0, 0, 7, 7, 3, 1, 0, 0, 8, 8, 0);
  EXPECT_EQ(CountColour(b, 3), 0);
}

TEST_F(Primitives, LineCrossingTheClipIsCutPixelByPixel) {
  OwnedBitmap b(10, 10, true);
  // The caller's clip starts at x = 3 and is 4 wide, so only x 3..6 is drawn although both ends
  // lie far outside it.
  DrawLine(b.get(), -5, 4, 14, 4, 2, 1, 3, 0, 4, 10, 0);
  EXPECT_EQ(CountColour(b, 2), 4);
  EXPECT_EQ(b.At(3, 4), 2u);
  EXPECT_EQ(b.At(6, 4), 2u);
}

TEST_F(Primitives, MeasuringOperationsGrowDrawBoundsAndDrawNothing) {
  OwnedBitmap b(16, 16, false, 0x4444);
  ScreenBitmap = *b.get();  // the dithers draw on the screen
  // Entry i holds i ^ 1, so a remap that really drew would turn 0x4444 into 0x4445 and lower the
  // count below.
  const std::vector<uint16_t> identity = [] {
    std::vector<uint16_t> t(65536);
    for (int i = 0; i < 65536; ++i) t[i] = static_cast<uint16_t>(i ^ 1);
    return t;
  }();
  struct Case {
    const char* name;
    std::function<void()> draw;
  } cases[] = {
      {"RemapRect", [&] { RemapRect(b.get(), identity.data(), -4, 2, 30, 5); }},
      {"ClearRect", [&] { ClearRect(b.get(), -4, 2, 30, 5); }},
      {"Dither4Rect", [&] { Dither4Rect(-4, 2, 30, 5); }},
      {"Dither2Rect", [&] { Dither2Rect(-4, 2, 30, 5); }},
      {"FillRectTiled", [&] { FillRectTiled(b.get(), nullptr, 0, 0, -4, 2, 30, 5); }},
  };
  for (const Case& c : cases) {
    ResetDirtyRect();
    // These bounds lie inside the measured rectangle on every side, so each of the four edges has
    // to move. The results keep -4 and 30, which shows that measuring does not cut to the 16-pixel
    // bitmap.
    DrawBounds = {0, 3, 10, 3};
    MeasureMode = 1;
    c.draw();
    MeasureMode = 0;
    EXPECT_EQ(DrawBounds.x0, -4) << c.name;
    EXPECT_EQ(DrawBounds.y0, 2) << c.name;
    EXPECT_EQ(DrawBounds.x1, 30) << c.name;
    EXPECT_EQ(DrawBounds.y1, 5) << c.name;
    EXPECT_EQ(CountColour(b, 0x4444), 256) << c.name;
  }
  // ScreenBitmap shares the pixels of the local bitmap and must not keep pointing at them after
  // the test.
  ScreenBitmap = Bitmap{};
}

TEST_F(Primitives, OneMeasuredClearAfterAResetIsExactlyItsRectangle) {
  OwnedBitmap b(4, 4, true);
  // Growing takes the union with what is already there, so only empty bounds can end up as exactly
  // the measured rectangle.
  ResetDirtyRect();
  MeasureMode = 1;
  ClearRect(b.get(), 1, 2, 3, 3);
  EXPECT_EQ(DrawBounds.x0, 1);
  EXPECT_EQ(DrawBounds.y0, 2);
  EXPECT_EQ(DrawBounds.x1, 3);
  EXPECT_EQ(DrawBounds.y1, 3);
}

TEST_F(Primitives, BoxLineAndTransparentCopyDrawAsUsualWhileMeasuring) {
  OwnedBitmap b(8, 8, true), src(2, 2, true, 4);
  ResetDirtyRect();
  MeasureMode = 1;
  FillBox(b.get(), 0, 0, 2, 2, 1, 0, 0, 0, 0, 0);
  DrawLine(b.get(), 0, 7, 7, 7, 2, 0, 0, 0, 0, 0, 0);
  BlitTransparent(src.get(), b.get(), 0, 0, 5, 0, 2, 2);
  EXPECT_EQ(CountColour(b, 1), 4);
  EXPECT_EQ(CountColour(b, 2), 8);
  EXPECT_EQ(CountColour(b, 4), 4);
  // Still the value left by the reset: these three calls neither grow the bounds nor hold back
  // their pixels while measuring.
  EXPECT_EQ(DrawBounds.x1, -1);
}

TEST_F(Primitives, NothingDrawsInAnAnimationPassButCopies) {
  OwnedBitmap b(8, 8, true), src(2, 2, true, 4);
  AnimationPass = 1;
  FillBox(b.get(), 0, 0, 8, 8, 1, 0, 0, 0, 0, 0);
  DrawLine(b.get(), 0, 0, 7, 7, 1, 0, 0, 0, 0, 0, 0);
  ClearRect(b.get(), 0, 0, 7, 7);
  EXPECT_EQ(CountColour(b, 0), 64);
  // The copy still writes although AnimationPass is set, unlike the fill and the line before it.
  BlitRect(src.get(), b.get(), 0, 0, 0, 0, 2, 2);
  EXPECT_EQ(CountColour(b, 4), 4);
}

TEST_F(Primitives, TiledTextureWrapsAtColumn128) {
  cdv_test::TextureImage tex(false);
  OwnedBitmap b(160, 2, false);
  // Texture columns 120..127 fill the first 8 pixels, then columns 0..11 the other 12; x = 20 lies
  // past the inclusive right edge.
  FillRectTiled(b.get(), tex.image(), 120, 0, 0, 0, 19, 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(b.At(i, 0), tex.Pixel((120 + i) % 128, 0)) << i;
  EXPECT_EQ(b.At(20, 0), 0u);
  // A wide rectangle repeats the period; rows take texture rows.
  FillRectTiled(b.get(), tex.image(), 5, 127, 0, 0, 159, 1);
  // Starting at texture column 5, the wrap falls between x = 122 (column 127) and x = 123 (column
  // 0). The probes stand on both sides of it and well into the second period.
  for (int x : {0, 1, 122, 123, 127, 128, 150, 159}) {
    EXPECT_EQ(b.At(x, 0), tex.Pixel((5 + x) % 128, 127)) << x;
    EXPECT_EQ(b.At(x, 1), tex.Pixel((5 + x) % 128, 0)) << x;
  }
}

TEST_F(Primitives, TiledTextureStartMovesWithTheClip) {
  cdv_test::TextureImage tex(true);
  UseFormat(kFormatPalette);
  OwnedBitmap b(40, 4, true);
  ClipMode = 1;
  DrawBounds = {10, 1, 39, 2};
  FillRectTiled(b.get(), tex.image(), 0, 0, 0, 0, 39, 3);
  // Clipping removes 10 columns and 1 row, and the texture start advances by as much. Without
  // that, this pixel would show texture pixel (0, 0) and the pattern would slide with the clip.
  EXPECT_EQ(b.At(10, 1), tex.Pixel(10, 1));
  EXPECT_EQ(b.At(39, 2), tex.Pixel(39, 2));
  EXPECT_EQ(b.At(9, 1), 0u);
  EXPECT_EQ(b.At(10, 0), 0u);
}

TEST_F(Primitives, TransparentCopySkipsWhite) {
  UseFormat(kFormatRgb565);
  OwnedBitmap src(3, 1, false), dst(3, 1, false, 0x0101);
  // 0xFFFF is the transparent key and leaves the destination's 0x0101 in place.
  src.Set(0, 0, 0xFFFF);
  src.Set(1, 0, 0x1234);
  src.Set(2, 0, 0xFFDF);  // white of the format, not the key
  BlitTransparent(src.get(), dst.get(), 0, 0, 0, 0, 3, 1);
  EXPECT_EQ(dst.At(0, 0), 0x0101u);
  EXPECT_EQ(dst.At(1, 0), 0x1234u);
  EXPECT_EQ(dst.At(2, 0), 0xFFDFu);
}

TEST_F(Primitives, RotatedCopyTurnsByAQuarter) {
  OwnedBitmap src(3, 2, true), cw(2, 3, true), ccw(2, 3, true);
  for (int i = 0; i < 6; ++i) src.Set(i % 3, i / 3, 10 + i);
  BlitRotated90(src.get(), cw.get(), 0, 0, 0, 0, 3, 2, 1);
  BlitRotated90(src.get(), ccw.get(), 0, 0, 0, 0, 3, 2, 0);
  // Source (c, r) -> clockwise (h - 1 - r, c), counter-clockwise (r, w - 1 - c).
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      // With w = 3 and h = 2, source (0, 0) lands at (1, 0) clockwise and at (0, 2)
      // counter-clockwise.
      EXPECT_EQ(cw.At(1 - r, c), src.At(c, r));
      EXPECT_EQ(ccw.At(r, 2 - c), src.At(c, r));
    }
}

TEST_F(Primitives, SlantedRowsStopWhereTheEdgesCross) {
  OwnedBitmap b(16, 8, true);
  FillColourIndex = 7;
  // Rows 0..3 of start 2 + k, end 9 - k: widths 8, 6, 4, 2.
  FillSlantedRows(b.get(), 2, 1, 9, -1, 1, 4);
  EXPECT_EQ(CountColour(b, 7), 8 + 6 + 4 + 2);
  EXPECT_EQ(b.At(2, 1), 7u);
  EXPECT_EQ(b.At(9, 1), 7u);
  EXPECT_EQ(b.At(5, 4), 7u);
  // Six rows: the last would start at 7 past its end 5 (e = 2): 6 - 1 - 3 / 2 = 4 rows.
  OwnedBitmap c(16, 8, true);
  // Row 4 would already run from 6 to 5, so asking for six rows must give the same 20 pixels as
  // asking for four.
  FillSlantedRows(c.get(), 2, 1, 9, -1, 1, 6);
  EXPECT_EQ(CountColour(c, 7), 8 + 6 + 4 + 2);
  FillColourIndex = 0;
}

TEST_F(Primitives, ShiftColumnsMovesEachColumnUp) {
  OwnedBitmap b(3, 4, true);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) b.Set(x, y, 10 * x + y);
  const uint8_t amounts[3] = {1, 0, 4};
  ShiftColumns(b.get(), 0, 0, 2, 3, amounts);
  // Column 0 moves up by one and its bottom pixel keeps its old 3. Column 2 has an amount equal to
  // the full height of 4, so nothing moves into it and it stays as it was.
  const uint32_t want[4][3] = {{1, 10, 20}, {2, 11, 21}, {3, 12, 22}, {3, 13, 23}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(b.At(x, y), want[y][x]) << x << "," << y;
}

TEST_F(Primitives, DitherPatterns) {
  OwnedBitmap b(9, 2, true, 5);
  ScreenBitmap = *b.get();
  // One pixel in four becomes 0, shifted by two columns from one row to the next. Column 0 lies
  // outside the rectangle and keeps its 5.
  Dither4Rect(1, 0, 8, 1);
  // Row 0: columns 4 and 8; row 1: columns 2 and 6.
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(b.At(x, 0), (x == 4 || x == 8) ? 0u : 5u) << x;
    EXPECT_EQ(b.At(x, 1), (x == 2 || x == 6) ? 0u : 5u) << x;
  }
  OwnedBitmap c(5, 2, false, 5);
  ScreenBitmap = *c.get();
  // The denser pattern is a checkerboard: a pixel becomes 0 where x + y is even, within columns
  // 1..4.
  Dither2Rect(1, 0, 4, 1);
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(c.At(x, 0), (x == 2 || x == 4) ? 0u : 5u) << x;
    EXPECT_EQ(c.At(x, 1), (x == 1 || x == 3) ? 0u : 5u) << x;
  }
  ScreenBitmap = Bitmap{};
}

TEST_F(Primitives, ClearOfWholeRowsAndRemap) {
  UseFormat(kFormatPalette);
  OwnedBitmap b(4, 3, true, 9);
  FillColourIndex = 3;
  ClearRect(b.get(), 0, 1, 3, 2);
  EXPECT_EQ(CountColour(b, 3), 8);
  std::vector<uint8_t> table(256);
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
  // Only column 0 is remapped: 9 becomes 255 - 9 = 246 and the cleared 3 becomes 252.
  RemapRect(b.get(), table.data(), 0, 0, 0, 2);
  EXPECT_EQ(b.At(0, 0), 246u);
  EXPECT_EQ(b.At(0, 1), 252u);
  FillColourIndex = 0;
}

TEST_F(Primitives, DiffRectOfOnePixelIsThatPixel) {
  OwnedBitmap a(12, 9, false), b(12, 9, false);
  int x0, y0, x1, y1;
  EXPECT_FALSE(BitmapDiffRect(a.get(), b.get(), &x0, &y0, &x1, &y1));
  b.Set(7, 5, 1);
  ASSERT_TRUE(BitmapDiffRect(a.get(), b.get(), &x0, &y0, &x1, &y1));
  EXPECT_EQ(x0, 7);
  EXPECT_EQ(y0, 5);
  EXPECT_EQ(x1, 7);
  EXPECT_EQ(y1, 5);
  // A second difference at (2, 8) widens the rectangle to x 2..7 and y 5..8, so left and bottom
  // come from one pixel, right and top from the other.
  b.Set(2, 8, 1);
  ASSERT_TRUE(BitmapDiffRect(a.get(), b.get(), &x0, &y0, &x1, &y1));
  EXPECT_EQ(x0, 2);
  EXPECT_EQ(y1, 8);
  EXPECT_EQ(x1, 7);
}

TEST_F(Primitives, DissolveOfEqualSnapshotsFreesBoth) {
  OwnedBitmap screen(8, 8, false, 3);
  ScreenBitmap = *screen.get();
  SnapshotBefore();
  SnapshotAfter();
  // With no difference there is nothing to blend, yet both snapshots must still be released and
  // their pointers cleared.
  DissolveTransition(1000);
  EXPECT_EQ(g_DissolveStart, nullptr);
  EXPECT_EQ(g_DissolveEnd, nullptr);
  ScreenBitmap = Bitmap{};
}

TEST_F(Primitives, DissolveEndsOnTheEndPicture) {
  OwnedBitmap screen(8, 8, false, 3);
  ScreenBitmap = *screen.get();
  SnapshotBefore();
  FillBox(&ScreenBitmap, 2, 2, 3, 4, 9, 0, 0, 0, 0, 0);
  SnapshotAfter();
  // Painting over the screen after both snapshots tells apart what the transition writes back.
  // Only the 3 * 4 changed rectangle returns to 9.
  FillBox(&ScreenBitmap, 0, 0, 8, 8, 1, 0, 0, 0, 0, 0);
  DissolveTransition(0);
  EXPECT_EQ(CountColour(screen, 9), 12);
  EXPECT_EQ(CountColour(screen, 1), 64 - 12);  // outside the changed rectangle nothing is touched
  ScreenBitmap = Bitmap{};
}

// Every primitive, with rectangles off each side of a 16 x 16 bitmap and
// ClipMode on and off, writes only inside it (guard pixels around the block).
class GuardedBitmap {
 public:
  // The 16 x 16 pixels sit in the middle of one block filled with 0xA5. The bitmap's pointer leads
  // into that block, so a copied GuardedBitmap would still draw into the block of the first.
  GuardedBitmap(bool eight) : eight_(eight), block_((16 * 16 + 2 * kGuard) * (eight ? 1 : 2), 0xA5) {
    b_.flags = eight ? kBitmap8Bit : 0;
    b_.encoding = kEncodingPlain;
    b_.width = b_.height = 16;
    b_.pixels = block_.data() + kGuard * (eight ? 1 : 2);
  }
  Bitmap* get() { return &b_; }
  // Walks inward from both ends of the block at once, so one loop covers the guard before and the
  // guard after the pixels.
  bool GuardsIntact() const {
    const size_t bpp = eight_ ? 1 : 2;
    for (size_t i = 0; i < kGuard * bpp; ++i)
      if (block_[i] != 0xA5 || block_[block_.size() - 1 - i] != 0xA5) return false;
    return true;
  }

 private:
  // Counted in pixels, so the guard is 64 bytes on each side at 8 bits and 128 at 16 bits: four
  // rows of the bitmap.
  static constexpr size_t kGuard = 64;
  bool eight_;
  std::vector<uint8_t> block_;
  Bitmap b_{};
};

TEST_F(Primitives, NothingWritesOutsideTheBitmap) {
  cdv_test::TextureImage tex16(false), tex8(true);
  // Remap tables are indexed by the pixel value, so they need an entry for every value of the
  // depth, including the 0xA5A5 fill.
  std::vector<uint16_t> remap16(65536, 1);
  std::vector<uint8_t> remap8(256, 1);
  const uint8_t amounts[64] = {3, 1, 2, 5, 0, 7, 1, 1};
  // Four rectangles cross one side each, one covers the whole bitmap, and two lie wholly outside
  // it at opposite corners.
  struct Rect {
    int x0, y0, x1, y1;
  } rects[] = {{-10, 4, 3, 9}, {12, 4, 30, 9}, {4, -10, 9, 3}, {4, 12, 9, 30}, {-5, -5, 20, 20}, {-9, -9, -2, -2},
               {17, 17, 40, 40}};
  for (bool eight : {false, true}) {
    UseFormat(eight ? kFormatPalette : kFormatRgb565);
    for (int clipMode : {0, 1}) {
      for (const Rect& r : rects) {
        GuardedBitmap g(eight);
        GuardedBitmap other(eight);
        ScreenBitmap = *g.get();
        ClipMode = clipMode;
        // Wider than the bitmap on all sides, so with ClipMode on the bounds alone do not keep the
        // writes inside; the bitmap's own edges must.
        DrawBounds = {-20, -20, 40, 40};
        // Inclusive corners become sizes: x -10..3 is 14 columns.
        const int w = r.x1 - r.x0 + 1, h = r.y1 - r.y0 + 1;
        Bitmap* b = g.get();
        FillBox(b, r.x0, r.y0, w, h, 1, 0, 0, 0, 0, 0);
        FillBox(b, r.x0, r.y0, w, h, 1, 1, -20, -20, 60, 60);
        DrawFrame(b, r.x0, r.y0, w, h, 3, 2, 0, 0, 0, 0, 0);
        DrawLine(b, r.x0, r.y0, r.x1, r.y1, 3, 0, 0, 0, 0, 0, 0);
        DrawLine(b, r.x0, r.y1, r.x1, r.y0, 3, 0, 0, 0, 0, 0, 1);
        DrawLine(b, r.x0, r.y0, r.x1, r.y1 - 1, 3, 1, -30, -30, 90, 90, 1);
        if (eight)
          RemapRect(b, remap8.data(), r.x0, r.y0, r.x1, r.y1);
        else
          RemapRect(b, remap16.data(), r.x0, r.y0, r.x1, r.y1);
        ClearRect(b, r.x0, r.y0, r.x1, r.y1);
        FillRectTiled(b, eight ? tex8.image() : tex16.image(), 3, 4, r.x0, r.y0, r.x1, r.y1);
        Dither4Rect(r.x0, r.y0, r.x1, r.y1);
        Dither2Rect(r.x0, r.y0, r.x1, r.y1);
        BlitTransparent(other.get(), b, 0, 0, r.x0, r.y0, w, h);
        // Here the source rectangle is the one that leaves its bitmap, while the destination
        // starts inside.
        BlitTransparent(other.get(), b, r.x0, r.y0, 2, 2, w, h);
#ifdef NDEBUG
        // The trusting copies cut what they were wrongly given (a debug build stops).
        BlitRect(other.get(), b, 0, 0, r.x0, r.y0, w, h);
        BlitRect(other.get(), b, r.x0, r.y0, 0, 0, w, h);
        BlitRotated90(other.get(), b, 0, 0, r.x0, r.y0, w, h, 1);
        BlitRotated90(other.get(), b, r.x0, r.y0, 0, 0, w, h, 0);
        FillSlantedRows(b, r.x0, 1, r.x1, -1, r.y0, h);
        ShiftColumns(b, r.x0, r.y0, r.x1, r.y1, amounts);
#else
        (void)amounts;
#endif
        EXPECT_TRUE(g.GuardsIntact()) << eight << clipMode << " " << r.x0 << "," << r.y0 << "," << r.x1 << "," << r.y1;
        EXPECT_TRUE(other.GuardsIntact());
      }
    }
  }
  ScreenBitmap = Bitmap{};
}

#ifndef NDEBUG
TEST_F(Primitives, TrustingCopiesStopOnARectangleOutsideInDebugBuilds) {
  OwnedBitmap a(4, 4, true), b(4, 4, true);
  // The death check runs the call in a child process, so the test itself goes on. A 4 x 4 copy
  // placed at (2, 2) would reach column 5 of a bitmap 4 wide.
  EXPECT_DEATH(BlitRect(a.get(), b.get(), 0, 0, 2, 2, 4, 4), "outside the bitmap");
  EXPECT_DEATH(ShiftColumns(b.get(), -1, 0, 2, 2, std::vector<uint8_t>(8, 1).data()), "outside the bitmap");
}
#endif

}  // namespace

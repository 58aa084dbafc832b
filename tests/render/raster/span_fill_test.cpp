/*
 * Checks the horizontal span fills by drawing short spans into a 64 x 4 pixel buffer and reading
 * back which texel column and light row a pixel shows. The fixture passes target, clip edges,
 * coordinate wrap and ramp through the global g_Raster, while texture, colours, start coordinates
 * and steps go in as arguments. Spans to be compared mostly sit on separate buffer rows. Tests
 * that need another state, such as an overlay layer or an 8-bit target, change g_Raster after
 * SetUp, which resets it for the next test.
 */
#include "render/raster/span_fill.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/raster/raster_state.h"

namespace {

// A 64 x 64 texture whose texel is its column, and colour rows whose entry
// is row * 256 + texel + 1, so every pixel tells where it sampled.
class SpanFill : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) texels_[y * 64 + x] = static_cast<uint8_t>(x);
    // Entries run from 1 to 8192, so a drawn colour cannot be mistaken for 0, the value of an
    // unwritten pixel.
    for (int i = 0; i < 32 * 256; ++i) colours_[i] = static_cast<uint16_t>(i + 1);
    for (int i = 0; i < 32; ++i) ramp_[i] = static_cast<uint16_t>(1000 + i);
    g_Raster = {};
    g_Raster.pixels = pixels_.data();
    g_Raster.pitch = 64;
    g_Raster.clip_x0 = 10, g_Raster.clip_x1 = 50, g_Raster.clip_y0 = 0, g_Raster.clip_y1 = 3;
    // The mask keeps six whole bits of a 16.16 coordinate, which wraps it at 64 texels. The row
    // shift turns a masked v into a texel offset: row 3 is 3 << 16, and >> 10 gives 192 = 3 * 64.
    g_Raster.coord_mask = 63u << 16;
    g_Raster.coord_extent = 0x3FFFFF;
    g_Raster.row_shift = 10;
    g_Raster.ramp_row = ramp_;
    g_Raster.flat16 = 77;
  }
  uint16_t At(int x, int y = 0) const { return pixels_[y * 64 + x]; }
  // An unwritten pixel gives 255 here and -1 in Row, values no texel column or light row has.
  int Column(int x) const { return (At(x) - 1) & 255; }  // the texel column sampled
  int Row(int x) const { return (At(x) - 1) >> 8; }      // the light row used

  uint8_t texels_[64 * 64];
  uint16_t colours_[32 * 256];
  uint16_t ramp_[32];
  std::vector<uint16_t> pixels_ = std::vector<uint16_t>(64 * 4, 0);
};

constexpr int32_t kTexel = 65536;

TEST_F(SpanFill, LeftToRightAdvancesBeforeSamplingRightToLeftAfter) {
  DrawSpan16Tex(20, 23, 0, texels_, colours_, 5 * kTexel, 0, kTexel, 0, false);
  EXPECT_EQ(Column(20), 6);
  EXPECT_EQ(Column(23), 9);
  DrawSpan16TexRev(23, 20, 1, texels_, colours_, 5 * kTexel, 0, kTexel, 0, false);
  EXPECT_EQ((At(23, 1) - 1) & 255, 5);
  EXPECT_EQ((At(20, 1) - 1) & 255, 8);
}

TEST_F(SpanFill, ClipAdvancesTheCoordinatesAsIfUnclipped) {
  // Three pixels left of clip x0: the first written pixel has u + 4 du.
  DrawSpan16Tex(7, 12, 0, texels_, colours_, 0, 0, kTexel, 0, true);
  EXPECT_EQ(At(9), 0);
  // The three skipped pixels 7 to 9 plus the step taken before the first sample make 4. Moving to
  // the clip edge without moving u would give 1.
  EXPECT_EQ(Column(10), 4);
  // Right to left two pixels right of clip x1: u + 2 du at clip x1.
  DrawSpan16TexRev(52, 45, 1, texels_, colours_, 0, 0, kTexel, 0, true);
  EXPECT_EQ(At(51, 1), 0);
  EXPECT_EQ((At(50, 1) - 1) & 255, 2);
}

TEST_F(SpanFill, OverlayLimitKeepsTheTextureInsideOnlyInTheOverwritingLeftToRightMembers) {
  // u = 60 texels, du = 1 texel, 10 pixels: du becomes 26214.
  g_Raster.overlay_layer = true;
  DrawSpan16Tex(20, 29, 0, texels_, colours_, 60 * kTexel, 0, kTexel, 0, false);
  // The step is the room left up to coord_extent over the pixel count: (4194303 - 3932160) / 10 =
  // 26214. Ten steps reach 4194300, still column 63.
  EXPECT_EQ(Column(20), (60 * kTexel + 26214) >> 16);
  EXPECT_EQ(Column(29), (60 * kTexel + 10 * 26214) >> 16);
  // Under and reversed members keep the step (and wrap at the side).
  DrawSpan16TexUnder(20, 29, 1, texels_, colours_, 60 * kTexel, 0, kTexel, 0, false);
  EXPECT_EQ((At(29, 1) - 1) & 255, 70 % 64);
  g_Raster.overlay_layer = false;
  DrawSpan16Tex(20, 29, 2, texels_, colours_, 60 * kTexel, 0, kTexel, 0, false);
  EXPECT_EQ((At(29, 2) - 1) & 255, 6);  // u = 70 texels reads column 6
}

TEST_F(SpanFill, LitRowsStepFromTheFirstPixelOrFromTheSecond) {
  // 16 pixels from level 4 to 20: rows 5..20 left to right, 4..19 right to left.
  DrawSpan16TexLit(20, 35, 0, 4 << 16, 20 << 16, texels_, colours_, 0, 0, 0, 0, false);
  EXPECT_EQ(Row(20), 5);
  EXPECT_EQ(Row(35), 20);
  DrawSpan16TexLitRev(35, 20, 1, 4 << 16, 20 << 16, texels_, colours_, 0, 0, 0, 0, false);
  EXPECT_EQ((At(35, 1) - 1) >> 8, 4);
  EXPECT_EQ((At(20, 1) - 1) >> 8, 19);
}

TEST_F(SpanFill, OnePixelAndEmptySpans) {
  // A single pixel has no length to spread the light change over, but u still steps before the
  // sample, hence column 1.
  DrawSpan16TexLit(20, 20, 0, 4 << 16, 20 << 16, texels_, colours_, 0, 0, kTexel, 0, false);
  EXPECT_EQ(Row(20), 4);  // dL = 0
  EXPECT_EQ(Column(20), 1);
  DrawSpan16Flat(30, 29, 0, false);
  DrawSpan16Ramp(30, 29, 0, 0, 5 << 16, false);
  EXPECT_EQ(At(29), 0);
  EXPECT_EQ(At(30), 0);
}

TEST_F(SpanFill, FillingUnderWritesOnlyZerosWithTheOverwritingColours) {
  std::vector<uint16_t> expect(64);
  DrawSpan16TexLit(10, 40, 0, 2 << 16, 30 << 16, texels_, colours_, 3 * kTexel, 0, kTexel / 3, 0, false);
  for (int x = 0; x < 64; ++x) expect[x] = At(x);
  // Marks x = 10, 13 ... 40 as already drawn. The 5 cannot come from the table here, since light
  // rows from 2 up hold colours above 512.
  for (int x = 10; x <= 40; x += 3) pixels_[64 + x] = 5;
  // Coordinates and light must step across occupied pixels too, or the colours after them would
  // lag behind those of row 0.
  DrawSpan16TexLitUnder(10, 40, 1, 2 << 16, 30 << 16, texels_, colours_, 3 * kTexel, 0, kTexel / 3, 0, false);
  for (int x = 10; x <= 40; ++x) EXPECT_EQ(At(x, 1), (x - 10) % 3 == 0 ? 5 : expect[x]) << x;
  for (int x = 10; x <= 40; ++x) pixels_[128 + x] = 9;
  DrawSpan16FlatUnder(10, 40, 2, false);
  DrawSpan16RampUnder(10, 40, 2, 0, 31 << 16, false);
  for (int x = 10; x <= 40; ++x) EXPECT_EQ(At(x, 2), 9);
}

TEST_F(SpanFill, EightBitMembersMatchTheSixteenBitOnes) {
  uint8_t colours8[32 * 256], ramp8[32];
  for (int i = 0; i < 32 * 256; ++i) colours8[i] = static_cast<uint8_t>(colours_[i] & 0xFF);
  for (int i = 0; i < 32; ++i) ramp8[i] = static_cast<uint8_t>(ramp_[i] & 0xFF);
  std::vector<uint8_t> pixels8(64 * 4, 0);
  DrawSpan16TexLit(5, 60, 0, 0, 31 << 16, texels_, colours_, 0, 0, kTexel / 2, 0, true);
  DrawSpan16Ramp(5, 60, 1, 0, 31 << 16, true);
  DrawSpan16TexRev(60, 5, 2, texels_, colours_, 0, 0, kTexel, 0, true);
  // The pitch counts pixels, so 64 also fits the 8-bit buffer. The ramp has to change along with
  // the target because its entries have the target's depth.
  g_Raster.pixels = pixels8.data();
  g_Raster.ramp_row = ramp8;
  DrawSpan8TexLit(5, 60, 0, 0, 31 << 16, texels_, colours8, 0, 0, kTexel / 2, 0, true);
  DrawSpan8Ramp(5, 60, 1, 0, 31 << 16, true);
  DrawSpan8TexRev(60, 5, 2, texels_, colours8, 0, 0, kTexel, 0, true);
  for (int i = 0; i < 64 * 3; ++i) EXPECT_EQ(pixels8[i], pixels_[i] & 0xFF) << i;
}

}  // namespace

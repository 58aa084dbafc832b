/*
 * Checks how colour masks become a format code, and how 5-bit channels become pixels and come
 * back. The conversions read a global format, so each round sets its format first, and the tests
 * that change it end on RGB565. Cases run from the two named 16-bit formats through arbitrary
 * masks to the palette.
 */
#include "engine/display/pixel_format.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/draw_fixture.h"

namespace {

using cdv_test::UseFormat;

TEST(PixelFormat, CodesOfTheMasks) {
  const int saved = ColourDepthIndex;
  ColourDepthIndex = 0;
  EXPECT_EQ(PixelFormatCode(0xF800, 0x7E0, 0x1F), kFormatRgb565);
  EXPECT_EQ(PixelFormatCode(0x7C00, 0x3E0, 0x1F), kFormatRgb555);
  // Masks without a named format get red * 7 + green * 3 + blue: 222208 + 2880 + 31 = 225119.
  EXPECT_EQ(PixelFormatCode(0x7C00, 0x3C0, 0x1F), 0x7C00u * 7 + 0x3C0u * 3 + 0x1F);
  ColourDepthIndex = 1;
  EXPECT_EQ(PixelFormatCode(0xF800, 0x7E0, 0x1F), kFormatPalette);
  ColourDepthIndex = saved;
}

TEST(PixelFormat, NamedFormatsConvertAsGiven) {
  UseFormat(kFormatRgb555);
  EXPECT_EQ(Rgb5ToPixel(31, 31, 31), 0x7FFFu);
  // A shade pixel carries one extra bit that the channels leave free: 0x8000 here, 0x20 in RGB565,
  // where plain white is 0xFFDF.
  EXPECT_EQ(Rgb5ToShadePixel(31, 31, 31), 0xFFFFu);
  EXPECT_EQ(Rgb555ToPixel(0x1234), 0x1234u);
  UseFormat(kFormatRgb565);
  EXPECT_EQ(Rgb5ToPixel(31, 31, 31), 0xFFDFu);
  EXPECT_EQ(Rgb5ToShadePixel(31, 31, 31), 0xFFFFu);
  EXPECT_EQ(Rgb555ToPixel(0x7FFF), 0xFFDFu);
  int r, g, b;
  PixelToRgb5(Rgb5ToPixel(3, 17, 29), &r, &g, &b);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(g, 17);
  EXPECT_EQ(b, 29);
}

// The settings' overrides take the generic path: override 2 gives the pixels
// of RGB565, override 1 keeps only the upper four bits of green.
TEST(PixelFormat, GenericMasksShiftEachChannel) {
  struct Case {
    uint32_t r, g, b;
    int inR, inG, inB;
    uint32_t pixel;
    int outR, outG, outB;
  } cases[] = {
      {0xF800, 0x7C0, 0x1F, 31, 31, 31, 0xFFDF, 31, 31, 31},
      {0xF800, 0x7C0, 0x1F, 5, 9, 17, (5u << 11) | (9u << 6) | 17, 5, 9, 17},
      {0x7C00, 0x3C0, 0x1F, 31, 31, 31, 0x7FDF, 31, 30, 31},
      {0x7C00, 0x3C0, 0x1F, 1, 3, 2, (1u << 10) | (2u << 5) | 2, 1, 2, 2},
      // Narrow channels high and low in the word.
      {0xE000, 0x1C00, 0x0007, 31, 16, 4, 0xE000 | 0x1000 | 0x1, 28, 16, 4},
  };
  for (const Case& c : cases) {
    // Channels are cut to the mask's width and lost low bits return as zero: green 3 under 0x3C0
    // is stored as 1 and reads back as 2.
    PixelFormatSet(c.r * 7 + c.g * 3 + c.b, c.r, c.g, c.b);
    EXPECT_EQ(Rgb5ToPixel(c.inR, c.inG, c.inB), c.pixel) << std::hex << c.r << " " << c.g;
    // Generic masks get no tag bit, so both conversions agree.
    EXPECT_EQ(Rgb5ToShadePixel(c.inR, c.inG, c.inB), c.pixel);
    int r, g, b;
    PixelToRgb5(c.pixel, &r, &g, &b);
    EXPECT_EQ(r, c.outR);
    EXPECT_EQ(g, c.outG);
    EXPECT_EQ(b, c.outB);
  }
  UseFormat(kFormatRgb565);
}

TEST(PixelFormat, PaletteFormatGoesThroughTheCubeAndThePalette) {
  UseFormat(kFormatPalette);
  const uint32_t white = Rgb5ToPixel(31, 31, 31);
  int r, g, b;
  PixelToRgb5(white, &r, &g, &b);
  EXPECT_EQ(r + g + b, 93);
  EXPECT_EQ(Rgb555ToPixel(0x7FFF), white);
  UseFormat(kFormatRgb565);
}

}  // namespace

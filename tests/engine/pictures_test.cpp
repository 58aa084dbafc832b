// Pictures drawn headless in each screen format and compared exactly with
// reviewed references in tests/engine/pictures (a mismatch leaves the actual
// picture and a difference picture beside the reference).
#include <gtest/gtest.h>

#include "engine/display_colours.h"
#include "engine/draw/primitives.h"
#include "engine/images/image_blit.h"
#include "engine/text/text_layout.h"
#include "tests/engine/font_fixture.h"
#include "tests/engine/image_fixture.h"

namespace {

using cdv_test::FrameSpec;
using cdv_test::ImageSpec;
using cdv_test::Op;
using cdv_test::OwnedBitmap;
using cdv_test::OwnedImageSet;
using cdv_test::UseFormat;

struct Format {
  uint32_t code;
  const char* name;
};
const Format kFormats[] = {{kFormatRgb565, "rgb565"}, {kFormatRgb555, "rgb555"}, {kFormatPalette, "8bit"}};

class Pictures : public cdv_test::DrawTest {
 protected:
  void TearDown() override {
    ScreenBitmap = Bitmap{};
    DisplayColoursFree();
    DrawTest::TearDown();
  }
  void Expect(const std::string& name, const Bitmap* b) {
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("engine/pictures", name, cdv_test::PictureOf(b), &message)) << message;
  }
};

uint32_t C(int r, int g, int b) { return Rgb5ToPixel(r, g, b); }

TEST_F(Pictures, PrimitivesSampler) {
  for (const Format& f : kFormats) {
    cdv_test::TextureImage tex(f.code == kFormatPalette);
    UseFormat(f.code);
    ShadeTablesAlloc();
    BuildUiColours();
    const bool eight = f.code == kFormatPalette;
    OwnedBitmap b(128, 96, eight, C(6, 8, 12));
    ScreenBitmap = *b.get();
    // Boxes and frames, one hanging off the left edge.
    FillBox(b.get(), 4, 4, 20, 12, C(31, 20, 4), 0, 0, 0, 0, 0);
    FillBox(b.get(), -6, 20, 14, 10, C(4, 28, 8), 0, 0, 0, 0, 0);
    DrawFrame(b.get(), 28, 4, 24, 16, 2, C(31, 31, 31), 0, 0, 0, 0, 0);
    FillBox(b.get(), 30, 6, 20, 12, C(31, 4, 4), 1, 34, 8, 8, 4);  // clipped by its own rectangle
    // Lines: plain, smooth, and a fan cut by a clip rectangle.
    DrawLine(b.get(), 56, 4, 90, 18, C(31, 31, 0), 0, 0, 0, 0, 0, 0);
    DrawLine(b.get(), 56, 10, 90, 24, C(31, 31, 0), 0, 0, 0, 0, 0, 1);
    for (int i = 0; i < 6; ++i)
      DrawLine(b.get(), 110, 4, 94 + 6 * i, 30, C(10 + 4 * i, 31 - 4 * i, 31), 1, 96, 8, 28, 18, i & 1);
    // Darkening: the computed shade tables over a band, and the two dithers.
    FillBox(b.get(), 4, 36, 60, 14, C(28, 24, 8), 0, 0, 0, 0, 0);
    for (int k = 0; k < 5; ++k) RemapRect(b.get(), GlobalShadeTables[k], 4 + 12 * k, 36, 15 + 12 * k, 49);
    Dither4Rect(68, 36, 90, 49);
    Dither2Rect(94, 36, 124, 49);
    // A tiled texture starting mid-period, and ShiftColumns making a wave.
    FillRectTiled(b.get(), tex.image(), 120, 7, 4, 54, 63, 76);
    uint8_t wave[40];
    for (int i = 0; i < 40; ++i) wave[i] = static_cast<uint8_t>((i * 3) % 9);
    ShiftColumns(b.get(), 4, 54, 43, 76, wave);
    // Slanted rows, a cleared strip and a turned copy of the box corner.
    FillColourIndex = static_cast<uint8_t>(C(0, 0, 0));
    FillSlantedRows(b.get(), 70, 1, 100, -1, 54, 18);
    ClearRect(b.get(), 104, 54, 124, 58);
    BlitRotated90(b.get(), b.get(), 4, 4, 104, 62, 20, 12, 1);
    OwnedBitmap stamp(10, 6, eight, eight ? Rgb5ToPixel(31, 31, 31) : 0xFFFF);
    FillBox(stamp.get(), 2, 1, 6, 4, C(20, 0, 31), 0, 0, 0, 0, 0);
    BlitTransparent(stamp.get(), b.get(), 0, 0, 60, 80, 10, 6);
    BlitRect(stamp.get(), b.get(), 0, 0, 74, 80, 10, 6);
    Expect(std::string("primitives_") + f.name, b.get());
    ScreenBitmap = Bitmap{};
    FillColourIndex = 0;
  }
}

// A 16 x 16 sprite: a ring of literal colours around a shadow, a tinted
// middle and clear corners.
FrameSpec Sprite(bool rle, uint32_t level = 0) {
  FrameSpec f;
  f.rle = rle;
  f.level = level;
  f.width = f.height = 16;
  f.flags = kBitmap8Bit | (rle ? 0 : kBitmapTransparent);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int dx = x - 8, dy = y - 8, d = dx * dx + dy * dy;
      const uint8_t index = static_cast<uint8_t>(1 + ((x + 2 * y) % 40));
      if (!rle) {
        f.plain.push_back(d > 64 ? 0 : index);
        continue;
      }
      cdv_test::RlePixel p;
      if (d > 64) p = {Op::kSkip, 0};
      else if (d > 36) p = {Op::kLiteral, index};
      else if (d > 16) p = {Op::kRemap, static_cast<uint8_t>((x / 4) & 3)};
      else p = {Op::kTint, static_cast<uint8_t>(d * 12)};
      f.pixels.push_back(p);
    }
  return f;
}

TEST_F(Pictures, BlitterSheet) {
  for (const Format& f : kFormats) {
    UseFormat(f.code);
    ShadeTablesAlloc();
    const bool eight = f.code == kFormatPalette;
    ImageSpec plain, rle, big;
    plain.sequences.push_back({{}, {Sprite(false)}});
    rle.sequences.push_back({{}, {Sprite(true)}});
    big.sequences.push_back({{}, {Sprite(true, 0)}});
    for (ImageSpec* im : {&plain, &rle, &big})
      for (int level = 1; level < 3; ++level) im->index[level][0] = 0;
    OwnedImageSet set({plain, rle, big});
    ASSERT_TRUE(set.ok) << set.why;
    OwnedBitmap b(120, 64, eight, C(12, 14, 18));
    // Stripes behind, so remap and tint runs show what they do to the background.
    for (int x = 0; x < 120; x += 8) FillBox(b.get(), x, 0, 4, 64, C(26, 26, 20), 0, 0, 0, 0, 0);
    const uint32_t tint = C(31, 8, 4);
    int x = 2;
    for (int which = 0; which < 2; ++which, x += 18) {
      DrawImageFrame(set.image(which), b.get(), x, 2, 0, 0, 0, 0, 0, 16, 0, 1, tint);        // plain view
      DrawImageFrame(set.image(which), b.get(), x, 22, 0, 0, 0, 0, 0, 16, 0, 5, tint);       // checkerboard
      DrawImageFrame(set.image(which), b.get(), x, 42, 1, x + 3, 44, x + 12, 55, 16, 0, 1, tint);  // clipped
    }
    // Shrunk by 2 and 4, with and without the checkerboard, and clipped.
    for (int which = 0; which < 2; ++which) {
      const int col = 40 + 30 * which;
      DrawImageFrame(set.image(which), b.get(), col, 2, 0, 0, 0, 0, 0, 16, 1, 1, tint);
      DrawImageFrame(set.image(which), b.get(), col + 12, 2, 0, 0, 0, 0, 0, 16, 2, 1, tint);
      DrawImageFrame(set.image(which), b.get(), col, 22, 0, 0, 0, 0, 0, 16, 1, 5, tint);
      DrawImageFrame(set.image(which), b.get(), col + 12, 22, 0, 0, 0, 0, 0, 16, 2, 5, tint);
      DrawImageFrame(set.image(which), b.get(), col, 42, 1, col + 2, 44, col + 5, 47, 16, 1, 1, tint);
    }
    // Off the right and bottom edges of the bitmap, and no tint.
    DrawImageFrame(set.image(1), b.get(), 108, 54, 0, 0, 0, 0, 0, 16, 0, 1, kNoTint);
    DrawImageFrame(set.image(0), b.get(), 100, -6, 0, 0, 0, 0, 0, 16, 0, 1, tint);
    Expect(std::string("blitters_") + f.name, b.get());
  }
}

// Every font, every tag, justification, underline, digit mode, the
// ellipsis, vertical alignment and turned text.
TEST_F(Pictures, TextSheet) {
  for (const Format& f : kFormats) {
    UseFormat(f.code);
    ShadeTablesAlloc();
    BuildUiColours();
    std::vector<std::unique_ptr<cdv_test::OwnedFont>> fonts;
    for (int n = 0; n <= 10; ++n) fonts.emplace_back(new cdv_test::OwnedFont(n));
    auto font = [&](int n) { return fonts[static_cast<size_t>(n)]->get(); };
    const bool eight = f.code == kFormatPalette;
    OwnedBitmap b(360, 300, eight, C(3, 5, 10));
    ScreenBitmap = *b.get();
    auto frame = [&](int x, int y, int w, int h) { DrawFrame(b.get(), x - 1, y - 1, w + 2, h + 2, 1, C(8, 10, 16), 0, 0, 0, 0, 0); };
    // Fonts 1-8, each with its number, accents and digits.
    int y = 2;
    for (int n = 1; n <= 8; ++n) {
      const std::string line =
          "Font " + std::to_string(n) + (n == 4 ? " \xC4g1$" : ": Quick fox \xC4\xE9\xF1 0123,45$");
      DrawText(font(n), b.get(), line.c_str(), 2, y, 220, font(n)->height + 2, n % 3, kJustifyLeft, 1, 0, 0, 0, 0, 0,
               1);
      y += font(n)->height + 4;
    }
    // The capitals-only fonts draw lower case as capitals.
    DrawText(font(9), b.get(), "Caf\xE9", 226, 2, 130, 48, 1, kJustifyLeft, 1, 0, 0, 0, 0, 0, 1);
    DrawText(font(10), b.get(), "Tr\xE4in", 226, 52, 130, 48, 10, kJustifyLeft, 1, 0, 0, 0, 0, 0, 1);
    // Colours, braces, underline modes, outline off.
    Font* body = font(2);
    DrawText(body, b.get(), "{[C11]red} plain {[C9]green {[C10]yellow} green} [C6]pink", 2, 130, 220, 12, 0,
             kJustifyLeft, 1, 0, 0, 0, 0, 0, 1);
    DrawText(body, b.get(), "[U1]underlined[U0] not {[U1]braced}", 2, 144, 220, 12, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0,
             1);
    DrawText(body, b.get(), "No outline [C2]grey", 2, 158, 220, 12, 1, kJustifyLeft, 1, 0, 0, 0, 0, 0, 0);
    // Justification and margins in framed boxes.
    frame(2, 174, 100, 40);
    DrawText(body, b.get(), "Left\n[HJC]Centre\n[HJR]Right", 2, 174, 100, 40, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0, 1);
    frame(108, 174, 110, 40);
    DrawText(body, b.get(), "[ML12]Margin left wraps here\n[MR20][HJR]right margin", 108, 174, 110, 40, 0,
             kJustifyLeft, 1, 0, 0, 0, 0, 0, 1);
    // Digit mode lines numbers up in columns.
    frame(226, 104, 130, 40);
    DrawText(body, b.get(), "[N1][HJR]1,234,567\n[HJR]88\n[HJR]-9.10$", 226, 104, 130, 40, 1, kJustifyRight, 1, 0, 0,
             0, 0, 0, 1);
    // Wrapping with the ellipsis on the last line, centred and bottom boxes.
    frame(2, 222, 100, 26);
    DrawText(body, b.get(), "A long text wraps at blanks and ends with dots when the box is full", 2, 222, 100, 26, 0,
             kJustifyLeft, 1, 0, 0, 0, 0, 0, 1);
    frame(108, 222, 50, 26);
    DrawText(body, b.get(), "[U2]mid\nbox", 108, 222, 50, 26, 0, kJustifyCentre, 0, 0, 0, 0, 0, 0, 1);
    frame(164, 222, 54, 26);
    DrawText(body, b.get(), "bottom", 164, 222, 54, 26, 10, kJustifyRight, 4, 0, 0, 0, 0, 0, 1);
    // Clipped to a rectangle.
    DrawText(font(3), b.get(), "Clipped text", 2, 254, 160, 20, 0, kJustifyLeft, 1, 1, 10, 258, 90, 266, 1);
    // Turned both ways.
    frame(226, 152, 20, 144);
    DrawTextRotated(font(3), b.get(), "Turned right", 226, 152, 20, 144, 0, kJustifyCentre, 0, 0, 0, 0, 0, 0, 1, 1);
    frame(252, 152, 20, 144);
    DrawTextRotated(font(3), b.get(), "Turned left", 252, 152, 20, 144, 11, kJustifyCentre, 0, 0, 0, 0, 0, 0, 1, 0);
    DrawText(font(7), b.get(), "Script Thanks", 278, 152, 80, 40, 1, kJustifyLeft, 1, 0, 0, 0, 0, 0, 1);
    Expect(std::string("text_") + f.name, b.get());
    ScreenBitmap = Bitmap{};
  }
}

}  // namespace

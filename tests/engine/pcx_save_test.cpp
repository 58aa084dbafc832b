/*
 * Checks the PCX writer byte by byte: first the run-length coding of single lines, then whole
 * files, then saving to disk. UseFormat sets the global screen format that decides how pixels are
 * read, so the screen cases choose theirs first. The first number after the pixels selects the
 * output: 1 gives three colour layers per line, 0 gives one byte per pixel and a palette at the
 * end. Picture data starts at offset 128, after the header.
 */
#include "engine/pcx/pcx_save.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/draw_fixture.h"
#include "tests/support/game_dirs.h"

namespace {

using cdv_test::UseFormat;

uint32_t Le16At(const std::string& s, size_t at) {
  // The casts to uint8_t come first because char may be signed, and a byte such as 0xFF would then
  // spread its sign into the upper bits.
  return static_cast<uint8_t>(s[at]) | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8;
}

// A run is 0xC0 plus a count up to 63, then the value: 100 sevens become 63 + 37. A single byte of
// 0xC0 or more looks like a count, so it needs a run of one.
TEST(Pcx, LinesAreRunLengthCoded) {
  struct Case {
    std::vector<uint8_t> line;
    std::vector<uint8_t> coded;
  } cases[] = {
      {std::vector<uint8_t>(100, 7), {0xFF, 7, 0xE5, 7}},
      {{0xC5}, {0xC1, 0xC5}},
      {{0x3F}, {0x3F}},
      {{1, 2, 2, 0xC0}, {1, 0xC2, 2, 0xC1, 0xC0}},
  };
  for (const Case& c : cases) {
    std::string out;
    PcxEncodeLine(c.line.data(), c.line.size(), &out);
    EXPECT_EQ(out, std::string(c.coded.begin(), c.coded.end()));
  }
}

TEST(Pcx, FullScreenIn24BitHasThreeLayersAndNoPalette) {
  UseFormat(kFormatRgb565);
  std::vector<uint16_t> screen(1024 * 768, 0);
  const std::string f = PcxEncodeScreen(screen.data(), 1, 0, 0, 1024, 768);
  ASSERT_GE(f.size(), 128u);
  EXPECT_EQ(f[0], 10);
  EXPECT_EQ(f[1], 5);
  EXPECT_EQ(f[2], 1);
  EXPECT_EQ(f[3], 8);
  EXPECT_EQ(Le16At(f, 8), 1023u);
  EXPECT_EQ(Le16At(f, 10), 767u);
  EXPECT_EQ(Le16At(f, 12), 105u);
  EXPECT_EQ(f[65], 3);
  EXPECT_EQ(Le16At(f, 66), 1024u);
  EXPECT_EQ(Le16At(f, 68), 1u);
  // Every line: 3072 zero bytes as 48 runs of 63 and one of 48.
  EXPECT_EQ(f.size(), 128u + 768u * 2 * 49);
}

TEST(Pcx, WhiteOnASixteenBitScreenIsIndex254) {
  UseFormat(kFormatRgb565);
  const uint16_t screen[2] = {static_cast<uint16_t>(Rgb5ToPixel(31, 31, 31)), static_cast<uint16_t>(Rgb5ToPixel(31, 0, 0))};
  const std::string f = PcxEncodeScreen(screen, 0, 0, 0, 2, 1);
  // Two pixels of two bytes each, then the marker byte 12 and 768 palette bytes.
  ASSERT_EQ(f.size(), 128u + 4 + 769);
  EXPECT_EQ(static_cast<uint8_t>(f[128]), 0xC1);
  EXPECT_EQ(static_cast<uint8_t>(f[129]), 254);
  EXPECT_EQ(static_cast<uint8_t>(f[130]), 0xC1);
  EXPECT_EQ(static_cast<uint8_t>(f[131]), 0xE0);  // red: 3-3-2 index 224
  EXPECT_EQ(f[132], 12);
  const size_t pal = 133;
  EXPECT_EQ(static_cast<uint8_t>(f[pal + 3 * 254]), 224);
  EXPECT_EQ(static_cast<uint8_t>(f[pal + 3 * 254 + 2]), 192);
  EXPECT_EQ(static_cast<uint8_t>(f[pal + 3 * 0x49 + 1]), 64);  // index 0x49: green 2 -> 64
}

TEST(Pcx, OddWidthsArePaddedToEvenLines) {
  UseFormat(kFormatRgb555);
  const uint16_t screen[3] = {static_cast<uint16_t>(Rgb5ToPixel(1, 2, 3)), static_cast<uint16_t>(Rgb5ToPixel(31, 16, 31)), 0};
  const std::string f = PcxEncodeScreen(screen, 1, 0, 0, 3, 1);
  EXPECT_EQ(Le16At(f, 66), 4u);
  // Layers of 4 bytes: red 8, 248 -> 255 (the one colour moved), 0, pad 0; green 16, 128, 0, 0; blue 24, 255, 0, 0.
  const std::string lines = f.substr(128);
  // The padding byte joins the black third pixel in a run of two zeros; 128 is below 0xC0 and
  // stands alone.
  const std::vector<uint8_t> want = {8, 0xC1, 255, 0xC2, 0, 16, 128, 0xC2, 0, 24, 0xC1, 255, 0xC2, 0};
  EXPECT_EQ(lines, std::string(want.begin(), want.end()));
}

TEST(Pcx, EightBitScreenKeepsItsIndicesAndPalette) {
  UseFormat(kFormatPalette);
  const uint8_t screen[2] = {17, 0xD0};
  const std::string f = PcxEncodeScreen(screen, 0, 0, 0, 2, 1);
  EXPECT_EQ(f.substr(128, 3), std::string("\x11\xC1\xD0", 3));
  // Three coded bytes and the marker put the palette at 132. Its entries lose their two lowest
  // bits.
  EXPECT_EQ(static_cast<uint8_t>(f[132 + 3 * 17]), g_Palette[3 * 17] & 0xFC);
  UseFormat(kFormatRgb565);
}

TEST(Pcx, SavesInsideThePreferencesOnly) {
  cdv_test::GameDirs dirs;
  UseFormat(kFormatRgb565);
  const uint16_t screen[4] = {1, 2, 3, 4};
  EXPECT_EQ(SavePcx("shots/a.pcx", screen, 1, 0, 0, 2, 2), 0);
  FILE* f = std::fopen(dirs.Prefs("shots/a.pcx").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(SavePcx("../out.pcx", screen, 1, 0, 0, 2, 2), 1);
  // Goes down one directory and up two, so checking only the start of the name would miss it.
  EXPECT_EQ(SavePcx("a/../../out.pcx", screen, 1, 0, 0, 2, 2), 1);
  EXPECT_EQ(SavePcx("/tmp/out.pcx", screen, 1, 0, 0, 2, 2), 1);
  EXPECT_EQ(SavePcx("", screen, 1, 0, 0, 2, 2), 1);
}

TEST(Pcx, WideLinesNeedNoFixedBuffer) {
  UseFormat(kFormatRgb565);
  std::vector<uint16_t> screen(5000, 0);
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
  const std::string f = PcxEncodeScreen(screen.data(), 1, 0, 0, 5000, 1);
  // Three layers of 5000 bytes: scrambled pixels form few runs, and bytes from 0xC0 up take two,
  // so the result outgrows the raw data.
  EXPECT_GT(f.size(), 128u + 15000u);
}

}  // namespace

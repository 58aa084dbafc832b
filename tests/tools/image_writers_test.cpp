// The image, colour and glyph writers against byte vectors worked out by hand
// from the item layouts, so a writer and a reader cannot share a misreading.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/font_table.h"
#include "tools/lib/colour_table_writer.h"
#include "tools/lib/glyph_set_writer.h"
#include "tools/lib/imb_writer.h"
#include "tools/lib/palette_writer.h"

namespace {

std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}

std::string Le32(uint32_t v) { return Bytes({int(v & 255), int(v >> 8 & 255), int(v >> 16 & 255), int(v >> 24)}); }

TEST(ImbRle, RowsOfEveryRunKindAndTheClosingPair) {
  ImbPicture p(12, 3);
  p.at(0, 0) = ImbIndex(5);
  p.at(1, 0) = ImbIndex(6);
  p.at(4, 0) = ImbRemap(0);
  p.at(5, 0) = ImbRemap(0);
  p.at(6, 0) = ImbTint(0);
  p.at(7, 0) = ImbTint(128);
  for (int x = 0; x < 9; ++x) p.at(x, 2) = ImbRemap(3);
  p.at(9, 2) = ImbIndex(7);
  EXPECT_EQ(ImbRleEncode(p), Bytes({0x0A, 0x02, 0x05, 0x06, 0xC2, 0x82, 0xA2, 0x00, 0x80, 0x00,  // row 0
                                    0x02, 0x00,                                                  // row 1: empty
                                    0x06, 0x98, 0x09, 0x01, 0x07, 0x00,                          // row 2
                                    0x01, 0xC0}));
}

TEST(ImbRle, LongRunsSplitAndLongRowsTakeTwoLengthBytes) {
  ImbPicture p(300, 1);
  for (int x = 0; x < 130; ++x) p.at(x, 0) = ImbIndex(static_cast<uint8_t>(x + 1));
  // 130..199 skipped (63 + 7), 200..239 tinted with a count byte, 240.. a
  // remap run of 12 of table 1 with a count byte, then a literal end pixel.
  for (int x = 200; x < 240; ++x) p.at(x, 0) = ImbTint(static_cast<uint8_t>(x));
  for (int x = 240; x < 252; ++x) p.at(x, 0) = ImbRemap(1);
  p.at(252, 0) = ImbIndex(9);
  std::string want = Bytes({0x7F});
  for (int x = 0; x < 127; ++x) want += Bytes({x + 1});
  want += Bytes({0x03, 128, 129, 130, 0xFF, 0xC7, 0xA0, 40});
  for (int x = 200; x < 240; ++x) want += Bytes({x});
  want += Bytes({0x88, 12, 0x01, 9, 0x00});
  const size_t length = want.size() + 2;
  ASSERT_GE(length, 128u);
  EXPECT_EQ(ImbRleEncode(p), Bytes({0x80 | int(length >> 8), int(length & 255)}) + want + Bytes({0x01, 0xC0}));
}

TEST(ImbRle, RowsOf16384BytesAreRefused) {
  ImbPicture p(20000, 1);
  for (int x = 0; x < 20000; ++x) p.at(x, 0) = ImbIndex(1);
  EXPECT_EQ(ImbRleEncode(p), "");
}

TEST(ImbWriter, ImageRecordsSequencesAndFrames) {
  ImbImage still = ImbStillImage(7, {ImbPlainFrame({0xAB, 0xCD}, 2, 1, 0, -1, 2, true)}, {0x3F});
  ImbFrame a = ImbPlainFrame({1}, 1, 1, 1, 0, 0, false);
  ImbFrame b = ImbPlainFrame({2}, 1, 1, 1, 0, 0, false);
  ImbImage animated = ImbAnimatedImage(3, {a, b}, 1);
  std::string want = Le32(2);
  // Image 0: layer 0, table 7, 12 sequence indices of 0, one sequence.
  want += Le32(1) + Le32(7) + Le32(0);
  for (int i = 0; i < 12; ++i) want += Le32(0);
  want += Le32(0) + Le32(1);
  want += Le32(1) + Bytes({1, 0});                                     // length 1, 1 frame, no order
  want += Bytes({3}) + Le32(0) + Le32(2) + Le32(0xFFFFFFFF) + Le32(2)  // flags, level, plain, x, y
          + Le32(2) + Le32(1) + Le32(0) + Le32(2) + Bytes({0xAB, 0xCD});
  // Image 1: two frames shown a tick each.
  want += Le32(1) + Le32(3) + Le32(0);
  for (int i = 0; i < 12; ++i) want += Le32(0);
  want += Le32(0) + Le32(1);
  want += Le32(2) + Bytes({2, 0}) + Bytes({0, 1});
  for (int v : {1, 2})
    want += Bytes({2}) + Le32(1) + Le32(2) + Le32(0) + Le32(0) + Le32(1) + Le32(1) + Le32(0) + Le32(1) + Bytes({v});
  EXPECT_EQ(ImbEncode({still, animated}), want);
}

TEST(ImbWriter, StillImageLevelsPickTheirSequence) {
  ImbFrame f0 = ImbPlainFrame({1}, 1, 1, 0, 0, 0, false), f2 = ImbPlainFrame({1}, 1, 1, 2, 0, 0, false);
  ImbImage im = ImbStillImage(0, {f0, f2}, {0x03, 0x3C}, {f0});
  EXPECT_EQ(im.layerFlags, 3u);
  const int want[6][2] = {{0, 2}, {0, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}};
  for (int level = 0; level < 6; ++level)
    for (int layer = 0; layer < 2; ++layer) EXPECT_EQ(im.sequenceIndex[level][layer], want[level][layer]);
}

TEST(ColourTableWriter, ItemLayout) {
  uint8_t map[35];
  for (int i = 0; i < 35; ++i) map[i] = 255;
  map[16] = 0;
  std::vector<uint16_t> t(256, 0);
  t[0] = 0x1234;
  t[255] = 0x7FFF;
  std::string item = ColourTableEncode({t}, map);
  ASSERT_EQ(item.size(), 4u + 35u + 512u);
  EXPECT_EQ(item.substr(0, 4), Le32(1));
  EXPECT_EQ(item.substr(4 + 15, 3), Bytes({255, 0, 255}));
  EXPECT_EQ(item.substr(39, 2), Bytes({0x34, 0x12}));
  EXPECT_EQ(item.substr(39 + 510, 2), Bytes({0xFF, 0x7F}));
}

TEST(ColourTableWriter, PackTablesHold35RowsTheIdentityMapAndNoForbiddenColour) {
  std::vector<uint16_t> base(256);
  for (int i = 0; i < 256; ++i) base[i] = static_cast<uint16_t>(i * 131);
  base[0] = 0;
  base[1] = Rgb555(31, 24, 1);
  base[2] = Rgb555(10, 20, 30);
  for (ColourTableStyle style : {ColourTableStyle::kPlain, ColourTableStyle::kControlKit}) {
    std::string item = ColourTableItem(base, style);
    ASSERT_EQ(item.size(), 4u + 35u + 35u * 512u);
    EXPECT_EQ(item.substr(0, 4), Le32(35));
    for (int i = 0; i < 35; ++i) EXPECT_EQ(static_cast<uint8_t>(item[4 + i]), i);
    auto at = [&](int row, int i) {
      const size_t o = 39 + (static_cast<size_t>(row) * 256 + i) * 2;
      return static_cast<uint16_t>(static_cast<uint8_t>(item[o]) | static_cast<uint8_t>(item[o + 1]) << 8);
    };
    EXPECT_EQ(at(16, 0), Rgb555(0, 0, 1));
    EXPECT_EQ(at(16, 1), Rgb555(31, 24, 2));
    EXPECT_EQ(at(16, 2), Rgb555(10, 20, 30));
    EXPECT_EQ(at(31, 2), Rgb555(20, 25, 30));  // half way to white
    EXPECT_EQ(at(0, 2), Rgb555(2, 5, 7));      // a quarter
    for (int row = 0; row < 35; ++row)
      for (int i = 0; i < 256; ++i) {
        ASSERT_NE(at(row, i), 0);
        ASSERT_NE(at(row, i), Rgb555(31, 24, 1));
      }
  }
}

TEST(FlatColourWriter, SixteenAndEightBitFiles) {
  EXPECT_EQ(FlatColourEncode16({0x1234, 0x7FFF}), Le32(0) + Bytes({0x34, 0x12, 0xFF, 0x7F}));
  EXPECT_EQ(FlatColourEncode8({10, 245}), Le32(0) + Bytes({10, 245}));
}

TEST(PaletteWriter, PaletteBytesAndInverseCube) {
  EXPECT_EQ(PaletteEncode({{1, 2, 3}}).substr(0, 6), Bytes({1, 2, 3, 0, 0, 0}));
  for (int n = 0; n < kPaletteCount; ++n) {
    std::vector<PaletteRgb> pal = PaletteMake(n);
    std::string bytes = PaletteEncode(pal);
    ASSERT_EQ(bytes.size(), 768u);
    EXPECT_EQ(bytes.substr(0, 3), Bytes({0, 0, 0}));
    // The cube's black and white are its first and last corner entries.
    EXPECT_EQ(bytes.substr(30, 3), Bytes({0, 0, 0}));
    EXPECT_EQ(bytes.substr(219 * 3, 3), Bytes({255, 255, 255}));
    if (n != 0) continue;  // the cube is the same search for every palette
    std::string cube = InverseCubeEncode(pal);
    ASSERT_EQ(cube.size(), 32768u);
    EXPECT_EQ(static_cast<uint8_t>(cube[0]), 10);
    EXPECT_EQ(static_cast<uint8_t>(cube[0x7FFF]), 219);
    EXPECT_EQ(static_cast<uint8_t>(cube[31 << 10]), 10 + 5 * 35);  // pure red
    for (char c : cube) {
      ASSERT_GE(static_cast<uint8_t>(c), kPaletteFirstFree);
      ASSERT_LE(static_cast<uint8_t>(c), kPaletteLastFree);
    }
  }
}

// Greys stay grey in 8-bit colour whatever the palette: each 5-bit grey
// finds a neutral entry or one of the palette's own tones (the snow and rock
// palettes' cool and warm greys), never a tinted colour of the cube.
TEST(PaletteWriter, EveryPaletteDrawsGreysNeutral) {
  const int ownRamp = kPaletteFirstFree + 6 * 7 * 5;
  for (int n = 0; n < kPaletteCount; ++n) {
    const std::vector<PaletteRgb> pal = PaletteMake(n);
    const std::string cube = InverseCubeEncode(pal);
    for (int v = 0; v < 32; ++v) {
      const uint8_t index = static_cast<uint8_t>(cube[static_cast<size_t>(v << 10 | v << 5 | v)]);
      const PaletteRgb c = pal[index];
      const int spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
      EXPECT_TRUE(spread <= 8 || index >= ownRamp)
          << "palette " << n << " grey " << v << ": " << int{c.r} << "," << int{c.g} << "," << int{c.b};
    }
  }
}

TEST(GlyphSetWriter, InkAsTintRunsAndOutlineOnLayerOne) {
  GlyphMask g;
  g.width = 2;
  g.height = 2;
  g.bits = {1, 0, 1, 1};
  ImbImage im = GlyphImage(g, 4);
  EXPECT_EQ(im.layerFlags, 3u);
  EXPECT_EQ(im.palette, 4u);
  ASSERT_EQ(im.sequences.size(), 2u);
  const ImbFrame& ink = im.sequences[0].frames.at(0);
  EXPECT_EQ(ink.encoding, kImbEncodingRle);
  EXPECT_EQ(ink.flags, kImbFlag8Bit);
  EXPECT_EQ(ink.x, 0);
  EXPECT_EQ(ink.y, -1);
  EXPECT_EQ(ink.width, 2u);
  EXPECT_EQ(ink.height, 2u);
  EXPECT_EQ(ink.data, Bytes({0x04, 0xA1, 0x00, 0x00, 0x05, 0xA2, 0x00, 0x00, 0x00, 0x01, 0xC0}));
  const ImbFrame& outline = im.sequences[1].frames.at(0);
  EXPECT_EQ(outline.x, -1);
  EXPECT_EQ(outline.y, -2);
  EXPECT_EQ(outline.width, 4u);
  EXPECT_EQ(outline.height, 4u);
  EXPECT_EQ(outline.data, Bytes({0x06, 0x03, 1, 1, 1, 0x00,             // above
                                 0x08, 0x01, 1, 0xC1, 0x02, 1, 1, 0x00,  // beside the top ink
                                 0x07, 0x01, 1, 0xC2, 0x01, 1, 0x00,     // beside the bottom ink
                                 0x07, 0x04, 1, 1, 1, 1, 0x00,           // below
                                 0x01, 0xC0}));
  for (int level = 0; level < 6; ++level) {
    EXPECT_EQ(im.sequenceIndex[level][0], 0);
    EXPECT_EQ(im.sequenceIndex[level][1], 1);
  }
}

// The game's glyphs leave their top row to the outline, whose frame then
// starts at the glyph's top instead of a row above it; all but the 6-pixel
// font, whose capitals need every row.
TEST(GlyphSetWriter, TopRowIsLeftToTheOutline) {
  for (int n = 2; n < kFontCount; ++n) {
    SCOPED_TRACE(n);
    const FontMetrics& m = kFontMetrics[n];
    std::vector<int> widths;
    if (n == kScriptFont) widths.assign(kScriptGlyphWidths, kScriptGlyphWidths + kFontGlyphCount);
    for (const GlyphMask& g : GlyphSetMasks(m.height, widths, m.capitalsOnly != 0, n == kScriptFont ? 3 : 0, false))
      for (int x = 0; x < g.width; ++x) ASSERT_EQ(g.at(x, 0), 0) << x;
  }
  GlyphMask g;
  g.width = 1;
  g.height = 2;
  g.bits = {0, 1};
  const ImbFrame outline = GlyphImage(g, 4).sequences[1].frames.at(0);
  EXPECT_EQ(outline.y, -1);
  EXPECT_EQ(outline.height, 3u);
  // Rows: above the ink (the glyph's top row), beside it, below it.
  const std::string above = Bytes({0x06, 0x03, 1, 1, 1, 0x00}), beside = Bytes({0x07, 0x01, 1, 0xC1, 0x01, 1, 0x00});
  EXPECT_EQ(outline.data, above + beside + above + Bytes({0x01, 0xC0}));
}

TEST(GlyphSetWriter, SetHas224GlyphsAndForcedWidths) {
  std::vector<int> widths(224, -1);
  widths['T' - 32] = 13;
  widths['a' - 32] = 0;
  std::vector<GlyphMask> masks = GlyphSetMasks(11, widths, false, 3, false);
  ASSERT_EQ(masks.size(), 224u);
  EXPECT_EQ(masks['T' - 32].width, 13);
  EXPECT_EQ(masks['a' - 32].width, 0);
  for (const GlyphMask& m : masks) EXPECT_EQ(m.height, 11);
  // Capitals only: a lower-case letter and an accented one draw as capitals.
  std::vector<GlyphMask> caps = GlyphSetMasks(46, {}, true, 0, true);
  EXPECT_EQ(caps['e' - 32].bits, caps['E' - 32].bits);
  EXPECT_EQ(caps[233 - 32].bits, caps[201 - 32].bits);
}

// Every font height keeps each printable character's strokes: the narrow
// characters keep a stem over most of the rows above the base line, and no
// two characters of a group people must tell apart draw alike.
TEST(GlyphSetWriter, SmallHeightsKeepEveryStroke) {
  for (int height : {6, 8, 10, 11, 12, 13, 14, 24, 46}) {
    SCOPED_TRACE(height);
    std::vector<GlyphMask> masks = GlyphSetMasks(height, {}, false, 0, false);
    for (int c = 33; c < 127; ++c) {
      const GlyphMask& m = masks[c - 32];
      int ink = 0;
      for (uint8_t b : m.bits) ink += b;
      EXPECT_GT(ink, 0) << static_cast<char>(c);
    }
    const int above = (7 * height * 2 + 9) / 18;
    for (char c : std::string("1ilI|!")) {
      const GlyphMask& m = masks[c - 32];
      int longest = 0;
      for (int x = 0; x < m.width; ++x) {
        int run = 0;
        for (int y = 0; y < above; ++y) run += m.at(x, y);
        longest = std::max(longest, run);
      }
      EXPECT_GE(longest * 5, above * 3) << c;
    }
    const std::string group = "0123456789ilI|.,:;!";
    for (size_t a = 0; a < group.size(); ++a)
      for (size_t b = a + 1; b < group.size(); ++b) {
        const GlyphMask& ma = masks[group[a] - 32];
        const GlyphMask& mb = masks[group[b] - 32];
        EXPECT_FALSE(ma.width == mb.width && ma.bits == mb.bits) << group[a] << " " << group[b];
      }
  }
}

}  // namespace

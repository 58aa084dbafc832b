/*
 * Builds the shade, ramp, interface and noise tables for several pixel formats and compares
 * entries with colours worked out by hand or with stored digests. Table contents are pixels of the
 * format in force, so a test selects the format before it builds, and builds again after a change.
 * The ColourTables tests decode items from bytes in memory instead and check lookup, conversion
 * and refusal of bad data.
 */
#include <gtest/gtest.h>

#include "engine/display_colours.h"
#include "engine/draw/primitives.h"
#include "platform/core/shade_table.h"
#include "platform/core/random.h"
#include "tests/engine/image_fixture.h"
#include "world/terrain/terrain_class.h"

namespace {

using cdv_test::UseFormat;

class ShadeTables : public cdv_test::DrawTest {
 protected:
  // The tables built by a test are released before the base fixture takes down its own state.
  void TearDown() override {
    DisplayColoursFree();
    DrawTest::TearDown();
  }
  // Entries are bytes or 16-bit words depending on the format at build time, so the flag, not the
  // current format, decides how table k is read.
  static uint32_t Shade(int k, uint32_t p) {
    return GlobalShadeTablesIn8Bit ? static_cast<const uint8_t*>(GlobalShadeTables[k])[p]
                                   : static_cast<const uint16_t*>(GlobalShadeTables[k])[p];
  }
};

TEST_F(ShadeTables, ComputedChannelsFollowTheTransforms) {
  UseFormat(kFormatRgb555);
  ShadeTablesAlloc();
  EXPECT_EQ(Shade(0, Rgb5ToPixel(31, 10, 0)), Rgb5ToShadePixel(23, 5, 0));
  EXPECT_EQ(Shade(1, Rgb5ToPixel(31, 10, 4)), Rgb5ToShadePixel(27, 6, 2));
  EXPECT_EQ(Shade(2, Rgb5ToPixel(0, 31, 0)), Rgb5ToShadePixel(15, 26, 15));
  EXPECT_EQ(Shade(3, Rgb5ToPixel(0, 31, 0)), Rgb5ToShadePixel(11, 22, 11));
  // Grey: s = 31 + 0 + 0 = 31; channels trunc(c * 0.63 + 31 * 0.115).
  EXPECT_EQ(Shade(4, Rgb5ToPixel(31, 0, 0)), Rgb5ToShadePixel(23, 3, 3));
  // Dark sums are lifted: s = 0 -> 7; channel 0 -> trunc(7 * 0.115) = 0.
  EXPECT_EQ(Shade(4, Rgb5ToPixel(0, 0, 0)), Rgb5ToShadePixel(0, 0, 0));
}

TEST_F(ShadeTables, AShadedPixelIsNeverShadedAgain) {
  for (uint32_t format : {kFormatRgb555, kFormatRgb565}) {
    UseFormat(format);
    // Called again without a free in between: the tables must be rebuilt for the new format, not
    // kept from the last round.
    ShadeTablesAlloc();
    for (int k = 0; k < 5; ++k)
      for (uint32_t p : {Rgb5ToPixel(31, 31, 31), Rgb5ToPixel(3, 20, 9), Rgb5ToPixel(0, 0, 0)}) {
        const uint32_t once = Shade(k, p);
        // Shade pixels carry the tag bit, and a tagged entry maps to itself. Overlapping shadows
        // therefore do not darken a pixel twice.
        EXPECT_EQ(Shade(k, once), once) << format << " " << k;
      }
  }
}

TEST_F(ShadeTables, GenericFormatsLeaveEveryPixel) {
  PixelFormatSet(0x7C00 * 7 + 0x3C0 * 3 + 0x1F, 0x7C00, 0x3C0, 0x1F);
  ShadeTablesAlloc();
  // Without a tag bit every colour's own entry is written last: the identity.
  for (int k = 0; k < 5; ++k)
    for (uint32_t p : {Rgb5ToPixel(31, 30, 31), Rgb5ToPixel(4, 8, 12), 0u}) EXPECT_EQ(Shade(k, p), p) << k;
}

// Every entry of the five 16-bit tables, as a digest, for each kind of format:
// the tables the pictures are drawn with stay exactly as they are.
TEST_F(ShadeTables, SixteenBitTablesKeepEveryEntry) {
  struct Case {
    const char* format;
    void (*use)();
    uint64_t digest;
  };
  const Case kCases[] = {
      {"RGB555", [] { UseFormat(kFormatRgb555); }, 8494595003994426445ull},
      {"RGB565", [] { UseFormat(kFormatRgb565); }, 9459980158335342765ull},
      {"BGR565", [] { PixelFormatSet(0x1F * 5 + 0x7E0 * 3 + 0xF800, 0x1F, 0x7E0, 0xF800); }, 3684760398863729539ull},
  };
  for (const Case& c : kCases) {
    c.use();
    ShadeTablesAlloc();
    uint64_t digest = 1469598103934665603ull;  // FNV-1a over the entries in order
    // The digest depends on the order, table by table and then by pixel value, over 5 * 65536 =
    // 327680 entries. Unsigned multiplication wraps at 64 bits by definition.
    for (int k = 0; k < 5; ++k)
      for (uint32_t p = 0; p < 65536; ++p) digest = (digest ^ Shade(k, p)) * 1099511628211ull;
    EXPECT_EQ(digest, c.digest) << c.format;
  }
}

TEST_F(ShadeTables, EightBitKeepsTheReservedIndices) {
  UseFormat(kFormatPalette);
  ShadeTablesAlloc();
  for (int k = 0; k < 5; ++k) {
    // The first ten and last ten palette indices must pass through each table unchanged; only
    // those between may be shaded.
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(Shade(k, i), i);
    for (uint32_t i = 246; i < 256; ++i) EXPECT_EQ(Shade(k, i), i);
    int r, g, b;
    PixelToRgb5(Shade(k, 10 + 215), &r, &g, &b);  // white of the cube darkens or hazes
    // Only tables 0 and 1 are required to lower the red of white.
    if (k < 2) {
      EXPECT_LT(r, 31);
    }
  }
}

TEST_F(ShadeTables, GreenRedRamp) {
  UseFormat(kFormatRgb555);
  BuildGreenRedRamp();
  EXPECT_EQ(GreenRedRamp[0], Rgb5ToPixel(31, 0, 0));
  EXPECT_EQ(GreenRedRamp[31], Rgb5ToPixel(31, 31, 0));
  // The first half raises green under full red; the second lowers red under full green. Red falls
  // from 31 to 15 between entries 31 and 32, so the halves are not mirror images.
  EXPECT_EQ(GreenRedRamp[32], Rgb5ToPixel(15, 31, 0));
  EXPECT_EQ(GreenRedRamp[63], Rgb5ToPixel(0, 31, 0));
}

TEST_F(ShadeTables, UiColoursAndTheFillIndex) {
  UseFormat(kFormatPalette);
  BuildUiColours();
  EXPECT_EQ(FillColourIndex, static_cast<uint8_t>(Rgb5ToPixel(0, 0, 0)));
  EXPECT_EQ(g_UiColours.lightBlue, Rgb5ToPixel(16, 16, 31));
  EXPECT_EQ(g_UiColours.chart[31], Rgb5ToPixel(31, 0, 24));
  UseFormat(kFormatRgb565);
  // Interface colours are stored as finished pixels, so they must be built again after the format
  // changes.
  BuildUiColours();
  EXPECT_EQ(g_UiColours.grey[0], 0xFFDFu);
  EXPECT_EQ(g_UiColours.orange[10], Rgb5ToPixel(28, 12, 5));
}

TEST_F(ShadeTables, NoiseTilesRepeatAndLeaveTheGameSequence) {
  UseFormat(kFormatRgb565);
  TerrainTablesInit();
  std::vector<uint16_t> flat(236 * 32);
  // Red is the column and green the row modulo 32: entry 40 gets red 8 and green 1. Neighbouring
  // entries thus differ, and a wrong index shows.
  for (size_t i = 0; i < flat.size(); ++i) flat[i] = static_cast<uint16_t>(Rgb5ToPixel(i % 32, (i / 32) % 32, 16));
  // The global gets its own copy, and the local one stays as the reference for the checks below.
  FlatColourTable = std::malloc(flat.size() * 2);
  std::memcpy(FlatColourTable, flat.data(), flat.size() * 2);
  FlatColourTableIn8Bit = 0;
  SetRandomSeed(777);
  // The first number drawn after seed 777. Seeding again and building the tiles must leave this
  // same number next, so the noise may not advance the game's sequence.
  const int expectedNext = [] {
    SetRandomSeed(777);
    return Random(0, 1000000);
  }();
  SetRandomSeed(777);
  NoiseTilesBuild();
  EXPECT_EQ(Random(0, 1000000), expectedNext);
  // 19 tiles of 32 x 32 pixels, copied out because the second build writes the tiles anew.
  std::vector<uint16_t> first(static_cast<const uint16_t*>(NoiseTiles), static_cast<const uint16_t*>(NoiseTiles) + 19 * 1024);
  NoiseTilesBuild();
  EXPECT_EQ(std::memcmp(first.data(), NoiseTiles, first.size() * 2), 0);
  // Column 0 is the flat colour of the class's first terrain type.
  for (int t : {0, 5, 18}) {
    // From the class to its first terrain type, then to that type's picture, which is the row of
    // flat colours. For class 5 and y = 17 the tile pixel is (5 * 32 + 17) * 32 = 5664.
    const int row = TerrainTypePicture[g_TerrainClasses[t].groupStart[0]];
    for (int y : {0, 17, 31}) EXPECT_EQ(first[(t * 32 + y) * 32], flat[row * 32 + y]) << t << "," << y;
  }
  // Water takes water's colours, not those of another class.
  EXPECT_EQ(TerrainClassOfType(g_TerrainClasses[kTerrainWater].groupStart[0]), kTerrainWater);
}

TEST(ColourTables, GetRefusesIndicesWithoutATable) {
  UseFormat(kFormatRgb555);
  uint8_t map[35];
  for (int i = 0; i < 35; ++i) map[i] = 255;
  // With two tables the valid numbers are 0 and 1, so the 2 at index 4 names a table that is not
  // there, while 255 marks an index without one.
  map[16] = 0, map[3] = 1, map[4] = 2;
  const std::string bytes = cdv_test::ShadeItemBytes(2, map, cdv_test::TestColour);
  ShadeTable t{};
  char error[160];
  ASSERT_TRUE(ShadeTableDecode(&t, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), error,
                               sizeof error));
  EXPECT_NE(ShadeTableGet(&t, 16), nullptr);
  // The stored colours come back unchanged because the format in force is RGB555.
  EXPECT_EQ(static_cast<const uint16_t*>(ShadeTableGet(&t, 3))[5], cdv_test::TestColour(1, 5));
  EXPECT_EQ(ShadeTableGet(&t, 0), nullptr);   // map 255
  EXPECT_EQ(ShadeTableGet(&t, 4), nullptr);   // map past the count
  EXPECT_EQ(ShadeTableGet(&t, 35), nullptr);  // index past the map
  EXPECT_EQ(ShadeTableGet(&t, -1), nullptr);
  EXPECT_EQ(ShadeTableGet(nullptr, 16), nullptr);
  EXPECT_EQ(ShadeTableGetFor(&t, 16, true), nullptr);  // 16-bit data never serves an 8-bit bitmap
  ShadeTableFreeData(&t);
}

TEST(ColourTables, ConvertedForEachFormat) {
  uint8_t map[35];
  for (int i = 0; i < 35; ++i) map[i] = 0;
  // The other entries reach at most 255 * 97 = 24735, which fits in the 15 bits of an RGB555
  // colour.
  const std::string bytes = cdv_test::ShadeItemBytes(1, map, [](uint32_t, int i) { return static_cast<uint16_t>(i == 1 ? 0x7FFF : i * 97); });
  for (uint32_t format : {kFormatRgb565, kFormatPalette, kFormatRgb555}) {
    UseFormat(format);
    ShadeTable t{};
    char error[160];
    ASSERT_TRUE(ShadeTableDecode(&t, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), error,
                                 sizeof error));
    const void* row = ShadeTableGet(&t, 16);
    const uint32_t white = format == kFormatPalette ? static_cast<const uint8_t*>(row)[1] : static_cast<const uint16_t*>(row)[1];
    EXPECT_EQ(white, Rgb555ToPixel(0x7FFF)) << format;
    EXPECT_EQ(t.loadedIn8Bit, format == kFormatPalette ? 1 : 0);
    ShadeTableClearEntryZero(&t);
    const uint32_t zero = format == kFormatPalette ? static_cast<const uint8_t*>(row)[0] : static_cast<const uint16_t*>(row)[0];
    // Read through the row pointer taken before the clear, so the entry is changed in place.
    EXPECT_EQ(zero, 0u);
    ShadeTableFreeData(&t);
  }
}

TEST(ColourTables, DamagedItemsAreRefused) {
  uint8_t map[35] = {};
  std::string bytes = cdv_test::ShadeItemBytes(2, map, cdv_test::TestColour);
  ShadeTable t{};
  char error[160];
  // The count and the 35-byte map need 39 bytes, so 20 cannot hold them.
  EXPECT_FALSE(ShadeTableDecode(&t, reinterpret_cast<const uint8_t*>(bytes.data()), 20, error, sizeof error));
  EXPECT_NE(std::string(error).find("no index map"), std::string::npos) << error;
  EXPECT_FALSE(ShadeTableDecode(&t, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size() - 1),
                                error, sizeof error));
  // 4 bytes of count, 35 of map and 2 * 256 colours of 2 bytes make 1063; one byte less is
  // refused.
  EXPECT_NE(std::string(error).find("2 colour tables need 1063 bytes"), std::string::npos) << error;
  // The count becomes 0x7F000002. Times 512 and cut to 32 bits, that is 1024 again, the size of
  // two tables, so the needed length must be worked out in a wider type or the count limited
  // first.
  bytes[3] = 0x7F;  // a count of about two thousand million
  EXPECT_FALSE(ShadeTableDecode(&t, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), error,
                                sizeof error));
  // After the refusals the table owns no data, so there is nothing to free.
  EXPECT_EQ(t.data, nullptr);
}

}  // namespace

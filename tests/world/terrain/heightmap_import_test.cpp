/*
 * Checks how a PCX picture becomes terrain: bytes are decoded into one plane per layer, held in
 * g_PendingHeightmap with a scale, then sampled onto the map's vertices by ApplyHeightmap.
 * Pictures are built in memory and encoded with PcxEncode, so the reader is tested against the
 * writer. World tests mostly call Pend, ApplyHeightmap and Height in that order; one goes through
 * ImportHeightmap and a file on disk instead. The pending picture is global state, so the fixture
 * discards it both before filling it and after each test.
 */
#include "world/terrain/heightmap_import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/world_hash.h"
#include "tests/world/world_test_fixture.h"
#include "tools/lib/pcx_writer.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"

namespace {

// Pixels are appended row by row, x fastest. The shade parameter is a plain function pointer, so
// only lambdas without captures can be passed.
PcxImage Grey(int w, int h, uint8_t (*shade)(int x, int y)) {
  PcxImage image;
  image.width = w;
  image.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.pixels.push_back(shade(x, y));
  return image;
}

// Owns what DecodePcx allocates and starts with marker values, so a test can tell an output that
// was left alone from one that was written. The palette needs a non-null marker because null is
// itself a valid result, the one expected for pictures of several layers.
struct Decoded {
  uint8_t* layers[kPcxMaxLayers] = {};
  int32_t width = -7, rows = -7, count = -7;
  uint8_t* palette = reinterpret_cast<uint8_t*>(1);  // a value no decoder writes
  bool Decode(const std::string& bytes) {
    return DecodePcx(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), layers, &width, &rows, &count,
                     &palette);
  }
  ~Decoded() {
    for (uint8_t* l : layers) delete[] l;
    // The marker was never allocated and must not be freed; a null palette may go to delete[].
    if (palette != reinterpret_cast<uint8_t*>(1)) delete[] palette;
  }
};

TEST(PcxReader, DecodesWhatTheWriterMakes) {
  struct Case {
    const char* what;
    int w, h, layers;
    bool runs;
  };
  // In the 150-pixel case the flat half is 75 pixels long, more than the 63 that one PCX run can
  // hold, so it has to be split.
  const Case cases[] = {
      {"one layer, runs", 6, 4, 1, true},   {"one layer, literal bytes", 6, 4, 1, false},
      {"odd width is padded", 5, 3, 1, true}, {"three layers", 4, 3, 3, true},
      {"long runs past 63", 150, 2, 1, true}, {"ten layers", 2, 2, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PcxImage image;
    image.width = c.w;
    image.height = c.h;
    image.layers = c.layers;
    image.runs = c.runs;
    // Flat stretches for the runs, and bytes that look like run markers.
    for (int y = 0; y < c.h; ++y)
      for (int k = 0; k < c.layers; ++k)
        for (int x = 0; x < c.w; ++x) image.pixels.push_back(static_cast<uint8_t>(x < c.w / 2 ? 0xC7 : 40 * k + y + x));
    if (c.layers == 1)
      for (int i = 0; i < 768; ++i) image.palette.push_back(static_cast<uint8_t>(255 - i % 256));
    Decoded d;
    ASSERT_TRUE(d.Decode(PcxEncode(image)));
    // Rows are padded to an even length, 5 becoming 6, and the decoder reports that padded width.
    // Output rows must therefore be indexed by stride, while the source pixels stay c.w apart.
    const int stride = (c.w + 1) & ~1;
    EXPECT_EQ(d.width, stride);
    EXPECT_EQ(d.rows, c.h);
    EXPECT_EQ(d.count, c.layers);
    // The source interleaves the layers line by line, as row 0 of each layer, then row 1; the
    // decoder gives every layer its own plane.
    for (int k = 0; k < c.layers; ++k)
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
          ASSERT_EQ(d.layers[k][y * stride + x], image.pixels[(y * c.layers + k) * c.w + x]) << k << " " << x << "," << y;
    if (c.layers == 1) {
      ASSERT_NE(d.palette, nullptr);
      EXPECT_EQ(std::vector<uint8_t>(d.palette, d.palette + 768), image.palette);
    } else {
      EXPECT_EQ(d.palette, nullptr);
    }
  }
}

TEST(PcxReader, RefusesBadFilesWithoutTouchingTheOutputs) {
  const std::string good = PcxEncode(Grey(8, 8, [](int x, int) { return static_cast<uint8_t>(x * 30); }));
  std::string noLayers = good, elevenLayers = good, noMark = good;
  // Byte 65 of the PCX header holds the number of colour planes.
  noLayers[65] = 0;
  elevenLayers[65] = 11;
  // The palette is the last 768 bytes of the file, and the mark announcing it, 0x0C, is the byte
  // just before them.
  noMark[good.size() - 769] = 0x0B;
  std::string huge = good;
  huge[8] = huge[9] = huge[10] = huge[11] = '\xFF';  // 65536 x 65536 pixels
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 128)},
      {"cut in the pixels", good.substr(0, 140)},
      {"cut inside a run", good.substr(0, 129)},
      {"no palette", good.substr(0, good.size() - 769)},
      {"palette cut short", good.substr(0, good.size() - 10)},
      {"no palette mark", noMark},
      {"no layers", noLayers},
      {"eleven layers", elevenLayers},
      {"a header asking for gigabytes", huge},
  };
  for (auto& c : cases) {
    Decoded d;
    EXPECT_FALSE(d.Decode(c.second)) << c.first;
    EXPECT_EQ(d.width, -7) << c.first;
    EXPECT_EQ(d.layers[0], nullptr) << c.first;
  }
  // The unaltered file must decode, which shows that the refusals above come from the edits.
  Decoded d;
  EXPECT_TRUE(d.Decode(good));
}

TEST(HeightScale, TypedPercentIsClamped) {
  // Leading digits count and the rest is dropped; text without a number falls to the lower limit
  // of 1, and a number too long for an integer ends at the upper limit of 2000.
  const std::pair<const char*, int32_t> cases[] = {
      {"100", 100}, {"0", 1},      {"-5", 1},       {"abc", 1},
      {"", 1},      {"37x", 37},   {"2000", 2000},  {"2001", 2000},
      {"99999999999999999999999", 2000},
  };
  for (auto& c : cases) EXPECT_EQ(HeightScalePercent(c.first), c.second) << c.first;
}

class HeightmapWorld : public ::testing::Test {
 protected:
  void SetUp() override { StaticTablesForWorld(); }
  void TearDown() override {
    DiscardPendingHeightmap();
    WorldClear();
  }
  // Makes a world of w x h and puts the picture up for it at the given scale.
  void Pend(int32_t w, int32_t h, const PcxImage& image, float scale) {
    SetRandomSeed(12345);
    // A failed ASSERT here leaves only Pend, not the calling test, which would carry on.
    ASSERT_TRUE(WorldNew(w, h));
    PendingHeightmap& p = g_PendingHeightmap;
    DiscardPendingHeightmap();
    const std::string bytes = PcxEncode(image);
    ASSERT_TRUE(DecodePcx(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), p.layers, &p.width, &p.rows,
                          &p.layerCount, &p.palette));
    p.scale = scale;
    p.pending = true;
  }
  static int32_t Height(int32_t x, int32_t y) { return g_VertexHeights[MapVertexIndex(x, y)].height; }
};

TEST_F(HeightmapWorld, WhiteBlackAndTheScaleLimit) {
  // A 51 x 51 map has 52 x 52 vertices, one pixel each: every weight is 1.
  const struct {
    uint8_t grey;
    float scale;
    int32_t height;
  } cases[] = {{255, 1.0f, 254}, {0, 1.0f, -1}, {255, 20.0f, 510}, {0, 20.0f, -20}, {101, 0.5f, 50}};
  // Height is (grey - 1) x scale, limited above to 510: 101 at 0.5 gives 50, and 255 at 20 would
  // give 5080. The -20 shows that values below zero are kept.
  for (auto& c : cases) {
    PcxImage image = Grey(52, 52, [](int, int) { return uint8_t{0}; });
    // The shade lambda cannot capture c.grey, so the pixels are overwritten afterwards.
    for (uint8_t& b : image.pixels) b = c.grey;
    Pend(51, 51, image, c.scale);
    ApplyHeightmap();
    EXPECT_FALSE(g_PendingHeightmap.pending);
    EXPECT_EQ(g_PendingHeightmap.layers[0], nullptr);
    for (int32_t y = 0; y <= 51; ++y)
      for (int32_t x = 0; x <= 51; ++x) ASSERT_EQ(Height(x, y), c.height) << int(c.grey) << " at " << x << "," << y;
  }
}

TEST_F(HeightmapWorld, ThreeLayersAverageTheirBytes) {
  PcxImage image;
  image.width = 52;
  image.height = 52;
  image.layers = 3;
  for (int y = 0; y < 52; ++y)
    for (int k = 0; k < 3; ++k)
      for (int x = 0; x < 52; ++x) image.pixels.push_back(static_cast<uint8_t>(k == 0 ? 10 : k == 1 ? 20 : 30 + x));
  Pend(51, 51, image, 1.0f);
  ApplyHeightmap();
  // The 1 is subtracted from the sum before dividing, and the fraction is dropped: 59 / 3 gives
  // 19.
  EXPECT_EQ(Height(0, 0), 19);   // (10 + 20 + 30 - 1) / 3
  EXPECT_EQ(Height(51, 7), 36);  // (10 + 20 + 81 - 1) / 3
}

TEST_F(HeightmapWorld, LargePictureIsSampledBilinearly) {
  // 256 pixels onto 129 vertices: steps of 256 / 129, the ramp's value is x.
  Pend(128, 128, Grey(256, 256, [](int x, int) { return static_cast<uint8_t>(x); }), 1.0f);
  // Changes one cell beforehand, so the class check at the end also covers terrain that was
  // altered before the import.
  MapCellSetTerrain(*MapCellAt(3, 3), 0);
  ApplyHeightmap();
  // Vertex 2 samples at 3.97, and less 1 that is 2.97, cut to 2; vertex 128 samples at 254.02 and
  // gives 253.
  const int32_t cases[][2] = {{0, -1}, {1, 0}, {2, 2}, {64, 126}, {128, 253}};
  for (auto& c : cases) {
    EXPECT_EQ(Height(c[0], 0), c[1]) << c[0];
    EXPECT_EQ(Height(c[0], 128), c[1]) << c[0];
  }
  for (int32_t i = 0; i < 128 * 128; ++i) ASSERT_EQ(TerrainClassOfType(MapCellTerrain(g_MapCells[i])), 6) << i;
}

TEST_F(HeightmapWorld, NarrowPictureIsStretchedToItsLastColumn) {
  Pend(128, 50, Grey(20, 20, [](int x, int) { return static_cast<uint8_t>(x * 10); }), 1.0f);
  ApplyHeightmap();
  // From vertex 123 on (123 x 20 / 129 = 19.07) every sample is pixel 19.
  for (int32_t x = 123; x <= 128; ++x) EXPECT_EQ(Height(x, 3), 189) << x;
  // Blending 180 and 190 at 18.91 gives about 189.1, and less 1 that is cut to 188.
  EXPECT_EQ(Height(122, 3), 188);  // 18.91: mostly pixel 19, a little of 18
}

TEST_F(HeightmapWorld, ImportReadsTheDefaultFileAndABadOneChangesNothing) {
  cdv_test::TempDir dir;
  char saved[PATH_MAX];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  // ImportHeightmap looks for EXAMPLE.PCX in the working directory, so the test moves to an empty
  // one and returns before that directory is removed.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  SetRandomSeed(12345);
  ASSERT_TRUE(WorldNew(51, 51));
  const uint64_t before = cdv_test::WorldFullHash();
  // No file: refused, nothing pending.
  EXPECT_FALSE(ImportHeightmap());
  EXPECT_FALSE(g_PendingHeightmap.pending);
  // A truncated file: the same.
  const std::string good = PcxEncode(Grey(52, 52, [](int x, int y) { return static_cast<uint8_t>(x + y); }));
  dir.Write("EXAMPLE.PCX", good.substr(0, good.size() / 2));
  EXPECT_FALSE(ImportHeightmap());
  EXPECT_FALSE(g_PendingHeightmap.pending);
  EXPECT_EQ(cdv_test::WorldFullHash(), before);
  // The whole file, accepted with the boxes' default answers: scale 100.
  dir.Write("EXAMPLE.PCX", good);
  EXPECT_TRUE(ImportHeightmap());
  EXPECT_TRUE(g_PendingHeightmap.pending);
  EXPECT_FLOAT_EQ(g_PendingHeightmap.scale, 1.0f);
  EXPECT_EQ(g_PendingHeightmap.width, 52);
  ASSERT_EQ(chdir(saved), 0);
  ApplyHeightmap();
  // One pixel per vertex: 3 + 4 - 1.
  EXPECT_EQ(Height(3, 4), 6);
}

TEST_F(HeightmapWorld, StretchAboutTheLowestVertex) {
  SetRandomSeed(12345);
  ASSERT_TRUE(WorldNew(50, 50));
  for (int32_t i = 0; i < g_VertexGridWidth * g_VertexGridHeight; ++i) g_VertexHeights[i].height = 10;
  g_VertexHeights[MapVertexIndex(7, 8)].height = 20;
  g_VertexHeights[MapVertexIndex(9, 9)].height = 300;
  g_VertexHeights[MapVertexIndex(50, 3)].height = 5;  // the last column does not set the lowest
  // Each height moves to lowest + (height - lowest) x 1.8, with 10 as the lowest: 20 becomes 10 +
  // 18 = 28, and 300 becomes 532 before the limit.
  HeightsStretch();
  EXPECT_EQ(Height(0, 0), 10);
  EXPECT_EQ(Height(7, 8), 28);
  EXPECT_EQ(Height(9, 9), 510);  // 532 clamped
  // The last column is still stretched, though it is left out of the search for the lowest: 10 - 5
  // x 1.8 = 1.
  EXPECT_EQ(Height(50, 3), 1);
  EXPECT_EQ(Height(50, 50), 10);
}

}  // namespace

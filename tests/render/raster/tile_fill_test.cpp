// The tile fill and the walkers on a flat world: layers front to back,
// hidden layers, light offsets, animated image numbers, inset corners and
// reduced steps; start and end rows, the right-chain bias, degenerate
// triangles.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "render/map_view.h"
#include "render/raster.h"
#include "render/raster/raster_state.h"
#include "render/raster/walkers.h"
#include "render/render_cache.h"
#include "tests/engine/image_fixture.h"
#include "tests/world/world_test_fixture.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/tile_overlay.h"
#include "world/map/vertex_index.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"

namespace {

using cdv_test::FrameSpec;
using cdv_test::ImageSpec;

// An image set of n 64 x 64 textures: image i is texel i + 1 on its left
// half and, when halfClear, 0 on its right half.
std::vector<ImageSpec> Textures(int n, bool halfClear) {
  std::vector<ImageSpec> images;
  for (int i = 0; i < n; ++i) {
    ImageSpec im;
    FrameSpec f;
    f.width = f.height = 64;
    // With at most 240 images i + 1 fits a byte and is not 0, so 0 marks only the clear half.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) f.plain.push_back(static_cast<uint8_t>(halfClear && x >= 32 ? 0 : i + 1));
    im.sequences.push_back({{}, {f}});
    images.push_back(im);
  }
  return images;
}

// Colour table of 32 rows where pixel = row << 10 | texel (RGB555).
struct LightTable {
  ShadeTable t{};
  LightTable() {
    uint8_t map[35];
    for (int i = 0; i < 35; ++i) map[i] = static_cast<uint8_t>(i < 32 ? i : 255);
    const std::string bytes =
        cdv_test::ShadeItemBytes(32, map, [](uint32_t row, int i) { return static_cast<uint16_t>(row << 10 | i); });
    char error[100];
    ShadeTableDecode(&t, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), error,
                     sizeof error);
    ShadeTableClearEntryZero(&t);  // as the terrain sets' tables: texel 0 lets lower layers show
  }
  ~LightTable() { ShadeTableFreeData(&t); }
};

struct Set {
  std::unique_ptr<cdv_test::OwnedImageSet> s;
  // The table argument is ignored: SetUp attaches the current colour table to the images, since a
  // set outlives the table of a single test.
  Set(int n, bool halfClear, ShadeTable*) : s(new cdv_test::OwnedImageSet(Textures(n, halfClear))) {}
};

class TileFill : public cdv_test::DrawTest {
 protected:
  void SetUp() override {
    cdv_test::DrawTest::SetUp();
    cdv_test::UseFormat(kFormatRgb555);
    StaticTablesForWorld();
    SetRandomSeed(1);
    ASSERT_TRUE(WorldNew(50, 50));
    // The world's terrain and the rotation 0 cache have to be ready before SetTile below, which
    // reads the projected vertices and takes pointers into the cache.
    InvalidateMapRect(0, 0, 49, 49);
    FlushDirtyTerrain();
    RebuildRotationCache(0);
    table_.reset(new LightTable);  // converted for the format just set
    // The image sets are made once: only their colour tables change.
    if (!land_) land_.reset(new Set(240, false, nullptr));
    if (!overlays_) overlays_.reset(new Set(60, true, nullptr));
    for (Set* set : {land_.get(), overlays_.get()})
      for (uint32_t i = 0; i < set->s->list.imageCount; ++i) set->s->list.images[i].colourTable = &table_->t;
    g_SharedImages[0].images = &land_->s->list;
    // These five lists share one set, so a texel read back tells the image number but not which
    // list it came from.
    for (int l : {0, 1, 2, 4, 7}) g_TerrainImageLists.lists[l] = &overlays_->s->list;
    SetTile(10, 10);
  }
  void TearDown() override {
    for (auto& l : g_TerrainImageLists.lists) l = nullptr;
    g_SharedImages[0].images = nullptr;
    // The image sets are static and stay for the next test, while the table dies here. Their
    // pointers are cleared first so that none is left to a freed table.
    for (Set* set : {land_.get(), overlays_.get()})
      for (uint32_t i = 0; i < set->s->list.imageCount; ++i) set->s->list.images[i].colourTable = nullptr;
    table_.reset();
    RenderCachesReset();
    WorldClear();
    cdv_test::DrawTest::TearDown();
  }
  // Points g_Raster at one tile in rotation 0. It zeroes the whole state first, so flags such as
  // hidden, animate and tick must be set after this call.
  void SetTile(int32_t x, int32_t y) {
    RasterState& st = g_Raster;
    st = {};
    st.target = &bitmap_.b;
    st.pixels = bitmap_.b.pixels;
    st.pitch = 200;
    st.clip_x0 = 0, st.clip_y0 = 0, st.clip_x1 = 199, st.clip_y1 = 99;
    st.clip_whole_view = true;
    const ScreenVertex top = g_RotationVertices[0][VertexIndex(x, y, 0)];
    st.origin_x = 100 - top.x, st.origin_y = 10 - top.y;  // zoom 7: the tile's top at (100, 10)
    // A map 50 cells wide has 51 vertices in a row, so from the top vertex the left corner is 51
    // entries on and the bottom corner 52.
    st.bottom_offset = 52, st.left_offset = 51;
    for (int k = 0; k < 4; ++k) st.corner[k] = k;
    st.textured = true;
    st.tile_index = y * 50 + x;
    st.cell = MapCellAt(x, y);
    st.entry = &g_RenderCacheEntries[0][y * 50 + x];
    st.vertices = g_RotationVertices[0] + VertexIndex(x, y, 0);
    st.lights = &g_VertexHeights[MapVertexIndex(x, y)];
  }
  void Clear() { std::memset(bitmap_.b.pixels, 0, 200 * 100 * 2); }
  // The (row, texel) pairs written.
  std::set<std::pair<int, int>> Written() {
    std::set<std::pair<int, int>> out;
    for (int i = 0; i < 200 * 100; ++i)
      if (const uint16_t p = static_cast<uint16_t*>(bitmap_.b.pixels)[i]) {
        // Undoes the table's packing: 16 << 10 | 5 comes back as {16, 5}. Zero pixels count as not
        // drawn and are left out.
        out.insert({p >> 10, p & 0x3FF});
      }
    return out;
  }
  // Counts the gaps down the tile's middle column. The flat tile reaches from y 10 to 74 there, so
  // rows 12 to 69 keep clear of its pointed ends.
  int Zeros() {
    int n = 0;
    for (int y = 12; y < 70; ++y)
      if (static_cast<uint16_t*>(bitmap_.b.pixels)[y * 200 + 100] == 0) ++n;
    return n;
  }
  // The picture index is looked up by b0 and the top two bits of b1: b0 = 3 and b1 = 0x80 give
  // entry 14. The added 1 matches Textures, where image i has texel i + 1.
  int LandTexel() {
    const MapCell* c = g_Raster.cell;
    return TerrainTypePicture[(c->b0 << 2) | (c->b1 >> 6)] + 1;
  }

  std::unique_ptr<LightTable> table_;
  static std::unique_ptr<Set> land_, overlays_;
  cdv_test::OwnedBitmap bitmap_{200, 100, false};
};

TEST_F(TileFill, WithOneOverlayTheBaseFillsOnlyWhatTheOverlayLeftOpen) {
  Clear();
  RasterTileQuad(true, false);
  EXPECT_EQ(Written(), (std::set<std::pair<int, int>>{{16, LandTexel()}}));
  TileOverlayAdd(10, 10, MakeTileOverlay(4, 1, 1));
  SetTile(10, 10);
  Clear();
  RasterTileTriangles(true);
  const auto w = Written();
  EXPECT_TRUE(w.count({16, 5})) << "the overlay's left half";
  EXPECT_TRUE(w.count({16, LandTexel()})) << "the base through its right half";
  // Exactly two pairs means no third texel and no second light row got in; the zero count then
  // shows that the two layers leave no gap.
  EXPECT_EQ(w.size(), 2u);
  EXPECT_EQ(Zeros(), 0);
  // A hidden layer changes nothing.
  g_Raster.hidden[1] = true;
  // The hidden flag is set after the last SetTile, which would have cleared it.
  Clear();
  RasterTileTriangles(true);
  EXPECT_EQ(Written(), (std::set<std::pair<int, int>>{{16, LandTexel()}}));
}

TEST_F(TileFill, ALightOffsetLiftsItsLayerOnly) {
  // The offsets 0, 1, 51 and 52 are the tile's four corners. With all of them at 10 their mean is
  // 10 too.
  for (int k : {0, 1, 51, 52}) g_VertexHeights[MapVertexIndex(10, 10) + k].shade = 10;
  MapCellAt(10, 10)->b6 &= ~0x20;  // the mean of the corners, not the cell's shade
  TileOverlayAdd(10, 10, MakeTileOverlay(4, 1, 1, 40));
  SetTile(10, 10);
  Clear();
  RasterTileTriangles(true);
  // The overlay with offset 40 lands on row 31, the last of the table's 32, while the base keeps
  // row 10.
  EXPECT_EQ(Written(), (std::set<std::pair<int, int>>{{31, 5}, {10, LandTexel()}}));
}

TEST_F(TileFill, AnimatedRiverAndBeachImages) {
  g_Raster.animate = true;
  g_Raster.tick = 7;
  TileOverlayAdd(10, 10, MakeTileOverlay(3, 2, 2));
  SetTile(10, 10);
  // Set again because SetTile has just zeroed the state.
  g_Raster.animate = true, g_Raster.tick = 7;
  Clear();
  RasterTileTriangles(true);
  EXPECT_TRUE(Written().count({16, 39 + 1}));
  // The first overlay is taken off so that it cannot cover the one added next.
  TileOverlayRemoveLayer(10, 10, 2, 0);
  TileOverlayAdd(10, 10, MakeTileOverlay(6, 0, 0));
  SetTile(10, 10);
  g_Raster.animate = true, g_Raster.tick = 7;
  Clear();
  RasterTileTriangles(true);
  EXPECT_TRUE(Written().count({16, 57 + 1}));
}

TEST_F(TileFill, OverlaysInsetTheirCornersAndTheBaseUnderThemSlows) {
  RasterTileQuad(true, false);
  const int32_t plain = g_Raster.step_u != 0 ? g_Raster.step_u : g_Raster.step_v;
  TileOverlayAdd(10, 10, MakeTileOverlay(4, 1, 1));
  SetTile(10, 10);
  RasterTileTriangles(true);
  // Layers are drawn front to back, so the step left in g_Raster after the call is that of the
  // base, drawn last.
  const int32_t under = g_Raster.step_u != 0 ? g_Raster.step_u : g_Raster.step_v;
  // The base loses a sixteenth of its step: 65536 would become 61440. Magnitudes are compared, so
  // the sign of the step does not matter.
  EXPECT_EQ(std::abs(under), std::abs(plain) - (std::abs(plain) >> 4));
  EXPECT_EQ(g_Raster.V[0] + g_Raster.U[0] + g_Raster.V[1] + g_Raster.U[1] + g_Raster.V[2] + g_Raster.U[2] > 0, true);
  for (int i = 0; i < 3; ++i) EXPECT_LE(std::max(g_Raster.U[i], g_Raster.V[i]), 63);
}

std::unique_ptr<Set> TileFill::land_, TileFill::overlays_;

// Walkers on explicit corners, filled flat in colour 7.
class Walkers : public TileFill {
 protected:
  // Takes the corners as x, y pairs in the order top, right, bottom for a first triangle. It may
  // run several times in a test, so it resets layer_drawn and clears the bitmap before drawing.
  void Tri(std::initializer_list<int32_t> xy, bool second = false) {
    auto it = xy.begin();
    for (int i = 0; i < 3; ++i) g_Raster.X[i] = *it++, g_Raster.Y[i] = *it++, g_Raster.L[i] = 0;
    g_Raster.second_triangle = second;
    g_Raster.layer_drawn = false;
    // Only entry 0 has a colour, which is enough because all corners have light 0. The array is
    // static since g_Raster keeps a pointer to it after the call.
    static const uint16_t ramp[32] = {7};
    g_Raster.ramp_row = ramp;
    Clear();
    RasterTri16Flat();
  }
  // Gives the leftmost drawn x of a row, or -1 when the row is blank; RowEnd does the same from
  // the right.
  int RowStart(int y) {
    for (int x = 0; x < 200; ++x)
      if (static_cast<uint16_t*>(bitmap_.b.pixels)[y * 200 + x]) return x;
    return -1;
  }
  int RowEnd(int y) {
    for (int x = 199; x >= 0; --x)
      if (static_cast<uint16_t*>(bitmap_.b.pixels)[y * 200 + x]) return x;
    return -1;
  }
};

TEST_F(Walkers, PointedTopAndBottomRowsAreNotDrawn) {
  Tri({10, 10, 20, 15, 10, 20});
  EXPECT_EQ(RowStart(10), -1);
  EXPECT_EQ(RowStart(11), 10);
  EXPECT_EQ(RowStart(19), 10);
  EXPECT_EQ(RowStart(20), -1);
  // A flat top (top and right on one row) draws its first row.
  Tri({10, 10, 20, 10, 10, 20});
  EXPECT_EQ(RowStart(10), 10);
}

TEST_F(Walkers, TheRightChainEndsOnePixelShortOfAWholeColumn) {
  // Both right edges move one column a row, so they meet x = 12 exactly on rows 12 and 16. A span
  // that included the edge would end at 12.
  Tri({10, 10, 14, 14, 10, 18});
  EXPECT_EQ(RowEnd(12), 11);  // the edge passes x = 12.0 on row 12
  EXPECT_EQ(RowEnd(16), 11);  // and again below the middle corner
}

TEST_F(Walkers, DegenerateTrianglesDrawNothing) {
  // Top and bottom share row 10, so the long side has no height to divide by. The second case has
  // two corners on one point and thus no area.
  Tri({10, 10, 20, 15, 10, 10});
  EXPECT_TRUE(Written().empty());
  Tri({10, 10, 10, 10, 0, 15}, true);
  EXPECT_TRUE(Written().empty());
}

TEST_F(Walkers, ARightCornerAboveTheTopStartsTheWalk) {
  Tri({10, 10, 20, 5, 10, 20});
  EXPECT_EQ(RowStart(5), -1);
  // The edge from (20, 5) to (10, 20) loses 10 / 15 of a column a row, so on row 6 it is at 19.33
  // and the span ends at 19.
  EXPECT_EQ(RowEnd(6), 19);
  EXPECT_GE(RowStart(15), 10);
}

}  // namespace

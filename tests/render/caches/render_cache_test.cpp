/*
 * Checks the shading, flags and texture steps kept for each terrain tile, and the dirty rectangles
 * that limit what is recomputed. A change goes through in a fixed order: the vertex heights are
 * set, InvalidateMapRect marks the tiles, FlushDirtyTerrain recomputes the marked cells, and
 * RebuildRotationCache updates one of the four rotations and clears its dirty mark. Other tests
 * cover the projection behind this and the classes a view gives its tiles.
 */
#include "render/render_cache.h"

#include <gtest/gtest.h>

#include "render/caches/visibility.h"
#include "render/map_view.h"
#include "tests/world/world_test_fixture.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_index.h"

namespace {

class RenderCaches : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticTablesForWorld();
    SetRandomSeed(12345);
    ASSERT_TRUE(WorldNew(50, 50));
    FlushAll();
  }
  void TearDown() override {
    RenderCachesReset();
    WorldClear();
  }
  // Leaves no rectangle pending in the terrain or in any rotation, so what a test finds dirty
  // afterwards comes from its own changes.
  static void FlushAll() {
    InvalidateMapRect(0, 0, 49, 49);
    FlushDirtyTerrain();
    for (int r = 0; r < 4; ++r) RebuildRotationCache(r);
  }
  // The heights go round the tile: (x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1). Vertices are
  // shared, so the neighbours slope as well. Nothing is invalidated here; the caller must do that
  // or recompute the tile itself.
  static void SetCorners(int32_t x, int32_t y, int32_t h0, int32_t h1, int32_t h2, int32_t h3) {
    g_VertexHeights[MapVertexIndex(x, y)].height = static_cast<int16_t>(h0);
    g_VertexHeights[MapVertexIndex(x + 1, y)].height = static_cast<int16_t>(h1);
    g_VertexHeights[MapVertexIndex(x + 1, y + 1)].height = static_cast<int16_t>(h2);
    g_VertexHeights[MapVertexIndex(x, y + 1)].height = static_cast<int16_t>(h3);
  }
};

TEST_F(RenderCaches, AFlatMapIsEvenlyShadedRegularAndSharesItsGradients) {
  for (int32_t y = 0; y < 50; ++y)
    for (int32_t x = 0; x < 50; ++x) {
      const MapCell* c = MapCellAt(x, y);
      ASSERT_EQ(c->shade, 16);
      ASSERT_TRUE(c->b6 & 0x20);
      ASSERT_TRUE(c->b6 & 0x01);
      for (int r = 0; r < 4; ++r) ASSERT_EQ(g_RenderCacheEntries[r][y * 50 + x].flags, kCacheRegularDiamond);
    }
  for (int r = 0; r < 4; ++r) {
    // A flat diamond gives steps of 512 across; shared, they are kept as 511.
    const RenderCacheEntry& e = g_RenderCacheEntries[r][10 * 50 + 10];
    for (int16_t v : {e.left_du, e.right_du, e.left_dv, e.right_dv}) EXPECT_EQ(std::abs(v), 511);
    // Every flat cell has them, the first one computed as well.
    for (int32_t i = 0; i < 50 * 50; ++i) {
      const RenderCacheEntry& c = g_RenderCacheEntries[r][i];
      ASSERT_TRUE(c.left_du == e.left_du && c.right_du == e.right_du && c.left_dv == e.left_dv &&
                  c.right_dv == e.right_dv)
          << "rotation " << r << " cell " << i;
    }
  }
}

TEST_F(RenderCaches, SlopeShadesOfSteepAndFoldedTiles) {
  // d = 16 both ways lights fully, -16 darkens fully, 128 folds over to 2.
  const struct {
    int32_t d, shade;
  } kCases[] = {{16, 0}, {-16, 31}, {128, 2}};
  for (const auto& c : kCases) {
    // Heights 0, d, 2d, d make a flat plane rising by d along both axes. The shade is computed
    // directly, without the dirty rectangles.
    SetCorners(10, 10, 0, c.d, 2 * c.d, c.d);
    TileComputeSlopeShade(10, 10);
    EXPECT_EQ(MapCellAt(10, 10)->shade, c.shade) << c.d;
  }
}

TEST_F(RenderCaches, OneInvalidatedTileRecomputesOneTile) {
  SetCorners(20, 20, 40, 40, 0, 0);
  // The neighbour shares two of the raised vertices' edge, so recomputing it would replace the 99,
  // a value outside the shades 0 to 31 seen here.
  MapCellAt(21, 20)->shade = 99;  // a neighbour that must stay as it is
  InvalidateMapRect(20, 20, 20, 20);
  FlushDirtyTerrain();
  EXPECT_EQ(MapCellAt(21, 20)->shade, 99);
  EXPECT_FALSE(MapCellAt(20, 20)->b6 & 0x01) << "lifted on one side only is not flat";
  // Rectangles include both ends, so a single tile has x0 equal to x1.
  EXPECT_EQ(g_RotationDirty[1].x0, 20);
  EXPECT_EQ(g_RotationDirty[1].x1, 20);
  RebuildRotationCache(1);
  EXPECT_FALSE(g_RotationDirty[1].dirty);
}

TEST_F(RenderCaches, BackFacingWhenTheBottomLiesAboveTheTop) {
  // The corner at (x + 1, y + 1) is the bottom one in rotation 0 and the top one in rotation 2, so
  // the same heights give opposite results.
  SetCorners(5, 5, -255, 0, 510, 0);
  InvalidateMapRect(5, 5, 5, 5);
  FlushDirtyTerrain();
  RebuildRotationCache(0);  // the high corner is the bottom one: it rises over the top
  EXPECT_TRUE(g_RenderCacheEntries[0][5 * 50 + 5].flags & kCacheBackFacing);
  RebuildRotationCache(2);  // turned half round it is the top
  EXPECT_FALSE(g_RenderCacheEntries[2][5 * 50 + 5].flags & kCacheBackFacing);
}

// The result is the bounding box of both: x from min(3, 1) = 1 to max(5, 2) = 5, y from 4 to 9. It
// also covers tiles that neither call named, so merging may cost work but loses no tile.
TEST_F(RenderCaches, InvalidationsMergeIntoOneRectangle) {
  RenderCachesReset();
  InvalidateTerrainRect(3, 4, 5, 6);
  InvalidateTerrainRect(1, 8, 2, 9);
  EXPECT_EQ(g_TerrainDirty.x0, 1);
  EXPECT_EQ(g_TerrainDirty.y0, 4);
  EXPECT_EQ(g_TerrainDirty.x1, 5);
  EXPECT_EQ(g_TerrainDirty.y1, 9);
}

TEST_F(RenderCaches, ScreenRectToTileRectStaysInsideTheMap) {
  for (int r = 0; r < 4; ++r)
    for (int z : {2, 7}) {
      g_ProjectionView = {z, r};
      // Rectangles far off the map on either side must still give a valid tile range, clamped to
      // 0..49 and with its ends in order.
      for (int32_t far : {-100000, 0, 100000}) {
        int32_t x0, y0, x1, y1;
        ScreenRectToTileRect(far, far, far + 300, far + 200, &x0, &y0, &x1, &y1);
        EXPECT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= 49 && y1 <= 49 && x0 <= x1 && y0 <= y1) << r << " " << far;
      }
    }
}

TEST(RenderProjection, VertexPositionsFitSixteenBitsOnTheLargestMap) {
  StaticTablesForWorld();
  ASSERT_TRUE(WorldNew(500, 500));
  for (int r = 0; r < 4; ++r)
    for (int32_t h : {-255, 510})
      for (int32_t x : {0, 499})
        for (int32_t y : {0, 499})
          for (int k = 0; k < 4; ++k) {
            int32_t sx, sy;
            VertexScreenPos(r, x, y, h, k, &sx, &sy);
            EXPECT_TRUE(sx >= -32768 && sx <= 32767 && sy >= -32768 && sy <= 32767) << sx << " " << sy;
          }
  WorldClear();
}

TEST_F(RenderCaches, ClassesOfAViewAroundItsWindow) {
  MapView view{};
  view.zoom = 7;
  view.width = 640;
  view.height = 480;
  uint8_t classes[50 * 50];
  view.tile_classes = classes;
  int32_t sx, sy;
  VertexScreenPos(0, 25, 25, 0, 0, &sx, &sy);
  // Puts the top vertex of tile (25, 25) in the middle of the 640 x 480 window. At zoom 7 the
  // projected position is used unscaled.
  view.origin_x = sx - 320;
  view.origin_y = sy - 240;
  InvalidateViewRect(0, 0, 49, 49, &view);
  MapViewUpdateVisibility(&view);
  EXPECT_EQ(classes[25 * 50 + 25], kTileClassInside);
  EXPECT_EQ(classes[0], kTileClassNotDrawn);
  EXPECT_LE(view.visible_x0, 25);
  EXPECT_GE(view.visible_x1, 25);
  EXPECT_FALSE(view.dirty);
  // One tile invalidated far away is reclassified alone.
  classes[25 * 50 + 25] = 0;
  InvalidateViewRect(0, 0, 0, 0, &view);
  MapViewUpdateVisibility(&view);
  EXPECT_EQ(classes[25 * 50 + 25], 0);
}

}  // namespace

#include "render/tile_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "render/map_view.h"
#include "render/render_cache.h"
#include "tests/support/projected_vertices.h"
#include "tests/world/world_test_fixture.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/map/vertex_index.h"

namespace {

// A world wider than high, so that a swapped width and height shows.
class MapGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticTablesForWorld();
    SetRandomSeed(12345);
    ASSERT_TRUE(WorldNew(50, 60));
  }
  void TearDown() override {
    for (int r = 0; r < 4; ++r) RenderBuffersFree(r);
    WorldClear();
  }
  MapView View(int rotation, int zoom = 7) {
    MapView v{};
    v.zoom = zoom;
    v.rotation = rotation;
    v.width = 640;
    v.height = 480;
    v.visible_x0 = 0;
    v.visible_y0 = 0;
    v.visible_x1 = g_MapWidth - 1;
    v.visible_y1 = g_MapHeight - 1;
    return v;
  }
  static void Lift(int32_t vx, int32_t vy, int16_t h) { g_VertexHeights[MapVertexIndex(vx, vy)].height = h; }
};

// The sub-point of each rotation that lies on the cell's top vertex.
const int kTopSub[4][2] = {{0, 0}, {63, 0}, {63, 63}, {0, 63}};

TEST_F(MapGeometry, TileToScreenOfTheFirstCells) {
  MapView v = View(0);
  const int cases[][4] = {{0, 0, 0, 0}, {1, 0, 64, 32}, {0, 1, -64, 32}, {1, 1, 0, 64}};
  for (auto& c : cases) {
    int sx, sy;
    TileToScreen(&v, c[0], c[1], 0, 0, &sx, &sy);
    EXPECT_EQ(sx, c[2]) << c[0] << "," << c[1];
    EXPECT_EQ(sy, c[3]) << c[0] << "," << c[1];
  }
}

TEST_F(MapGeometry, FlatScreenToTileInvertsTileToScreen) {
  MapView v0 = View(0);
  for (int y = 0; y < g_MapHeight; ++y)
    for (int x = 0; x < g_MapWidth; ++x) {
      int sx, sy, cx, cy;
      TileToScreen(&v0, x, y, 0, 0, &sx, &sy);
      ASSERT_TRUE(ScreenToTileFlat(&v0, sx, sy, &cx, &cy));
      ASSERT_EQ(cx, x);
      ASSERT_EQ(cy, y);
    }
  for (int r = 0; r < 4; ++r) {
    MapView v = View(r);
    for (int y = 0; y < g_MapHeight; y += 7)
      for (int x = 0; x < g_MapWidth; x += 3) {
        int sx, sy, cx, cy;
        TileToScreen(&v, x, y, 32, 32, &sx, &sy);
        ASSERT_TRUE(ScreenToTileFlat(&v, sx, sy, &cx, &cy)) << r;
        ASSERT_EQ(cx, x) << "rotation " << r;
        ASSERT_EQ(cy, y) << "rotation " << r;
      }
  }
  // At zoom 5 with an origin, the same cell is found from view pixels.
  MapView z5 = View(0, 5);
  z5.origin_x = -100;
  z5.origin_y = 40;
  int sx, sy, cx, cy;
  TileToScreen(&z5, 20, 30, 32, 32, &sx, &sy);
  EXPECT_TRUE(ScreenToTileFlat(&z5, (sx >> 2) + 100, (sy >> 2) - 40, &cx, &cy));
  EXPECT_EQ(cx, 20);
  EXPECT_EQ(cy, 30);
  // Left of the map: refused, with the cell still given.
  EXPECT_FALSE(ScreenToTileFlat(&v0, -200, 10, &cx, &cy));
  EXPECT_LT(cx, 0);
}

TEST_F(MapGeometry, BilinearInterpolationOfTheCorners) {
  PaintCellSet(0, 0, 0);  // row steps of rotation 0: n + 1 = 51, n + 2 = 52
  ScreenVertex v[60] = {};
  v[0] = {0, 0};
  v[1] = {64, 32};
  v[52] = {0, 40};  // bottom corner lifted by 12 pixels
  v[51] = {-64, 32};
  const int cases[][4] = {
      {0, 0, 0, 0}, {32, 32, 0, 26}, {63, 0, 63, 31}, {0, 32, -32, 16}, {63, 63, 0, 39},
  };
  for (auto& c : cases) {
    int x, y;
    TilePointToScreen(v, c[0], c[1], &x, &y);
    EXPECT_EQ(x, c[2]) << c[0] << "," << c[1];
    EXPECT_EQ(y, c[3]) << c[0] << "," << c[1];
  }
}

TEST_F(MapGeometry, RotatedSubPointsFollowTheFlatProjection) {
  ProjectAllRotationsForTest();
  const int subs[][2] = {{0, 0}, {63, 0}, {0, 63}, {32, 32}, {10, 50}};
  for (int r = 0; r < 4; ++r) {
    MapView v = View(r);
    for (int y = 0; y < g_MapHeight; y += 11)
      for (int x = 0; x < g_MapWidth; x += 7) {
        PaintCellSet(r, x, y);
        const ScreenVertex* top = g_RotationVertices[r] + VertexIndex(x, y, r);
        int tx, ty;
        TilePointToScreenRotated(r, top, kTopSub[r][0], kTopSub[r][1], &tx, &ty);
        EXPECT_EQ(tx, top->x);
        EXPECT_EQ(ty, top->y);
        for (auto& s : subs) {
          int px, py, fx, fy;
          TilePointToScreenRotated(r, top, s[0], s[1], &px, &py);
          TileToScreen(&v, x, y, s[0], s[1], &fx, &fy);
          EXPECT_LE(std::abs(px - fx), 2) << r << " " << x << "," << y;
          EXPECT_LE(std::abs(py - fy), 2) << r << " " << x << "," << y;
        }
      }
  }
}

TEST_F(MapGeometry, FineScreenToTileFindsTheFrontCell) {
  ProjectAllRotationsForTest();
  for (int r = 0; r < 4; ++r) {
    MapView v = View(r);
    for (int y = 1; y < g_MapHeight; y += 9)
      for (int x = 1; x < g_MapWidth; x += 8) {
        int sx, sy, cx, cy;
        TileToScreen(&v, x, y, 32, 32, &sx, &sy);
        ASSERT_TRUE(ScreenToTileFine(&v, sx, sy, &cx, &cy)) << r;
        EXPECT_EQ(cx, x) << "rotation " << r;
        EXPECT_EQ(cy, y) << "rotation " << r;
      }
  }
  // A hill in front of cell (10, 10) hides its centre in rotation 0: the
  // front cell (11, 11), raised by 40 units (80 pixels), is drawn there.
  MapView v = View(0);
  int sx, sy, cx, cy;
  TileToScreen(&v, 10, 10, 32, 32, &sx, &sy);
  for (int vy = 11; vy <= 13; ++vy)
    for (int vx = 11; vx <= 13; ++vx) Lift(vx, vy, 40);
  ProjectRotationForTest(0);
  ASSERT_TRUE(ScreenToTileFine(&v, sx, sy + 1, &cx, &cy));
  EXPECT_EQ(cx, 11);
  EXPECT_EQ(cy, 11);
  // The same question again is answered from the last one, even though the
  // array now puts every cell far to the right.
  ScreenVertex* a = g_RotationVertices[0];
  for (int i = 0; i < g_VertexGridWidth * g_VertexGridHeight; ++i) a[i].x = static_cast<int16_t>(a[i].x + 9000);
  ASSERT_TRUE(ScreenToTileFine(&v, sx, sy + 1, &cx, &cy));
  EXPECT_EQ(cx, 11);
  EXPECT_EQ(cy, 11);
  EXPECT_FALSE(ScreenToTileFine(&v, sx, sy, &cx, &cy));
  for (int vy = 11; vy <= 13; ++vy)
    for (int vx = 11; vx <= 13; ++vx) Lift(vx, vy, 0);
  ProjectRotationForTest(0);
  ASSERT_TRUE(ScreenToTileFine(&v, sx, sy + 1, &cx, &cy));
  EXPECT_EQ(cx, 10);
  EXPECT_EQ(cy, 10);
  // Cells not drawn in the last paint are never hit.
  uint8_t classes[50 * 60] = {};
  v.tile_classes = classes;
  EXPECT_FALSE(ScreenToTileFine(&v, sx, sy - 1, &cx, &cy));
  EXPECT_EQ(cx, -1);
  EXPECT_EQ(cy, -1);
  classes[10 * 50 + 10] = kTileClassSurface;
  EXPECT_TRUE(ScreenToTileFine(&v, sx, sy - 2, &cx, &cy));
  EXPECT_EQ(cx, 10);
  // Off the map block nothing is hit.
  v.tile_classes = nullptr;
  EXPECT_FALSE(ScreenToTileFine(&v, -20000, -20000, &cx, &cy));
  // At zoom 5 the corners are scaled down to the view's pixels.
  MapView z5 = View(0, 5);
  EXPECT_TRUE(ScreenToTileFine(&z5, sx >> 2, sy >> 2, &cx, &cy));
  EXPECT_EQ(cx, 10);
  EXPECT_EQ(cy, 10);
}

TEST_F(MapGeometry, PointDirectionWithinACell) {
  ProjectAllRotationsForTest();
  MapView v = View(0);
  // Flat cell (5, 5): top (0, 320), right (64, 352), bottom (0, 384),
  // left (-64, 352). Points near each edge middle and corner, clockwise from
  // the north edge.
  const int points[8][3] = {{30, 340, 0}, {58, 352, 1}, {30, 364, 2}, {0, 380, 3},
                            {-30, 364, 4}, {-58, 352, 5}, {-30, 340, 6}, {0, 324, 7}};
  for (auto& p : points) EXPECT_EQ(ScreenPointDirection(&v, 5, 5, p[0], p[1]), p[2]) << p[0] << "," << p[1];
  // Every cell centre falls in one of the eight directions, on a rough map
  // and in every rotation.
  for (int i = 0; i < g_VertexGridWidth * g_VertexGridHeight; ++i)
    g_VertexHeights[i].height = static_cast<int16_t>((i * 37) % 120 - 30);
  ProjectAllRotationsForTest();
  for (int r = 0; r < 4; ++r) {
    MapView vr = View(r);
    for (int y = 0; y < g_MapHeight; y += 5)
      for (int x = 0; x < g_MapWidth; x += 5) {
        PaintCellSet(r, x, y);
        int px, py;
        TilePointToScreen(g_RotationVertices[r] + VertexIndex(x, y, r), 32, 32, &px, &py);
        const int d = ScreenPointDirection(&vr, x, y, px, py);
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 7);
      }
  }
}

TEST_F(MapGeometry, PointOnTrackRunAnchorsAtTheFarEndOfTheSpan) {
  // Each cell's bottom vertex at its own height, so the anchor cell shows.
  for (int x = 10; x <= 14; ++x) Lift(x + 1, 11, static_cast<int16_t>(10 * (x - 9)));
  ProjectAllRotationsForTest();
  TrackPiece blank{};
  auto lay = [&](int x, int y, uint8_t exits) {
    blank.exits = exits;
    MapCellAt(x, y)->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &blank));
  };
  // Track west-east over (10, 10)..(12, 10); (11, 10)..(13, 10) span water
  // and (13, 10) has no piece, so the run ends on (12, 10).
  lay(10, 10, 0x44);
  lay(11, 10, 0x44);
  lay(12, 10, 0x44);
  for (int x = 11; x <= 13; ++x) MapCellAt(x, 10)->b3 |= kCellWaterSpan;
  auto anchored = [](int ex, int ey, int sub, int* sx, int* sy) {
    PaintCellSet(0, ex, ey);
    TilePointToScreen(g_RotationVertices[0] + VertexIndex(ex, ey, 0), 63, 63, sx, sy);
    *sx += (10 - ex) * 64;
    *sy += (10 - ex) * 32 - 64 + sub;  // (u + t) * 32 with u = t = sub / 64
  };
  int x, y, ex, ey;
  PaintCellSet(0, 10, 10);
  ProjectPointOnTrackRun(16, 16, &x, &y, 0);
  anchored(12, 10, 16, &ex, &ey);
  EXPECT_EQ(x, ex);
  EXPECT_EQ(y, ey);
  // Without the span flag on the first neighbour the cell anchors itself.
  MapCellAt(11, 10)->b3 &= static_cast<uint8_t>(~kCellWaterSpan);
  PaintCellSet(0, 10, 10);
  ProjectPointOnTrackRun(16, 16, &x, &y, 0);
  anchored(10, 10, 16, &ex, &ey);
  EXPECT_EQ(x, ex);
  EXPECT_EQ(y, ey);
  // Seen from the other side (rotation 2) east is behind: no walk either.
  MapCellAt(11, 10)->b3 |= kCellWaterSpan;
  PaintCellSet(2, 10, 10);
  int x2, y2;
  ProjectPointOnTrackRun(16, 16, &x2, &y2, 0);
  PaintCellSet(2, 10, 10);
  int tx, ty;
  TilePointToScreen(g_RotationVertices[2] + VertexIndex(10, 10, 2), 63, 63, &tx, &ty);
  EXPECT_EQ(x2, tx);
  EXPECT_EQ(y2, ty - 64 + 16);
}

}  // namespace

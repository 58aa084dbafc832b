/*
 * Checks creation, reset and clipping of the map grid, which lives in globals: the cell and vertex
 * arrays, the dimensions and the corner offset tables. A successful create fills them and
 * MapGridFree releases them, so each test ends with a free and the next starts with null pointers.
 */
#include "world/map/map_grid.h"

#include <gtest/gtest.h>

TEST(MapGrid, RefusesSizesTheEditorCannotMake) {
  // Either side outside 50 to 500 is refused. The last pair would be 10^10 cells, more than 32
  // bits can count.
  const int32_t bad[][2] = {{49, 100}, {100, 49}, {501, 100}, {100, 501}, {0, 0}, {-5, 100}, {100000, 100000}};
  for (auto& s : bad) {
    EXPECT_FALSE(MapGridCreate(s[0], s[1])) << s[0] << "x" << s[1];
    EXPECT_EQ(g_MapCells, nullptr);
    EXPECT_EQ(g_VertexHeights, nullptr);
  }
  EXPECT_TRUE(MapGridCreate(500, 500));
  MapGridFree();
}

TEST(MapGrid, DimensionsAndCornerTables) {
  ASSERT_TRUE(MapGridCreate(60, 80));
  EXPECT_EQ(g_MapMaxX, 59);
  EXPECT_EQ(g_MapMaxY, 79);
  EXPECT_EQ(g_VertexGridWidth, 61);
  EXPECT_EQ(g_VertexGridHeight, 81);
  EXPECT_EQ(g_VertexDiagonal, 62);
  const int32_t corners[4] = {0, 1, 62, 61};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(g_CornerOffsets[k], corners[k]);
  // Indexed by corner, then rotation. Odd rotations swap the map's sides, so a vertex row is 80 +
  // 1 = 81 long instead of 61 and the diagonal step is 82 instead of 62.
  const int32_t rotated[4][4] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {62, 82, 62, 82}, {61, 81, 61, 81}};
  for (int k = 0; k < 4; ++k)
    for (int r = 0; r < 4; ++r) EXPECT_EQ(g_RotatedCornerOffsets[k][r], rotated[k][r]) << k << "," << r;
  // The last cell's corners reach the last column and row of vertices.
  int32_t top_left = MapVertexIndex(59, 79);
  EXPECT_EQ(top_left + g_CornerOffsets[2], MapVertexIndex(60, 80));
  // 79 * 61 + 59 = 4878, plus 62 gives 4940, the last index of 61 * 81 vertices.
  EXPECT_EQ(top_left + g_CornerOffsets[2], 61 * 81 - 1);
  EXPECT_EQ(MapVertexIndex(3, 4) + g_CornerOffsets[2], MapVertexIndex(4, 5));
  MapGridFree();
}

TEST(MapGrid, NewWorldContent) {
  ASSERT_TRUE(MapGridCreate(50, 50));
  g_MapCells[7].b1 = 0xFF;
  g_MapCells[7].b2 = 0xFF;
  g_MapCells[7].b3 = 0xFF;
  g_MapCells[7].b6 = 0xFF;
  g_MapCells[7].object_head = 3;
  g_VertexHeights[9].height = 100;
  MapGridResetContent();
  // First, dirtied and last cell of 50 x 50. The masks leave out bits this test does not fix, such
  // as the terrain bits at the top of b1.
  for (int i : {0, 7, 2499}) {
    const MapCell& c = g_MapCells[i];
    EXPECT_EQ(c.b1 & 0x3F, 0) << i;
    EXPECT_EQ(c.b2, 0) << i;
    EXPECT_EQ(c.b3 & 0xA0, 0) << i;
    EXPECT_EQ(c.b6 & 0xC1, kCellFlat) << i;
    EXPECT_EQ(+c.object_head, 0) << i;
    EXPECT_EQ(+c.track_piece, 0) << i;
    EXPECT_EQ(c.territory, 1) << i;
  }
  EXPECT_EQ(+g_VertexHeights[9].height, 0);
  MapGridFree();
}

TEST(ClampRectToMap, ClampsAndTellsWhetherAnythingIsLeft) {
  ASSERT_TRUE(MapGridCreate(50, 60));
  // Corners are inclusive. The low corner is only raised and the high one only lowered, so a
  // rectangle wholly past the edge comes out crossed (50 to 49) and counts as empty.
  struct Case {
    int32_t in[4], out[4];
    bool left;
  } cases[] = {
      {{-5, -5, 2, 2}, {0, 0, 2, 2}, true},
      {{5, 0, 3, 0}, {5, 0, 3, 0}, false},
      {{10, 10, 100, 100}, {10, 10, 49, 59}, true},
      {{49, 59, 49, 59}, {49, 59, 49, 59}, true},
      {{50, 0, 60, 5}, {50, 0, 49, 5}, false},
  };
  for (const Case& c : cases) {
    int32_t r[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    EXPECT_EQ(ClampRectToMap(&r[0], &r[1], &r[2], &r[3]), c.left);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i], c.out[i]) << i;
  }
  MapGridFree();
}

#include "world/terrain/terrain_autotile.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "tests/world/world_test_fixture.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_variants.h"
#include "world/map/tile_overlay.h"

namespace {

// (frame, quarter) of each terrain-transition overlay of a cell, list order.
std::vector<std::pair<int, int>> Transitions(int x, int y) {
  std::vector<std::pair<int, int>> out;
  for (TileOverlay* o = TileOverlayFirst(x, y); o; o = o->next)
    if (TileOverlayLayerOf(*o) == kOverlayTerrain) out.push_back({TileOverlayFrame(*o), o->b2});
  return out;
}

using Pieces = std::vector<std::pair<int, int>>;

int Picture(int type) { return TerrainTypePicture[type] & 0xFFFF; }
int Type(int x, int y) { return MapCellTerrain(*MapCellAt(x, y)); }
int Rotation(int x, int y) { return (MapCellAt(x, y)->b1 & kCellRotationMask) >> 4; }

class AutoTile : public NewWorld {
 protected:
  // Plain types of a class over (x, y, w, h), without re-tiling.
  static void Paint(int x, int y, int w, int h, int cls) { RandomizeTerrainVariants(x, y, w, h, cls, 0, 0, 1, 0, 0); }
  static void Retile() { AutoTileTerrainRect(0, 0, g_MapWidth, g_MapHeight); }
};

}  // namespace

TEST(NeighbourRunShapeTest, RunsOfNeighbours) {
  // mask in, then (shape, quarter, mask left) of each call until it is empty.
  const struct {
    uint8_t mask;
    std::vector<std::tuple<int, int, int>> runs;
  } cases[] = {
      {0x01, {{1, 1, 0x00}}},                   // north: the run starts at the north-west corner
      {0x02, {{0, 0, 0x00}}},                   // the north-east corner alone
      {0x80, {{0, 1, 0x00}}},                   // the north-west corner alone
      {0x10, {{1, 3, 0x00}}},                   // south
      {0x05, {{2, 1, 0x00}}},                   // north and east: two sides around a corner
      {0x15, {{3, 1, 0x00}}},                   // three sides
      {0x11, {{1, 3, 0x83}, {1, 1, 0x00}}},    // north and south: the south run first
      {0xFF, {{4, 0, 0x00}}},                   // the full ring
      {0x00, {{4, 0, 0x00}}},                   // empty: the full ring too
      {0x22, {{0, 0, 0x20}, {0, 2, 0x00}}},     // two lone corners, one per call
  };
  for (const auto& c : cases) {
    uint8_t m = c.mask;
    for (const auto& run : c.runs) {
      int32_t shape = -1, quarter = -1;
      NeighbourRunShape(&m, &shape, &quarter);
      EXPECT_EQ(shape, std::get<0>(run)) << int{c.mask};
      EXPECT_EQ(quarter, std::get<1>(run)) << int{c.mask};
      EXPECT_EQ(m, std::get<2>(run)) << int{c.mask};
    }
  }
}

TEST_F(AutoTile, ALoneCellAmongAnotherClassWithoutBlends) {
  Paint(0, 0, 50, 50, 2);
  Paint(10, 10, 1, 1, 1);
  Retile();
  const int piece = Picture(g_TerrainClasses[1].groupStart[2]);
  ASSERT_EQ(g_TerrainClasses[1].groupStart[2], 38);
  // The three cells that have it as north, north-west and west neighbour.
  EXPECT_EQ(Transitions(10, 11), (Pieces{{piece, 0}}));
  EXPECT_EQ(Transitions(11, 11), (Pieces{{piece, 1}}));
  EXPECT_EQ(Transitions(11, 10), (Pieces{{piece, 2}}));
  // The cell itself: class 1's reserved type for class 2, and the piece.
  EXPECT_EQ(Type(10, 10), 42);
  EXPECT_EQ(Transitions(10, 10), (Pieces{{piece, 3}}));
  EXPECT_TRUE(MapCellAt(10, 10)->b2 & kCellDrawnSingly);
  for (auto at : {std::make_pair(9, 9), std::make_pair(10, 9), std::make_pair(9, 11), std::make_pair(12, 12)})
    EXPECT_TRUE(Transitions(at.first, at.second).empty()) << at.first << "," << at.second;
  // Re-tiling gives the same again (the reserved type is undone and redone).
  Retile();
  EXPECT_EQ(Type(10, 10), 42);
  EXPECT_EQ(Transitions(10, 10), (Pieces{{piece, 3}}));
}

TEST_F(AutoTile, BlendedPairsPutTheBorderIntoTheType) {
  Paint(0, 0, 50, 50, 4);
  Paint(10, 10, 1, 1, 3);
  Retile();
  // North, north-west and west are class 4: shape 2 flips to 0 with quarter
  // 1 and back to 2 with quarter 3.
  EXPECT_EQ(Type(10, 10), 118);
  EXPECT_EQ(Rotation(10, 10), 3);
  EXPECT_TRUE(Transitions(10, 10).empty());
  // East of it, class 3 only in the west: class 3 is below 4, so the quarter
  // turns by 2 twice and the shape becomes 2.
  EXPECT_EQ(Type(11, 10), 160);
  EXPECT_EQ(Rotation(11, 10), 2);
  EXPECT_TRUE(Transitions(11, 10).empty());
  // A blended type is undone by the next tiling and made again.
  Paint(10, 10, 1, 1, 4);
  AutoTileTerrainRect(9, 9, 4, 4);
  EXPECT_EQ(TerrainClassOfType(Type(11, 10)), 4);
  EXPECT_LT(Type(11, 10), g_TerrainClasses[4].plainEnd);
}

TEST_F(AutoTile, WaterShoresAndTheirAlternative) {
  Paint(0, 0, 50, 50, kTerrainWater);
  // Land north of two water cells: the position hash picks the alternative
  // one-side piece (type 11) for (10, 10) and the plain one (type 6) for
  // (20, 21).
  Paint(10, 9, 1, 1, 0);
  Paint(20, 20, 1, 1, 0);
  Retile();
  EXPECT_EQ(Transitions(10, 10), (Pieces{{Picture(11), 1}}));
  EXPECT_EQ(Transitions(20, 21), (Pieces{{Picture(6), 1}}));
  EXPECT_TRUE(Transitions(10, 9).empty());  // the shore itself draws nothing
  EXPECT_TRUE(Transitions(10, 12).empty());
}

TEST_F(AutoTile, EdgePiecesOfClassNine) {
  Paint(0, 0, 50, 50, 6);
  Paint(10, 10, 1, 1, 9);
  // Class 9 on the north, east and south of (30, 30): a run of three sides.
  Paint(30, 29, 1, 1, 9);
  Paint(31, 30, 1, 1, 9);
  Paint(30, 31, 1, 1, 9);
  Retile();
  const int g = Picture(g_TerrainClasses[9].groupStart[3]);
  ASSERT_EQ(g_TerrainClasses[9].groupStart[3], 322);
  EXPECT_TRUE(Transitions(10, 10).empty());
  // Frame = first piece + shape + 3 x quarter; byte 2 holds the view
  // rotation's undo (0 for the map's own orientation).
  EXPECT_EQ(Transitions(10, 9), (Pieces{{g + 1 + 3 * 3, 0}}));   // class 9 to the south: one side
  EXPECT_EQ(Transitions(11, 11), (Pieces{{g + 0 + 3 * 1, 0}}));  // to the north-west: a lone corner
  EXPECT_EQ(Transitions(9, 10), (Pieces{{g + 1 + 3 * 0, 0}}));   // to the east
  EXPECT_TRUE(Transitions(30, 30).empty());                      // three sides: no piece
  // Two sides around a corner: (31, 29) has class 9 south and west.
  EXPECT_EQ(Transitions(31, 29), (Pieces{{g + 2 + 3 * 3, 0}}));
}

TEST_F(AutoTile, EdgePiecesTurnWithTheViewOnce) {
  Paint(0, 0, 50, 50, 6);
  const int g = Picture(g_TerrainClasses[17].groupStart[3]);
  // A one-side piece of quarter 2, made for view rotation 3 (byte 2 = 1).
  TileOverlay o = MakeTileOverlay(g + 1 + 3 * 2, 0, kOverlayTerrain);
  o.b2 = 1;
  TileOverlayAdd(5, 5, o);
  TileOverlayAdd(5, 5, MakeTileOverlay(Picture(38), 0, kOverlayTerrain));  // not an edge piece
  // The main view shows rotation 0: the piece turns by one quarter.
  UpdateOverlayRotation(0, 0, 49, 49);
  const Pieces once = Transitions(5, 5);
  EXPECT_EQ(once, (Pieces{{Picture(38), 0}, {g + 1 + 3 * 3, 0}}));
  UpdateOverlayRotation(0, 0, 49, 49);
  EXPECT_EQ(Transitions(5, 5), once);
}

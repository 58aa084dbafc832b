#include "world/terrain/rivers.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/random.h"
#include "tests/world/world_test_fixture.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_autotile.h"
#include "world/terrain/terrain_rebuild.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_variants.h"
#include "world/map/tile_overlay.h"

namespace {

struct Piece {
  int frame, quarter;
  bool operator==(const Piece& o) const { return frame == o.frame && quarter == o.quarter; }
};
std::ostream& operator<<(std::ostream& os, const Piece& p) { return os << "(" << p.frame << ", " << p.quarter << ")"; }

// The cell's overlays of one layer, in list order.
std::vector<Piece> Layer(int x, int y, int layer) {
  std::vector<Piece> out;
  for (TileOverlay* o = TileOverlayFirst(x, y); o; o = o->next)
    if (TileOverlayLayerOf(*o) == layer) out.push_back({TileOverlayFrame(*o), o->b2});
  return out;
}
std::vector<Piece> RiverPieces(int x, int y) { return Layer(x, y, kOverlayRiver); }
std::vector<Piece> FlagPieces(int x, int y) { return Layer(x, y, kOverlayGroundFlag); }
int Flow(int x, int y) { return RiverFlow(*MapCellAt(x, y)); }

class Rivers : public NewWorld {};

}  // namespace

TEST_F(Rivers, ALoneRiverCellFlowsNorthAndEnds) {
  SetTileRiver(10, 10, 1, 1);
  EXPECT_EQ(Flow(10, 10), 0);
  EXPECT_EQ(RiverPieces(10, 10), (std::vector<Piece>{{6, 2}}));
  EXPECT_TRUE(MapCellAt(10, 10)->b6 & kCellObstacle);
  // Clearing it takes the piece away.
  SetTileRiver(10, 10, 0, 1);
  EXPECT_TRUE(RiverPieces(10, 10).empty());
}

TEST_F(Rivers, ASecondCellTurnsTheFirstIntoIt) {
  SetTileRiver(10, 10, 1, 1);  // A
  SetTileRiver(11, 10, 1, 1);  // B, east of A
  EXPECT_EQ(Flow(10, 10), 1);
  EXPECT_EQ(Flow(11, 10), 1);
  EXPECT_EQ(RiverPieces(10, 10), (std::vector<Piece>{{6, 1}}));
  // B has no piece for flow east with a river to the west: the entry of the
  // opposite flow serves.
  EXPECT_EQ(RiverPieces(11, 10), (std::vector<Piece>{{6, 3}}));
}

TEST_F(Rivers, ClickingCyclesTheFlowThroughTheOpenSides) {
  // Rivers north, east and west of (20, 20): three open sides.
  SetTileRiver(20, 19, 1, 0);
  SetTileRiver(21, 20, 1, 0);
  SetTileRiver(19, 20, 1, 0);
  SetTileRiver(20, 20, 1, 1);
  uint8_t open[4];
  int32_t count;
  RiverOpenSides(20, 20, open, &count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(open[2], 0);
  // Each click turns the flow clockwise to the next open side: north, east,
  // west, north again, never south.
  const int next[4] = {1, 3, -1, 0};
  for (int click = 0; click < 4; ++click) {
    const int before = Flow(20, 20);
    ASSERT_NE(before, 2);
    SetTileRiver(20, 20, 1, 0);
    EXPECT_EQ(Flow(20, 20), next[before]) << click;
  }
}

TEST_F(Rivers, OpenSidesAtTheMapEdge) {
  SetTileRiver(0, 10, 1, 0);
  uint8_t open[4];
  int32_t count;
  RiverOpenSides(0, 10, open, &count);  // the west lies off the map: east opens too
  EXPECT_EQ(count, 2);
  EXPECT_EQ((std::vector<int>{open[0], open[1], open[2], open[3]}), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(Flow(0, 10), 1);
}

TEST_F(Rivers, MouthsInWater) {
  RandomizeTerrainVariants(0, 0, 50, 50, kTerrainWater, 0, 0, 1, 0, 0);
  // Land north of (10, 10) gives it the alternative shore piece (type 11).
  RandomizeTerrainVariants(10, 9, 1, 1, 0, 0, 0, 1, 0, 0);
  AutoTileTerrainRect(0, 0, 50, 50);
  const int alternative = TerrainTypePicture[11], plain = TerrainTypePicture[6];
  ASSERT_EQ(Layer(10, 10, kOverlayTerrain), (std::vector<Piece>{{alternative, 1}}));
  // A river cell in the water flowing north, onto the land: mouth frame 8,
  // and the plain shore piece in place of the alternative.
  MapCell& mouth = *MapCellAt(10, 10);
  mouth.b1 |= kCellRiver;
  RiverSetFlow(mouth, 0);
  // Flowing east into water, and west off the map.
  MapCellAt(30, 30)->b1 |= kCellRiver;
  RiverSetFlow(*MapCellAt(30, 30), 1);
  MapCellAt(0, 40)->b1 |= kCellRiver;
  RiverSetFlow(*MapCellAt(0, 40), 3);
  UpdateRiverOverlays(0, 0, 49, 49);
  EXPECT_EQ(RiverPieces(10, 10), (std::vector<Piece>{{8, 0}}));
  EXPECT_EQ(Layer(10, 10, kOverlayTerrain), (std::vector<Piece>{{plain, 1}}));
  EXPECT_EQ(RiverPieces(30, 30), (std::vector<Piece>{{7, 3}}));
  EXPECT_EQ(RiverPieces(0, 40), (std::vector<Piece>{{7, 1}}));
}

TEST_F(Rivers, PiecesByFlowAndNeighbours) {
  // A straight river running south from (25, 10) to (25, 14): its inner
  // cells are straight pieces (variants by position), its last an end.
  for (int y = 10; y <= 14; ++y) SetTileRiver(25, y, 1, 1);
  const int straight[6] = {0, 9, 12, 15, 16, 17};
  for (int y = 11; y <= 13; ++y) {
    const int d = Flow(25, y);
    ASSERT_TRUE(d == 0 || d == 2) << y;
    const int r = RandomFromSeed(7 * 25 + 19 * y, 0, 5);
    EXPECT_EQ(RiverPieces(25, y), (std::vector<Piece>{{straight[r], d == 0 ? 2 : 0}})) << y;
  }
  // Every cell of the river flows the same way along it.
  for (int y = 11; y <= 14; ++y) EXPECT_EQ(Flow(25, y), Flow(25, 10)) << y;
  // A flow with no entry either way (from a damaged file) draws nothing:
  // north or south with rivers only east and west.
  MapCellAt(40, 40)->b1 |= kCellRiver;
  MapCellAt(39, 40)->b1 |= kCellRiver;
  MapCellAt(41, 40)->b1 |= kCellRiver;
  RiverSetFlow(*MapCellAt(40, 40), 0);
  UpdateRiverOverlays(39, 40, 41, 40);
  EXPECT_TRUE(RiverPieces(40, 40).empty());
}

TEST_F(Rivers, GroundFlagPieces) {
  // A lone flag away from the edge: the end piece 4 with quarter 2; on the
  // west edge the outside counts as flagged.
  SetTileGroundFlag(10, 10, 1);
  SetTileGroundFlag(0, 20, 1);
  EXPECT_EQ(FlagPieces(10, 10), (std::vector<Piece>{{4, 2}}));
  EXPECT_EQ(FlagPieces(0, 20), (std::vector<Piece>{{4, 3}}));
  SetTileGroundFlag(10, 10, 0);
  EXPECT_TRUE(FlagPieces(10, 10).empty());

  // A straight piece whose position draws 1 or 2 shows frame 8 or 9, which
  // marks the ground.
  int x = 5;
  const int y = 30;
  while (RandomFromSeed(7 * x + 19 * y, 0, 8) == 0 || RandomFromSeed(7 * x + 19 * y, 0, 8) > 2) ++x;
  ASSERT_LT(x, 45);
  for (int cx = x - 1; cx <= x + 1; ++cx) SetTileGroundFlag(cx, y, 1);
  const int r = RandomFromSeed(7 * x + 19 * y, 0, 8);
  EXPECT_EQ(FlagPieces(x, y), (std::vector<Piece>{{r == 1 ? 8 : 9, 1}}));
  EXPECT_EQ(TileGroundOverlayFlag(x, y), 1);
}

TEST_F(Rivers, CornersNextToMarkedGroundAreRefined) {
  // A four-way crossing at (20, 19) (frame 3 marks the ground) and a corner
  // at (20, 20) joining it in the north and (21, 20) in the east: g = 1.
  for (auto p : {std::make_pair(20, 18), std::make_pair(19, 19), std::make_pair(21, 19), std::make_pair(20, 19),
                 std::make_pair(20, 20), std::make_pair(21, 20)})
    SetTileGroundFlag(p.first, p.second, 1);
  EXPECT_EQ(FlagPieces(20, 19), (std::vector<Piece>{{3, 0}}));
  EXPECT_EQ(FlagPieces(20, 20), (std::vector<Piece>{{6, 0}}));
  // (21, 20) has flags north and west; its north neighbour (21, 19) is an
  // unmarked corner and (20, 20) is frame 6: it stays a plain corner.
  EXPECT_EQ(FlagPieces(21, 20), (std::vector<Piece>{{1, 1}}));
}

TEST_F(Rivers, WholeMapRebuildIsRepeatable) {
  RandomizeTerrainVariants(0, 0, 25, 50, 3, 0, 0, 1, 0, 0);
  RandomizeTerrainVariants(20, 20, 10, 10, kTerrainWater, 0, 0, 1, 1, 0);
  RandomizeTerrainVariants(35, 5, 5, 5, 9, 0, 0, 1, 0, 0);
  for (int y = 0; y < 50; ++y) SetTileRiver(10 + (y / 10) % 3, y, 1, 1);
  for (int x = 30; x < 45; ++x) MapCellAt(x, 40)->b3 |= kCellGroundFlag;
  auto snapshot = [] {
    std::vector<int> all;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) {
        all.push_back(MapCellTerrain(*MapCellAt(x, y)));
        for (TileOverlay* o = TileOverlayFirst(x, y); o; o = o->next)
          all.insert(all.end(), {x, y, TileOverlayFrame(*o), o->b1, o->b2});
      }
    return all;
  };
  TerrainOverlaysRebuildAll();
  const std::vector<int> first = snapshot();
  int layers = 0;
  for (int layer : {kOverlayTerrain, kOverlayRiver, kOverlayGroundFlag})
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x)
        if (!Layer(x, y, layer).empty()) {
          layers |= 1 << layer;
          break;
        }
  EXPECT_EQ(layers, 1 | 4 | 8);
  TerrainOverlaysRebuildAll();
  EXPECT_EQ(snapshot(), first);
}

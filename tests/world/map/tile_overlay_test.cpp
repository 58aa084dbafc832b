/*
 * Exercises the linked list of overlays hanging off a map cell and the cell flags derived from it,
 * from the terrain type and from neighbouring cells. Adding or removing an overlay updates the
 * flags of its cell. Code that writes terrain, ground kind or track straight into a cell has to
 * call a refresh before the flags can be relied on. The fixture supplies the world, its terrain
 * classes and the random generator these paths use.
 */
#include "world/map/tile_overlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/world/world_test_fixture.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"

namespace {

std::vector<int> Layers(int x, int y) {
  std::vector<int> out;
  for (TileOverlay* o = TileOverlayFirst(x, y); o; o = o->next) out.push_back(TileOverlayLayerOf(*o));
  return out;
}

class Overlays : public NewWorld {};

}  // namespace

TEST_F(Overlays, ListRunsByDescendingLayerNewestFirstWithinALayer) {
  TileOverlayAdd(3, 4, MakeTileOverlay(10, 2, 2));
  TileOverlayAdd(3, 4, MakeTileOverlay(20, 4, 4));
  // The third argument is the layer and the optional fourth the shade. This one is added last, so
  // it goes ahead of frame 10 in layer 2 but stays behind layer 4.
  TileOverlayAdd(3, 4, MakeTileOverlay(30, 2, 2, -5));
  EXPECT_EQ(Layers(3, 4), (std::vector<int>{4, 2, 2}));
  const TileOverlay* second = TileOverlayFirst(3, 4)->next;
  EXPECT_EQ(TileOverlayFrame(*second), 30);
  EXPECT_EQ(+second->shade, -5);
  // Held by reference, so the checks after each removal read the live flags.
  const MapCell& cell = *MapCellAt(3, 4);
  EXPECT_TRUE(cell.b6 & kCellHasOverlays);
  EXPECT_TRUE(cell.b2 & kCellDrawnSingly);

  EXPECT_EQ(TileOverlayRemoveLayer(3, 4, 3, 0), 0);  // none of that layer
  EXPECT_EQ(Layers(3, 4), (std::vector<int>{4, 2, 2}));
  // The result is not a count: both layer 2 overlays go, yet it is 1.
  EXPECT_EQ(TileOverlayRemoveLayer(3, 4, 2, 0), 1);
  EXPECT_EQ(Layers(3, 4), (std::vector<int>{4}));
  EXPECT_EQ(TileOverlayRemoveLayer(3, 4, 4, 0), 1);
  EXPECT_FALSE(cell.b6 & kCellHasOverlays);
  EXPECT_FALSE(cell.b2 & kCellDrawnSingly);  // a plain class-6 type
}

TEST_F(Overlays, RemovingTerrainTransitionsRepicksATypeThatIsNotPlain) {
  MapCell& cell = *MapCellAt(5, 5);
  const TerrainClass& c6 = g_TerrainClasses[6];
  TileOverlayAdd(5, 5, MakeTileOverlay(1, 0, 0));
  // A blended type of class 6 (past its plain types).
  MapCellSetTerrain(cell, static_cast<uint16_t>(c6.plainEnd + 1));
  ASSERT_EQ(TerrainClassOfType(MapCellTerrain(cell)), 6);
  // Removal draws a random plain type when the cell's type is not plain. Seeding, making the same
  // draw here and seeding again lets the exact type be predicted; another draw inside the removal
  // before this one would break the match.
  SetRandomSeed(99);
  const int expected = c6.groupStart[0] + Random(0, c6.groupCount[0] - 1);
  SetRandomSeed(99);
  // Here the result is 0 even though the layer 0 overlay is removed, so callers cannot read 0 as
  // an unchanged cell.
  EXPECT_EQ(TileOverlayRemoveLayer(5, 5, 0, 0), 0);
  EXPECT_EQ(MapCellTerrain(cell), expected);
  EXPECT_EQ(TileOverlayFirst(5, 5), nullptr);
  // The flags follow the emptied list.
  EXPECT_FALSE(cell.b6 & kCellHasOverlays);

  // With no overlays left, a type past the plain end keeps the cell drawn
  // singly.
  MapCellSetTerrain(cell, static_cast<uint16_t>(c6.plainEnd + 1));
  TileOverlayRefreshFlags(5, 5);
  EXPECT_TRUE(cell.b2 & kCellDrawnSingly);
}

TEST_F(Overlays, GroundOverlayFlagByFrame) {
  EXPECT_EQ(TileOverlayLayer3Frame(1, 1), -1);
  EXPECT_EQ(TileGroundOverlayFlag(1, 1), 0);
  // Indexed by frame: 3, 7, 8 and 9 set the flag. Slot 13 stands for frame 1023, whose flag must
  // be 0.
  const int expected[] = {0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1023};
  for (int frame = 0; frame < 14; ++frame) {
    TileOverlayRemoveLayer(1, 1, 3, 0);
    TileOverlayAdd(1, 1, MakeTileOverlay(frame == 13 ? 1023 : frame, 3, 3));
    // Frame 3 would give a flag of 1 if this layer were consulted, so the frames that expect 0
    // would fail.
    TileOverlayAdd(1, 1, MakeTileOverlay(3, 3, 4));  // a higher layer does not count
    EXPECT_EQ(TileOverlayLayer3Frame(1, 1), frame == 13 ? 1023 : frame);
    EXPECT_EQ(TileGroundOverlayFlag(1, 1), frame == 13 ? 0 : expected[frame]) << frame;
    TileOverlayRemoveLayer(1, 1, 4, 0);
  }
}

TEST_F(Overlays, FeatureObstacleAndEdgeFlags) {
  auto at = [](int x, int y) -> MapCell& { return *MapCellAt(x, y); };
  auto setKind = [&](int x, int y, int kind, int density) {
    at(x, y).b2 = static_cast<uint8_t>((at(x, y).b2 & ~kCellGroundKindMask) | kind);
    at(x, y).b3 = static_cast<uint8_t>((at(x, y).b3 & ~kCellDensityMask) | density);
  };
  setKind(10, 10, 3, 5);  // trees, neighbours clear: an inner feature cell
  setKind(20, 20, 3, 5);
  at(21, 20).track_piece = 7;  // track east of it
  setKind(30, 30, 5, 0);  // scrub thinned out to nothing
  setKind(0, 10, 3, 5);   // on the west edge
  setKind(10, 1, 3, 5);   // the second row counts as an edge row
  setKind(10, 2, 3, 5);
  at(40, 40).b1 |= kCellRiver;
  setKind(40, 40, 3, 5);
  // The rectangle starts below zero, so the refresh has to clip it to the map before touching
  // cells.
  TileFlagsRefreshRect(-5, -5, 100, 100);
  struct Want {
    int x, y;
    bool obstacle, feature, edge;
    int kind;
  };
  // Track or a river makes an obstacle and rules out the feature flag, though the river cell keeps
  // its ground kind. Scrub at density 0 loses its kind and becomes plain ground. The edge flag is
  // clear only for feature cells away from the border with no obstacle beside them; plain ground
  // at (5, 5) carries it too.
  const Want cases[] = {
      {10, 10, false, true, false, 3}, {20, 20, false, true, true, 3}, {21, 20, true, false, true, 0},
      {30, 30, false, false, true, 0}, {0, 10, false, true, true, 3},  {10, 1, false, true, true, 3},
      {10, 2, false, true, false, 3},  {40, 40, true, false, true, 3}, {5, 5, false, false, true, 0},
  };
  for (const Want& w : cases) {
    const MapCell& c = at(w.x, w.y);
    EXPECT_EQ((c.b6 & kCellObstacle) != 0, +w.obstacle) << w.x << "," << w.y;
    EXPECT_EQ((c.b6 & kCellFeature) != 0, +w.feature) << w.x << "," << w.y;
    EXPECT_EQ((c.b6 & kCellEdge) != 0, +w.edge) << w.x << "," << w.y;
    EXPECT_EQ(c.b2 & kCellGroundKindMask, +w.kind) << w.x << "," << w.y;
  }
  // Id 7 was written without allocating a track piece, so it is taken out before the fixture tears
  // the world down.
  at(21, 20).track_piece = 0;
}

#include "world/terrain/terrain_tools.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/random.h"
#include "sim/trains/train_path.h"
#include "tests/support/world_hash.h"
#include "tests/world/track/track_world.h"
#include "world/map/vertex_heights.h"

namespace {

class TerrainTools : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRandomSeed(12345);
    g_FloodFillLetPass = g_FloodFillDeferNetworks = 0;
  }
  void TearDown() override { g_TerrainPreviewMarks = nullptr; }
  static int Class(int32_t x, int32_t y) { return TerrainClassOfType(MapCellTerrain(*MapCellAt(x, y))); }
  // Sets the four corners of the cell (the cells around share them).
  static void Corners(int32_t x, int32_t y, int16_t a, int16_t b, int16_t c, int16_t d) {
    const int32_t v = MapVertexIndex(x, y);
    g_VertexHeights[v].height = a;
    g_VertexHeights[v + 1].height = b;
    g_VertexHeights[v + g_VertexGridWidth + 1].height = c;
    g_VertexHeights[v + g_VertexGridWidth].height = d;
  }
  // The classes of a rectangle as rows of letters ('a' + class).
  static std::vector<std::string> Rows(int32_t x0, int32_t y0, int32_t w, int32_t h) {
    std::vector<std::string> rows;
    for (int32_t y = y0; y < y0 + h; ++y) {
      std::string row;
      for (int32_t x = x0; x < x0 + w; ++x) row += static_cast<char>('a' + Class(x, y));
      rows.push_back(row);
    }
    return rows;
  }
  static void PaintRows(int32_t x0, int32_t y0, std::initializer_list<const char*> rows) {
    int32_t y = y0;
    for (const char* row : rows) {
      for (int32_t x = x0; *row; ++row, ++x) TrackWorld::SetClass(x, y, *row - 'a');
      ++y;
    }
  }
  TrackWorld world;
};

}  // namespace

// Four edge neighbours only: a diagonal touch does not carry the fill.
TEST_F(TerrainTools, FillByClassFollowsEdgeNeighboursOnly) {
  PaintRows(0, 0, {"dddddd", "dgggdd", "dgddgd", "dddddd"});
  TerrainFloodFill(1, 1, 3, 2, 0, kFillOwnLevel);
  // (4, 2) touches the region only by a corner; the map beyond is class 6 too.
  EXPECT_EQ(Rows(0, 0, 7, 4), (std::vector<std::string>{"ddddddg", "ddddddg", "ddddgdg", "ddddddg"}));
}

TEST_F(TerrainTools, OwnLevelRoundsTowardMinusInfinity) {
  Corners(5, 5, -1, -1, -1, 0);  // sum -3: level -1, not 0
  const FillReference ref = TerrainFillReference(5, 5, 1, kFillOwnLevel, true);
  EXPECT_EQ(ref.sum, -3);
  EXPECT_EQ(ref.level, -1);
  EXPECT_EQ(TerrainFillReference(5, 5, 1, 7, true).sum, 28);
  struct Case {
    int32_t v, floor;
  } cases[] = {{-4, -1}, {-5, -2}, {0, 0}, {3, 0}, {4, 1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(FloorDiv4(c.v), c.floor) << c.v;
  // Mode 1 from a lone dip floods only it (its neighbours' sums are higher)
  // and sets all four corners to the level.
  TerrainFloodFill(5, 5, kTerrainWater, 1, 0, kFillOwnLevel);
  EXPECT_EQ(Class(5, 5), kTerrainWater);
  EXPECT_EQ(Class(4, 5), 0);  // the shore around it
  EXPECT_EQ(Class(3, 5), 6);
  const int32_t v = MapVertexIndex(5, 5);
  for (int32_t c : {v, v + 1, v + g_VertexGridWidth, v + g_VertexGridWidth + 1}) EXPECT_EQ(+g_VertexHeights[c].height, -1);
}

// Mode 0 by corner sums: the fill stops at a trench, the replace tool repaints
// both sides of it.
TEST_F(TerrainTools, ReplaceReachesAcrossARidgeTheFillDoesNot) {
  for (int32_t y = 0; y <= 50; ++y) g_VertexHeights[MapVertexIndex(10, y)].height = -8;  // a trench at x 9-10
  TerrainFloodFill(2, 2, 4, 0, 0, kFillOwnLevel);
  EXPECT_EQ(Class(8, 3), 4);
  EXPECT_EQ(Class(9, 3), 6);
  EXPECT_EQ(Class(15, 3), 6);
  TerrainLevelArea(2, 2, 5, 0, 0);
  EXPECT_EQ(Class(8, 3), 5);
  EXPECT_EQ(Class(9, 3), 6);
  EXPECT_EQ(Class(15, 3), 5);
}

TEST_F(TerrainTools, PreviewsMarkWhatAClickWouldChangeAndChangeNothing) {
  PaintRows(0, 0, {"ddd", "dgd", "ddd"});
  std::vector<uint8_t> marks(static_cast<size_t>(g_MapWidth * g_MapHeight));
  g_TerrainPreviewMarks = marks.data();
  const uint64_t before = cdv_test::WorldFullHash();
  const uint32_t seed = GetRandomSeed();
  TerrainFloodFill(1, 1, 3, 2, 1, kFillOwnLevel);
  EXPECT_EQ(marks[1 * 50 + 1], kTerrainPreviewMark);
  EXPECT_EQ(marks[0], 0);
  TerrainFloodFill(0, 0, kTerrainWater, 3, 1, 2);  // the flood's preview: nothing goes
  EXPECT_EQ(marks[49 * 50 + 49], kTerrainPreviewMark);
  std::fill(marks.begin(), marks.end(), 0);
  TerrainLevelArea(0, 0, 3, 2, 1);
  EXPECT_EQ(marks[2], kTerrainPreviewMark);
  EXPECT_EQ(marks[1 * 50 + 1], 0);
  EXPECT_EQ(cdv_test::WorldFullHash(), before);
  EXPECT_EQ(GetRandomSeed(), seed);
}

TEST_F(TerrainTools, BadArgumentsChangeNothing) {
  const uint64_t before = cdv_test::WorldFullHash();
  TerrainFloodFill(-1, 0, 3, 2, 0, kFillOwnLevel);
  TerrainFloodFill(0, 50, 3, 2, 0, kFillOwnLevel);
  TerrainFloodFill(0, 0, 19, 2, 0, kFillOwnLevel);
  TerrainFloodFill(0, 0, -1, 2, 0, kFillOwnLevel);
  TerrainFloodFill(0, 0, 3, 2, 1, kFillOwnLevel);  // a preview with nowhere to mark
  TerrainLevelArea(0, 0, 200, 0, 0);
  TerrainHillBrush(0, 0, 5, 5, 18);
  TerrainHillBrush(0, 0, 5, 5, -1);
  TerrainHillBrush(0, 0, 0, 5, 0);
  EXPECT_EQ(cdv_test::WorldFullHash(), before);
  // The stack refuses beyond a fill.
  int32_t x = 0, y = 0;
  EXPECT_FALSE(FloodStackPush(1, 1));
  EXPECT_FALSE(FloodStackPop(&x, &y));
}

TEST_F(TerrainTools, FloodDeletesTrainsDestroysStationsAndLevelsTheWater) {
  // A dip of four cells at (5..6, 5..6) with an east-west line through (6, 5)
  // on to (7, 5) outside it, a train on each of those two pieces, a station on
  // (5, 6).
  for (int32_t y = 5; y <= 7; ++y)
    for (int32_t x = 5; x <= 7; ++x) g_VertexHeights[MapVertexIndex(x, y)].height = -4;
  const uint32_t company = TrackWorld::AddCompany(true);
  for (int32_t x = 6; x <= 7; ++x) CreateTrackPiece(TrackWorld::Cell(x, 5), TrackBit(2) | TrackBit(6), 0, 0, company, 1);
  const uint32_t inside = TrackWorld::AddTrain(1), outside = TrackWorld::AddTrain(1), far = TrackWorld::AddTrain(1);
  ASSERT_NE(TrackTrainEntryAdd(GetTrain(inside), 6, 5, 6, 2), 0);
  ASSERT_NE(TrackTrainEntryAdd(GetTrain(outside), 7, 5, 6, 2), 0);
  CreateTrackPiece(TrackWorld::Cell(12, 12), TrackBit(0) | TrackBit(4), 0, 0, company, 1);
  ASSERT_NE(TrackTrainEntryAdd(GetTrain(far), 12, 12, 0, 4), 0);
  const uint32_t station = TrackWorld::AddBuilding(5, 6, 0, 0, 1);
  GetStation(GetBuilding(station)->station)->building = station;

  TerrainFloodFill(5, 5, kTerrainWater, 3, 0, -3);
  EXPECT_FALSE(TrainIsLive(inside));
  EXPECT_FALSE(TrainIsLive(outside));  // on track the flooded piece leads to
  EXPECT_TRUE(TrainIsLive(far));
  EXPECT_TRUE(!BuildingIsLive(station) || GetBuilding(station)->destroyed);
  EXPECT_EQ(TrackWorld::Cell(6, 5)->b2 & kCellTrack, 0);
  EXPECT_EQ(g_FloodFillLetPass, 0);
  EXPECT_EQ(g_FloodFillDeferNetworks, 0);
  // Level -3: the cells whose corner sums are at most -12 (the dip's four)
  // join, each with its four corners at -3.
  for (int32_t y = 5; y <= 6; ++y)
    for (int32_t x = 5; x <= 6; ++x) {
      EXPECT_EQ(Class(x, y), kTerrainWater) << x << "," << y;
      EXPECT_EQ(CellCornerSum(x, y), -12) << x << "," << y;
    }
  EXPECT_NE(Class(7, 5), kTerrainWater);
  EXPECT_EQ(Class(9, 5), 6);
}

TEST_F(TerrainTools, HillBrushSeeds) {
  // One seed for a single cell: its class is the cell's, drawn by band 17
  // from classes 6 and 7 only.
  TerrainHillBrush(3, 3, 1, 1, 17);
  EXPECT_TRUE(Class(3, 3) == 6 || Class(3, 3) == 7);
  // Band 0 gives only classes 1 and 2; water and the map's edge are kept.
  TrackWorld::SetWater(10, 10);
  TerrainHillBrush(-3, -3, 23, 23, 0);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      if (x == 10 && y == 10) continue;
      EXPECT_TRUE(Class(x, y) == 1 || Class(x, y) == 2) << x << "," << y << " " << Class(x, y);
    }
  EXPECT_EQ(Class(10, 10), kTerrainWater);
}

// The same strokes give the same world on every machine: a fixed digest of
// the classes and heights, equal on the big-endian build.
TEST_F(TerrainTools, StrokesAreDeterministic) {
  for (int32_t i = 0; i < g_VertexGridWidth * g_VertexGridHeight; ++i)
    g_VertexHeights[i].height = static_cast<int16_t>((i * 37) % 23 - 9);
  SetRandomSeed(777);
  TerrainHillBrush(2, 2, 15, 15, 9);
  TerrainFloodFill(10, 10, kTerrainWater, 1, 0, kFillOwnLevel);
  TerrainLevelArea(0, 0, 2, 0, 0);
  TerrainFloodBelowSeaLevel();
  uint64_t h = 1469598103934665603ull;
  for (int32_t i = 0; i < g_MapWidth * g_MapHeight; ++i) h = (h ^ MapCellTerrain(g_MapCells[i])) * 1099511628211ull;
  for (int32_t i = 0; i < g_VertexGridWidth * g_VertexGridHeight; ++i)
    h = (h ^ static_cast<uint16_t>(g_VertexHeights[i].height)) * 1099511628211ull;
  EXPECT_EQ(h, 8928673866603908226ull);
}

TEST_F(TerrainTools, SeaLevelFloodRaisesDeepCornersToTheSea) {
  Corners(3, 3, -5, -1, -2, -1);
  Corners(8, 8, -5, -1, 0, -1);  // one corner above the sea: stays land
  TerrainFloodBelowSeaLevel();
  EXPECT_EQ(Class(3, 3), kTerrainWater);
  EXPECT_EQ(CellCornerSum(3, 3), -4);
  EXPECT_EQ(Class(8, 8), 6);
}

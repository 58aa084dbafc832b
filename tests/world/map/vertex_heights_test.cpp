#include "world/map/vertex_heights.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/core/pool.h"
#include "tests/world/world_test_fixture.h"
#include "world/map/grades.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/track/track.h"

namespace {

class Heights : public NewWorld {
 protected:
  void SetUp() override {
    NewWorld::SetUp();
    for (int32_t i = 0; i < g_VertexGridWidth * g_VertexGridHeight; ++i) g_VertexHeights[i].height = 0;
  }
  void TearDown() override {
    HeightJournalCommit();
    NewWorld::TearDown();
  }
};

int H(int vx, int vy) { return g_VertexHeights[MapVertexIndex(vx, vy)].height; }
void SetH(int vx, int vy, int h) { g_VertexHeights[MapVertexIndex(vx, vy)].height = static_cast<int16_t>(h); }

uint32_t PutTrack(int x, int y, uint8_t exits) {
  TrackPiece piece = {};
  piece.exits = exits;
  const uint32_t id = PoolAlloc(g_TrackPiecePool, &piece);
  MapCellAt(x, y)->track_piece = static_cast<uint16_t>(id);
  return id;
}

}  // namespace

TEST_F(Heights, SettersClampAndAddressCorners) {
  const struct {
    int32_t asked, stored;
  } cases[] = {{600, 510}, {510, 510}, {-300, -255}, {-255, -255}, {17, 17}};
  for (const auto& c : cases) {
    SetVertexHeight(MapVertexIndex(3, 4), c.asked, 1);
    EXPECT_EQ(H(3, 4), c.stored) << c.asked;
  }
  // Corner k of cell (x, y): (x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1).
  const int cornerAt[4][2] = {{7, 8}, {8, 8}, {8, 9}, {7, 9}};
  for (int k = 0; k < 4; ++k) {
    SetTileCornerHeight(7, 8, k, 100 + k, 0);
    EXPECT_EQ(H(cornerAt[k][0], cornerAt[k][1]), 100 + k);
  }
  SetTileCornerHeight(7, 8, 0, 900, 1);
  EXPECT_EQ(H(7, 8), 510);
  // Off the grid: nothing.
  SetVertexHeight(-1, 5, 1);
  SetVertexHeight(g_VertexGridWidth * g_VertexGridHeight, 5, 1);
  SetTileCornerHeight(50, 0, 0, 5, 1);
}

TEST_F(Heights, JournalKeepsTheFirstOldHeightAndUndoRestoresIt) {
  SetH(5, 5, 40);
  HeightJournalBegin();
  SetVertexHeight(MapVertexIndex(5, 5), 60, 0);
  SetTileCornerHeight(5, 5, 0, 80, 0);  // the same vertex again
  SetVertexHeight(MapVertexIndex(6, 5), 10, 0);
  ASSERT_EQ(g_HeightJournal.vertices.size(), 2u);
  EXPECT_EQ(g_HeightJournal.oldHeights[0], 40);
  HeightJournalUndo();
  EXPECT_EQ(H(5, 5), 40);
  EXPECT_EQ(H(6, 5), 0);
  EXPECT_FALSE(g_HeightJournal.open);
  EXPECT_TRUE(g_HeightJournal.vertices.empty());

  // After a stop, writes are not journalled; a commit forgets the entries, an
  // undo restores only what was journalled.
  HeightJournalBegin();
  SetVertexHeight(MapVertexIndex(1, 1), 20, 0);
  HeightJournalStop();
  SetVertexHeight(MapVertexIndex(2, 2), 30, 0);
  HeightJournalUndo();
  EXPECT_EQ(H(1, 1), 0);
  EXPECT_EQ(H(2, 2), 30);
  HeightJournalBegin();
  SetVertexHeight(MapVertexIndex(1, 1), 20, 0);
  HeightJournalStop();
  HeightJournalCommit();
  EXPECT_EQ(H(1, 1), 20);
  EXPECT_TRUE(g_HeightJournal.vertices.empty());
}

TEST_F(Heights, JournalGrowsPastItsFirstFiveThousandEntries) {
  ASSERT_TRUE(WorldNew(100, 100));
  const int32_t n = 6000;
  for (int32_t i = 0; i < n; ++i) g_VertexHeights[i].height = static_cast<int16_t>(i % 300);
  HeightJournalBegin();
  for (int32_t i = 0; i < n; ++i) SetVertexHeight(i, -7, 0);
  EXPECT_EQ(g_HeightJournal.vertices.size(), static_cast<size_t>(n));
  HeightJournalUndo();
  for (int32_t i = 0; i < n; ++i) ASSERT_EQ(int{g_VertexHeights[i].height}, i % 300) << i;
}

TEST_F(Heights, RaiseAndFlattenBrushes) {
  // Mode 0, radius 4, strength 10: the centre rises by (4 x 10 + 2) / 4.
  ApplyHeightBrush(20, 20, 4, 10);
  const struct {
    int vx, vy, want;
  } raised[] = {{20, 20, 10}, {22, 20, 5}, {20, 18, 5}, {23, 22, 3}, {24, 20, 0}, {15, 20, 0}};
  for (const auto& c : raised) EXPECT_EQ(H(c.vx, c.vy), c.want) << c.vx << "," << c.vy;

  // Mode 1 (strength 20) moves towards 0 and snaps what lies within reach.
  SetH(30, 30, 15);   // d 0, reach 20: snaps
  SetH(31, 30, 100);  // d 1, reach 15
  SetH(30, 28, -100); // d 2, reach 10
  SetH(33, 30, 7);    // d 3, reach 5
  ApplyHeightBrushMode1(30, 30, 4);
  EXPECT_EQ(H(30, 30), 0);
  EXPECT_EQ(H(31, 30), 85);
  EXPECT_EQ(H(30, 28), -90);
  EXPECT_EQ(H(33, 30), 2);

  // Level (mode 3, strength 15) moves towards the centre's height.
  SetH(10, 40, 50);
  SetH(11, 40, 40);  // d 1, reach (3 x 15 + 2) / 4 = 11: snaps to 50
  SetH(12, 40, 0);   // d 2, reach 8
  ApplyLevelOrSmoothBrush(10, 40, 4, 1);
  EXPECT_EQ(H(10, 40), 50);
  EXPECT_EQ(H(11, 40), 50);
  EXPECT_EQ(H(12, 40), 8);
}

TEST_F(Heights, SmoothingMovesOutwardsRingByRing) {
  SetH(10, 10, 100);
  SetH(30, 30, -100);
  // Radius 2, strength 45. Pass 0 (k = 33) blends the centre with its
  // neighbours' mean; pass 1 (k = 16) sees the smoothed centre, not the spike.
  HeightBrush(10, 10, 2, 2, 45);
  HeightBrush(30, 30, 2, 2, 45);
  EXPECT_EQ(H(10, 10), 48);
  EXPECT_EQ(H(30, 30), -48);
  for (const auto& d : {std::make_pair(0, -1), std::make_pair(1, 0), std::make_pair(0, 1), std::make_pair(-1, 0)}) {
    EXPECT_EQ(H(10 + d.first, 10 + d.second), 3);
    EXPECT_EQ(H(30 + d.first, 30 + d.second), -3);
  }
  EXPECT_EQ(H(11, 11), 0);  // diagonal: its own neighbours were flat
  EXPECT_EQ(H(12, 10), 0);  // outside the rings changed
}

// A brush centred far off the map on one axis reaches no vertex: whatever
// its mode, nothing changes.
TEST_F(Heights, BrushesFarOffTheMapChangeNothing) {
  SetH(5, 5, 40);
  const int32_t w = g_MapWidth, h = g_MapHeight;
  const int32_t centres[][2] = {{w + 9, 5}, {5, h + 9}, {-9, 5}, {5, -9}, {-9, h + 9}, {w + 9, -9}};
  for (const auto& c : centres) {
    for (int level : {0, 1}) {
      ApplyLevelOrSmoothBrush(c[0], c[1], 4, level);
      for (int32_t vy = 0; vy <= h; ++vy)
        for (int32_t vx = 0; vx <= w; ++vx)
          ASSERT_EQ(H(vx, vy), vx == 5 && vy == 5 ? 40 : 0) << c[0] << "," << c[1] << " level " << level;
    }
  }
}

TEST_F(Heights, ScalingAboutTheMean) {
  for (int32_t i = 0; i < g_VertexGridWidth * g_VertexGridHeight; ++i) g_VertexHeights[i].height = 7;
  SetH(10, 10, 57);
  SetH(20, 20, -43);
  ScaleMapHeights(1.0);  // mean 7, a whole number: nothing moves
  EXPECT_EQ(H(10, 10), 57);
  EXPECT_EQ(H(20, 20), -43);
  EXPECT_EQ(H(0, 0), 7);
  ScaleMapHeights(2.0);
  EXPECT_EQ(H(10, 10), 107);
  EXPECT_EQ(H(20, 20), -93);
  EXPECT_EQ(H(50, 50), 7);
  ScaleMapHeights(10.0);
  EXPECT_EQ(H(10, 10), 510);
  EXPECT_EQ(H(20, 20), -255);
}

TEST_F(Heights, GradeBetweenExits) {
  // Cell (5, 5): north edge at 0, south edge at 40.
  SetH(5, 6, 40);
  SetH(6, 6, 40);
  const int32_t v = MapVertexIndex(5, 5);
  EXPECT_DOUBLE_EQ(TrackGradeBetweenExits(v, 0, 4), 0.2);
  EXPECT_DOUBLE_EQ(TrackGradeBetweenExits(v, 4, 0), -0.2);
  EXPECT_DOUBLE_EQ(TrackGradeBetweenExits(v, 1, 5), static_cast<float>(0.2 * 0.7092));
  EXPECT_DOUBLE_EQ(TrackGradeBetweenExits(v, 0, 3), static_cast<float>(0.2 * 0.85));
  EXPECT_DOUBLE_EQ(TrackGradeBetweenExits(v, 2, 6), 0.0);
  // An edge's height is the floor of its corners' mean, also below zero.
  SetH(5, 5, -1);
  EXPECT_DOUBLE_EQ(TrackGradeBetweenExits(v, 0, 4), (40 - (-1)) / 200.0);
}

namespace {

// Height where track leaves the cell by direction e, by the corners' own
// rule: the middle of an edge (rounded down), or the corner a diagonal runs
// to. The table's reference.
int32_t ExitHeightPlain(int32_t vertex, int e) {
  auto corner = [vertex](int k) { return static_cast<int32_t>(g_VertexHeights[vertex + g_CornerOffsets[k]].height); };
  e &= 7;
  if (e % 2 == 0) {
    const int32_t sum = corner(e / 2) + corner((e / 2 + 1) % 4);
    return sum >= 0 ? sum >> 1 : ~(~sum >> 1);
  }
  return corner((e / 2 + 1) % 4);
}

}  // namespace

TEST_F(Heights, ExitHeightTableMatchesTheCornerRule) {
  // Random corner heights over the whole range, extremes included: every
  // exit of every cell tried, by the table and by the corners' rule, and the
  // grade between every pair of exits against the plain form.
  std::mt19937 gen(53);
  std::uniform_int_distribution<int> height(-32768, 32767);
  for (int32_t i = 0; i < g_VertexGridWidth * g_VertexGridHeight; ++i) {
    const int pick = static_cast<int>(gen() % 8);
    g_VertexHeights[i].height = static_cast<int16_t>(pick == 0 ? -32768 : pick == 1 ? 32767 : height(gen));
  }
  for (int trial = 0; trial < 4000; ++trial) {
    const int32_t x = static_cast<int32_t>(gen() % g_MapWidth), y = static_cast<int32_t>(gen() % g_MapHeight);
    const int32_t v = MapVertexIndex(x, y);
    int32_t corners[4];
    grades_detail::CornerHeights(v, corners);
    for (int e = 0; e < 16; ++e)
      ASSERT_EQ(grades_detail::ExitHeight(corners, e), ExitHeightPlain(v, e)) << x << "," << y << " " << e;
    const int a = static_cast<int>(gen() % 8), b = static_cast<int>(gen() % 8);
    double plain = (ExitHeightPlain(v, b) - ExitHeightPlain(v, a)) / 200.0;
    if ((a & 1) || (b & 1)) plain = static_cast<float>(plain * ((a & 1) && (b & 1) ? 0.7092 : 0.85));
    const double fast = TrackGradeBetweenExits(v, a, b);
    ASSERT_EQ(std::memcmp(&fast, &plain, sizeof fast), 0) << x << "," << y << " " << a << " " << b;
  }
}

TEST_F(Heights, RecomputedGradesAndThePieceGrade) {
  // Corners 0..3 of cell (5, 5) at 0, 0, 40, 20: exit heights north 0,
  // south-east 40, south 30, west 10.
  SetH(6, 6, 40);
  SetH(5, 6, 20);
  // Exits, the grade byte, and the piece grade (its second exit is the next
  // one, or a later exact opposite).
  const struct {
    uint8_t exits;
    int grade;
    double pieceGrade;
  } cases[] = {
      {0x49, 50, static_cast<float>(0.2 * 0.85)},  // 0, 3, 6: highest other exit 6; the piece takes 3
      {0x51, 120, 30 / 200.0},                     // 0, 4, 6: both take the opposite 4; 150 capped
      {0x04, 50, 0.05},                            // 2 alone: its opposite 6, absolute
  };
  for (const auto& c : cases) {
    const uint32_t id = PutTrack(5, 5, c.exits);
    TrackRecomputeAllGrades();
    EXPECT_EQ(GetTrackPiece(id)->grade, c.grade) << int{c.exits};
    EXPECT_DOUBLE_EQ(TrackPieceGrade(5, 5), c.pieceGrade) << int{c.exits};
    DeleteTrackPiece(id);
    MapCellAt(5, 5)->track_piece = 0;
  }
}

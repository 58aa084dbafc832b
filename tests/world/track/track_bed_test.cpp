/*
 * Checks how the ground is shaped to carry track: two corners are levelled, a step from one cell
 * to the next is shaped and the ends of a span are brought to one height. The tests set vertex
 * heights, call the function and then read the heights back or compare a hash of the world. The
 * height journal is opened before the changes and stopped before the undo.
 */
#include "world/track/track_bed.h"

#include <gtest/gtest.h>

#include "tests/support/world_hash.h"
#include "tests/world/track/track_world.h"
#include "world/map/vertex_heights.h"

namespace {

int32_t HeightAt(int32_t vx, int32_t vy) { return g_VertexHeights[MapVertexIndex(vx, vy)].height; }
void SetV(int32_t vx, int32_t vy, int32_t h) { SetVertexHeight(MapVertexIndex(vx, vy), h, 0); }

class TrackBed : public ::testing::Test {
 protected:
  TrackWorld world;
  // Bit d of the mask is the exit in direction d, counted clockwise from north, so 0x44 runs east
  // and west.
  static void Lay(int32_t x, int32_t y, uint8_t mask) { CreateTrackPiece(TrackWorld::Cell(x, y), mask, 0, 0, 0, 0); }
};

}  // namespace

TEST_F(TrackBed, FlatStepChangesNothingAndARiverRefuses) {
  const uint64_t before = cdv_test::WorldContentHash();
  EXPECT_EQ(TrackBedShapeStep(5, 5, 0, 0, 1), 1);
  EXPECT_EQ(cdv_test::WorldContentHash(), before);
  // The raised vertex makes the ground ahead uneven, and it is set before the hash is taken, so an
  // equal hash afterwards means that the refused steps wrote no height.
  SetV(5, 4, 30);
  TrackWorld::SetRiver(5, 4);
  const uint64_t withRiver = cdv_test::WorldContentHash();
  EXPECT_EQ(TrackBedShapeStep(5, 5, 0, 0, 1), 0);
  EXPECT_EQ(TrackBedShapeStep(5, 4, 4, 0, 1), 0);  // the river on the start cell
  EXPECT_EQ(cdv_test::WorldContentHash(), withRiver);
}

TEST_F(TrackBed, LevellingTwoCornersTakesTheirMeanRoundedDown) {
  struct Case {
    // The negative pairs tell rounding down from C++ division: -9 / 2 would give -4 and -1 / 2
    // would give 0, but -5 and -1 are expected.
    int32_t a, b, mean;
  } cases[] = {{3, 6, 4}, {6, 3, 4}, {-3, -6, -5}, {-1, 0, -1}};
  for (const Case& c : cases) {
    SetV(5, 5, c.a);  // corner 0 of (5, 5)
    SetV(6, 5, c.b);  // corner 1
    EXPECT_EQ(TrackBedLevelCorners(5, 5, 0, 1, 0), 1);
    EXPECT_EQ(HeightAt(5, 5), c.mean);
    EXPECT_EQ(HeightAt(6, 5), c.mean);
  }
}

TEST_F(TrackBed, CornersHeldByTrackDoNotMove) {
  SetV(5, 5, 10);
  SetV(6, 5, 20);
  // East-west track in (4, 4) runs over vertex (5, 5), its corner 2 (mask 0xEE).
  Lay(4, 4, 0x44);
  EXPECT_FALSE(VertexIsTrackFree(5, 5, 0));
  EXPECT_TRUE(VertexIsTrackFree(5, 5, 1));
  // The held corner cannot go to the mean of 15, so the free one comes to its height of 10 and the
  // call still succeeds.
  EXPECT_EQ(TrackBedLevelCorners(5, 5, 0, 1, 0), 1);
  EXPECT_EQ(HeightAt(5, 5), 10);
  EXPECT_EQ(HeightAt(6, 5), 10);
  // A north-south piece in (6, 4) holds vertex (6, 5) as its corner 3 (mask 0x77 misses 3 and 7 only).
  SetV(6, 5, 20);
  Lay(6, 4, 0x11);
  EXPECT_FALSE(VertexIsTrackFree(5, 5, 1));
  const uint64_t before = cdv_test::WorldContentHash();
  // With both corners held at different heights there is nothing left to move, so the check (last
  // argument 1) and the real call both refuse.
  EXPECT_EQ(TrackBedLevelCorners(5, 5, 0, 1, 1), 0);
  EXPECT_EQ(TrackBedLevelCorners(5, 5, 0, 1, 0), 0);
  EXPECT_EQ(cdv_test::WorldContentHash(), before);
}

TEST_F(TrackBed, StepMeanOfThreeTermsTruncates) {
  struct Case {
    // The sum gets 1 added before the division by 3: 2 + 3 + 5 + 1 = 11 gives 3, and 0 + 0 + 1 + 1
    // = 2 gives 0. The last case also finds -3 left at (6, 6) by the one before, which must not
    // enter the mean.
    int32_t back, exit, far, mean;
  } cases[] = {{2, 3, 5, 3}, {-2, -3, -5, -3}, {0, 0, 1, 0}};
  for (const Case& c : cases) {
    // Step east from (5, 5): back corner 3 = (5, 6), exit corner 1 = (6, 5), far corner 1 of (6, 5) = (7, 5).
    SetV(5, 6, c.back);
    SetV(6, 5, c.exit);
    SetV(7, 5, c.far);
    EXPECT_EQ(TrackBedShapeStep(5, 5, 2, 0, 0), 1);
    EXPECT_EQ(HeightAt(6, 5), c.mean);
    EXPECT_EQ(HeightAt(6, 6), c.mean);  // corner 2
  }
}

TEST_F(TrackBed, DiagonalStepSetsTheLeavingCorner) {
  // North-east from (5, 5) to (6, 4): e = 2, p = 1 (vertex (6, 5)), a = 0, b = 2.
  SetV(6, 5, 9);
  EXPECT_EQ(TrackBedShapeStep(5, 5, 1, 0, 0), 1);
  EXPECT_EQ(HeightAt(6, 5), (0 + 0 + 9 + 1) / 3);
}

TEST_F(TrackBed, SpanEndsTakeTheMeanOfFourRoundedDown) {
  struct Case {
    // The means agree with adding 2 to the sum of the four vertices and rounding the quarter down:
    // 10 gives 12 / 4 = 3, and -12 gives -10 / 4, which is -3, where truncation would lift level
    // ground to -2.
    int32_t back, far, mean;
  } cases[] = {{2, 3, 3}, {-3, -3, -3}, {-1, -3, -2}};
  for (const Case& c : cases) {
    // Span east from (5, 5) to (8, 5): back edge of (5, 5) is x = 5, far edge of (8, 5) is x = 9.
    SetV(5, 5, c.back);
    SetV(5, 6, c.back);
    SetV(9, 5, c.far);
    SetV(9, 6, c.far);
    EXPECT_EQ(TrackBedLevelSpanEnds(5, 5, 2, 8, 5), 1);
    for (int32_t vx : {5, 9})
      for (int32_t vy : {5, 6}) EXPECT_EQ(HeightAt(vx, vy), c.mean) << c.back << " " << c.far;
  }
  // A diagonal span levels its back corner with the far corner.
  SetV(5, 6, 10);
  EXPECT_EQ(TrackBedLevelSpanEnds(5, 5, 1, 7, 3), 1);  // c = 3: (5, 6); far corner 1 of (7, 3): (8, 3)
  EXPECT_EQ(HeightAt(5, 6), 5);
  EXPECT_EQ(HeightAt(8, 3), 5);
}

TEST_F(TrackBed, CheckOnlyChangesNothingAndTheJournalUndoesEverything) {
  for (int32_t vy = 3; vy < 12; ++vy)
    for (int32_t vx = 3; vx < 12; ++vx) SetV(vx, vy, (vx * 7 + vy * 13) % 23 - 11);
  Lay(8, 8, 0x11);
  const uint64_t before = cdv_test::WorldContentHash();
  for (int d = 0; d < 8; ++d) {
    TrackBedShapeStep(6, 6, d, 1, 1);
    TrackBedShapeStep(6, 6, d, 1, 0);
  }
  EXPECT_EQ(cdv_test::WorldContentHash(), before);

  HeightJournalBegin();
  // Later passes move vertices that are already in the journal, so the undo has to end at the
  // heights from before the first pass.
  for (int pass = 0; pass < 3; ++pass)
    for (int d = 0; d < 8; ++d) TrackBedShapeStep(6, 6, d, 0, pass == 0);
  TrackBedLevelSpanEnds(4, 4, 2, 7, 4);
  EXPECT_NE(cdv_test::WorldContentHash(), before);
  HeightJournalStop();
  HeightJournalUndo();
  EXPECT_EQ(cdv_test::WorldContentHash(), before);
}

/*
 * Checks what removing track does to its surroundings, what blocks it, and which structures vanish
 * as a whole. Each test lays track by exit masks on a new world, in which bit n stands for side n
 * clockwise from north, and then reads the cells back. Given a reason pointer, the rectangle
 * removal is only tried out and undone; given null, it is carried out.
 */
#include "world/track/track_removal.h"

#include <gtest/gtest.h>

#include "scenario/game_file_header.h"
#include "tests/support/world_hash.h"
#include "tests/world/track/track_world.h"
#include "world/state/selections.h"
#include "world/track/track_drawing.h"

namespace {

class TrackRemoval : public ::testing::Test {
 protected:
  // These globals outlive a test, so they are cleared before the companies are made.
  void SetUp() override {
    g_MapEditorFlag = 0;
    g_GameState.free_edit = 0;
    std::memset(g_GameFileHeader.map_options, 0, sizeof g_GameFileHeader.map_options);
    company = static_cast<int32_t>(world.AddCompany(true));
    other = static_cast<int32_t>(world.AddCompany(false));
  }
  void TearDown() override { g_MapEditorFlag = 0; }
  TrackPiece* Lay(int32_t x, int32_t y, uint8_t mask, int32_t owner = -1) {
    CreateTrackPiece(TrackWorld::Cell(x, y), mask, 0, 0, owner < 0 ? company : owner, 1);
    return TrackWorld::Piece(x, y);
  }
  static uint8_t Exits(int32_t x, int32_t y) {
    const TrackPiece* p = TrackWorld::Piece(x, y);
    return p ? p->exits : 0;
  }
  // The id is known only after allocation, so it is written into the pooled record afterwards; the
  // map cell itself is not touched.
  static uint32_t AddStationAt(int32_t x, int32_t y) {
    Station s{};
    s.x = x;
    s.y = y;
    const uint32_t id = PoolAlloc(g_StationPool, &s);
    GetStation(id)->id = id;
    return id;
  }
  // A trial names its reason and leaves the world's content as it was.
  int32_t Trial(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Tiles are refreshed before the first hash, so drawing still due from the test's own set-up
    // cannot pass for a change made by the trial.
    UpdateTrackTilesInRect(0, 0, g_MapWidth - 1, g_MapHeight - 1, 0);
    const uint64_t before = cdv_test::WorldContentHash();
    int32_t reason = 0;
    TrackRemoveRect(x0, y0, x1, y1, company, &reason);
    EXPECT_EQ(cdv_test::WorldContentHash(), before);
    return reason;
  }
  TrackWorld world;
  int32_t company = 0, other = 0;
};

}  // namespace

TEST_F(TrackRemoval, ALineTakesTheHalfTracksOfItsNeighboursWithIt) {
  Lay(4, 5, 0x04 | 0x10);  // east, and south
  for (int32_t x = 5; x <= 7; ++x) Lay(x, 5, 0x44);
  Lay(8, 5, 0x40 | 0x01);
  Lay(4, 4, 0x08 | 0x10);  // south-east into (5, 5), south into (4, 5)
  Lay(6, 4, 0x10 | 0x01);  // south into (6, 5)
  Lay(8, 6, 0x80 | 0x10);  // north-west into (7, 5)
  Lay(4, 6, 0x02 | 0x10);  // north-east into (5, 5)
  // Only the three cells in the rectangle lose their piece. Each neighbour keeps one exit, for
  // instance 0x14 at (4, 5) becomes 0x10, so the count falls by exactly 3.
  const int32_t cells = g_GameState.track_cells;
  TrackRemoveRect(5, 5, 7, 5, company, nullptr);
  for (int32_t x = 5; x <= 7; ++x) EXPECT_EQ(TrackWorld::Cell(x, 5)->track_piece + 0, 0);
  EXPECT_EQ(Exits(4, 5), 0x10);
  EXPECT_EQ(Exits(8, 5), 0x01);
  EXPECT_EQ(Exits(4, 4), 0x10);
  EXPECT_EQ(Exits(6, 4), 0x01);
  EXPECT_EQ(Exits(8, 6), 0x10);
  EXPECT_EQ(Exits(4, 6), 0x10);
  EXPECT_EQ(static_cast<int32_t>(g_GameState.track_cells), cells - 3);
}

// Each obstacle is taken away again before the next is set up, so that a trial can only report the
// one under test.
TEST_F(TrackRemoval, TrialsNameTheirReasonAndPutEverythingBack) {
  Lay(4, 5, 0x44);
  Lay(5, 5, 0x44);
  Lay(6, 5, 0x44);
  EXPECT_EQ(Trial(5, 5, 5, 5), 0);

  TrackTrainEntry entry{};
  entry.train = static_cast<uint16_t>(world.AddTrain(1));
  TrackWorld::Piece(5, 5)->train_list = static_cast<uint16_t>(PoolAlloc(g_TrackTrainEntryPool, &entry));
  EXPECT_EQ(Trial(5, 5, 5, 5), kRemoveTrain);
  TrackWorld::Piece(5, 5)->train_list = 0;

  const uint32_t station = AddStationAt(5, 5);
  EXPECT_EQ(Trial(5, 5, 5, 5), kRemoveStation);
  // Marking the station deleted is enough: the later trial that expects 0 would otherwise still
  // meet it.
  GetStation(station)->deleted = 1;

  // This cell lies outside the rectangle, but its west exit leads into (5, 5) and would have to go
  // too.
  TrackWorld::Piece(6, 5)->owner = static_cast<uint8_t>(other);
  EXPECT_EQ(Trial(5, 5, 5, 5), kRemoveForeignTrack);  // the neighbour's half-track
  g_GameState.free_edit = 1;
  EXPECT_EQ(Trial(5, 5, 5, 5), 0);
  g_GameState.free_edit = 0;
  TrackWorld::Piece(6, 5)->owner = static_cast<uint8_t>(company);

  // (4, 5) would keep exits 0 and 1, a shape without a drawing.
  SetTrackDirections(TrackWorld::Cell(4, 5), 0x07, company, 1);
  // Losing the east exit turns 0x07 into 0x03.
  EXPECT_EQ(Trial(5, 5, 5, 5), kRemoveUndrawable);
  // Also over the whole map.
  EXPECT_EQ(Trial(0, 0, g_MapWidth - 1, g_MapHeight - 1), 0);
}

TEST_F(TrackRemoval, EditorWithUsedTrackOptionLetsStationsKeepPartOfTheirTrack) {
  Lay(5, 5, 0x44);
  AddStationAt(5, 5);
  g_MapEditorFlag = 1;
  g_GameFileHeader.map_options[1] = 1;
  int32_t reason = 0;
  // Taking 0x04 from 0x44 leaves 0x40, so the station still has track on its cell.
  EXPECT_EQ(TrackRemoveExits(5, 5, 0x04, company, &reason), 1);
  EXPECT_EQ(reason, 0);
  // Removing every exit still meets the station.
  EXPECT_EQ(TrackRemoveExits(5, 5, 0xFF, company, &reason), 0);
  EXPECT_EQ(reason, kRemoveStation);
}

// Clearing one cell must take the whole structure: first from an end cell of a bridge, then from
// an inner cell of a water span.
TEST_F(TrackRemoval, BridgesAndSpansGoWhole) {
  g_TrackBridgeType = 2;
  for (int32_t x = 5; x <= 7; ++x)
    CreateTrackPiece(TrackWorld::Cell(x, 5), 0x44, x == 6 ? 2 : 1, 0, company, 1);
  Lay(4, 5, 0x44);
  Lay(8, 5, 0x44);
  ClearTile(5, 5, company, nullptr);
  for (int32_t x = 5; x <= 7; ++x) {
    EXPECT_EQ(TrackWorld::Cell(x, 5)->track_piece + 0, 0) << x;
    EXPECT_FALSE(TrackWorld::Cell(x, 5)->b2 & kCellRiverBridge) << x;
  }
  // The track beyond the bridge only loses its west exit, 0x44 becoming 0x04.
  EXPECT_EQ(Exits(8, 5), 0x04);

  for (int32_t y = 10; y <= 13; ++y) CreateTrackPiece(TrackWorld::Cell(5, y), 0x11, 0, 2, company, 1);
  UpdateTrackTilesInRect(0, 0, g_MapWidth - 1, g_MapHeight - 1, 0);
  // Without this flag the cells would be plain track and the check below would say nothing about
  // spans.
  ASSERT_TRUE(TrackWorld::Cell(5, 12)->b3 & kCellWaterSpan);
  ClearTile(5, 11, company, nullptr);
  for (int32_t y = 10; y <= 13; ++y) EXPECT_EQ(TrackWorld::Cell(5, y)->track_piece + 0, 0) << y;
}

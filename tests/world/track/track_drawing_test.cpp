/*
 * Checks what UpdateTrackTilesInRect derives from the track pieces: the overlays of a cell with
 * their frame, layer and shade, the bridge picture, the direction of water span ends and the
 * masts. A test lays pieces, sets flags on them, runs the update over a rectangle and reads the
 * result from the overlay list, the piece or the cell. Changes to a piece show only after the next
 * update, so each change is followed by one. Owner colouring, the highlighted company and the map
 * options are shared global state, which the fixture resets before a test.
 */
#include "world/track/track_drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "scenario/game_file_header.h"
#include "screens/tools/build_tools.h"
#include "tests/world/track/track_world.h"
#include "world/state/game_data_access.h"
#include "world/state/selections.h"
#include "world/map/tile_overlay.h"

namespace {

struct Drawn {
  int frame, set, layer, shade;
  bool operator==(const Drawn& o) const {
    return frame == o.frame && set == o.set && layer == o.layer && shade == o.shade;
  }
};
// Lets a failed comparison print the fields of the overlays instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Drawn& d) {
  return os << "{frame " << d.frame << " set " << d.set << " layer " << d.layer << " shade " << d.shade << "}";
}

// Keeps the order of the cell's list, newest overlay first, so index 0 is the last one added and
// back() the oldest.
std::vector<Drawn> TrackOverlays(int x, int y) {
  std::vector<Drawn> out;
  for (TileOverlay* o = TileOverlayFirst(x, y); o; o = o->next)
    if (TileOverlayLayerOf(*o) >= kOverlayTrack)
      out.push_back({TileOverlayFrame(*o), TileOverlayImageSet(*o), TileOverlayLayerOf(*o), o->shade});
  return out;
}

class TrackDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    StandInReset();
    // With no highlighted company, no current company and no map options, the shade stays 0 unless
    // a test changes one of them.
    g_OverviewHighlightCompany = 0;
    g_CurrentCompanyId = -1;
    std::memset(g_GameFileHeader.map_options, 0, sizeof g_GameFileHeader.map_options);
  }
  void TearDown() override { StandInReset(); }
  static TrackPiece* Lay(int x, int y, uint8_t mask, int owner = 0) {
    CreateTrackPiece(TrackWorld::Cell(x, y), mask, 0, 0, owner, 0);
    return TrackWorld::Piece(x, y);
  }
  TrackWorld world;
};

}  // namespace

TEST_F(TrackDrawing, ShapesPickTheirFramesInTheLayerOfSingleOrDoubleTrack) {
  Lay(5, 5, 0x11);
  Lay(8, 5, 0x11)->flags |= kTrackDouble;
  EXPECT_EQ(UpdateTrackTilesInRect(0, 0, 49, 49, 0), 1);
  EXPECT_EQ(TrackOverlays(5, 5), (std::vector<Drawn>{{1, 4, 4, 0}}));
  EXPECT_EQ(TrackOverlays(8, 5), (std::vector<Drawn>{{1, 5, 5, 0}}));
  // Rebuilding removes the old overlays first.
  EXPECT_EQ(UpdateTrackTilesInRect(0, 0, 49, 49, 0), 1);
  EXPECT_EQ(TrackOverlays(5, 5), (std::vector<Drawn>{{1, 4, 4, 0}}));
}

TEST_F(TrackDrawing, ShapeWithoutADrawingMakesTheResultZero) {
  Lay(5, 5, 0x03);
  EXPECT_EQ(UpdateTrackTilesInRect(5, 5, 5, 5, 0), 0);
  EXPECT_TRUE(TrackOverlays(5, 5).empty());
  // Off the map nothing is left to fail.
  EXPECT_EQ(UpdateTrackTilesInRect(60, 60, 70, 70, 0), 1);
}

TEST_F(TrackDrawing, TableLookUps) {
  struct Case {
    uint8_t mask;
    int frame;
  } cases[] = {{0x11, 1}, {0x01, 0}, {0x44, 22}, {0xAA, 13}, {0x55, 6}, {0x15, 63}, {0x2A, 38}, {0x03, 99}, {0x00, 99}};
  // A row of kTrackFrameRows or more means that the shape has no drawing, so the row is tested
  // before the table is read. The 99 stands for that case here.
  for (const Case& c : cases) {
    const TrackFrameCell fc = TrackShapeFrameCell(c.mask);
    const int frame = fc.row < kTrackFrameRows ? g_TrackFrameTable[fc.row][fc.col] : 99;
    EXPECT_EQ(frame, c.frame) << int(c.mask);
  }
  // Frame 14 at index 1 is the one the next test finds for a diagonal past the north-east corner.
  EXPECT_EQ(g_TrackFrameTable[g_TrackCornerFrameCells[1].row][g_TrackCornerFrameCells[1].col], 14);
  EXPECT_EQ(g_TrackFrameTable[g_TrackCornerFrameCells[15].row][g_TrackCornerFrameCells[15].col], 18);
}

TEST_F(TrackDrawing, NeighboursDiagonalPassingACornerIsDrawnOnTheCell) {
  // A diagonal from (5, 4) down to (6, 5) passes the north-east corner of (5, 5).
  Lay(5, 4, 0x08);
  // The two halves meet at the corner: 0x08 leaves (5, 4) to the south-east and 0x80 leaves (6, 5)
  // to the north-west. Cell (5, 5) has no piece of its own and still gets the overlay.
  Lay(6, 5, 0x80);
  UpdateTrackTilesInRect(4, 3, 7, 6, 0);
  EXPECT_EQ(TrackOverlays(5, 5), (std::vector<Drawn>{{14, 4, 4, 0}}));
}

TEST_F(TrackDrawing, DoubleTrackCornerJointsOnACellWithItsOwnTrack) {
  // One half is enough for the corner overlay, as (6, 5) has no piece in this test.
  Lay(5, 4, 0x08)->flags |= kTrackDouble;
  Lay(5, 5, 0x11)->flags |= kTrackDouble;
  UpdateTrackTilesInRect(5, 5, 5, 5, 0);
  // Own overlay, the corner overlay and the joint of corner 0, newest first.
  EXPECT_EQ(TrackOverlays(5, 5), (std::vector<Drawn>{{65, 5, 5, 0}, {1, 5, 5, 0}, {14, 5, 5, 0}}));
}

TEST_F(TrackDrawing, Shades) {
  const uint32_t a = world.AddCompany(true), b = world.AddCompany(false);
  g_CurrentCompanyId = static_cast<int32_t>(a);
  Lay(5, 5, 0x11, static_cast<int>(b));
  Lay(7, 5, 0x11, static_cast<int>(a));
  // Without owner colouring nobody's track is darker.
  UpdateTrackTilesInRect(5, 5, 7, 5, 0);
  EXPECT_EQ(TrackOverlays(5, 5)[0].shade, 0);
  // This setting turns on owner colouring: track of another company gets -8, while that of the
  // current company stays at 0.
  StandInSetSettingsWord(84, 1);
  UpdateTrackTilesInRect(5, 5, 7, 5, 0);
  EXPECT_EQ(TrackOverlays(5, 5)[0].shade, -8);
  EXPECT_EQ(TrackOverlays(7, 5)[0].shade, 0);
  // A preview over another company's track.
  TrackSetPreviewExits(TrackWorld::Cell(5, 5), 0x11);
  // The preview gets an overlay of its own in layer 6, added after the track's, so it is found at
  // index 0.
  UpdateTrackTilesInRect(5, 5, 5, 5, 1);
  EXPECT_EQ(TrackOverlays(5, 5)[0], (Drawn{1, 4, 6, -2}));
  // The overview tool's company stands out, every other falls back.
  g_OverviewHighlightCompany = static_cast<int32_t>(a);
  UpdateTrackTilesInRect(5, 5, 7, 5, 0);
  // The oldest overlay is read here, so one added later for the preview does not matter.
  EXPECT_EQ(TrackOverlays(5, 5).back().shade, -16);
  EXPECT_EQ(TrackOverlays(7, 5).back().shade, 16);
  // Used track is darker with map option 2.
  g_OverviewHighlightCompany = 0;
  // Owner colouring is still on, but this track belongs to the current company, so the -8 comes
  // from the passed flag alone.
  g_GameFileHeader.map_options[1] = 1;
  TrackWorld::Piece(7, 5)->flags |= kTrackPassed;
  UpdateTrackTilesInRect(7, 5, 7, 5, 0);
  EXPECT_EQ(TrackOverlays(7, 5)[0].shade, -8);
}

TEST_F(TrackDrawing, BridgePictureIndex) {
  struct Case {
    uint8_t mask;
    uint8_t type;
    bool dbl;
    int picture;
  } cases[] = {{0x11, 1, false, 0}, {0x44, 2, false, 36}, {0x11, 3, true, 80}};
  for (const Case& c : cases) {
    TrackPiece* p = Lay(5, 5, c.mask);
    TrackWorld::Cell(5, 5)->b2 |= kCellRiverBridge;
    p->bridge_type = c.type;
    p->flags = c.dbl ? kTrackDouble : 0;
    UpdateTrackTilesInRect(5, 5, 5, 5, 0);
    EXPECT_EQ(p->bridge_picture, c.picture) << int(c.mask);
    EXPECT_TRUE(TrackOverlays(5, 5).empty());  // bridges draw themselves
    // Clearing the exits lets the next case start without the piece of this one.
    SetTrackDirections(TrackWorld::Cell(5, 5), 0, 0, 0);
  }
  // A diagonal bridge in a river bending south and west takes the second picture.
  TrackWorld::Paint(4, 4, {"...", ".rr", ".r."});
  // The painted river covers (5, 5), (6, 5) and (5, 6), and the bridge crosses its bend from
  // north-east to south-west.
  TrackPiece* p = Lay(5, 5, 0x22);
  TrackWorld::Cell(5, 5)->b2 |= kCellRiverBridge;
  p->bridge_type = 1;
  p->flags = kTrackBridgeSpan;
  UpdateTrackTilesInRect(5, 5, 5, 5, 0);
  EXPECT_EQ(p->bridge_picture, 2 * 5);
}

TEST_F(TrackDrawing, WaterSpanEndsPointAwayFromTheSpan) {
  // A span of three cells from west to east.
  for (int x = 5; x <= 7; ++x) {
    // The end cells have a single exit, towards the middle of the span, and the middle cell has
    // both.
    TrackPiece* p = Lay(x, 5, x == 5 ? 0x04 : x == 7 ? 0x40 : 0x44);
    p->span |= kTrackSpanBuilt;
  }
  UpdateTrackTilesInRect(5, 5, 7, 5, 0);
  // The direction is kept from bit 5 upwards, beside the end flag. The west end has its exit to
  // the east (2) and so stores the opposite, 6.
  EXPECT_EQ(TrackWorld::Piece(5, 5)->span & 0xF0, kTrackSpanEnd | (6 << 5));
  EXPECT_EQ(TrackWorld::Piece(7, 5)->span & 0xF0, kTrackSpanEnd | (2 << 5));
  EXPECT_EQ(TrackWorld::Piece(6, 5)->span & 0xF0, 2 << 5);
  // The cell is marked too, and the cost test prices a span on a cell with this flag at 0.
  EXPECT_TRUE(TrackWorld::Cell(6, 5)->b3 & kCellWaterSpan);
  EXPECT_TRUE(TrackOverlays(6, 5).empty());
}

TEST_F(TrackDrawing, MastsFollowStraightTrackThroughTheCell) {
  struct Case {
    uint8_t mask;
    // The crossing 0x55 gets no mast, so its orientation is a filler that is not compared.
    bool mast;
    int orientation;
  } cases[] = {{0x11, true, 0}, {0x44, true, 2}, {0x22, true, 1}, {0x55, false, 0}, {0x09, true, 3}};
  for (const Case& c : cases) {
    TrackPiece* p = Lay(5, 5, c.mask);
    p->flags |= kTrackElectrified;
    UpdateTrackTilesInRect(5, 5, 5, 5, 0);
    EXPECT_EQ((p->flags & kTrackMast) != 0, c.mast) << int(c.mask);
    if (c.mast) {
      EXPECT_EQ(p->mast, c.orientation) << int(c.mask);
    }
    SetTrackDirections(TrackWorld::Cell(5, 5), 0, 0, 0);
  }
  // Track without electrification has none.
  TrackPiece* p = Lay(5, 5, 0x11);
  // The mast flag is set by hand to show that the update removes it from track without
  // electrification.
  p->flags |= kTrackMast;
  UpdateTrackTilesInRect(5, 5, 5, 5, 0);
  EXPECT_FALSE(p->flags & kTrackMast);
}

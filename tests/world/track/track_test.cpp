#include "world/track/track.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/trains/track_train_entry.h"
#include "tests/support/world_hash.h"
#include "tests/world/track/track_world.h"
#include "world/map/tile_overlay.h"

namespace {

// The four counters of the game and of company 1, company 1's count in
// territory 1, and territory 1's count: all, single, double, electrified.
struct Counts {
  uint32_t game[4];
  uint32_t company[4];
  uint32_t companyInTerritory;
  uint32_t territory;
  bool operator==(const Counts& o) const {
    for (int i = 0; i < 4; ++i)
      if (game[i] != o.game[i] || company[i] != o.company[i]) return false;
    return companyInTerritory == o.companyInTerritory && territory == o.territory;
  }
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "game " << c.game[0] << "/" << c.game[1] << "/" << c.game[2] << "/" << c.game[3] << " company "
            << c.company[0] << "/" << c.company[1] << "/" << c.company[2] << "/" << c.company[3] << " in territory "
            << c.companyInTerritory << " territory " << c.territory;
}

Counts Now() {
  const GameState& g = g_GameState;
  const Company& c = *GetCompany(1);
  return Counts{{g.track_cells, g.single_track_cells, g.double_track_cells, g.electric_track_cells},
                {c.track_cells, c.single_track_cells, c.double_track_cells, c.electrified_cells},
                c.territories[1].track_cells,
                GetTerritory(1)->track_cells};
}
MapCell* Cell() { return TrackWorld::Cell(4, 5); }
TrackPiece* Piece() { return TrackWorld::Piece(4, 5); }

class TrackPieces : public ::testing::Test {
 protected:
  TrackWorld world_;
  uint32_t company_ = TrackWorld::AddCompany(true);
};

const Counts kNone = {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0};
const Counts kOneSingle = {{1, 1, 0, 0}, {1, 1, 0, 0}, 1, 1};
const Counts kOneDouble = {{1, 0, 1, 0}, {1, 0, 1, 0}, 1, 1};

}  // namespace

TEST(TrackShapes, TablesDerivedFromTheBaseShapes) {
  TrackShapeTablesInit();
  struct Case {
    uint8_t mask;
    int shape, rotation;  // full table; -1 not buildable
    bool withoutT;        // buildable without T-junctions
  } cases[] = {
      {0x05, -1, 0, false},  // a right-angle bend
      {0x15, 19, 3, false},  // T-junction of three edges
      {0x11, 1, 0, true},    {0x44, 1, 1, true},   {0x01, 0, 0, true},   {0x10, 0, 2, true},
      {0x09, 2, 0, true},    {0x21, 3, 0, true},   {0x88, 10, 1, true},  {0x55, 6, 0, true},
      {0xAA, 13, 0, true},   {0xA8, 20, 0, false}, {0x33, 7, 0, true},   {0x00, -1, 0, false},
      {0xFF, -1, 0, false},  {0x03, -1, 0, false},
  };
  for (const Case& c : cases) {
    const TrackShape& full = TrackShapeTable[c.mask];
    if (c.shape < 0) {
      EXPECT_EQ(full.shape, kTrackShapeNone) << int(c.mask);
    } else {
      EXPECT_EQ(full.shape, c.shape) << int(c.mask);
      EXPECT_EQ(full.rotation, c.rotation) << int(c.mask);
    }
    EXPECT_EQ(TrackMaskBuildable(c.mask, true), c.withoutT) << int(c.mask);
    if (c.withoutT) {
      EXPECT_EQ(TrackShapeTableNoT[c.mask].shape, full.shape) << int(c.mask);
    }
  }
  int full = 0, withoutT = 0;
  for (int m = 0; m < 256; ++m) {
    full += TrackMaskBuildable(static_cast<uint8_t>(m), false);
    withoutT += TrackMaskBuildable(static_cast<uint8_t>(m), true);
  }
  EXPECT_EQ(full, 50);
  EXPECT_EQ(withoutT, 42);
}

TEST_F(TrackPieces, CreatingCountsOnEveryLevelAndAddingExitsCountsNothing) {
  CreateTrackPiece(Cell(), 0x11, 0, 0, company_, 1);
  ASSERT_NE(Piece(), nullptr);
  EXPECT_EQ(Piece()->exits, 0x11);
  EXPECT_EQ(Piece()->owner, company_);
  EXPECT_TRUE(Cell()->b2 & kCellTrack);
  EXPECT_EQ(Now(), kOneSingle);

  // Another company crosses it: the owner and the counters stay.
  const uint32_t other = TrackWorld::AddCompany(true);
  CreateTrackPiece(Cell(), 0x44, 0, 0, other, 1);
  EXPECT_EQ(Piece()->exits, 0x55);
  EXPECT_EQ(Piece()->owner, company_);
  EXPECT_EQ(Now(), kOneSingle);
  EXPECT_EQ(+GetCompany(other)->track_cells, 0u);

  // Exits given to an existing piece replace its mask and count nothing.
  SetTrackDirections(Cell(), 0x22, other, 1);
  EXPECT_EQ(Piece()->exits, 0x22);
  EXPECT_EQ(Now(), kOneSingle);

  // Without the counting flag, or without a company, a new piece counts nowhere.
  CreateTrackPiece(TrackWorld::Cell(6, 6), 0x11, 0, 0, company_, 0);
  CreateTrackPiece(TrackWorld::Cell(7, 6), 0x11, 0, 0, 0, 1);
  EXPECT_EQ(Now(), kOneSingle);
}

TEST_F(TrackPieces, ElectrifiedBridgeAndWaterSettingsOfTheBuild) {
  g_TrackElectrified = 1;
  g_TrackBridgeType = 3;
  CreateTrackPiece(Cell(), 0x11, 2, 0, company_, 1);
  EXPECT_EQ(Now(), (Counts{{1, 1, 0, 1}, {1, 1, 0, 1}, 1, 1}));
  EXPECT_EQ(Piece()->flags, kTrackElectrified | kTrackBridgeSpan);
  EXPECT_EQ(Piece()->bridge_type, 3);
  EXPECT_TRUE(Cell()->b2 & kCellRiverBridge);

  // Electrifying an existing piece counts once.
  g_TrackElectrified = 0;
  CreateTrackPiece(TrackWorld::Cell(6, 6), 0x11, 1, 1, company_, 1);
  EXPECT_EQ(TrackWorld::Piece(6, 6)->flags & kTrackBridgeSpan, 0);  // a bridge approach, not a span
  EXPECT_EQ(TrackWorld::Piece(6, 6)->span, kTrackSpanBuilt);
  g_TrackElectrified = 1;
  CreateTrackPiece(TrackWorld::Cell(6, 6), 0x11, 0, 0, company_, 1);
  CreateTrackPiece(TrackWorld::Cell(6, 6), 0x11, 0, 0, company_, 1);
  EXPECT_EQ(Now(), (Counts{{2, 2, 0, 2}, {2, 2, 0, 2}, 2, 2}));
  EXPECT_EQ(TrackWorld::Piece(6, 6)->span, 0);
}

TEST_F(TrackPieces, ClearingUncountsDeletesAndAddsTheBookValue) {
  g_TrackElectrified = 1;
  g_TrackBridgeType = 2;
  CreateTrackPiece(Cell(), 0x11, 2, 0, company_, 1);
  TrackSetDouble(Cell(), 1);
  EXPECT_EQ(Now(), (Counts{{1, 0, 1, 1}, {1, 0, 1, 1}, 1, 1}));
  Piece()->book_value = 500;
  Cell()->b3 |= kCellWaterSpan;
  g_RemovedTrackValue = 7;
  SetTrackDirections(Cell(), 0, company_, 1);
  EXPECT_EQ(Now(), kNone);
  EXPECT_EQ(+Cell()->track_piece, 0);
  EXPECT_EQ(PoolUsedCount(g_TrackPiecePool), 0u);
  EXPECT_EQ(Cell()->b2 & (kCellTrack | kCellRiverBridge), 0);
  EXPECT_EQ(Cell()->b3 & kCellWaterSpan, 0);
  EXPECT_EQ(g_RemovedTrackValue, 7 + 4000);
  // A cell without a piece is left alone.
  SetTrackDirections(Cell(), 0, company_, 1);
  EXPECT_EQ(g_RemovedTrackValue, 7 + 4000);
}

TEST_F(TrackPieces, BuiltAndPreviewExitsShareOnePiece) {
  // A preview alone: no owner, no counters, the preview flag.
  g_TrackBridgeType = 2;
  CreateTrackPieceB(Cell(), 0x11, 4, 1);
  ASSERT_NE(Piece(), nullptr);
  EXPECT_EQ(Piece()->preview_exits, 0x11);
  EXPECT_EQ(Piece()->owner, 0);
  EXPECT_EQ(Piece()->flags, kTrackPreviewBridge | kTrackBridgeSpan);
  EXPECT_EQ(Piece()->span, kTrackSpanPreview);
  EXPECT_TRUE(Cell()->b6 & kCellTrackPreview);
  EXPECT_EQ(Now(), kNone);
  // Clearing the preview deletes the piece; the flags go with it.
  TrackSetPreviewExits(Cell(), 0);
  EXPECT_EQ(+Cell()->track_piece, 0);
  EXPECT_EQ(Cell()->b2 & kCellRiverBridge, 0);
  EXPECT_EQ(Cell()->b6 & kCellTrackPreview, 0);

  // Built track with a preview over it: clearing the built exits keeps the
  // record and its id and still adds the book value.
  CreateTrackPiece(Cell(), 0x11, 0, 0, company_, 1);
  const uint16_t id = Cell()->track_piece;
  TrackSetPreviewExits(Cell(), 0x44);
  Piece()->book_value = 10;
  SetTrackDirections(Cell(), 0, company_, 1);
  EXPECT_EQ(+Cell()->track_piece, id);
  EXPECT_EQ(Piece()->exits, 0);
  EXPECT_EQ(Piece()->preview_exits, 0x44);
  EXPECT_EQ(Cell()->b2 & kCellTrack, 0);
  EXPECT_EQ(g_RemovedTrackValue, 80);
  EXPECT_EQ(Now(), kNone);
  // The preview goes next, and the piece with it.
  TrackSetPreviewExits(Cell(), 0);
  EXPECT_EQ(+Cell()->track_piece, 0);

  // Clearing a preview over built track keeps the piece and its built bridge.
  g_TrackBridgeType = 4;
  CreateTrackPiece(Cell(), 0x11, 2, 0, company_, 1);
  CreateTrackPieceB(Cell(), 0x44, 2, 1);
  EXPECT_EQ(Piece()->bridge_type, 4);  // the cell has its bridge already
  TrackSetPreviewExits(Cell(), 0);
  EXPECT_EQ(Piece()->exits, 0x11);
  EXPECT_EQ(Piece()->preview_exits, 0);
  EXPECT_EQ(Piece()->bridge_type, 4);
  EXPECT_TRUE(Cell()->b2 & kCellRiverBridge);
}

// A preview laid over empty cells and over built track, bridges included,
// and cleared again leaves the world as it was.
TEST_F(TrackPieces, ClearingAPreviewPutsTheWorldBack) {
  CreateTrackPiece(TrackWorld::Cell(6, 5), 0x44, 0, 0, company_, 1);
  CreateTrackPiece(TrackWorld::Cell(7, 5), 0x44, 0, 0, company_, 1);
  TrackSetDouble(TrackWorld::Cell(7, 5), 1);
  const uint64_t before = cdv_test::WorldContentHash();
  g_TrackBridgeType = 1;
  CreateTrackPieceB(Cell(), 0x44, 1, 0);
  CreateTrackPieceB(TrackWorld::Cell(6, 5), 0x55, 2, 0);
  CreateTrackPieceB(TrackWorld::Cell(7, 5), 0x44, 0, 2);
  TrackWorld::Piece(7, 5)->flags |= kTrackPreviewDouble | kTrackPreviewDiagonal;
  TrackWorld::Piece(7, 5)->preview_cost = 25;
  TrackWorld::Cell(7, 5)->b3 |= kCellWaterSpan;
  ASSERT_NE(cdv_test::WorldContentHash(), before);
  for (int x = 4; x <= 7; ++x) TrackSetPreviewExits(TrackWorld::Cell(x, 5), 0);
  EXPECT_EQ(cdv_test::WorldContentHash(), before);
}

TEST(TrackDouble, RefusedOnTypeOneBridgesAndWaterSpans) {
  struct Case {
    int bridgeKind, bridgeType;
    bool waterSpan;
    bool becomesDouble;
  } cases[] = {
      {0, 1, false, true},  // no bridge: the type setting does not matter
      {1, 1, false, false}, {2, 1, false, false}, {2, 2, false, true},  // a span of type 2 is accepted
      {0, 1, true, false},
  };
  for (const Case& c : cases) {
    TrackWorld world;
    TrackWorld::AddCompany(true);
    g_TrackBridgeType = c.bridgeType;
    CreateTrackPiece(Cell(), 0x11, c.bridgeKind, 0, 1, 1);
    if (c.waterSpan) Cell()->b3 |= kCellWaterSpan;
    TrackSetDouble(Cell(), 1);
    EXPECT_EQ((Piece()->flags & kTrackDouble) != 0, c.becomesDouble) << c.bridgeKind << "/" << c.bridgeType;
    EXPECT_EQ(Now(), c.becomesDouble ? kOneDouble : kOneSingle) << c.bridgeKind << "/" << c.bridgeType;
  }
}

// Pieces without an owner were never counted: making them double or
// electric leaves the game's counts alone. A piece whose owner went away
// still counts in the game and its territory.
TEST_F(TrackPieces, CountersFollowOnlyPiecesThatWereCounted) {
  CreateTrackPiece(Cell(), 0x11, 0, 0, 0, 1);
  TrackSetDouble(Cell(), 1);
  g_TrackElectrified = 1;
  CreateTrackPiece(Cell(), 0x11, 0, 0, 0, 1);
  EXPECT_EQ(Piece()->flags, kTrackDouble | kTrackElectrified);
  EXPECT_EQ(Now(), kNone);
  SetTrackDirections(Cell(), 0, 0, 1);
  EXPECT_EQ(Now(), kNone);

  g_TrackElectrified = 0;
  CreateTrackPiece(Cell(), 0x11, 0, 0, company_, 1);
  Piece()->owner = 0;
  TrackSetDouble(Cell(), 1);
  EXPECT_EQ(Now(), (Counts{{1, 0, 1, 0}, {1, 1, 0, 0}, 1, 1}));
  SetTrackDirections(Cell(), 0, 0, 1);
  EXPECT_EQ(Now(), (Counts{{0, 0, 0, 0}, {1, 1, 0, 0}, 1, 0}));
}

// A type-1 bridge over double track makes it single, and the counts follow.
TEST_F(TrackPieces, TypeOneBridgeOverDoubleTrackCountsItSingleAgain) {
  CreateTrackPiece(Cell(), 0x11, 0, 0, company_, 1);
  TrackSetDouble(Cell(), 1);
  g_TrackBridgeType = 1;
  CreateTrackPiece(Cell(), 0x11, 1, 0, company_, 1);
  EXPECT_EQ(Piece()->flags & kTrackDouble, 0);
  EXPECT_EQ(Now(), kOneSingle);
  SetTrackDirections(Cell(), 0, company_, 1);
  EXPECT_EQ(Now(), kNone);
}

TEST_F(TrackPieces, TrainsAndBuildingsOnTheCell) {
  EXPECT_FALSE(TrackHasTrain(Cell()));
  EXPECT_FALSE(TrackTileBlocksBuilding(Cell()));
  CreateTrackPiece(Cell(), 0x11, 0, 0, company_, 1);
  EXPECT_FALSE(TrackHasTrain(Cell()));
  Piece()->train_list = 3;
  EXPECT_TRUE(TrackHasTrain(Cell()));

  Cell()->b2 |= kCellRiverBridge;
  EXPECT_TRUE(TrackTileBlocksBuilding(Cell()));
  Cell()->b2 &= ~kCellRiverBridge;
  Cell()->b3 |= kCellWaterSpan;
  EXPECT_TRUE(TrackTileBlocksBuilding(Cell()));
  Cell()->b3 &= ~kCellWaterSpan;
  // Drawn track: overlays of layers 4 and 5, not the others.
  for (int layer = 0; layer < 8; ++layer) {
    TileOverlayAdd(4, 5, MakeTileOverlay(1, 0, layer));
    EXPECT_EQ(TrackTileBlocksBuilding(Cell()), layer == 4 || layer == 5) << layer;
    TileOverlayRemoveLayer(4, 5, layer, 1);
  }
}

TEST(TrackCells, FeatureCountForClearing) {
  TrackWorld world;
  MapCell* cell = TrackWorld::Cell(1, 1);
  const int expected[16] = {0, 12, 12, 1, 12, 12, 1, 12, 12, 12, 1, 1, 1, 1, 1, 1};
  for (int kind = 0; kind < 16; ++kind) {
    cell->b2 = static_cast<uint8_t>(kind);
    cell->b3 = 12;
    EXPECT_EQ(TileFeatureCount(cell), expected[kind]) << kind;
  }
}

// Blocking: a holder on the piece against a train entering it.
TEST(TrackBlocking, TrainsContendForTheTracksOfAPiece) {
  struct Case {
    const char* what;
    uint8_t exits;
    bool dbl;
    int holderEntry, holderExit, holderPriority;
    int entry, exit, priority;
    int blocked;
    bool holderHalted;
  } cases[] = {
      {"single track, opposite ways", 0x11, false, 0, 4, 2, 4, 0, 3, 0, true},
      {"single track, same way", 0x11, false, 0, 4, 2, 0, 4, 2, 1, false},
      {"priority 1 never pushes", 0x11, false, 0, 4, 0, 0, 4, 1, 1, false},
      {"holder of higher priority", 0x11, false, 0, 4, 3, 0, 4, 3, 1, false},
      {"double, following one step apart", 0x19, true, 0, 4, 5, 0, 3, 2, 1, false},
      {"double, only the two ends", 0x11, true, 0, 4, 5, 4, 0, 2, 0, false},
      {"double, paths cross", 0x99, true, 0, 4, 5, 7, 3, 2, 1, false},
      {"double, paths cross, holder halted", 0x99, true, 0, 4, 1, 7, 3, 3, 0, true},
      {"double, paths apart", 0xB1, true, 0, 4, 5, 5, 7, 2, 0, false},
      {"double, paths apart inside the chord", 0x1B, true, 0, 4, 5, 3, 1, 2, 0, false},
  };
  for (const Case& c : cases) {
    TrackWorld world;
    TrackWorld::AddCompany(true);
    CreateTrackPiece(Cell(), c.exits, 0, 0, 1, 1);
    if (c.dbl) TrackSetDouble(Cell(), 1);
    const uint32_t holder = TrackWorld::AddTrain(static_cast<uint8_t>(c.holderPriority));
    const uint32_t mover = TrackWorld::AddTrain(static_cast<uint8_t>(c.priority));
    Piece()->holder[0] = static_cast<uint16_t>(holder);
    Piece()->holder_entry[0] = static_cast<uint8_t>(c.holderEntry);
    Piece()->holder_exit[0] = static_cast<uint8_t>(c.holderExit);
    EXPECT_EQ(TrackTileBlocksTrain(Cell(), GetTrain(mover), c.entry, c.exit), c.blocked) << c.what;
    EXPECT_EQ(GetTrain(holder)->halted != 0, c.holderHalted) << c.what;
    // The moving train never blocks itself.
    Piece()->holder[0] = static_cast<uint16_t>(mover);
    EXPECT_EQ(TrackPieceBlocksTrain(Cell(), GetTrain(mover), c.entry, c.exit), 0) << c.what;
  }
  // No piece: blocked.
  TrackWorld world;
  const uint32_t mover = TrackWorld::AddTrain(5);
  EXPECT_EQ(TrackPieceBlocksTrain(TrackWorld::Cell(9, 9), GetTrain(mover), 0, 4), 1);
}

// The second track of a double piece is looked at too, and a slot naming a
// train that does not exist holds nothing.
TEST_F(TrackPieces, BothTracksOfADoublePiece) {
  CreateTrackPiece(Cell(), 0x11, 0, 0, company_, 1);
  TrackSetDouble(Cell(), 1);
  const uint32_t mover = TrackWorld::AddTrain(2);
  const uint32_t holder = TrackWorld::AddTrain(5);
  Piece()->holder[0] = 999;
  Piece()->holder[1] = static_cast<uint16_t>(holder);
  Piece()->holder_entry[1] = 0;
  Piece()->holder_exit[1] = 4;
  EXPECT_EQ(TrackPieceBlocksTrain(Cell(), GetTrain(mover), 0, 4), 1);
  EXPECT_EQ(TrackPieceBlocksTrain(Cell(), GetTrain(mover), 4, 0), 0);
}

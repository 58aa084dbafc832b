/*
 * Checks how a train's planned route, kept as a ring of cells, turns into claims on the track, and
 * how a halt gives part of them up. Some tests plan over drawn track between stations; others fill
 * a ring by hand or add entries directly, so that claiming is checked without a route search. A
 * claim leaves two marks on a piece, an entry for the train and its id in a holder slot, and they
 * are checked separately because a halt clears only the slot. A claimed range is a front and a
 * back offset into the ring, growing towards the newest cell, with -1 for none.
 */
#include "sim/trains/train_path.h"

#include <gtest/gtest.h>

#include <utility>

#include "sim/trains/track_train_entry.h"
#include "tests/sim/trains/train_world.h"
#include "world/track/track_route.h"

namespace {

using TrainPath = TrainWorld;

// A bare train record on the map whose ring holds the cells, eastwards
// (entry west, exit east), oldest first.
uint32_t RingTrain(std::initializer_list<std::pair<int, int>> cells, uint8_t priority = 2) {
  const uint32_t id = TrackWorld::AddTrain(priority);
  Train* t = GetTrain(id);
  // Offset 0 is a real cell, so an empty claim has to be set to -1 explicitly.
  t->claimed_front = t->claimed_back = -1;
  t->on_map = 1;
  RouteSearch* r = TrainRing(t);
  RouteSearchAlloc(r, kPathRingSize);
  for (auto [x, y] : cells) {
    // The head moves before the write, so it ends on the newest cell and not one past it.
    r->head = (r->head + 1) % kPathRingSize;
    ++r->count;
    r->xs[r->head] = static_cast<uint16_t>(x);
    r->ys[r->head] = static_cast<uint16_t>(y);
    r->back[r->head] = 6;
    r->forward[r->head] = 2;
    r->flags[r->head] = 0;
  }
  // TrainRing reads the train's own ring fields, so the head and count changed here have to be
  // stored back before other calls use the ring.
  TrainRingStore(t);
  return id;
}

TEST_F(TrainPath, CurrentStopWhereItStandsIsSkipped) {
  Draw(2, 5, {"--------"});
  const uint32_t a = AddStation(3, 5), b = AddStation(8, 5);
  const uint32_t id = NewTrain(0, {a, b});
  TrainUnitStep(Lead(id), -1, -1, 0);
  // Placing keeps the stop it was placed at, and a ring of its own cell.
  EXPECT_EQ(+T(id)->current_stop, 0);
  EXPECT_EQ(+T(id)->ring_count, 1u);
  EXPECT_NE(TrainPlanPath(T(id)), 0);
  EXPECT_EQ(+T(id)->current_stop, 1);
  // Cells 3 to 8 with the starting cell included: 8 - 3 + 1 = 6.
  EXPECT_EQ(+T(id)->ring_count, 6u);
  const RouteSearch* r = TrainRing(T(id));
  EXPECT_EQ(r->xs[r->head], 8);
  EXPECT_EQ(r->flags[r->head] & (kRouteFlagTurnBack | kRouteFlagPathEnd), kRouteFlagTurnBack | kRouteFlagPathEnd);
  // The cell the lead was placed on counts as travelled.
  EXPECT_EQ(+T(id)->trip_estimate, 6);
  EXPECT_EQ(+T(id)->no_route, 0);
  // At the stop's cell the next plan heads for the next stop.
  EXPECT_NE(TrainPlanPath(T(id)), 0);
  EXPECT_EQ(+T(id)->current_stop, 0);
  // The way from 8 back to 3 spans only 6 cells, so a larger count shows that the second plan
  // extends the ring and keeps cells already in it.
  EXPECT_GT(+T(id)->ring_count, 6u);
  EXPECT_EQ(r->xs[r->head], 3);
}

TEST_F(TrainPath, OneStopRouteFailsAndWaitsForReplanning) {
  Draw(2, 5, {"--------"});
  const uint32_t a = AddStation(3, 5), b = AddStation(8, 5);
  const uint32_t id = NewTrain(0, {a});
  TrainUnitStep(Lead(id), -1, -1, 0);
  EXPECT_EQ(TrainPlanPath(T(id)), 0);
  EXPECT_EQ(+T(id)->no_route, 1);
  // Adding a stop does not lift the failure by itself: no_route stays in force until replan is
  // set, and the successful plan then clears both.
  TrainAddStop(T(id), 1, nullptr, b, 0, 0, 0);
  EXPECT_EQ(TrainPlanPath(T(id)), 0);  // no re-plan flag: no search
  EXPECT_EQ(+T(id)->ring_count, 1u);
  T(id)->replan = 1;
  EXPECT_NE(TrainPlanPath(T(id)), 0);
  EXPECT_EQ(+T(id)->no_route, 0);
  EXPECT_EQ(+T(id)->replan, 0);
}

TEST_F(TrainPath, OppositeTrainsShareDoubleTrackAndAThirdFindsItTaken) {
  Draw(2, 5, {"=-"});
  Train* east = GetTrain(TrackWorld::AddTrain(2));
  Train* west = GetTrain(TrackWorld::AddTrain(2));
  Train* third = GetTrain(TrackWorld::AddTrain(2));
  // The slot follows the exit side: exit 2 takes slot 0 and exit 6 takes slot 1, so opposite
  // trains do not compete on double track.
  TrackTrainEntryAdd(east, 2, 5, 6, 2);
  TrackTrainEntryAdd(west, 2, 5, 2, 6);
  const TrackPiece* p = Piece(2, 5);
  EXPECT_EQ(+p->holder[0], +east->id);
  EXPECT_EQ(+p->holder[1], +west->id);
  EXPECT_EQ(+p->holder_exit[1], 6);
  EXPECT_EQ(TrackPieceBlocksTrain(TrackWorld::Cell(2, 5), third, 6, 2), 1);
  EXPECT_EQ(TrackPieceBlocksTrain(TrackWorld::Cell(2, 5), third, 2, 6), 1);
  // Leaving empties the slot of that exit only.
  TrackTrainEntryRemove(east, 2, 5, 6, 2);
  EXPECT_EQ(+p->holder[0], 0);
  EXPECT_EQ(+p->holder[1], +west->id);
  // Single track: one slot.
  TrackTrainEntryAdd(east, 3, 5, 6, 2);
  EXPECT_EQ(+Piece(3, 5)->holder[0], +east->id);
  // The third train runs against the holder here and is still blocked, since single track has no
  // second slot for the other direction.
  EXPECT_EQ(TrackPieceBlocksTrain(TrackWorld::Cell(3, 5), third, 2, 6), 1);
}

TEST_F(TrainPath, ClaimedRangeMovesAndReleasesEverything) {
  Draw(2, 5, {"------"});
  const uint32_t id = RingTrain({{2, 5}, {3, 5}, {4, 5}, {5, 5}});
  Train* t = T(id);
  TrainUpdateOccupancy(t, 3, 0);
  EXPECT_EQ(+t->claimed_front, 3);
  EXPECT_EQ(+t->claimed_back, 0);
  for (int x = 2; x <= 5; ++x) {
    EXPECT_EQ(EntriesOf(x, 5, id), 1) << x;
    EXPECT_EQ(+Piece(x, 5)->holder[0], id) << x;
  }
  TrainUpdateOccupancy(t, 2, 2);  // front back by one, back ahead by two
  // Offset 2 is the third cell from the oldest, x = 4, the only one in both the old range 0 to 3
  // and the new range 2 to 2.
  const int expected[] = {0, 0, 1, 0};
  for (int x = 2; x <= 5; ++x) EXPECT_EQ(EntriesOf(x, 5, id), expected[x - 2]) << x;
  EXPECT_EQ(+Piece(2, 5)->holder[0], 0);
  // Grows the range by a cell at each end, x = 3 and x = 5, so that the full release below starts
  // from a range that has both shrunk and grown.
  TrainUpdateOccupancy(t, 3, 1);
  TrainUpdateOccupancy(t, -1, -1);
  EXPECT_EQ(+t->claimed_front, -1);
  EXPECT_EQ(+t->claimed_back, -1);
  EXPECT_EQ(PoolUsedCount(g_TrackTrainEntryPool), 0u);
  for (int x = 2; x <= 5; ++x) EXPECT_EQ(+Piece(x, 5)->holder[0], 0) << x;
}

TEST_F(TrainPath, HaltedTrainHoldsNoSlotsAndTakesThemBack) {
  Draw(2, 5, {"---"});
  const uint32_t id = RingTrain({{2, 5}, {3, 5}, {4, 5}});
  Train* t = T(id);
  TrainUpdateOccupancy(t, 2, 0);
  TrainSetHalt(t, 1, 1, kHaltBlocked);
  EXPECT_EQ(+t->halted, 1);
  EXPECT_EQ(+t->halt_state, kHaltBlocked);
  for (int x = 2; x <= 4; ++x) {
    EXPECT_EQ(+Piece(x, 5)->holder[0], 0) << x;
    // The entries outlast the halt; only the slots are given up, which lets another train take a
    // piece while this one stands.
    EXPECT_EQ(EntriesOf(x, 5, id), 1) << x;
  }
  // Another train takes one of the pieces meanwhile.
  const uint32_t other = RingTrain({{3, 5}});
  TrainUpdateOccupancy(T(other), 0, 0);
  TrainSetHalt(T(id), 0, 0, kHaltRunning);
  EXPECT_EQ(+Piece(2, 5)->holder[0], id);
  // A release takes back only slots that are free. The range still covers x = 3, so the train
  // counts as blocked there while the other train does not.
  EXPECT_EQ(+Piece(3, 5)->holder[0], other);
  EXPECT_EQ(+Piece(4, 5)->holder[0], id);
  EXPECT_EQ(TrainClaimedCellsBlocked(T(id)), 1);
  EXPECT_EQ(TrainClaimedCellsBlocked(T(other)), 0);
}

TEST_F(TrainPath, PendingStateResumesAfterAThousandMinutes) {
  const uint32_t id = TrackWorld::AddTrain(2);
  Train* t = T(id);
  t->pending_halt_state = 4;
  t->last_tick_minute = 5000;
  // The request to run becomes a halt in the pending state. The wait counts from the last tick,
  // 5000 + 1000 = 6000, and the pending state is used up, so the next release goes through.
  TrainSetHalt(t, 0, 0, kHaltRunning);
  EXPECT_EQ(+t->halted, 1);
  EXPECT_EQ(+t->halt_state, 4);
  EXPECT_EQ(+t->wait_until, 6000u);
  EXPECT_EQ(+t->pending_halt_state, 0);
  TrainSetHalt(t, 0, 0, kHaltRunning);  // nothing pending any more
  EXPECT_EQ(+t->halted, 0);
  EXPECT_EQ(+t->halt_state, 0);
}

TEST_F(TrainPath, ClaimedCellsBlockedOnAndOffTheMap) {
  const uint32_t id = TrackWorld::AddTrain(2);
  Train* t = T(id);
  t->claimed_front = t->claimed_back = -1;
  EXPECT_EQ(TrainClaimedCellsBlocked(t), 0);
  t->on_map = 1;
  // On the map, having no claimed range counts as blocked; off the map the same empty range does
  // not.
  EXPECT_EQ(TrainClaimedCellsBlocked(t), 1);
}

TEST_F(TrainPath, TrackLineByEntrySide) {
  Draw(2, 5, {"=-"});
  const int32_t lines[8] = {2, 1, 1, 1, 1, 2, 2, 2};
  for (int side = 0; side < 8; ++side) {
    EXPECT_EQ(TrainTrackLineFor(nullptr, 2, 5, side), lines[side]) << side;
    EXPECT_EQ(TrainTrackLineFor(nullptr, 3, 5, side), 0) << side;
  }
}

// Ring fields from a damaged file: out of range, the ring and the claimed
// range count as none and nothing is read through them.
TEST_F(TrainPath, DamagedRingFieldsCountAsNone) {
  Draw(2, 5, {"---"});
  const uint32_t id = RingTrain({{2, 5}, {3, 5}});
  Train* t = T(id);
  // The ring holds two cells, so offset 40 points at none of them; the release must drop the range
  // without walking it.
  t->claimed_front = 40;
  t->claimed_back = 0;
  TrainUpdateOccupancy(t, -1, -1);
  EXPECT_EQ(+t->claimed_front, -1);
  EXPECT_EQ(PoolUsedCount(g_TrackTrainEntryPool), 0u);
  t->ring_head = 77;
  const RouteSearch* r = TrainRing(t);
  EXPECT_EQ(r->allocated, 0u);
  // The bad head also resets the train's own field, so the claim tried below finds no ring and
  // leaves the range at -1.
  EXPECT_EQ(+t->ring_allocated, 0u);
  EXPECT_EQ(TrainRingHolds(t, 0), 0);
  TrainUpdateOccupancy(t, 1, 0);
  EXPECT_EQ(+t->claimed_front, -1);
}

}  // namespace

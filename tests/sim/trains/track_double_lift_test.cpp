// Track that becomes double lifts every train standing on it first, also when
// a train's route turns back on the piece and so lists it twice.
#include <gtest/gtest.h>

#include <utility>

#include "sim/trains/track_train_entry.h"
#include "sim/trains/train_path.h"
#include "tests/sim/trains/train_world.h"
#include "world/track/track_build.h"
#include "world/track/track_route.h"

namespace {

using TrackDoubleLift = TrainWorld;

struct RingCell {
  int x, y, back, forward;
};

// A bare train on the map whose ring holds the cells, oldest first, all of
// them claimed: each lists itself on the cell's piece.
uint32_t ClaimingTrain(std::initializer_list<RingCell> cells) {
  const uint32_t id = TrackWorld::AddTrain(2);
  Train* t = GetTrain(id);
  t->claimed_front = t->claimed_back = -1;
  t->on_map = 1;
  RouteSearch* r = TrainRing(t);
  RouteSearchAlloc(r, kPathRingSize);
  for (const RingCell& c : cells) {
    r->head = (r->head + 1) % kPathRingSize;
    ++r->count;
    r->xs[r->head] = static_cast<uint16_t>(c.x);
    r->ys[r->head] = static_cast<uint16_t>(c.y);
    r->back[r->head] = static_cast<uint8_t>(c.back);
    r->forward[r->head] = static_cast<uint8_t>(c.forward);
    r->flags[r->head] = 0;
  }
  TrainRingStore(t);
  TrainUpdateOccupancy(t, r->head, (r->head - static_cast<int32_t>(cells.size()) + 1 + kPathRingSize) % kPathRingSize);
  return id;
}

int EntriesOn(int32_t x, int32_t y) {
  int n = 0;
  for (uint32_t e = TrackWorld::Piece(x, y)->train_list; e && TrackTrainEntryIsLive(e); e = GetTrackTrainEntry(e)->next)
    ++n;
  return n;
}

}  // namespace

TEST_F(TrackDoubleLift, ATrainListedTwiceOnThePieceDoesNotHideTheNext) {
  const int32_t company = static_cast<int32_t>(company_);
  GetCompany(company_)->balance[0] = 1e7;
  ASSERT_EQ(BuildTrack(company, 2, 5, 6, 5, -1, -1, 0, 1, 0, 0), 1);
  // The later train is listed behind the turning one, whose two entries
  // lead the list.
  const uint32_t behind = ClaimingTrain({{4, 5, 6, 2}});
  const uint32_t turning = ClaimingTrain({{3, 5, 6, 2}, {4, 5, 6, 2}, {4, 5, 2, 6}});
  ASSERT_EQ(EntriesOn(4, 5), 3);
  ASSERT_EQ(+GetTrackTrainEntry(TrackWorld::Piece(4, 5)->train_list)->train, turning);

  ASSERT_EQ(BuildTrack(company, 2, 5, 6, 5, -1, -1, 0, 0, 0, 0), 1);
  EXPECT_TRUE(TrackWorld::Piece(4, 5)->flags & kTrackDouble);
  for (uint32_t id : {turning, behind}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(+GetTrain(id)->halted, 1);
    // Without units nothing steps back onto the map.
    EXPECT_EQ(+GetTrain(id)->on_map, 0);
  }
  EXPECT_EQ(EntriesOn(4, 5), 0);
}

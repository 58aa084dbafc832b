// A train's path ring, its claim on the track pieces along it, and halts.
#pragma once
#include <cstdint>
#include <vector>

#include "sim/trains/train.h"
#include "world/track/track_route.h"

struct TrainUnit;

constexpr int32_t kPathRingSize = 32;

// Halt states of the train record.
enum TrainHaltState : uint8_t {
  kHaltRunning = 0,
  kHaltBlocked = 1,
  kHaltNewTrain = 3,
  kHaltWaitingForLoad = 4,
  kHaltRunMode0 = 5,
  kHaltCannotGoOn = 7,
};

// The train's ring, kept beside the record by train id; its head, count and
// allocated flag mirror the record's. A record whose ring fields are out of
// range (a damaged file) has no ring: the fields are cleared.
// Inline: train movement asks for the ring at every step. A sound ring with a
// head is returned here; every other case, with the same result, by
// TrainRingChecked.
RouteSearch* TrainRingChecked(Train* train);
// Rings by train id (train ids are 16-bit pool indexes). The table owns the
// rings' arrays: whatever world is still loaded when the program ends gives
// them back with it.
struct TrainRingTable : std::vector<RouteSearch> {
  ~TrainRingTable();
};
extern TrainRingTable g_TrainRings;
inline RouteSearch* TrainRing(Train* train) {
  const uint32_t id = train->id & 0xFFFF;
  // The bound is tested in bytes: counting the rings would take a division.
  const uintptr_t bytes = reinterpret_cast<uintptr_t>(g_TrainRings.data() + g_TrainRings.size()) -
                          reinterpret_cast<uintptr_t>(g_TrainRings.data());
  if (id * sizeof(RouteSearch) < bytes && train->ring_allocated && train->ring_capacity == kPathRingSize &&
      train->ring_count <= kPathRingSize && train->ring_head < kPathRingSize) {
    RouteSearch& r = g_TrainRings[id];
    if (r.allocated && r.capacity == kPathRingSize) {
      r.head = static_cast<int32_t>(train->ring_head);
      r.count = static_cast<int32_t>(train->ring_count);
      return &r;
    }
  }
  return TrainRingChecked(train);
}
// Copies head, count, capacity and allocated of the ring into the record.
void TrainRingStore(Train* train);
// Frees the train's ring arrays and marks the ring not allocated.
void TrainRingFree(Train* train);
// Frees every ring of the world (its pools are made or destroyed).
void TrainRingsFreeAll();
// 1 when index lies among the ring's valid cells. Inline: every cell a unit
// enters asks.
inline int TrainRingHolds(const Train* train, int32_t index) {
  if (!train->ring_allocated || index < 0 || index >= kPathRingSize || train->ring_count == 0 ||
      train->ring_head >= kPathRingSize)
    return 0;
  const int32_t ahead = (static_cast<int32_t>(train->ring_head) - index + kPathRingSize) % kPathRingSize;
  return ahead < static_cast<int32_t>(train->ring_count) ? 1 : 0;
}

// Appends cells planned from the current stop to the ring; non-zero when
// cells were appended.
int32_t TrainPlanPath(Train* train);
// 1 when the ring holds cells ahead of the unit, else planning's result.
int32_t TrainPathAvailable(TrainUnit* unit);
// Whether the ring holds cells ahead of a unit at that ring index.
inline bool TrainRingHasCellsAhead(const RouteSearch& r, int32_t index) {
  return r.allocated && r.count != 0 && index != r.head;
}
// Track line of a train entering the cell from entrySide: 0 on single track.
int32_t TrainTrackLineFor(TrainUnit* unit, int32_t x, int32_t y, int32_t entrySide);

// List and holder bookkeeping of one ring cell.
int32_t TrackTrainEntryAdd(Train* train, int32_t x, int32_t y, int32_t entrySide, int32_t exitSide);
void TrackTrainEntryRemove(Train* train, int32_t x, int32_t y, int32_t entrySide, int32_t exitSide);

// Moves the claimed range to the ring indexes front and back (-1 leaves that
// end); (-1, -1) releases the whole range.
void TrainUpdateOccupancy(Train* train, int32_t front, int32_t back);
// The claimed range from the units after a movement step.
void TrainUpdateClaimedRange(Train* train);
// 1 when a claimed cell is not passable for the train, or it is on the map
// without a claimed range.
int32_t TrainClaimedCellsBlocked(Train* train);

// Sets a changed halted flag, and gives up or takes the holder slots of the
// claimed cells with it.
void TrainSetHaltedFlag(Train* train, int32_t halted);
// Halts (halted = 1) or releases the train with a halt detail and state; a
// release into state 0 resumes a pending stop state after a 1000-minute wait.
// Inline: every cell a lead enters releases its train, mostly with the flag
// as it was.
inline void TrainSetHalt(Train* train, int32_t halted, int32_t detail, int32_t state) {
  if (state == 0 && train->pending_halt_state >= 2) {
    state = train->pending_halt_state;
    halted = 1;
    train->wait_until = train->last_tick_minute + 1000;
  }
  train->pending_halt_state = 0;
  train->halt_detail = static_cast<uint8_t>(detail);
  train->halt_state = static_cast<uint8_t>(state);
  if ((halted != 0) == (train->halted != 0)) return;
  TrainSetHaltedFlag(train, halted);
}

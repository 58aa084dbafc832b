/*
 * Plans the path cells ahead of a train and keeps the track under it claimed. The cells lie in a
 * ring kept per train id in g_TrainRings, with its head and count mirrored in the train record.
 * TrainPlanPath has the route search extend the ring, and TrainUpdateClaimedRange turns the
 * positions of the lead and rear units into two ring indexes. TrainUpdateOccupancy moves the
 * claimed ends there, cell by cell, updating each track piece's train list and, for a running
 * train, its holder slots. TrainSetHaltedFlag gives up or retakes those slots while the list
 * entries stay.
 */
#include "sim/trains/train_path.h"

#include <vector>

#include "platform/core/strutil.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/route_stop.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/track_train_entry.h"
#include "sim/trains/vehicle_type.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/track/track.h"
#include "world/track/track_geometry.h"
#include "world/track/track_route.h"

TrainRingTable g_TrainRings;

TrainRingTable::~TrainRingTable() {
  for (RouteSearch& r : *this) RouteSearchFree(&r);
}

namespace {

RouteSearch& RingSlot(uint32_t id) {
  id &= 0xFFFF;
  // The table grows on demand and is indexed by id directly: id 5 on an empty table makes six
  // slots.
  if (id >= g_TrainRings.size()) g_TrainRings.resize(id + 1);
  return g_TrainRings[id];
}

constexpr int32_t Next(int32_t i) { return (i + 1) % kPathRingSize; }
// The ring size is added first because % of a negative number is negative in C++: index 0 must
// give the last slot, not -1.
constexpr int32_t Prev(int32_t i) { return (i + kPathRingSize - 1) % kPathRingSize; }
inline bool InRing(int32_t i) { return i >= 0 && i < kPathRingSize; }

TrackPiece* PieceAt(int32_t x, int32_t y) {
  MapCell* cell = MapCellOnMap(x, y);
  if (!cell || !TrackPieceIsLive(cell->track_piece)) return nullptr;
  return GetTrackPiece(cell->track_piece);
}

// The claimed ends as indexes of the ring, both -1 when none (also when the
// record holds ends outside the ring, as only a damaged file can).
void ClaimedRange(Train* train, int32_t* front, int32_t* back) {
  *front = train->claimed_front;
  *back = train->claimed_back;
  if (!InRing(*front) || !InRing(*back)) {
    *front = *back = -1;
    train->claimed_front = train->claimed_back = -1;
  }
}

void AddRingCell(Train* train, const RouteSearch& r, int32_t i) {
  TrackTrainEntryAdd(train, r.xs[i], r.ys[i], r.back[i], r.forward[i]);
}
// The forward side must still be the one the cell was added with, since the removal finds the
// entry by train and exit side.
void RemoveRingCell(Train* train, const RouteSearch& r, int32_t i) {
  TrackTrainEntryRemove(train, r.xs[i], r.ys[i], r.back[i], r.forward[i]);
}

// Moves one end of the claimed range to target, removing the cells the range
// gives up and adding those it takes (the target's cell stays). The front
// grows towards the ring's head, the back away from it.
void MoveEnd(Train* train, const RouteSearch& r, int32_t* end, int32_t target, int32_t head, bool front) {
  // The two tests are mirrored because the ends shrink in opposite directions: the front gives up
  // cells by stepping back, the back by stepping forward.
  const bool shrink = front ? CircularLess(*end, target, head, 0, kPathRingSize)
                            : CircularLess(target, *end, head, 0, kPathRingSize);
  for (int32_t n = 0; *end != target && n < kPathRingSize; ++n) {
    // Shrinking removes before it steps, growing steps before it adds, so the target ends up
    // claimed either way. A front going from 5 to 3 removes 5 and 4; going from 3 to 5 it adds 4
    // and 5.
    if (shrink) {
      RemoveRingCell(train, r, *end);
      *end = front ? Prev(*end) : Next(*end);
    } else {
      *end = front ? Next(*end) : Prev(*end);
      AddRingCell(train, r, *end);
    }
  }
}

// Whether the piece lists an entry of the train, with that exit side unless
// exitSide is -1.
bool PieceListsTrain(const TrackPiece& piece, uint32_t train, int32_t exitSide) {
  int32_t steps = 0;
  // The step cap ends the walk even if damaged links form a loop.
  for (uint32_t e = piece.train_list; e && TrackTrainEntryIsLive(e) && steps < 0x10000; ++steps) {
    const TrackTrainEntry* entry = GetTrackTrainEntry(e);
    if (entry->train == train && (exitSide < 0 || entry->exit_side == exitSide)) return true;
    e = entry->next;
  }
  return false;
}

void TakeSlot(TrackPiece& piece, int slot, const Train& train, int32_t entrySide, int32_t exitSide) {
  piece.holder[slot] = static_cast<uint16_t>(train.id);
  piece.holder_entry[slot] = static_cast<uint8_t>(entrySide);
  piece.holder_exit[slot] = static_cast<uint8_t>(exitSide);
}

// A slot the train already holds counts as free only for the same exit side, so a path crossing
// the piece twice in different directions needs two slots.
bool SlotFreeFor(const TrackPiece& piece, int slot, const Train& train, int32_t exitSide) {
  return piece.holder[slot] == 0 || (piece.holder[slot] == train.id && piece.holder_exit[slot] == exitSide);
}

// Walks the claimed range from its back to its front.
template <class F>
void ForClaimedCells(Train* train, F f) {
  int32_t front, back;
  ClaimedRange(train, &front, &back);
  RouteSearch* r = TrainRing(train);
  if (front < 0 || !r->allocated) return;
  // Both ends are visited, so a range with equal ends still yields one cell. The count stops the
  // walk after one lap.
  for (int32_t i = back, n = 0; n < kPathRingSize; i = Next(i), ++n) {
    f(*r, i);
    if (i == front) break;
  }
}

int32_t RingPieceLength(const RouteSearch& r, int32_t i) {
  return GetTrackPieceLength(r.back[i], r.forward[i], (r.flags[i] >> kRouteTrackLineShift) & 3);
}

}  // namespace

// Brings the ring in step with the train record, whose head and count win over those in the slot.
// If the two cannot belong together the ring is freed and both sides start empty; the result is
// never null.
RouteSearch* TrainRingChecked(Train* train) {
  RouteSearch& r = RingSlot(train->id);
  if (train->ring_allocated) {
    const bool sound = r.allocated && r.capacity == kPathRingSize && train->ring_capacity == kPathRingSize &&
                       train->ring_count <= kPathRingSize &&
                       (train->ring_head < kPathRingSize || train->ring_count == 0);
    if (sound) {
      r.head = train->ring_head < kPathRingSize ? static_cast<int32_t>(train->ring_head) : -1;
      r.count = static_cast<int32_t>(train->ring_count);
      return &r;
    }
    RouteSearchFree(&r);
    // The claimed ends are indexes into the ring just freed, so they must go with it.
    train->claimed_front = train->claimed_back = -1;
  } else if (r.allocated) {
    RouteSearchFree(&r);  // left over from an earlier train of the id
  }
  r.head = -1;
  r.count = 0;
  train->ring_allocated = 0;
  train->ring_head = 0;
  train->ring_count = 0;
  return &r;
}

// Must follow whatever changes the ring's buffers, head or count, because TrainRingChecked
// overwrites head and count from the record.
void TrainRingStore(Train* train) {
  RouteSearch& r = RingSlot(train->id);
  train->ring_allocated = r.allocated ? 1 : 0;
  train->ring_capacity = r.allocated ? static_cast<uint32_t>(r.capacity) : 0;
  train->ring_head = static_cast<uint32_t>(r.head);
  train->ring_count = static_cast<uint32_t>(r.count);
}

// The claimed range should be given up beforehand: without the ring's cells TrainUpdateOccupancy
// can only reset the indexes, not find the entries to remove.
void TrainRingFree(Train* train) {
  RouteSearch& r = RingSlot(train->id);
  RouteSearchFree(&r);
  r.head = -1;
  r.count = 0;
  TrainRingStore(train);
}

void TrainRingsFreeAll() {
  for (RouteSearch& r : g_TrainRings) RouteSearchFree(&r);
  g_TrainRings.clear();
}

int32_t TrainPlanPath(Train* train) {
  if (train->stop_count == 0) return 0;
  // A failed search is not repeated on each call; it waits until replan is set.
  if (train->no_route && !train->replan) return 0;
  RouteSearch* r = TrainRing(train);
  const bool haveRing = r->allocated && r->count > 0;
  // Only the free part of the ring may be filled, so cells already in it are not overwritten. A
  // full ring returns 0 without touching no_route or replan.
  const int32_t wanted = haveRing ? kPathRingSize - r->count : kPathRingSize;
  if (wanted <= 0) return 0;
  int32_t sx, sy;
  // An extension starts from the newest cell in the ring, a fresh path from the cell of the lead
  // unit.
  if (haveRing) {
    sx = r->xs[r->head];
    sy = r->ys[r->head];
  } else {
    if (!TrainUnitIsLive(train->lead_unit)) return 0;
    const TrainUnit* lead = GetTrainUnit(train->lead_unit);
    sx = lead->x;
    sy = lead->y;
  }
  int32_t dx = -1, dy = -1;
  bool found = false;
  // Stops at the starting point itself are skipped by advancing the current stop. The bound ends
  // this when they all lie there: two such stops take three rounds, then the train has no route.
  for (int32_t advances = 0; advances <= train->stop_count; ++advances) {
    if (train->current_stop < 0 || train->current_stop >= train->stop_count) break;  // damaged: no destination
    const RouteStop* stop = TrainGetStop(train, static_cast<uint32_t>(train->current_stop));
    if (stop->flags & 0x08) {
      dx = stop->waypoint_x;
      dy = stop->waypoint_y;
    } else if (StationIsLive(stop->station)) {
      dx = GetStation(stop->station)->x;
      dy = GetStation(stop->station)->y;
    } else {
      break;
    }
    if (dx != sx || dy != sy) {
      found = true;
      break;
    }
    TrainSetCurrentStop(train, (train->current_stop + 1) % train->stop_count, 1);
  }
  if (!found) {
    train->no_route = 1;
    train->replan = 0;
    return 0;
  }
  const int32_t model = TrainGetEngineModel(train);
  const int32_t needElectric =
      model >= 0 && model < kEngineModelCount && g_EngineModels[model].engineClass == 2 ? 1 : 0;
  // An extension passes on the side by which the head cell was entered; a fresh path has none and
  // passes -1.
  const int32_t startSide = haveRing ? r->back[r->head] : -1;
  const uint16_t both = kRouteFlagTurnBack | kRouteFlagPathEnd;
  const int32_t stopAtStart = haveRing && (r->flags[r->head] & both) == both ? 1 : 0;
  int32_t length = 0;
  const int32_t result =
      TrackBuildRoute(sx, sy, dx, dy, r, wanted, 0, r->allocated ? 1 : 0, &length, startSide, -1,
                      static_cast<int32_t>(train->owner), nullptr, nullptr, stopAtStart, nullptr, needElectric,
                      (train->flags & kTrainCarriesCargo17) ? 1 : 0, nullptr);
  // Stored whether or not a route was found, since the search works on the ring itself.
  TrainRingStore(train);
  if (result) {
    // Cells counted so far on this trip plus the length found now: 40 and 25 give 65.
    train->trip_estimate = static_cast<uint16_t>(train->trip_cells + length);
    train->no_route = 0;
  } else {
    train->no_route = 1;
  }
  train->replan = 0;
  return result;
}

int32_t TrainPathAvailable(TrainUnit* unit) {
  if (!TrainIsLive(static_cast<uint16_t>(unit->train))) return 0;
  Train* train = GetTrain(static_cast<uint16_t>(unit->train));
  // The search runs only once the unit has no cells left ahead of it in the ring.
  if (TrainRingHasCellsAhead(*TrainRing(train), unit->ring_index)) return 1;
  return TrainPlanPath(train);
}

int32_t TrainTrackLineFor(TrainUnit*, int32_t x, int32_t y, int32_t entrySide) {
  // Sides four apart get different lines, for example 0 gives 2 and 4 gives 1, so opposing trains
  // on double track keep apart.
  static const int32_t kLineByEntry[8] = {2, 1, 1, 1, 1, 2, 2, 2};
  const TrackPiece* piece = PieceAt(x, y);
  if (!piece || !(piece->flags & kTrackDouble)) return 0;
  return kLineByEntry[entrySide & 7];
}

int32_t TrackTrainEntryAdd(Train* train, int32_t x, int32_t y, int32_t entrySide, int32_t exitSide) {
  // The entry's allocation moves no track piece: the piece is looked up once.
  TrackPiece* piece = PieceAt(x, y);
  if (!piece) return 1;
  // The new entry links to the old head of the list and then becomes the head itself.
  TrackTrainEntry entry{static_cast<uint8_t>(exitSide), static_cast<uint16_t>(train->id), piece->train_list};
  const uint32_t id = PoolAlloc(g_TrackTrainEntryPool, &entry);
  piece->train_list = static_cast<uint16_t>(id);
  // A halted train is listed but holds no slot; TrainSetHaltedFlag takes the slots when it is
  // released.
  if (train->halted) return 1;
  int slot = 0;
  if (piece->flags & kTrackDouble) {
    // Slot 1 is used only when slot 0 is held by another train, or by this one with another exit
    // side. With train 7 in slot 0 and slot 1 empty, train 9 gets slot 1.
    const bool otherInFirst = (piece->holder[0] != 0 && piece->holder[0] != train->id) ||
                              (piece->holder[0] == train->id && piece->holder_exit[0] != exitSide);
    if (SlotFreeFor(*piece, 1, *train, exitSide) && otherInFirst) slot = 1;
  }
  TakeSlot(*piece, slot, *train, entrySide, exitSide);
  return 1;
}

void TrackTrainEntryRemove(Train* train, int32_t x, int32_t y, int32_t, int32_t exitSide) {
  TrackPiece* piece = PieceAt(x, y);
  if (!piece) return;
  // Packed records: the link is named by the entry before it (0: the head).
  uint32_t before = 0, at = piece->train_list;
  bool found = false;
  for (int32_t steps = 0; at && !found && steps < 0x10000; ++steps) {
    if (!TrackTrainEntryIsLive(at)) return;
    const TrackTrainEntry* entry = GetTrackTrainEntry(at);
    found = entry->train == train->id && entry->exit_side == exitSide;
    if (!found) {
      before = at;
      at = entry->next;
    }
  }
  if (!found) return;
  const uint16_t gone = static_cast<uint16_t>(at);
  // The link is read before the entry is deleted, as its record is given back to the pool.
  const uint16_t after = GetTrackTrainEntry(gone)->next;
  if (before)
    GetTrackTrainEntry(before)->next = after;
  else
    piece->train_list = after;
  DeleteTrackTrainEntry(gone);
  if (train->halted) return;
  const bool dbl = (piece->flags & kTrackDouble) != 0;
  // A path can cross a piece more than once, so the slot is kept while another entry of the train
  // needs it. On double track only an entry with the same exit side counts.
  if (PieceListsTrain(*piece, train->id, dbl ? exitSide : -1)) return;
  for (int slot = 0; slot < 2; ++slot)
    if (piece->holder[slot] == train->id && (!dbl || piece->holder_exit[slot] == exitSide)) piece->holder[slot] = 0;
}

// Moves the claimed range to the given ring indexes. One negative end is left where it is; two
// negative ends release the whole range.
void TrainUpdateOccupancy(Train* train, int32_t front, int32_t back) {
  if (!train->on_map) return;
  int32_t cf, cb;
  ClaimedRange(train, &cf, &cb);
  RouteSearch* r = TrainRing(train);
  if (!InRing(front)) front = -1;
  if (!InRing(back)) back = -1;
  if (front < 0 && back < 0) {
    if (cf >= 0 && r->allocated) {
      for (int32_t i = cb, n = 0; n < kPathRingSize; i = Next(i), ++n) {
        RemoveRingCell(train, *r, i);
        if (i == cf) break;
      }
    }
    train->claimed_front = train->claimed_back = -1;
    return;
  }
  if (!r->allocated) return;
  // The usual step: the range stays where it is.
  if (front >= 0 && front == cf && back == cb) return;
  const int32_t head = r->head < 0 ? 0 : r->head;
  if (front >= 0) {
    if (cf < 0) {
      // MoveEnd does not add the cell it starts from, so a new range is seeded with one claimed
      // cell and then grown to the front.
      cf = cb = back >= 0 ? back : front;
      AddRingCell(train, *r, cf);
    }
    // The front moves before the back, so the back never passes it. From 3..5 to 7..8 this adds 6,
    // 7 and 8, then removes 3 to 6; the other order would try to remove 6 before it was added.
    MoveEnd(train, *r, &cf, front, head, true);
  }
  if (back >= 0) {
    if (cb < 0) {
      cf = cb = back;
      AddRingCell(train, *r, cb);
    }
    MoveEnd(train, *r, &cb, back, head, false);
  }
  train->claimed_front = static_cast<int16_t>(cf);
  train->claimed_back = static_cast<int16_t>(cb);
}

void TrainUpdateClaimedRange(Train* train) {
  if (!train->on_map || !TrainUnitIsLive(train->lead_unit)) return;
  RouteSearch* r = TrainRing(train);
  if (!r->allocated || r->count == 0) return;
  const TrainUnit* lead = GetTrainUnit(train->lead_unit);
  if (!InRing(lead->ring_index)) return;
  // Positions are fixed point with 65536 to one unit of length, so the halved vehicle length is
  // scaled to match.
  const int32_t half = (g_VehicleTypes[ClampVehicleType(lead->vehicle_type)].length / 2) * 65536;
  int32_t front = lead->ring_index;
  // Once the lead's nose reaches the end of its piece the next cell is claimed too, unless the
  // lead is on the head, beyond which no cell is planned.
  if (lead->position + half >= lead->piece_length && lead->ring_index != r->head) front = Next(front);
  // The rear: the last unit, or the first towards the lead that stands
  // placed and clear.
  const TrainUnit* rear = TrainUnitIsLive(train->last_unit) ? GetTrainUnit(train->last_unit) : lead;
  for (int32_t n = 0; rear != lead && (!rear->placed || rear->clearance) && n < 0x10000; ++n)
    rear = TrainUnitIsLive(rear->prev) ? GetTrainUnit(rear->prev) : lead;
  int32_t back = InRing(rear->ring_index) ? rear->ring_index : lead->ring_index;
  // The sum may fall below zero before wrapping: head 2 with 5 cells gives -2, which becomes the
  // ring size minus 2.
  const int32_t oldest = (r->head - r->count + 1 + kPathRingSize) % kPathRingSize;
  // Where the rear unit's tail lies within its piece; negative means it hangs over into earlier
  // ones. At -2 units with a previous piece of length 4, one more cell is claimed and d becomes 2.
  int32_t d = rear->position - (g_VehicleTypes[ClampVehicleType(rear->vehicle_type)].length / 2) * 65536;
  for (int32_t n = 0; d < 0 && back != oldest && n < kPathRingSize; ++n) {
    back = Prev(back);
    d += RingPieceLength(*r, back) * 65536;
  }
  // The usual step: the claimed range stays (both ends lie in the ring).
  if (front == train->claimed_front && back == train->claimed_back && InRing(front) && InRing(back)) return;
  TrainUpdateOccupancy(train, front, back);
}

int32_t TrainClaimedCellsBlocked(Train* train) {
  if (!train->on_map) return 0;
  int32_t front, back;
  ClaimedRange(train, &front, &back);
  // On the map without a claimed range there is nothing to test, so the train counts as blocked
  // and TrainTryDepart keeps it standing.
  if (front < 0) return 1;
  int32_t blocked = 0;
  ForClaimedCells(train, [&](const RouteSearch& r, int32_t i) {
    MapCell* cell = MapCellOnMap(r.xs[i], r.ys[i]);
    if (!blocked && (!cell || TrackPieceBlocksTrain(cell, train, r.back[i], r.forward[i]))) blocked = 1;
  });
  return blocked;
}

void TrainSetHaltedFlag(Train* train, int32_t halted) {
  train->halted = static_cast<uint8_t>(halted);
  ForClaimedCells(train, [&](const RouteSearch& r, int32_t i) {
    TrackPiece* piece = PieceAt(r.xs[i], r.ys[i]);
    if (!piece) return;
    if (halted) {
      for (int slot = 0; slot < 2; ++slot)
        if (piece->holder[slot] == train->id) piece->holder[slot] = 0;
    } else if (SlotFreeFor(*piece, 0, *train, r.forward[i])) {
      TakeSlot(*piece, 0, *train, r.back[i], r.forward[i]);
    } else if ((piece->flags & kTrackDouble) && SlotFreeFor(*piece, 1, *train, r.forward[i])) {
      TakeSlot(*piece, 1, *train, r.back[i], r.forward[i]);
    }
  });
}

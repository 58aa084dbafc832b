#include "sim/trains/train_units.h"

#include <cmath>
#include <cstdint>

#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "sim/stations/cargo_lot.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "sim/stations/station_cargo.h"
#include "sim/trains/effect_particle.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/route_stop.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_grade.h"
#include "sim/trains/train_loading.h"
#include "sim/trains/train_move.h"
#include "sim/trains/train_path.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/train_unit_images.h"
#include "sim/trains/train_unload.h"
#include "sim/trains/vehicle_type.h"
#include "world/buildings/cargo_query.h"
#include "world/map/cell_object.h"
#include "world/map/effect_particles.h"
#include "world/map/grades.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/track/track.h"
#include "world/track/track_drawing.h"
#include "world/track/track_geometry.h"
#include "world/track/track_route.h"

uint16_t g_TrainUnitSerial = 0;
bool g_TrainPlainPuffSteps = false;

namespace {

constexpr int32_t kOne = 65536;                 // 1.0 in 16.16
constexpr int32_t kPuffDistance = 6 * kOne;     // running smoke every 6.0 units
constexpr int32_t kAnimStepA = 235929;          // 3.6
constexpr int32_t kAnimStepB = 196608;          // 3.0
constexpr uint16_t kTurnAndEnd = kRouteFlagTurnBack | kRouteFlagPathEnd;

// Why the next cell was refused (or the lead arrived), for the lead probe.
enum class Refusal { kNone, kNoPath, kTaken, kArrived };

const VehicleType& TypeOf(const TrainUnit* unit) { return g_VehicleTypes[ClampVehicleType(unit->vehicle_type)]; }
int32_t HalfLength(const TrainUnit* unit) { return (TypeOf(unit).length / 2) * kOne; }

Train* TrainOf(const TrainUnit* unit) {
  const uint32_t id = static_cast<uint16_t>(unit->train);
  return TrainIsLive(id) ? GetTrain(id) : nullptr;
}
// TrainOf for a caller that holds a live train (or null): a unit naming that
// train gets it without the pool's liveness test, any other is looked up.
Train* TrainOf(const TrainUnit* unit, Train* held) {
  return held && static_cast<uint16_t>(unit->train) == held->id ? held : TrainOf(unit);
}
bool IsLead(const TrainUnit* unit, const Train* train) { return train->lead_unit == static_cast<uint16_t>(unit->id); }
TrainUnit* UnitOrNull(uint32_t id) { return id && TrainUnitIsLive(id) ? GetTrainUnit(id) : nullptr; }

inline int32_t Next(int32_t i) { return (i + 1) % kPathRingSize; }
inline int32_t Prev(int32_t i) { return (i + kPathRingSize - 1) % kPathRingSize; }
inline int32_t LineOf(uint16_t flags) { return (flags >> kRouteTrackLineShift) & 3; }
inline void SetLine(uint16_t* flags, int32_t line) {
  *flags = static_cast<uint16_t>((*flags & ~(3u << kRouteTrackLineShift)) | ((line & 3) << kRouteTrackLineShift));
}
int32_t Oldest(const RouteSearch& r) { return (r.head - r.count + 1 + 2 * kPathRingSize) % kPathRingSize; }
int32_t CellLength(const RouteSearch& r, int32_t i) {
  return GetTrackPieceLength(r.back[i], r.forward[i], LineOf(r.flags[i])) * kOne;
}

// What the drawing position is computed from: the unit's piece, line, row
// and position along the piece.
struct DrawingInputs {
  bool pending = false;
  uint8_t entry = 0, exit = 0, line = 0, type = 0;
  int32_t position = 0;
};
DrawingInputs DrawingInputsOf(const TrainUnit* unit) {
  DrawingInputs d;
  d.pending = true;
  d.entry = unit->entry_side;
  d.exit = unit->exit_side;
  d.line = unit->track_line;
  d.type = unit->vehicle_type;
  d.position = unit->position;
  return d;
}
void ApplyDrawingPosition(TrainUnit* unit, const DrawingInputs& d) {
  int32_t x = 0, y = 0, heading = 0;
  const int32_t along = FixedWholeFloor(d.position + g_VehicleTypes[ClampVehicleType(d.type)].centreOffset * kOne);
  GetPositionOnTrackPiece(d.entry, d.exit, along, d.line, &x, &y, &heading);
  unit->sub_x = x;
  unit->sub_y = y;
  unit->heading = heading;
}
void UpdateDrawingPosition(TrainUnit* unit) { ApplyDrawingPosition(unit, DrawingInputsOf(unit)); }

void JoinCell(TrainUnit* unit) {
  if (unit->probe_depth) return;
  if (MapCell* cell = MapCellOnMap(unit->x, unit->y)) CellObjectInsert(*cell, kCellObjectTrainUnit, static_cast<uint16_t>(unit->id));
}
void LeaveCell(TrainUnit* unit) {
  if (unit->probe_depth) return;
  if (MapCell* cell = MapCellOnMap(unit->x, unit->y)) CellObjectRemove(*cell, kCellObjectTrainUnit, static_cast<uint16_t>(unit->id));
}

void TakeRingCell(TrainUnit* unit, const RouteSearch& r, int32_t i) {
  unit->ring_index = static_cast<int16_t>(i);
  unit->x = static_cast<int16_t>(r.xs[i]);
  unit->y = static_cast<int16_t>(r.ys[i]);
  unit->entry_side = r.back[i];
  unit->exit_side = r.forward[i];
  unit->track_line = static_cast<uint8_t>(LineOf(r.flags[i]));
}

// 1 when another train holds the ring cell i for this train's way through it.
bool RingCellTaken(Train* train, const RouteSearch& r, int32_t i) {
  MapCell* cell = MapCellOnMap(r.xs[i], r.ys[i]);
  return !cell || TrackTileBlocksTrain(cell, train, r.back[i], r.forward[i]);
}

// A new car claims no track until neither its cell nor the cell under its
// rear end is held by another train, and the unit ahead has cleared already
// in this same cell.
void ClearanceCheck(TrainUnit* unit, Train* held = nullptr) {
  if (!unit->clearance) return;
  Train* train = TrainOf(unit, held);
  const TrainUnit* prev = UnitOrNull(unit->prev);
  if (!train || !prev) return;
  if (prev->clearance || prev->clearance_x != unit->clearance_x || prev->clearance_y != unit->clearance_y) return;
  RouteSearch* r = TrainRing(train);
  if (!r->allocated || !TrainRingHolds(train, unit->ring_index)) return;
  int32_t i = unit->ring_index;
  if (RingCellTaken(train, *r, i)) return;
  const int32_t oldest = Oldest(*r);
  int32_t d = unit->position - HalfLength(unit);
  for (int32_t n = 0; d < 0 && i != oldest && n < kPathRingSize; ++n) {
    i = Prev(i);
    d += CellLength(*r, i);
  }
  if (i != unit->ring_index && RingCellTaken(train, *r, i)) return;
  unit->clearance = 0;
}

void PlaceLead(TrainUnit* unit, Train* train, int32_t x, int32_t y, int32_t ringIndex) {
  if (!train->route_confirmed) return;
  if (x == -1) {
    if (train->current_stop < 0 || train->current_stop >= train->stop_count) return;
    const RouteStop* stop = TrainGetStop(train, static_cast<uint32_t>(train->current_stop));
    if (stop->flags & 0x08) {
      x = stop->waypoint_x;
      y = stop->waypoint_y;
    } else {
      if (!StationIsLive(stop->station)) return;
      x = GetStation(stop->station)->x;
      y = GetStation(stop->station)->y;
      train->last_station = stop->station;
    }
  }
  MapCell* cell = MapCellOnMap(x, y);
  if (!cell) return;
  if (ringIndex < 0 || ringIndex >= kPathRingSize) ringIndex = 0;
  train->on_map = 1;
  unit->ring_index = static_cast<int16_t>(ringIndex);
  unit->x = static_cast<int16_t>(x);
  unit->y = static_cast<int16_t>(y);
  const int8_t stopBefore = train->current_stop;
  int32_t planned = TrainPathAvailable(unit);
  RouteSearch* r = TrainRing(train);
  if (train->current_stop != stopBefore) {
    train->current_stop = stopBefore;
    if (planned) {
      RouteSearchFree(r);
      r->head = -1;
      r->count = 0;
      TrainRingStore(train);
      planned = 0;
    }
  }
  if (planned && TrainRingHolds(train, ringIndex)) {
    unit->entry_side = r->back[ringIndex];
    unit->exit_side = r->forward[ringIndex];
  } else {
    unit->entry_side = 127;
    unit->exit_side = 127;
    const TrackPiece* piece = TrackPieceIsLive(cell->track_piece) ? GetTrackPiece(cell->track_piece) : nullptr;
    for (int d = 0; piece && d < 8; ++d) {
      if (piece->exits & (1u << d)) {
        unit->exit_side = static_cast<uint8_t>(d);
        unit->entry_side = static_cast<uint8_t>((d + 4) % 8);
        break;
      }
    }
  }
  unit->track_line = static_cast<uint8_t>(TrainTrackLineFor(unit, x, y, unit->entry_side));
  if (!r->allocated) {
    RouteSearchAlloc(r, kPathRingSize);
    r->xs[ringIndex] = static_cast<uint16_t>(x);
    r->ys[ringIndex] = static_cast<uint16_t>(y);
    r->back[ringIndex] = unit->entry_side;
    r->forward[ringIndex] = unit->exit_side;
    r->flags[ringIndex] = 0;
    r->head = ringIndex;
    r->count = 1;
  }
  r->flags[ringIndex] = static_cast<uint16_t>(r->flags[ringIndex] & ~kRouteFlagTurnBack);
  SetLine(&r->flags[ringIndex], unit->track_line);
  TrainRingStore(train);
  unit->piece_length = GetTrackPieceLength(unit->entry_side, unit->exit_side, unit->track_line) * kOne;
  unit->position = unit->piece_length / 2;
  unit->placed = 1;
  JoinCell(unit);
  UpdateDrawingPosition(unit);
  TrainUpdateOccupancy(train, ringIndex, ringIndex);
  unit->clearance_x = unit->passed_x = unit->x;
  unit->clearance_y = unit->passed_y = unit->y;
}

void PlaceFollower(TrainUnit* unit, Train* train) {
  const TrainUnit* prev = UnitOrNull(unit->prev);
  if (!train->on_map || !prev || !prev->placed) return;
  RouteSearch* r = TrainRing(train);
  if (!r->allocated || r->count < 1 || !TrainRingHolds(train, prev->ring_index)) return;
  const int32_t oldest = Oldest(*r);
  int32_t i = prev->ring_index;
  int32_t d = prev->position - (TypeOf(prev).length / 2 + TypeOf(unit).length / 2) * kOne;
  int32_t keptIndex = i, keptD = d;
  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t n = 0; d < 0; ++n) {
      if (i == oldest || n >= kPathRingSize) return;
      i = Prev(i);
      if (RingCellTaken(train, *r, i)) return;
      if ((r->flags[i] & kTurnAndEnd) != kTurnAndEnd) d += CellLength(*r, i);
    }
    if (pass == 0) {
      keptIndex = i;
      keptD = d;
      d -= HalfLength(unit);
    }
  }
  i = keptIndex;
  d = keptD;
  if ((r->flags[i] & kRouteFlagTurnBack) && d < CellLength(*r, i) / 2) return;
  TakeRingCell(unit, *r, i);
  unit->piece_length = CellLength(*r, i);
  unit->position = d;
  unit->passed_x = prev->passed_x;
  unit->passed_y = prev->passed_y;
  unit->clearance_x = prev->clearance_x;
  unit->clearance_y = prev->clearance_y;
  ClearanceCheck(unit);
  unit->placed = 1;
  JoinCell(unit);
  UpdateDrawingPosition(unit);
}

// Map option 3: a train with cargo 17 (or at a station that had it
// delivered) flags the station it passes.
void FlagStationOfCell(Train* train, int32_t x, int32_t y) {
  if (!StationMapOption(3)) return;
  Station* station = StationAtTile(x, y);
  if (!station || station->flagged || station->cargo17_picked) return;
  if (!(train->flags & kTrainCarriesCargo17) && !station->cargo17_delivered) return;
  station->flagged = 1;
  g_RoutesNeedValidation = 1;
  UpdateTrackTilesInRect(x - 1, y - 1, x + 1, y + 1, 0);
}

// heldRing, when given, is held's ring (TrainRing) as the caller has it.
Refusal EnterNext(TrainUnit* unit, Train* held = nullptr, RouteSearch* heldRing = nullptr) {
  Train* train = TrainOf(unit, held);
  if (!train) return Refusal::kNoPath;
  // TrainPathAvailable for the unit's train; a ring that needs no planning
  // is the ring read on.
  RouteSearch* r = heldRing && train == held ? heldRing : TrainRing(train);
  if (!TrainRingHasCellsAhead(*r, unit->ring_index)) {
    if (!TrainPlanPath(train)) return Refusal::kNoPath;
    r = TrainRing(train);
  }
  if (!r->allocated || r->count == 0 || !TrainRingHolds(train, unit->ring_index)) return Refusal::kNoPath;
  const int32_t next = Next(unit->ring_index);
  const bool lead = IsLead(unit, train);
  if (lead) {
    if (RingCellTaken(train, *r, next)) {
      TrainSetHalt(train, 1, 1, kHaltBlocked);
      return Refusal::kTaken;
    }
    TrainSetHalt(train, 0, 0, kHaltRunning);
    MapCell* cell = MapCellAt(r->xs[next], r->ys[next]);
    train->territory = cell->territory;
    if (!train->being_built && !unit->probe_depth) {
      train->maintenance -= 0.5f;
      train->water -= 1.2f;
      train->fuel_work += train->total_weight;
      train->sand = static_cast<float>(train->sand - std::fabs(TrainAverageGrade(train)) * 140.0);
      FlagStationOfCell(train, unit->x, unit->y);
      if (Station* station = StationAtTile(r->xs[next], r->ys[next])) {
        if (station->improvements & 0x400) train->sand = 100.0f;
        if (station->improvements & 0x800) train->water = 100.0f;
        if (station->improvements & 0x200000) train->maintenance = 100.0f;
      }
    }
    SetLine(&r->flags[next], TrainTrackLineFor(unit, r->xs[next], r->ys[next], r->back[next]));
  } else {
    ClearanceCheck(unit, train);
  }
  LeaveCell(unit);
  unit->ring_index = static_cast<int16_t>(next);
  if (train->last_unit == static_cast<uint16_t>(unit->id) && !unit->probe_depth) {
    const int32_t ahead = (r->head - next + kPathRingSize) % kPathRingSize + 1;
    if (r->count > ahead + 8) {
      r->count = ahead + 8;
      TrainRingStore(train);
    }
  }
  TakeRingCell(unit, *r, next);
  if (lead && !unit->probe_depth) TrainEnterCell(train, unit->x, unit->y);
  JoinCell(unit);
  return Refusal::kNone;
}

Refusal EnterTracked(TrainUnit* unit, Train* held = nullptr, RouteSearch* heldRing = nullptr) {
  const Refusal refusal = EnterNext(unit, held, heldRing);
  if (refusal != Refusal::kNone) return refusal;
  Train* train = TrainOf(unit, held);
  if (IsLead(unit, train) && !unit->probe_depth && train->departed && train->trip_cells == 1) {
    train->departed = 0;
    TrainResetCellStats(train);
  }
  unit->clearance_x = unit->passed_x = unit->x;
  unit->clearance_y = unit->passed_y = unit->y;
  ClearanceCheck(unit, train);
  return Refusal::kNone;
}

bool TurnNotPassed(const TrainUnit* unit, const RouteSearch& r) {
  return unit->ring_index >= 0 && unit->ring_index < kPathRingSize && (r.flags[unit->ring_index] & kRouteFlagTurnBack) &&
         (unit->passed_x != unit->x || unit->passed_y != unit->y);
}

// The piece length a unit travels in its ring cell: half of a turn cell on
// the first pass.
int32_t TravelLength(const TrainUnit* unit, const RouteSearch& r) {
  const int32_t full = GetTrackPieceLength(unit->entry_side, unit->exit_side, unit->track_line) * kOne;
  return TurnNotPassed(unit, r) ? full / 2 : full;
}

// What a probe of the lead must not do for real: arrive.
bool ArrivesHere(const TrainUnit* unit, const Train* train) {
  if (!IsLead(unit, train) || unit->arrived) return false;
  if (train->current_stop < 0 || train->current_stop >= train->stop_count) return false;
  const RouteStop* stop = TrainGetStop(const_cast<Train*>(train), static_cast<uint32_t>(train->current_stop));
  if ((stop->flags & 0x08) || !StationIsLive(stop->station)) return false;
  const Station* station = GetStation(stop->station);
  return station->x == unit->x && station->y == unit->y;
}

// What a move that is not a trial leaves besides the position: the
// animation counters and the drawing position (or its inputs, see Move).
inline void MoveEnd(TrainUnit* unit, int32_t moved, DrawingInputs* drawing) {
  // Whole steps at once: the counters are unsigned, so adding the count wraps
  // exactly as stepping one by one did.
  uint32_t carry = unit->anim_a_carry + static_cast<uint32_t>(moved);
  unit->anim_a = static_cast<uint16_t>(unit->anim_a + carry / static_cast<uint32_t>(kAnimStepA));
  unit->anim_a_carry = carry % static_cast<uint32_t>(kAnimStepA);
  carry = unit->anim_b_carry + static_cast<uint32_t>(moved);
  unit->anim_b = static_cast<uint8_t>(unit->anim_b + carry / static_cast<uint32_t>(kAnimStepB));
  unit->anim_b_carry = carry % static_cast<uint32_t>(kAnimStepB);
  if (drawing)
    *drawing = DrawingInputsOf(unit);
  else
    UpdateDrawingPosition(unit);
}

// Move's way from the piece's end on (length the piece's, reached by the
// distance): out of line, so that the moves within a piece keep few
// registers. r is the train's ring (TrainRing): entering a cell, planning
// included, keeps it in step with the record. A trial (the lead probe, which
// restores the unit afterwards) leaves out what only the restored unit would
// keep: the animation counters and drawing position.
[[gnu::noinline]] int32_t MoveOn(TrainUnit* unit, Train* train, RouteSearch* r, int32_t length, int32_t distance,
                                 Refusal* refusal, bool trial, DrawingInputs* drawing) {
  int32_t moved = 0;
  for (int32_t n = 0; distance > 0 && unit->position + distance >= length; ++n) {
    if (n > 4 * kPathRingSize) {  // a ring of path ends only: stand at the end
      distance = 0;
      break;
    }
    const int32_t rest = length - unit->position;
    if (TurnNotPassed(unit, *r)) {
      if (ArrivesHere(unit, train)) {
        if (!unit->probe_depth) {
          TrainUnloadAtStop(train);
          unit->arrived = 1;
        }
        *refusal = Refusal::kArrived;
        return moved;
      }
      unit->arrived = 0;
      const Refusal why = EnterTracked(unit, train, r);
      if (why != Refusal::kNone) {
        *refusal = why;
        moved += rest;
        unit->position = length;
        distance = 0;
        break;
      }
      moved += rest;
      distance -= rest;
      unit->position = length;
      length = TravelLength(unit, *r);
      continue;
    }
    const Refusal why = EnterNext(unit, train, r);
    if (why != Refusal::kNone) {
      *refusal = why;
      moved += length - 1 - unit->position;
      unit->position = length - 1;
      distance = 0;
      break;
    }
    if (unit->arrived && NetGetCommonVersion() >= 9005) unit->arrived = 0;
    moved += rest;
    distance -= rest;
    const uint16_t flags = r->flags[unit->ring_index];
    const int32_t old = unit->position;
    length = TravelLength(unit, *r);
    unit->position = (flags & kTurnAndEnd) == kRouteFlagPathEnd ? old : 0;
    unit->piece_length = length;
  }
  if (distance > 0) {
    unit->position += distance;
    moved += distance;
  }
  unit->piece_length = length;
  if (trial) return moved;
  MoveEnd(unit, moved, drawing);
  return moved;
}

// The movement rules without running smoke; the refusal met, if any. The
// caller gives the train's ring and the length the unit travels in its piece
// (TravelLength). With drawing given, the drawing position's inputs are kept
// there instead of computed: only the last of several moves in a row shows,
// and nothing in the simulation reads the position.
inline int32_t Move(TrainUnit* unit, Train* train, RouteSearch* r, int32_t length, int32_t distance, Refusal* refusal,
                    DrawingInputs* drawing) {
  if (distance > 0 && unit->position + distance >= length)
    return MoveOn(unit, train, r, length, distance, refusal, false, drawing);
  // Within the piece: no cell entered, nothing met.
  const int32_t moved = distance > 0 ? distance : 0;
  unit->position += moved;
  unit->piece_length = length;
  MoveEnd(unit, moved, drawing);
  return moved;
}

// What the puffs of one unit's batch share while the unit stands still: the
// cell list's place of the last one, and the last start point worked out.
struct PuffRun {
  CellObjectRun cells;
  bool placed = false;
  int32_t along = 0, x = 0, y = 0, sx = 0, sy = 0;
};
void MakePuff(TrainUnit* unit, const Train* train, const VehicleType& type, uint32_t minute, PuffRun* run);

// A unit's train, that train's ring and the length the unit travels in its
// piece (TravelLength), as found for the unit; length -1 when not found.
struct UnitPiece {
  const Train* train = nullptr;
  RouteSearch* ring = nullptr;
  int32_t length = -1;
  bool FoundFor(const Train* t) const { return length >= 0 && train == t; }
};

// The moves of one step, the drawing position's inputs kept in drawing. The
// unit's piece is looked up unless known (nothing has changed it since).
int32_t Advance(TrainUnit* unit, Train* held, int32_t distance, Refusal* refusal, DrawingInputs* drawing,
                const UnitPiece& known = UnitPiece{}) {
  *refusal = Refusal::kNone;
  if (!unit->placed) {
    TrainUnitStep(unit, -1, -1, unit->ring_index);
    return distance;
  }
  Train* train = TrainOf(unit, held);
  if (!train || distance < 0) return 0;
  int32_t moved = 0;
  const VehicleType& type = TypeOf(unit);
  // The ring and the piece length the unit travels, while known (-1: to be
  // looked up). Puffs and moves within the piece change neither.
  const bool isKnown = known.FoundFor(train);
  RouteSearch* r = isKnown ? known.ring : nullptr;
  int32_t length = isKnown ? known.length : -1;
  if (type.smoke && train->distance_per_minute != 0 && !unit->probe_depth) {
    while (distance > static_cast<int32_t>(unit->puff_distance)) {
      const int32_t step = static_cast<int32_t>(unit->puff_distance);
      int32_t done;
      if (!g_TrainPlainPuffSteps && step >= 0 && unit->placed && TypeOf(unit).smoke &&
          train->distance_per_minute != 0 && !unit->probe_depth &&
          unit->position + step < (length >= 0 ? length : (length = TravelLength(unit, *(r = TrainRing(train)))))) {
        // A step that stays on the piece, as the step below takes it: its
        // puff, then a move that enters no cell and meets nothing. Neither
        // changes what the piece length is found from.
        MakePuff(unit, train, TypeOf(unit), train->step_start_minute, nullptr);
        unit->puff_distance = kPuffDistance;
        unit->position += step;
        unit->piece_length = length;
        MoveEnd(unit, step, drawing);
        done = step;
      } else {
        done = Advance(unit, train, step, refusal, drawing);
        length = -1;
      }
      train->step_start_minute += static_cast<uint32_t>(done / train->distance_per_minute);
      moved += done;
      distance -= step;
      if (*refusal != Refusal::kNone || done < step) return moved;
    }
    if (distance == static_cast<int32_t>(unit->puff_distance)) {
      MakePuff(unit, train, type, train->step_start_minute, nullptr);
      unit->puff_distance = kPuffDistance;
    } else {
      unit->puff_distance -= static_cast<uint32_t>(distance);
    }
  }
  if (length < 0) {
    r = TrainRing(train);
    length = TravelLength(unit, *r);
  }
  return moved + Move(unit, train, r, length, distance, refusal, drawing);
}

}  // namespace

void TrainUnitInit(TrainUnit* unit, uint32_t unitId, uint32_t trainId, int32_t vehicleType, int32_t x, int32_t y,
                   int32_t ringIndex) {
  *unit = TrainUnit{};
  unit->id = static_cast<int16_t>(unitId);
  unit->vehicle_type = static_cast<uint8_t>(ClampVehicleType(vehicleType));
  unit->train = static_cast<int16_t>(trainId);
  unit->clearance = TypeOf(unit).kind == kVehicleCar ? 1 : 0;
  unit->clearance_x = unit->clearance_y = -1;
  unit->passed_x = unit->passed_y = -1;
  unit->ring_index = static_cast<int16_t>(ringIndex);
  unit->serial = g_TrainUnitSerial++;
  Train* train = GetTrain(trainId);
  unit->prev = static_cast<uint16_t>(train->last_unit);
  unit->next = 0;
  if (TrainUnit* last = UnitOrNull(train->last_unit)) {
    last->next = static_cast<uint16_t>(unitId);
    train->last_unit = unitId;
    TrainUnitStep(unit, x, y, ringIndex);
  } else {
    unit->prev = 0;
    train->lead_unit = train->last_unit = unitId;
    if (x != -1) TrainUnitStep(unit, x, y, ringIndex);
  }
  TrainUnitAcquireImages(unit);
}

void TrainUnitStep(TrainUnit* unit, int32_t x, int32_t y, int32_t ringIndex) {
  Train* train = TrainOf(unit);
  if (!train || unit->placed) return;
  if (IsLead(unit, train))
    PlaceLead(unit, train, x, y, ringIndex);
  else
    PlaceFollower(unit, train);
}

namespace {

// A step of no distance (the move of no minutes that ends a span across a
// day end) enters no cell, and with no distance a minute no puff is due;
// with each animation carry below a whole step the counters stand. Of the
// whole way only the piece length and the drawing position are written, as
// they are here; false where the whole way must be taken. Out of line: the
// steps of real distances do not pay for it. The unit's piece is looked up
// unless known (nothing has changed it since).
[[gnu::noinline]] bool AdvanceByNothing(TrainUnit* unit, Train* held, const UnitPiece& known) {
  if (!unit->placed || unit->anim_a_carry >= static_cast<uint32_t>(kAnimStepA) ||
      unit->anim_b_carry >= static_cast<uint32_t>(kAnimStepB))
    return false;
  Train* train = TrainOf(unit, held);
  if (!train) return true;
  if (train->distance_per_minute != 0 && !unit->probe_depth && TypeOf(unit).smoke) return false;
  unit->piece_length = known.FoundFor(train) ? known.length : TravelLength(unit, *TrainRing(train));
  UpdateDrawingPosition(unit);
  return true;
}

}  // namespace

int32_t TrainUnitAdvance(TrainUnit* unit, int32_t distance) { return TrainUnitAdvanceIn(nullptr, unit, distance); }

namespace {

int32_t AdvanceUnit(Train* train, TrainUnit* unit, int32_t distance, const UnitPiece& known) {
  if (distance == 0 && AdvanceByNothing(unit, train, known)) return 0;
  Refusal refusal;
  DrawingInputs drawing;
  const int32_t moved = Advance(unit, train, distance, &refusal, &drawing, known);
  if (drawing.pending) ApplyDrawingPosition(unit, drawing);
  return moved;
}

// TrainLeadProbeIn; a probe that ends inside the lead's piece, having
// changed nothing, gives the piece it found in piece.
int32_t LeadProbe(Train* held, TrainUnit* lead, int32_t distance, int32_t* outIndex, UnitPiece* piece) {
  Train* train = TrainOf(lead, held);
  if (!train || !lead->placed) {
    if (outIndex) *outIndex = lead->ring_index;
    return 0;
  }
  const int32_t half = HalfLength(lead);
  const int32_t trial = distance + half;
  Refusal refusal = Refusal::kNone;
  int32_t moved, reached;
  // Most probes end inside the lead's piece: no cell is entered, so the
  // trial moves the whole distance and nothing needs restoring.
  RouteSearch* r = nullptr;
  int32_t length = 0;
  if (trial <= 0 || lead->position + trial < (length = TravelLength(lead, *(r = TrainRing(train))))) {
    moved = trial > 0 ? trial : 0;
    reached = lead->ring_index;
    if (piece && r) *piece = {train, r, length};
  } else {
    // The trial reaches the piece's end: the way on from there.
    const TrainUnit saved = *lead;
    ++lead->probe_depth;
    moved = MoveOn(lead, train, r, length, trial, &refusal, true, nullptr);
    reached = lead->ring_index;
    *lead = saved;
  }
  // The probe tests the front, but the lead arrives by its centre: the
  // arrival stops the lead's own advance, so the probe lets it go on.
  if (refusal == Refusal::kArrived) moved = distance + half;
  if (refusal == Refusal::kNoPath) TrainSetHalt(train, 1, 0, kHaltCannotGoOn);
  // The index reached is asked for only by some callers; the ring lookup
  // it takes repeats what the trial's lookups did.
  if (outIndex) {
    const RouteSearch* r = TrainRing(train);
    if (train->claimed_front >= 0 && r->allocated &&
        CircularLess(train->claimed_front, reached, r->head < 0 ? 0 : r->head, 0, kPathRingSize))
      reached = train->claimed_front;
    *outIndex = reached;
  }
  return moved > half ? moved - half : 0;
}

}  // namespace

int32_t TrainUnitAdvanceIn(Train* train, TrainUnit* unit, int32_t distance) {
  return AdvanceUnit(train, unit, distance, UnitPiece{});
}

int32_t TrainLeadProbe(TrainUnit* lead, int32_t distance, int32_t* outIndex) {
  return TrainLeadProbeIn(nullptr, lead, distance, outIndex);
}

int32_t TrainLeadProbeIn(Train* held, TrainUnit* lead, int32_t distance, int32_t* outIndex) {
  return LeadProbe(held, lead, distance, outIndex, nullptr);
}

void TrainAdvanceUnits(Train* train, int32_t distance, uint32_t stepStart) {
  // The lead's piece as the probe found it serves the lead's move, the first.
  UnitPiece piece;
  if (TrainUnit* lead = UnitOrNull(train->lead_unit)) distance = LeadProbe(train, lead, distance, nullptr, &piece);
  train->step_start_minute = stepStart;
  const uint32_t leadId = train->lead_unit;
  ForEachTrainUnit(train, [&](TrainUnit* unit) {
    const int32_t moved = AdvanceUnit(train, unit, distance, piece);
    piece = UnitPiece{};
    if (static_cast<uint16_t>(unit->id) == leadId && moved != distance) distance = moved;
    return true;
  });
}

int32_t TrainUnitEnterNextCell(TrainUnit* unit) { return EnterNext(unit) == Refusal::kNone ? 1 : 0; }
int32_t TrainUnitEnterCellTracked(TrainUnit* unit) { return EnterTracked(unit) == Refusal::kNone ? 1 : 0; }

void TrainUnitTakeOffMap(TrainUnit* unit) {
  if (unit->placed) LeaveCell(unit);
  unit->placed = 0;
}

void TrainRemoveUnit(Train* train, uint32_t unitId) {
  TrainUnit* unit = UnitOrNull(unitId);
  if (!unit) return;
  if (TrainUnit* next = UnitOrNull(unit->next)) next->prev = unit->prev;
  if (TrainUnit* prev = UnitOrNull(unit->prev)) prev->next = unit->next;
  if (train->lead_unit == unitId) train->lead_unit = unit->next;
  if (train->last_unit == unitId) train->last_unit = unit->prev;
  if (unit->placed) {
    if (MapCell* cell = MapCellOnMap(unit->x, unit->y)) CellObjectRemove(*cell, kCellObjectTrainUnit, unitId);
    unit->placed = 0;
  }
  const uint32_t lot = unit->cargo_lot;
  if (lot && CargoLotIsLive(lot)) {
    const uint32_t pickup = GetCargoLot(lot)->pickup_station;
    if (TrainIsStopped(train) && train->last_station == pickup && StationIsLive(pickup)) {
      unit->cargo_lot = 0;
      GetCargoLot(lot)->carrier = 0;
      StationExpireCargoLot(GetStation(pickup), lot);
    } else {
      DeleteCargoLot(lot);
    }
  }
  DeleteTrainUnit(unitId);
}

void TrainLiftFromMap(Train* train) {
  int32_t steps = 0;
  for (TrainUnit* unit = UnitOrNull(train->lead_unit); unit && steps < 0x10000; unit = UnitOrNull(unit->next), ++steps)
    TrainUnitTakeOffMap(unit);
  TrainUpdateOccupancy(train, -1, -1);
  train->on_map = 0;
}

double TrainAverageGrade(const Train* train) {
  if (!train->on_map) return 0.0;
  TrainGradeSum grades;
  const bool fixed = FixedConsistOption();
  const TrainUnit* unit = UnitOrNull(train->lead_unit);
  for (int k = 0; unit && k < 2; ++k, unit = UnitOrNull(unit->next))
    if (unit->placed) grades.Add(unit, fixed);
  return grades.Average();
}

int32_t TrainCountPlacedUnits(const Train* train) {
  int32_t n = 0, steps = 0;
  for (const TrainUnit* unit = UnitOrNull(train->lead_unit); unit && steps < 0x10000; unit = UnitOrNull(unit->next), ++steps)
    if (unit->placed) ++n;
  return n;
}

namespace {

float RandomRate(int lo, int hi, float scale) { return static_cast<float>(RandomRangeLibc(lo, hi)) / scale; }

// The engine model's smoke style.
uint8_t PuffImage(const VehicleType& type) {
  const int model = type.engineModel;
  return static_cast<uint8_t>(model >= 0 && model < kEngineModelCount ? g_EngineModels[model].smokeStyle & 0xFF : 0);
}

// Where a puff at a distance along the unit's piece starts: the unit's cell,
// or the neighbour the point lies in when that is on the map; the sub-cell
// point relative to that cell, unclamped.
[[gnu::always_inline]] inline void PuffPlace(const TrainUnit* unit, int32_t along, int32_t* x, int32_t* y, int32_t* sx, int32_t* sy) {
  int32_t heading = 0;
  GetPositionOnTrackPiece(unit->entry_side, unit->exit_side, FixedWholeFloor(along), unit->track_line, sx, sy, &heading);
  *x = unit->x, *y = unit->y;
  const int32_t dx = *sx < 0 ? -1 : *sx > 63 ? 1 : 0, dy = *sy < 0 ? -1 : *sy > 63 ? 1 : 0;
  if ((dx || dy) && MapCellOnMap(*x + dx, *y + dy)) {
    *x += dx;
    *y += dy;
    *sx -= dx * 64;
    *sy -= dy * 64;
  }
}

// The puff of a unit on the map comes from its chimney.
int32_t ChimneyAlong(const TrainUnit* unit, const VehicleType& type) {
  return unit->position + (type.centreOffset + type.chimneyOffset) * kOne;
}

// A running engine's puff with no smoke images to show (headless play) ends
// at its first update, whatever its draws: what remains of it is its four
// draws (their values unused) and its traces in the pools and on its cell.
bool PuffEndsAtOnce(const Train* train) {
  return !train->broken_down && !train->crashed && EffectParticlesEndAtOnce();
}

// `count` such puffs of a unit on the map, one after another: the unit stands
// still meanwhile, so they all start on one cell.
void PuffsEndingAtOnce(const TrainUnit* unit, const VehicleType& type, uint32_t count) {
  int32_t x, y, sx, sy;
  PuffPlace(unit, ChimneyAlong(unit, type), &x, &y, &sx, &sy);
  for (uint32_t n = 0; n < count; ++n) LibcRandomSkip(4);
  EffectParticlesEndAtOnceOn(x, y, count);
}

void SmokeAtInterval(TrainUnit* unit, const Train* train, const VehicleType& type, int32_t interval) {
  const uint32_t now = g_GameState.clock;
  if (interval < 1) interval = 1;
  if (now >= 3000 && unit->last_puff_minute < now - 3000) unit->last_puff_minute = now - 3000;
  if (unit->last_puff_minute + static_cast<uint32_t>(interval) >= now) return;  // nothing due
  if (MapCellOnMap(unit->x, unit->y) && PuffEndsAtOnce(train)) {
    const uint32_t step = static_cast<uint32_t>(interval);
    uint32_t count = 0;
    if (now <= UINT32_MAX - step) {
      // The puffs due: every k >= 1 with last + k * step < now (nothing
      // wraps on the way), at most 3001.
      count = (now - unit->last_puff_minute - 1) / step;
      if (count > 3001) count = 3001;
      unit->last_puff_minute += count * step;
    } else {
      for (; unit->last_puff_minute + step < now && count < 3001; ++count) unit->last_puff_minute += step;
    }
    PuffsEndingAtOnce(unit, type, count);
    return;
  }
  // Only the puffs change the cells' lists meanwhile: each lists its node
  // after the one before on the same cell.
  PuffRun run;
  for (int32_t n = 0; unit->last_puff_minute + static_cast<uint32_t>(interval) < now && n < 3001; ++n) {
    unit->last_puff_minute += static_cast<uint32_t>(interval);
    MakePuff(unit, train, type, unit->last_puff_minute, &run);
  }
}

}  // namespace

void TrainUnitEmitSmoke(TrainUnit* unit) { TrainUnitEmitSmokeIn(nullptr, unit); }

void TrainUnitEmitSmokeIn(Train* held, TrainUnit* unit) {
  const Train* train = TrainOf(unit, held);
  if (!train || !unit->placed) return;
  const VehicleType& type = TypeOf(unit);
  if (train->broken_down || train->crashed) {
    if (!IsLead(unit, train)) return;
    int32_t interval = type.length ? SaturateToInt(50.0 / type.length * 100.0) : 30;
    if (interval < 30) interval = 30;
    if (train->crashed) interval = SaturateToInt(interval * 0.7);
    SmokeAtInterval(unit, train, type, interval);
  } else if (type.smoke) {
    const int model = type.engineModel;
    if (model < 0 || model >= kEngineModelCount) return;
    SmokeAtInterval(unit, train, type, g_EngineModels[model].smokeInterval);
  }
}

namespace {
// TrainUnitMakePuff for a caller that has the unit's train and type at hand.
// A batch (run given) never has puffs that end at once: SmokeAtInterval
// makes those its own way before.
void MakePuff(TrainUnit* unit, const Train* train, const VehicleType& type, uint32_t minute, PuffRun* run) {
  if (!MapCellOnMap(unit->x, unit->y)) return;
  if (PuffEndsAtOnce(train)) {
    PuffsEndingAtOnce(unit, type, 1);
    return;
  }
  const bool hurt = train->broken_down || train->crashed;
  const uint8_t image = PuffImage(type);
  const int32_t chimney = ChimneyAlong(unit, type);
  int32_t along = chimney;
  if (hurt)
    along = unit->position + SaturateToInt(RandomRangeLibc(-(type.length / 2), type.length / 2) * 0.7) * kOne;
  int32_t x, y, sx, sy;
  if (run && run->placed && run->along == along) {
    x = run->x, y = run->y, sx = run->sx, sy = run->sy;
  } else {
    PuffPlace(unit, along, &x, &y, &sx, &sy);
    if (run) *run = PuffRun{run->cells, true, along, x, y, sx, sy};
  }
  EffectParticle p{};
  p.kind = 1;
  p.frame = 255;
  p.image = image;
  p.x = static_cast<uint16_t>(x);
  p.y = static_cast<uint16_t>(y);
  p.start_sub_x = static_cast<int8_t>(sx < 0 ? 0 : sx > 63 ? 63 : sx);
  p.start_sub_y = static_cast<int8_t>(sy < 0 ? 0 : sy > 63 ? 63 : sy);
  p.start_height = type.smokeHeight;
  p.made_minute = minute;
  p.rate_x = RandomRate(-200, 200, 100.0f);
  p.rate_y = RandomRate(-200, 200, 100.0f);
  p.rate_height = 2.0f * static_cast<float>(RandomRangeLibc(25, 35));
  p.rate_frames = RandomRate(35, 50, 10.0f);
  if (train->crashed) {
    if (RandomRangeLibc(0, 100) < 30) {
      p.kind = 2;
      p.image = 8;
      p.start_height = static_cast<uint16_t>(RandomRangeLibc(0, 8));
      p.rate_x = p.rate_y = 0.0f;
      p.rate_height *= 0.2f;
    } else {
      p.image = 6;
      p.start_height = static_cast<uint16_t>(RandomRangeLibc(8, 16));
    }
  } else if (train->broken_down) {
    p.image = 6;
    p.start_height = 0;
    p.rate_height *= 0.8f;
    p.rate_frames *= 0.8f;
  }
  EffectParticleCreate(p, run ? &run->cells : nullptr);
}
}  // namespace

void TrainUnitMakePuff(TrainUnit* unit, uint32_t minute) {
  if (const Train* train = TrainOf(unit)) MakePuff(unit, train, TypeOf(unit), minute, nullptr);
}

int TrainUnitLoadCargo(TrainUnit* unit, Station* station) {
  if (FixedConsistOption() || unit->cargo_lot) return 0;
  Train* train = TrainOf(unit);
  int kind = static_cast<uint8_t>(TypeOf(unit).cargo);
  if (kind >= kStationCargoKinds || !train) return 0;  // also 44 and 45, which never load
  if (g_CargoTypes[kind].groupFlag) {
    // A folded group takes whichever of its kinds waits here and is wanted
    // along the route, from a random one on; else the group's last kind.
    const int start = Random(0, 5);
    int chosen = 42;
    for (int k = 0; k < 6; ++k) {
      const int candidate = 36 + (start + k) % 6;
      if (station->waiting[candidate] && TrainWantsCargo(train, candidate)) {
        chosen = candidate;
        break;
      }
    }
    TrainUnitReleaseImages(unit);
    unit->vehicle_type = static_cast<uint8_t>(ClampVehicleType(CarTypeForCargo(chosen)));
    TrainUnitAcquireImages(unit);
    kind = chosen;
  }
  if (!station->waiting[kind]) return 0;
  const uint32_t lot = StationTakeCargoLot(station, kind, static_cast<uint16_t>(unit->id));
  if (!lot) return 0;
  unit->cargo_lot = lot;
  return 1;
}

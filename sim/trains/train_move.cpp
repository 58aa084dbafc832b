#include "sim/trains/train_move.h"

#include "platform/core/strutil.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/route_stop.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_incidents.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_loading.h"
#include "sim/trains/train_memo.h"
#include "sim/trains/train_path.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_speed.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/train_units.h"
#include "sim/trains/train_unload.h"
#include "sim/trains/vehicle_type.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/track/track.h"
#include "world/track/track_drawing.h"
#include "world/track/track_route.h"
#include "world/state/view_notify.h"

namespace {

constexpr int32_t kOne = 65536;
constexpr int kApproachModifier = 46;  // and 47 + engine class
constexpr uint8_t kPriorityOutOfService = 20;
constexpr uint8_t kPriorityOwnTrack = 4;
constexpr float kSlowSettingPercent = 65.0f;
constexpr int kCargoNone = 127;
// A stop's loops settle in a few rounds; a damaged record must not spin.
constexpr int kMaxStopRounds = 16;

TrainUnit* LeadOf(const Train* train) {
  return train->lead_unit && TrainUnitIsLive(train->lead_unit) ? GetTrainUnit(train->lead_unit) : nullptr;
}

// Minutes over which the speed closes in on its target, at least 1.
// The model is the train's (TrainGetEngineModel), as the target speed found it.
int32_t ApproachLimit(const Train* train, int32_t model, int32_t target, int slow, const ModifierHolders& holders,
                      const MemoModifierInputs& inputs) {
  const EngineModel* m = model >= 0 && model < kEngineModelCount ? &g_EngineModels[model] : nullptr;
  int32_t t = m ? SaturateToInt(static_cast<double>(m->accelerationTime) * 1440.0) : 0;
  if (target < train->speed) t = slow ? t / 16 : t / 2;
  if (train->broken_down || train->crashed) t /= 2;
  const int classKind = kApproachModifier + 1 + (m ? m->engineClass : 0);
  // The limit is a function of t and the entries of the two kinds alone.
  TrainMemo* memo = TrainMemoOf(train->id);
  int32_t key[kApproachMemoInputs];
  if (memo) {
    key[0] = t;
    key[1] = inputs.present;
    PutModifierEntries(key + 2, inputs.tables, kApproachModifier);
    PutModifierEntries(key + 4, inputs.tables, classKind);
    int32_t l;
    if (memo->approach.Find(key, &l)) return l;
  }
  double mod = RateModifierOf(holders, kApproachModifier) * RateModifierOf(holders, classKind);
  if (mod < 0.1) mod = 0.1;
  int32_t l = SaturateToInt(static_cast<float>(t - t / 4) / static_cast<float>(mod));
  if (l < 1) l = 1;  // large modifiers would make it 0
  if (memo) memo->approach.Store(key, l);
  return l;
}

// Option A of a station stop: 1 wants half the cars loaded (rounded up), 2
// all of them. Cars of kinds 44 and 45 and engines do not count.
bool WaitsForLoad(const Train* train, const RouteStop* stop) {
  if (StopIsWaypoint(stop) || !stop->station || TrainStationUnderLead(train) != stop->station)
    return false;
  const int option = StopOptionA(stop);
  if (option != 1 && option != 2) return false;
  int32_t cars = 0, loaded = 0;
  ForEachTrainUnit(train, [&](TrainUnit* unit) {
    const int kind = TrainUnitCargoKind(unit);
    if (kind != kCargoNone && kind != 44 && kind != 45) ++cars;
    if (unit->cargo_lot) ++loaded;
    return true;
  });
  const int32_t need = option == 1 ? (cars + 1) / 2 : cars;
  return loaded < need;
}

// Whether a halted train's wait ended before its last tick: only then does
// its stop procedure go on.
bool StopWaitOver(const Train* train) {
  return train->wait_until && train->last_tick_minute > train->wait_until;
}

// The stop procedure of a halted train whose wait is over: customs end,
// unloading, consist change, loading, the load rule and departure. True when
// the train departs, with the minutes since its wait ended.
bool RunStop(Train* train, uint32_t now, uint32_t* elapsed) {
  for (int round = 0; round < kMaxStopRounds; ++round) {
    if (!StopWaitOver(train)) return false;
    const uint8_t state = train->halt_state;
    if (state == 9) {
      train->wait_until = 0;
      TrainFinishUnloading(train);
      continue;
    }
    if (state == 2) {
      TrainChangeConsist(train);
      continue;
    }
    if (state == 3 || state == 4 || state == 6) {
      TrainLoadCarsAtStop(train);
      if (!StopWaitOver(train) || !TrainCurrentStop(train)) return false;
    }
    const RouteStop* stop = TrainCurrentStop(train);
    if (stop && WaitsForLoad(train, stop)) {
      train->halt_state = kHaltWaitingForLoad;
      return false;
    }
    if (!TrainTryDepart(train)) return false;
    *elapsed = now - train->wait_until;
    train->wait_until = 0;
    TrainDepart(train);
    return true;
  }
  return false;
}

}  // namespace

void TrainTickState(Train* train, uint32_t now) {
  if ((train->broken_down || train->out_of_service) && train->repair_until <= now) {
    train->broken_down = 0;
    train->out_of_service = 0;
    TrainSetRunMode(train, train->run_mode);
  }
  if (train->wait_until && train->wait_until > now) {
    train->last_tick_minute = now;
    return;
  }
  // A halted train whose stop procedure would not go on (its wait not over,
  // or none) stands: the speed it aims for is not needed.
  if (train->halted && !StopWaitOver(train)) {
    train->speed = 0;
    train->last_tick_minute = now;
    return;
  }
  int slow = 0;
  // Nothing between the two changes a pool: the holders are found once.
  const ModifierHolders holders = FindModifierHolders(static_cast<int32_t>(train->owner), 0, train->territory);
  const MemoModifierInputs inputs = MemoModifierInputsOf(holders);
  int32_t model = -1;
  const int32_t target = TrainTargetSpeedWith(train, &slow, holders, &model, &inputs);
  // A running train already at its target keeps its speed whatever the
  // limit (the change is 0), so the limit is looked up only where it counts.
  const bool atTarget = !train->halted && target == train->speed;
  const int32_t limit = atTarget ? 1 : ApproachLimit(train, model, target, slow, holders, inputs);
  uint32_t elapsed = 0;
  bool update = !atTarget;
  if (!train->halted) {
    elapsed = train->last_tick_minute ? now - train->last_tick_minute : 0;
  } else {
    train->speed = 0;
    update = RunStop(train, now, &elapsed);
  }
  if (update) {
    const int32_t step = elapsed < static_cast<uint32_t>(limit) ? static_cast<int32_t>(elapsed) : limit;
    const float change = static_cast<float>(static_cast<int64_t>(target) - train->speed) * static_cast<float>(step) /
                         static_cast<float>(limit);
    train->speed = SaturateToInt(static_cast<double>(train->speed) + SaturateToInt(change));
  }
  train->last_tick_minute = now;
}

int32_t TrainTryDepart(Train* train) {
  if ((train->halt_state == kHaltCannotGoOn && train->no_route) || train->run_mode == 0 || train->stop_count == 0)
    return 0;
  if (TrainClaimedCellsBlocked(train)) {
    train->halt_state = kHaltBlocked;
    return 0;
  }
  RouteSearch* ring = TrainRing(train);
  if (train->halt_detail && ring->allocated && train->claimed_front >= 0 && train->claimed_front != ring->head) {
    const int32_t next = (train->claimed_front + 1) % kPathRingSize;
    MapCell* cell = MapCellOnMap(ring->xs[next], ring->ys[next]);
    if (!cell || TrackTileBlocksTrain(cell, train, ring->back[next], ring->forward[next])) {
      train->halt_state = kHaltBlocked;
      return 0;
    }
  }
  TrainSetHalt(train, 0, 0, kHaltRunning);
  if (train->halt_state != kHaltRunning) return 0;
  if (TrainUnit* lead = LeadOf(train)) TrainLeadProbeIn(train, lead, kOne, nullptr);
  return 1;
}

void TrainMove(Train* train, uint32_t minutes, int update) {
  const uint32_t clock = g_GameState.clock;
  if (train->crashed && clock >= train->repair_until) {
    TrainDeleteById(train->id);
    return;
  }
  bool placed = train->on_map != 0;
  if (!placed && train->stop_count) {
    TrainChangeConsist(train);
    if (TrainUnit* lead = LeadOf(train)) TrainUnitStep(lead, -1, -1, 0);
    TrainUpdatePowerFlag(train);
    placed = train->on_map != 0;
  }
  if (placed) {
    if (update) TrainTickState(train, clock);
    bool move = true;
    if (train->halted) {
      move = train->wait_until == 0 && TrainTryDepart(train);
    } else if (train->run_mode == 0) {
      TrainSetHalt(train, 1, 0, kHaltRunMode0);
      move = false;
    }
    if (move) {
      const float distance = static_cast<float>(static_cast<double>(train->speed) / 1600.0 * minutes);
      int32_t d = SaturateToInt(distance);
      train->distance_per_minute = minutes ? d / static_cast<int32_t>(minutes) : 0;
      TrainAdvanceUnits(train, d, clock - minutes);
    }
    TrainUpdateClaimedRange(train);
    if (train->speed > 0 && !train->halted) TrainIncidentRoll(train);
    ForEachTrainUnit(train, [train](TrainUnit* unit) {
      TrainUnitEmitSmokeIn(train, unit);
      return true;
    });
  }
  train->step_start_minute = 0;
  if (g_RoutesNeedValidation) TrainsValidateAllRoutes();
}

void TrainEnterCell(Train* train, int32_t x, int32_t y) {
  if (x == train->last_cell_x && y == train->last_cell_y) return;
  ++train->incident_cells;
  ++train->trip_cells;
  train->last_cell_x = static_cast<int16_t>(x);
  train->last_cell_y = static_cast<int16_t>(y);
  MapCell* cell = MapCellOnMap(x, y);
  TrackPiece* piece = cell && TrackPieceIsLive(cell->track_piece) ? GetTrackPiece(cell->track_piece) : nullptr;
  if (piece) {
    piece->traffic_life += train->total_weight;
    piece->traffic_year += train->total_weight;
    if (!(piece->flags & kTrackPassed)) {
      piece->flags |= kTrackPassed;
      if (StationMapOption(2)) {
        RepaintHold hold;
        UpdateTrackTilesInRect(x - 1, y - 1, x + 1, y + 1, 0);
        g_ViewNotify.InvalidateMapRect(x - 1, y - 1, x + 1, y + 1);
      }
    }
  }
  TrainUpdateEffectiveMode(train);
  if (piece && piece->owner != train->owner) {
    for (int i = 0; i < train->foreign_owner_count && i < 4; ++i) {
      if (train->foreign_owners[i] == piece->owner) {
        ++train->foreign_cells[i];
        return;  // counted once, for that owner only
      }
    }
    if (train->foreign_owner_count < 4) {
      train->foreign_owners[train->foreign_owner_count] = piece->owner;
      train->foreign_cells[train->foreign_owner_count] = 1;
      ++train->foreign_owner_count;
    } else {
      ++train->own_track_cells;
    }
  } else if (piece) {
    ++train->own_track_cells;
  }
  if (train->broken_down || train->crashed || train->out_of_service) train->priority = kPriorityOutOfService;
  ++train->cells_this_month;
}

void TrainResetCellStats(Train* train) {
  train->foreign_owner_count = 0;
  train->trip_cells = 0;
  train->own_track_cells = 0;
  train->last_cell_x = -1;
  const TrainUnit* lead = LeadOf(train);
  if (lead && lead->placed) TrainEnterCell(train, lead->x, lead->y);
}

void TrainUpdateEffectiveMode(Train* train) {
  if (train->speed_setting <= kSlowSettingPercent) {
    train->priority = 0;
    return;
  }
  uint8_t priority = train->run_mode;
  if (train->last_cell_x != -1 && train->on_map && train->run_mode != 0) {
    const MapCell* cell = MapCellOnMap(train->last_cell_x, train->last_cell_y);
    if (cell && TrackPieceIsLive(cell->track_piece) && GetTrackPiece(cell->track_piece)->owner == train->owner)
      priority = static_cast<uint8_t>(priority + kPriorityOwnTrack);
  }
  train->priority = priority;
}

void TrainStepLeadUnit(Train* train, int32_t x, int32_t y, int32_t ringIndex) {
  if (TrainUnit* lead = LeadOf(train)) TrainUnitStep(lead, x, y, ringIndex);
}

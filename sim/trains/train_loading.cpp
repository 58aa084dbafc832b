/*
 * Handles a train's work at a stop: fitting its cars to the stop's list, filling them and leaving.
 * TrainChangeConsist either finds the cars right and loads at once, or swaps cars and leaves halt
 * state 6 so that loading comes later. TrainLoadCarsAtStop sets halt state 3 and extends
 * wait_until, the minute shared by both steps. A lot and its car name each other by id, so both
 * sides must change when a lot moves to another car.
 */
#include "sim/trains/train_loading.h"

#include <vector>

#include "economy/ownership/chairmanship.h"
#include "economy/company.h"
#include "sim/trains/ai_trains.h"
#include "sim/stations/cargo_lot.h"
#include "sim/stations/cargo_type.h"
#include "sim/trains/engine_model.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_path.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/train_units.h"
#include "sim/trains/train_unload.h"
#include "sim/trains/vehicle_type.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"

namespace {

constexpr int kCarNeverLoadsA = 44;
constexpr int kCarNeverLoadsB = 45;
constexpr uint8_t kHaltLoading = 3;
constexpr uint8_t kHaltConsistChanged = 6;

bool SpecialKind(int kind) { return kind == kCarNeverLoadsA || kind == kCarNeverLoadsB; }

// The car type of a car-list entry, or -1 when the kind is beyond the cargo
// table or no car of it runs this year: such entries are skipped.
int CarTypeForEntry(int kind) {
  if (kind >= kCargoTypeCount) return -1;
  const int type = CarTypeForCargo(kind);
  // The type found counts only if its table row really carries this kind; the clamp keeps the
  // lookup inside the table whatever type came back.
  return static_cast<uint8_t>(g_VehicleTypes[ClampVehicleType(type)].cargo) == kind ? type : -1;
}

uint32_t UnitId(const TrainUnit* unit) { return static_cast<uint16_t>(unit->id); }

// The station of the current stop when it is a station stop.
Station* CurrentStopStation(Train* train) {
  // Tested first because a current_stop of -1, as on a new train, would become a huge index in the
  // cast below.
  if (!TrainCurrentStop(train)) return nullptr;
  return TrainStopStation(train, static_cast<uint32_t>(train->current_stop));
}

}  // namespace

int32_t TrainWantsCargo(Train* train, int32_t kind) {
  const RouteStop* current = TrainCurrentStop(train);
  if (!current || kind < 0 || kind >= kStationCargoKinds) return 0;
  // At a waypoint this is 0, which matches no station's id, so no station is left out.
  const uint32_t here = StopIsWaypoint(current) ? 0 : current->station;
  const int32_t count = train->stop_count;
  // Starting at 1 leaves out the current stop: with four stops and current stop 2 the order is 3,
  // 0, 1.
  for (int32_t k = 1; k < count; ++k) {
    const Station* s = TrainStopStation(train, static_cast<uint32_t>((train->current_stop + k) % count));
    // A later stop at this same station does not count, since the cargo would be loaded and sold
    // in one place.
    if (!s || s->id == here || !s->demand[kind]) continue;
    if (s->price_level[kind] > 0 || !g_GameState.cargo_delivery) return 1;
  }
  return 0;
}

// Keeps the leading cars that already match the list and rebuilds everything from the first
// difference on. With cars A, B, C and the list A, C, car A stays, C and B come off and a new C is
// added: three changes. The old C's lot passes to the new one, and B's lot is deleted.
void TrainChangeConsist(Train* train) {
  if (!TrainCurrentStop(train)) {
    // Nothing to change to without a stop; the wait ends as after a change.
    train->halt_state = kHaltConsistChanged;
    return;
  }
  if (CompanyIsLive(train->owner) && !CompanyHasHumanChairman(GetCompany(train->owner))) AiAdjustStopConsist(train);
  // Read after the computer's choice; the stop array does not move meanwhile.
  const RouteStop* stop = TrainCurrentStop(train);
  std::vector<int> wanted;  // car types of the list
  for (int e = 0; stop && e < StopCarCount(stop); ++e) {
    const int type = CarTypeForEntry(stop->car_list[e]);
    if (type >= 0) wanted.push_back(type);
  }
  const int32_t n = static_cast<int32_t>(wanted.size());
  int32_t changes = 0;

  for (int32_t j = 0; j < n; ++j) {
    const TrainUnit* car = TrainNthCar(train, j + 1);
    if (car && car->vehicle_type == wanted[j]) continue;
    std::vector<uint32_t> aside;  // lots in the order their cars were removed
    // Taken from the back, so the numbers of the cars still to be removed do not shift.
    for (int32_t k = TrainCountCars(train, 0); k > j; --k) {
      TrainUnit* gone = TrainNthCar(train, k);
      if (!gone) break;
      if (gone->cargo_lot && CargoLotIsLive(gone->cargo_lot)) aside.push_back(uint32_t{gone->cargo_lot});
      // Detached first, so that the removal finds no lot on the car and the lot set aside survives
      // it.
      gone->cargo_lot = 0;
      TrainRemoveUnit(train, UnitId(gone));
      ++changes;
    }
    for (int32_t jj = j; jj < n; ++jj) {
      TrainUnit* added = TrainAddUnit(train, wanted[jj], -1, -1, 0);
      if (!added) break;
      ++changes;
      const int kind = TrainUnitCargoKind(added);
      // The first lot of the right kind is taken and struck from the list, so no lot ends up on
      // two cars.
      for (size_t a = 0; a < aside.size(); ++a) {
        if (GetCargoLot(aside[a])->kind != kind) continue;
        added->cargo_lot = aside[a];
        GetCargoLot(aside[a])->carrier = static_cast<uint16_t>(UnitId(added));
        aside.erase(aside.begin() + static_cast<std::ptrdiff_t>(a));
        break;
      }
    }
    // Lots whose kind found no new car are lost; the carrier is cleared first because that car is
    // gone.
    for (uint32_t lot : aside) {
      GetCargoLot(lot)->carrier = 0;
      DeleteCargoLot(lot);
    }
    break;
  }
  // Does its work when the first n cars all match and more follow. An empty list, with n at 0,
  // takes off every car.
  for (int32_t k = TrainCountCars(train, 0); k > n; --k) {
    const TrainUnit* extra = TrainNthCar(train, k);
    if (!extra) break;
    TrainRemoveUnit(train, UnitId(extra));
    ++changes;
  }

  // Set before loading, because TrainLoadCarsAtStop replaces it with 3 when a car takes cargo; if
  // none does, 6 stands.
  train->halt_state = kHaltConsistChanged;
  if (changes == 0) {
    TrainLoadCarsAtStop(train);
  } else {
    // Both bits are cleared and found again from the units now in the chain, since the last car of
    // either kind may have gone.
    uint8_t flags = static_cast<uint8_t>(train->flags & ~(kTrainHasCar44 | kTrainHasCar45));
    ForEachTrainUnit(train, [&](TrainUnit* unit) {
      const int kind = TrainUnitCargoKind(unit);
      if (kind == kCarNeverLoadsA) flags |= kTrainHasCar44;
      if (kind == kCarNeverLoadsB) flags |= kTrainHasCar45;
      return true;
    });
    train->flags = flags;
    // 0 means that no wait is running, so one starts at the last tick; a wait already running
    // keeps its end.
    if (train->wait_until == 0) train->wait_until = train->last_tick_minute;
    TrainRecomputeWeight(train);
    train->cached_load_minute = 0;
  }
  TrainUpdateClaimedRange(train);
}

// Does nothing unless the lead unit stands at the station of the current stop, so a train at a
// waypoint or elsewhere loads nothing.
void TrainLoadCarsAtStop(Train* train) {
  Station* s = CurrentStopStation(train);
  if (!s || TrainStationUnderLead(train) != s->id) return;
  uint32_t loaded = 0;
  // Every car but those of kinds 44 and 45, wherever they run in the train.
  ForEachTrainUnit(train, [&](TrainUnit* unit) {
    const int kind = TrainUnitCargoKind(unit);
    if (kind != kCargoNone && !SpecialKind(kind) && TrainUnitLoadCargo(unit, s)) ++loaded;
    return true;
  });
  if (loaded > 0) {
    if (train->wait_until == 0) train->wait_until = train->last_tick_minute;
    train->halt_state = kHaltLoading;
    // Added to any wait still running: an end of 500 with 12 minutes of work becomes 512. From 0
    // and a last tick of 480 it becomes 492.
    train->wait_until += TrainStationWorkMinutes(train, s, loaded);
  }
  train->cached_load_minute = 0;
  TrainRecomputeWeight(train);
}

// The departure is stamped even when there is no live lead unit or the sound is too faint to play;
// only the sound depends on them.
void TrainDepart(Train* train) {
  if (train->current_stop == 1) train->first_stop_departure = g_GameState.clock;
  if (TrainUnitIsLive(train->lead_unit)) {
    const TrainUnit* lead = GetTrainUnit(train->lead_unit);
    const int32_t volume = g_ViewNotify.GetSoundVolumeAt(lead->x, lead->y);
    const int32_t model = TrainGetEngineModel(train);
    if (volume > 5 && model >= 0 && model < kEngineModelCount) {
      // The model's own stop sound; the brakes heard on arrival are shared.
      const int row = g_EngineModels[model].arrivalSound;
      if (row < kSoundDescCount) g_ViewNotify.SfxPlay(row, 0, volume, -1, 0);
    }
  }
  train->departed = 1;
  train->departure_minute = g_GameState.clock;
}

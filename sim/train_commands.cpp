// The settings are stored. Until train movement and the train screens
// exist, no priority is recomputed, no screen but the panel is refreshed, map
// option 3 does not force option B, and engines are not replaced.
#include "sim/train_commands.h"

#include <cstdlib>
#include <cstring>

#include "sim/station.h"
#include "sim/train.h"
#include "sim/train_consist.h"
#include "sim/train_path.h"
#include "sim/train_route.h"
#include "sim/train_unit.h"
#include "world/object_pools.h"

namespace {
constexpr int kCargoKind17 = 17;
constexpr int32_t kHaltCannotGoOnState = 7;
}  // namespace

int TrainIsStopped(const Train* train) {
  if (train->halted) {
    switch (train->halt_state) {
      case 2: case 3: case 4: case 6: case 9: return 1;
      default: break;
    }
  }
  // A train halted in another state, such as 7, also ends here, so being halted does not by itself
  // count as stopped.
  return train->being_built;
}

void TrainSetRunMode(Train* train, uint8_t mode) {
  if (train->crashed || train->broken_down || train->out_of_service) return;
  train->run_mode = mode;
}

void TrainSetSpeedSetting(Train* train, float percent) { train->speed_setting = percent; }

void TrainSetStopOptionA(Train* train, uint32_t index, uint8_t value) {
  RouteStop* stop = TrainGetStop(train, index);
  // Option A sits in bits 6 and 7; the mask keeps the other six bits, waypoint bit 0x08 included.
  // A value of 2 sets 0x80, and a value above 3 loses its higher bits.
  stop->flags = static_cast<uint8_t>((stop->flags & 0x3F) | ((value & 3) << 6));
}

void TrainSetStopOptionB(Train* train, uint32_t index, uint8_t value) {
  RouteStop* stop = TrainGetStop(train, index);
  // Option B sits in bits 4 and 5, just below option A.
  stop->flags = static_cast<uint8_t>((stop->flags & 0xCF) | ((value & 3) << 4));
}

void TrainDeleteStopAt(Train* train, uint32_t index) {
  const uint32_t count = train->stop_count;
  if (index >= count) return;
  const int32_t i = static_cast<int32_t>(index);
  // Deleting the current stop first makes its successor current. With three stops and stop 1
  // current, the index goes to 2 and the next test lowers it to 1, where the successor lands after
  // the shift; from stop 2 it wraps to 0 and stays there.
  if (i == train->current_stop && count > 1)
    TrainSetCurrentStop(train, static_cast<int32_t>((index + 1) % count), 1);
  if (i < train->current_stop) --train->current_stop;
  RouteStop* stops = TrainGetStop(train, 0);
  std::memmove(stops + index, stops + index + 1, (count - index - 1) * sizeof(RouteStop));
  train->stop_count = static_cast<uint8_t>(count - 1);
  if (train->stop_count == 0) FreeAndClear(&TrainStopArray(train->id));
  TrainComputeRouteLength(train);
  TrainRefreshPanelIfShown(train);
}

void TrainRemoveStop(Train* train, uint32_t index) {
  if (index >= train->stop_count) return;
  TrainDeleteStopAt(train, index);
  if (train->stop_count == 0) {
    // Deleting a lone current stop leaves the index at 0, so -1 is set here.
    train->current_stop = -1;
    TrainValidateRoute(train);
    TrainSetHalt(train, 1, 1, kHaltCannotGoOnState);
  }
  TrainUpdateConsistDisplay(train);
}

void TrainUpdateConsistDisplay(Train* train) {
  const uint32_t count = train->stop_count;
  if (!StationMapOption(3) || count == 0 || !TrainStopArray(train->id)) return;
  RouteStop list{};
  const int32_t cars = TrainCountCars(train, 1);
  // A train with more cars than the list holds is recorded only up to the list size.
  const int n = cars < 0 ? 0 : cars < kStopCarListSize ? cars : kStopCarListSize;
  list.car_count = static_cast<uint8_t>(n);
  std::memset(list.car_list, 255, sizeof list.car_list);
  for (int j = 0; j < n; ++j)
    if (const TrainUnit* car = TrainNthCar(train, j + 1)) list.car_list[j] = static_cast<uint8_t>(TrainUnitCargoKind(car));
  const uint32_t first = train->current_stop >= 0 && train->current_stop < static_cast<int32_t>(count)
                             ? static_cast<uint32_t>(train->current_stop)
                             : 0;
  // Goes once round the route from the current stop: with four stops and stop 2 current, the order
  // is 2, 3, 0, 1. The list starts as the train's present cars; a stop whose station supplies or
  // demands kind 17 keeps its own list and hands it on to the stops after it, while other stops
  // are overwritten.
  for (uint32_t k = 0; k < count; ++k) {
    RouteStop* stop = TrainGetStop(train, (first + k) % count);
    const Station* s = TrainStopStation(train, (first + k) % count);
    if (s && (s->supply_level[kCargoKind17] || s->demand[kCargoKind17])) {
      list.car_count = stop->car_count;
      std::memcpy(list.car_list, stop->car_list, sizeof list.car_list);
    } else {
      stop->car_count = list.car_count;
      std::memcpy(stop->car_list, list.car_list, sizeof list.car_list);
    }
  }
  TrainRefreshPanelIfShown(train);
}

uint32_t TrainStationUnderLead(const Train* train) {
  if (!train->on_map || !TrainUnitIsLive(train->lead_unit)) return 0;
  const TrainUnit* lead = GetTrainUnit(train->lead_unit);
  if (!lead->placed) return 0;
  const Station* s = StationAtTile(lead->x, lead->y);
  return s ? s->id : 0;
}

void TrainReplaceEngine(Train*, uint32_t, int) {}

// Counts from 0; a train that the pool walk does not reach also gives 0.
uint32_t TrainOrdinal(const Train* train) {
  uint32_t n = 0;
  for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id)) {
    if (id == train->id) return n;
    if (GetTrain(id)->owner == train->owner) ++n;
  }
  return 0;
}

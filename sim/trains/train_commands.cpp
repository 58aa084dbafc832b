// Settings of trains that game commands change, and new engines.
#include "sim/trains/train_commands.h"

#include <cstdlib>
#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "sim/trains/engine_model.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_move.h"
#include "sim/trains/train_path.h"
#include "sim/trains/train_purchase.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_status.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/train_units.h"
#include "sim/trains/vehicle_type.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

constexpr int kTrainDetailScreen = 3;
constexpr int kTrainListScreen = 7;
constexpr int32_t kSideTrainList = 317;
// A row's control id is this base plus its list index; the stop option ids below add the stop
// index in the same way.
constexpr int32_t kSideTrainRowFirst = 7000;
constexpr int32_t kStopOptionAButton = 32600;
constexpr int32_t kStopOptionBLabel = 32800;
constexpr int32_t kStopOptionBButton = 32900;
constexpr int32_t kMsgSetFrame = 110;
constexpr int32_t kMsgSetText = 112;
constexpr int32_t kRunModeCaption = 185;
constexpr int kThrottleRule = 9;

// Indexed by run mode. The ids are not in mode order: mode 1 reads 1112 and mode 2 reads 1110.
const int32_t kRunModeTexts[4] = {1109, 1112, 1110, 1111};
const int32_t kStopOptionATexts[4] = {1114, 1115, 1116, 1146};
const int32_t kStopOptionBTexts[4] = {3305, 3306, 3307, 3308};

bool OwnedByCurrent(const Train* train) { return static_cast<int32_t>(train->owner) == g_CurrentCompanyId; }

bool ShownOnDetailScreen(const Train* train) {
  return OwnedByCurrent(train) && g_ViewNotify.CurrentScreenMode() == kTrainDetailScreen &&
         g_SelectedTrainId == static_cast<int32_t>(train->id);
}

// The side panel's row of the train shows its run mode.
void RefreshRunModeRow(const Train* train, uint8_t mode) {
  if (!OwnedByCurrent(train)) return;
  Control* list = g_ViewNotify.UiFindControl(kSideTrainList);
  if (!list) return;
  // The list is searched by train id, and a negative result means the train has no row to refresh.
  const int32_t row = g_ViewNotify.ListBoxIndexOf(list, static_cast<int32_t>(train->id));
  if (row < 0) return;
  char text[256];
  FormatText(text, sizeof text, "%s\n%s", GetText(kRunModeTexts[mode & 3]), GetText(kRunModeCaption));
  g_ViewNotify.UiPostTextMessage(kMsgSetText, kSideTrainRowFirst + row, text);
  // Modes 0 to 3 use frames 2 to 5. The mask keeps the frame and the text lookup in range for any
  // mode byte.
  g_ViewNotify.UiPostMessage(kMsgSetFrame, kSideTrainRowFirst + row, (mode & 3) + 2, 0);
}

}  // namespace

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
  // Halted trains in other states, such as 7 for one that cannot go on, end up here and do not
  // count as stopped.
  return train->being_built;
}

void TrainSetRunMode(Train* train, uint8_t mode) {
  if (!TrainRunModeOffered(*train)) return;
  // Stored unmasked, so the caller keeps it within 0..3; only the panel row masks it.
  train->run_mode = mode;
  TrainUpdateEffectiveMode(train);
  RefreshRunModeRow(train, mode);
}

bool TrainThrottleOffered() { return g_GameState.option_flags[kThrottleRule] != 0; }

// Stores percent as given. Whether the throttle may be used at all is a separate question,
// answered by TrainThrottleOffered.
void TrainSetSpeedSetting(Train* train, float percent) {
  train->speed_setting = percent;
  TrainUpdateEffectiveMode(train);
}

void TrainSetStopOptionA(Train* train, uint32_t index, uint8_t value) {
  if (index >= train->stop_count) return;
  RouteStop* stop = TrainGetStop(train, index);
  // Replaces bits 6-7 and keeps the rest: flags 0x48 with value 2 become 0x08 | 0x80 = 0x88, so
  // the waypoint bit survives.
  stop->flags = static_cast<uint8_t>((stop->flags & 0x3F) | ((value & 3) << 6));
  if (!ShownOnDetailScreen(train)) return;
  const int32_t option = (stop->flags >> 6) & 3;
  const int32_t id = kStopOptionAButton + static_cast<int32_t>(index);
  // Option A's button carries both the picture, frames 6 to 9, and the text, unlike option B,
  // which has a separate label.
  g_ViewNotify.UiPostMessage(kMsgSetFrame, id, option + 6, 0);
  g_ViewNotify.UiPostTextMessage(kMsgSetText, id, GetText(StopOptionAText(static_cast<uint32_t>(option))));
}

int32_t StopOptionAText(uint32_t option) { return kStopOptionATexts[option & 3]; }

void TrainSetStopOptionB(Train* train, uint32_t index, uint8_t value) {
  if (index >= train->stop_count) return;
  // Under map option 3 every stop works as a full transfer.
  if (StationMapOption(3)) value = 3;
  RouteStop* stop = TrainGetStop(train, index);
  // 0xCF clears bits 4-5 only, so option A and the waypoint bit stay; value 3 sets 0x30.
  stop->flags = static_cast<uint8_t>((stop->flags & 0xCF) | ((value & 3) << 4));
  if (!ShownOnDetailScreen(train)) return;
  const int32_t option = (stop->flags >> 4) & 3;
  g_ViewNotify.UiPostMessage(kMsgSetFrame, kStopOptionBButton + static_cast<int32_t>(index), option + 25, 0);
  g_ViewNotify.UiPostTextMessage(kMsgSetText, kStopOptionBLabel + static_cast<int32_t>(index),
                                 GetText(kStopOptionBTexts[option]));
}

void TrainDeleteStopAt(Train* train, uint32_t index) {
  const uint32_t count = train->stop_count;
  if (index >= count) return;
  const int32_t i = static_cast<int32_t>(index);
  // The current stop moves on before the array shrinks, so the index still refers to the old
  // numbering. The modulo wraps from the last stop to the first: deleting stop 3 of 4 makes stop 0
  // current.
  if (i == train->current_stop && count > 1)
    TrainSetCurrentStop(train, static_cast<int32_t>((index + 1) % count), 1);
  // Stops behind the deleted one slide down by one. Deleting current stop 1 of 4 first makes 2
  // current, and this brings it back to 1, where the old stop 2 now lies.
  if (i < train->current_stop) --train->current_stop;
  RouteStop* stops = TrainGetStop(train, 0);
  // The ranges overlap, hence memmove; for the last stop the length is 0.
  std::memmove(stops + index, stops + index + 1, (count - index - 1) * sizeof(RouteStop));
  train->stop_count = static_cast<uint8_t>(count - 1);
  // An empty route keeps no array, and stops must not be used past this point.
  if (train->stop_count == 0) FreeAndClear(&TrainStopArray(train->id));
  TrainComputeRouteLength(train);
  TrainRefreshPanelIfShown(train);
}

void TrainRemoveStop(Train* train, uint32_t index) {
  if (index >= train->stop_count) return;
  TrainDeleteStopAt(train, index);
  if (train->stop_count == 0) {
    // Deleting the only stop leaves current_stop at 0, which no longer names a stop, so it is set
    // to -1 before the route is validated.
    train->current_stop = -1;
    TrainValidateRoute(train);
    TrainSetHalt(train, 1, 1, kHaltCannotGoOnState);
  }
  TrainUpdateConsistDisplay(train);
}

void TrainUpdateConsistDisplay(Train* train) {
  const uint32_t count = train->stop_count;
  if (!StationMapOption(3) || count == 0 || !TrainStopArray(train->id)) return;
  // The list starts as the cars the train has now and is then carried from stop to stop.
  RouteStop list{};
  const int32_t cars = TrainCountCars(train, 1);
  const int n = cars < 0 ? 0 : cars < kStopCarListSize ? cars : kStopCarListSize;
  list.car_count = static_cast<uint8_t>(n);
  // 255 fills the entries past car_count.
  std::memset(list.car_list, 255, sizeof list.car_list);
  for (int j = 0; j < n; ++j)
    if (const TrainUnit* car = TrainNthCar(train, j + 1)) list.car_list[j] = static_cast<uint8_t>(TrainUnitCargoKind(car));
  // The walk begins at the current stop, where the present cars apply, and wraps round the route.
  // Without a valid current stop it begins at 0.
  const uint32_t first = train->current_stop >= 0 && train->current_stop < static_cast<int32_t>(count)
                             ? static_cast<uint32_t>(train->current_stop)
                             : 0;
  for (uint32_t k = 0; k < count; ++k) {
    RouteStop* stop = TrainGetStop(train, (first + k) % count);
    const Station* s = TrainStopStation(train, (first + k) % count);
    // A station that supplies or demands kind 17 keeps its own list and becomes the source for the
    // stops after it. With stops A, B, C, A current and only B such a station, A gets the present
    // cars and C gets B's list.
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

void TrainReplaceEngine(Train* train, uint32_t model, int free) {
  if (model >= static_cast<uint32_t>(kEngineModelCount)) return;
  RepaintHold hold;
  const EngineModel& m = g_EngineModels[model];
  Company* company = CompanyIsLive(train->owner) ? GetCompany(train->owner) : nullptr;
  const int32_t owner = static_cast<int32_t>(train->owner);
  train->engine_year = g_GameState.date.year;
  // The old engine leaves the books at its old value, so this must precede the new book_value.
  if (company) CompanyPostAssetAndIncome(company, kBalanceTrains, kIncomeEngineUpkeep, -static_cast<double>(train->book_value));
  const int32_t value = SaturateToInt(TrainPurchasePrice(static_cast<int32_t>(model), owner, train));
  // The book carries the new engine, so that a later deletion writes off
  // what was paid rather than the old engine a second time.
  train->book_value = value;
  if (company) {
    CompanyPostBalance(company, kBalanceTrains, value);
    if (free) CompanyPostBalance(company, kBalanceCash, value);
  }
  train->incident_cells = 0;

  // Cell and ring index are noted before TrainLiftFromMap, since the new engine is to stand where
  // the old lead unit stood; -1 means it had no place.
  int32_t x = -1, y = -1, ring = 0;
  if (TrainUnitIsLive(train->lead_unit) && GetTrainUnit(train->lead_unit)->placed) {
    const TrainUnit* lead = GetTrainUnit(train->lead_unit);
    x = lead->x;
    y = lead->y;
    ring = lead->ring_index;
  }
  // Read before TrainSetHalt puts the blocked state in its place.
  const uint8_t halt = train->halt_state;
  TrainSetHalt(train, 1, 1, kHaltBlocked);
  TrainLiftFromMap(train);
  // Released again, a train that stood in a stop state takes it up after the
  // usual wait.
  train->pending_halt_state = halt;

  // Strips engines and tenders from the front until the first car leads. The step limit ends the
  // loop even on a damaged chain.
  for (int32_t n = 0; n < 0x10000 && TrainUnitIsLive(train->lead_unit); ++n) {
    const uint8_t kind = g_VehicleTypes[GetTrainUnit(train->lead_unit)->vehicle_type].kind;
    if (kind != kVehicleBody && kind != kVehicleTender) break;
    TrainRemoveUnit(train, train->lead_unit);
  }
  train->sand = train->maintenance = train->water = 100.0f;

  // Whatever leads now is the first car; 0 means the train had no cars.
  const uint32_t firstCar = TrainUnitIsLive(train->lead_unit) ? train->lead_unit : 0;
  const uint32_t lastCar = firstCar ? train->last_unit : 0;
  // With both ends cleared, TrainAddUnit starts a new chain for engine and tender, while the cars
  // stay linked among themselves through firstCar and lastCar.
  train->lead_unit = train->last_unit = 0;
  TrainAddUnit(train, m.engineVehicleType, x, y, ring);
  if (m.hasTender) TrainAddUnit(train, m.tenderVehicleType, -1, -1, 0);
  // Joins the two chains: with engine E, tender T and cars C1 to C3, T and C1 are linked to each
  // other and last_unit becomes C3 again.
  if (firstCar && TrainUnitIsLive(train->last_unit)) {
    GetTrainUnit(firstCar)->prev = static_cast<uint16_t>(train->last_unit);
    GetTrainUnit(train->last_unit)->next = static_cast<uint16_t>(firstCar);
    train->last_unit = lastCar;
  }
  // These need the joined chain, so that the cars are counted along with the new engine.
  TrainValidateRoute(train);
  TrainUpdatePowerFlag(train);
  TrainRecomputeWeight(train);
  if (OwnedByCurrent(train) && g_ViewNotify.CurrentScreenMode() == kTrainListScreen)
    g_ViewNotify.TrainListScreenRefresh(1, 1);
}

// Counts from 0: with pool owners 1, 2, 1 the third train gets 1. A train not found in the pool
// also gives 0, like an owner's first train.
uint32_t TrainOrdinal(const Train* train) {
  uint32_t n = 0;
  for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id)) {
    if (id == train->id) return n;
    if (GetTrain(id)->owner == train->owner) ++n;
  }
  return 0;
}

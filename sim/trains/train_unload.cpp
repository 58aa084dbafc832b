#include "sim/trains/train_unload.h"

#include <cstring>
#include <vector>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/company_haulage.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "sim/stations/cargo_delivery.h"
#include "sim/stations/cargo_lot.h"
#include "sim/stations/station.h"
#include "sim/stations/station_improvement.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_money.h"
#include "sim/trains/train_path.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/train_unit_cargo.h"
#include "world/buildings/building.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/view_notify.h"
#include "world/towns/territory.h"

namespace {

constexpr int kPortKind = 28;
constexpr int kFirstArrivalSound = 39;  // four brake sounds, 39..42
constexpr uint32_t kCustomsWithOffice = 5760;   // 4 days
constexpr uint32_t kCustomsWithoutOffice = 11520;  // 8 days
constexpr uint32_t kMinutesPerLot = 2880;
constexpr int32_t kStationFee = 2000;
constexpr uint32_t kMinutesPerYear = 483840;
constexpr uint32_t kEstimateLifetime = 28800;  // 20 days

// The station of the current stop; null at a waypoint or when it is gone.
Station* CurrentStation(const Train* train) {
  const RouteStop* stop = TrainCurrentStop(train);
  if (!stop || StopIsWaypoint(stop) || !StationIsLive(stop->station)) return nullptr;
  return GetStation(stop->station);
}

bool Demands(const Station* station, int kind) {
  return kind >= 0 && kind < kStationCargoKinds && station->demand[kind] != 0;
}

// The parent of a territory; a territory without a record is its own.
uint32_t ParentTerritory(uint32_t id) { return TerritoryIsLive(id) ? GetTerritory(id)->parent : id; }

// Whether another stop of the route, from the next one round to the one
// before the current, is a station that wants the kind and is not where the
// lot was picked up.
bool WantedElsewhere(Train* train, int kind, uint32_t pickup) {
  if (StationMapOption(1)) return true;
  const int32_t count = train->stop_count;
  for (int32_t j = 1; j < count; ++j) {
    const RouteStop* stop = TrainGetStop(train, static_cast<uint32_t>((train->current_stop + j) % count));
    if (StopIsWaypoint(stop) || stop->station == pickup || !StationIsLive(stop->station)) continue;
    if (Demands(GetStation(stop->station), kind)) return true;
  }
  return false;
}

void PlayArrivalSound(const Train* train) {
  if (!TrainUnitIsLive(train->lead_unit)) return;
  const TrainUnit* lead = GetTrainUnit(train->lead_unit);
  const int32_t volume = g_ViewNotify.GetSoundVolumeAt(lead->x, lead->y);
  if (volume <= 5) return;
  // Which brake is heard differs between machines: never the game generator.
  const int row = kFirstArrivalSound + RandomRangeLibc(0, 3);
  g_ViewNotify.SfxPlay(row, 0, volume, -1, 0);
}

// Minutes of customs for the lots that cross a border or came in by sea.
uint32_t CustomsDelay(Train* train, Station* s) {
  uint32_t delay = 0;
  const bool customsFree = FileHeaderBlock()[kHeaderCustomsFree] != 0;
  for (int32_t i = 0; TrainUnit* car = TrainNthCar(train, i + 1); ++i) {
    car->unloading = 1;
    if (!TrainCarShouldUnload(train, i) || !car->cargo_lot) continue;
    CargoDeliveryFigures f{};
    TrainUnitDeliverCargo(car, s, &f, 1);
    const CargoLot* lot = GetCargoLot(car->cargo_lot);
    if (!BuildingIsLive(lot->source)) continue;
    const bool port = f.consumer && GetBuilding(f.consumer)->kind == kPortKind;
    const bool border = ParentTerritory(GetBuilding(lot->source)->territory) != ParentTerritory(s->territory) &&
                        !customsFree;
    if (port || border)
      delay += StationOwnsImprovement(s, kImprovementCustoms) ? kCustomsWithOffice : kCustomsWithoutOffice;
  }
  return delay;
}

void CopyName(char (&to)[31], const char* from) {
  CopyBounded(to, from, sizeof to - 1);
}

// The trip-time factor in years, measured from the departure at the first
// stop; a train's first measure at a later stop is spread over its stops.
void UpdateTripTimeFactor(Train* train) {
  const float years = static_cast<float>(g_GameState.clock - train->first_stop_departure) /
                      static_cast<float>(kMinutesPerYear);
  float factor;
  if (train->current_stop == 0)
    factor = years;
  else if (train->trip_time_factor == 2.0f)
    factor = years / static_cast<float>(train->stop_count);
  else
    factor = years;
  train->trip_time_factor = factor < 0.5f ? 0.5f : factor;
}

// The sums of one unloading.
struct Takings {
  int64_t passengers = 0, mail = 0, freight = 0;
  int64_t paid = 0;
  std::vector<uint8_t> kinds;  // one per delivered lot
  int64_t Total() const { return passengers + mail + freight; }
};

void UnloadCars(Train* train, Station* s, Takings& t, DeliveryReport& report) {
  for (int32_t i = 0; TrainUnit* car = TrainNthCar(train, i + 1); ++i) {
    if (TrainCarTransfers(train, i)) {
      train->last_transfer_station = static_cast<uint16_t>(s->id);
      train->last_transfer_minute = train->last_tick_minute;
      TrainUnitUnloadCargo(car, s);
      continue;
    }
    CargoDeliveryFigures f{};
    if (!TrainCarShouldUnload(train, i) || !TrainUnitDeliverCargo(car, s, &f, 0)) continue;
    const int kind = TrainUnitCargoKind(car);
    if (kind == 0)
      t.passengers += f.revenue;
    else if (kind == 1)
      t.mail += f.revenue;
    else
      t.freight += f.revenue;
    t.paid += f.paid;
    // The report lists as many cars as a stop's car list holds.
    const size_t n = t.kinds.size();
    if (n < kDeliveryReportCars) {
      report.kinds[n] = static_cast<uint8_t>(kind);
      report.revenues[n] = f.revenue;
    }
    t.kinds.push_back(static_cast<uint8_t>(kind));
  }
}

// Station fees to the owners of both stations; what the train's owner pays
// out to others is deducted from the takings.
int32_t PayStationFees(const Train* train, const Station* previous, const Station* s, size_t n) {
  if (n == 0) return 0;
  const int32_t fee = SaturateToInt(static_cast<double>(kStationFee) * static_cast<double>(n));
  int32_t deduction = 0;
  for (const Station* st : {previous, s}) {
    if (!st) continue;
    if (Company* owner = LiveCompany(st->owner)) CompanyPostIncome(owner, kIncomeStationFees, fee);
    if (st->owner != train->owner) deduction += fee;
  }
  return deduction;
}

// The foreign track owners' shares of the net takings, then the owner's own
// share split by passengers, mail and freight.
void ShareTakings(Train* train, const Takings& t, int64_t net, DeliveryReport& report) {
  if (train->trip_cells < 1) train->trip_cells = 1;
  const float cells = static_cast<float>(train->trip_cells);
  const int owners = train->foreign_owner_count > 4 ? 4 : train->foreign_owner_count;
  for (int j = 0; j < owners; ++j) {
    const float share = static_cast<float>(train->foreign_cells[j]) / cells;
    Company* c = LiveCompany(train->foreign_owners[j]);
    if (c && c->active) CompanyPostIncome(c, kIncomeOther, static_cast<float>(net) * share);
  }
  const float own = static_cast<float>(train->own_track_cells) / cells;
  report.own_share = own;
  const int64_t total = t.Total();
  if (total == 0) return;
  const float base = static_cast<float>(net) * own;
  const float whole = static_cast<float>(total);
  TrainPostRevenue(train, kTrainRevenuePassengers, SaturateToInt(base * static_cast<float>(t.passengers) / whole));
  TrainPostRevenue(train, kTrainRevenueMail, SaturateToInt(base * static_cast<float>(t.mail) / whole));
  TrainPostRevenue(train, kTrainRevenueFreight, SaturateToInt(base * static_cast<float>(t.freight) / whole));
}

}  // namespace

int TrainCarTransfers(const Train* train, int32_t i) {
  if (FixedConsistOption()) return 0;
  const RouteStop* stop = TrainCurrentStop(train);
  if (!stop || StopIsWaypoint(stop) || StopOptionB(stop) != 1) return 0;
  const Station* s = CurrentStation(train);
  const TrainUnit* car = TrainNthCar(train, i + 1);
  if (!s || !car || !car->cargo_lot) return 0;
  return Demands(s, TrainUnitCargoKind(car)) ? 0 : 1;
}

int TrainCarShouldUnload(const Train* train, int32_t i) {
  if (FixedConsistOption()) return 0;
  const TrainUnit* car = TrainNthCar(train, i + 1);
  if (!car) return 0;
  const RouteStop* stop = TrainCurrentStop(train);
  if (!stop) return 1;
  if (StopIsWaypoint(stop)) return 0;
  const int b = StopOptionB(stop);
  if (b == 1 && TrainCarTransfers(train, i)) return 0;
  const int kind = TrainUnitCargoKind(car);
  const Station* s = CurrentStation(train);
  if (!car->cargo_lot || (s && Demands(s, kind))) return 1;
  const uint32_t pickup = CargoLotIsLive(car->cargo_lot) ? GetCargoLot(car->cargo_lot)->pickup_station : 0;
  const bool wanted = WantedElsewhere(const_cast<Train*>(train), kind, pickup);
  if (b == 2 || (b <= 1 && !wanted)) return 1;
  // Kept so far: unloaded anyway when the stop's car list has no place left
  // for another car of the kind.
  int32_t k = 0;
  for (int32_t j = 0; j < i; ++j) {
    const TrainUnit* other = TrainNthCar(train, j + 1);
    if (other && other->cargo_lot && TrainUnitCargoKind(other) == kind) ++k;
  }
  int32_t m = 0;
  const int entries = StopCarCount(stop);
  for (int e = 0; e < entries; ++e)
    if (stop->car_list[e] == kind) ++m;
  return m <= k ? 1 : 0;
}

void TrainUnloadAtStop(Train* train) {
  PlayArrivalSound(train);
  Station* s = CurrentStation(train);
  if (!s) return;
  s->visited = 1;
  const uint32_t delay = CustomsDelay(train, s);
  if (delay > 0) {
    if (NetGetCommonVersion() > 9004) train->speed = 0;
    TrainSetHalt(train, 1, 0, 9);
    train->wait_until = train->last_tick_minute + delay;
    return;
  }
  TrainFinishUnloading(train);
}

void TrainFinishUnloading(Train* train) {
  TrainSetHalt(train, 1, 0, 2);
  Station* s = CurrentStation(train);
  if (!s) {
    // A waypoint (or a station gone meanwhile) only ends the wait.
    train->wait_until = train->last_tick_minute;
    return;
  }
  DeliveryReport report{};
  UpdateTripTimeFactor(train);

  CopyName(report.station, s->name);
  const Station* previous = StationIsLive(train->last_station) ? GetStation(train->last_station) : nullptr;
  CopyName(report.previous, previous ? previous->name : "---");
  const uint32_t previousTerritory = previous ? previous->territory : 0;
  train->speed = 0;

  Takings t;
  UnloadCars(train, s, t, report);
  const size_t n = t.kinds.size();
  report.count = static_cast<uint8_t>(n < kDeliveryReportCars ? n : kDeliveryReportCars);

  train->wait_until = train->last_tick_minute + TrainStationWorkMinutes(train, s, static_cast<uint32_t>(n + 1));

  if (n > 0) report.average_paid = static_cast<int32_t>(t.paid / static_cast<int64_t>(n));
  report.total = SaturateToInt(static_cast<double>(t.Total()));
  const int32_t deduction = PayStationFees(train, previous, s, n);
  const int64_t net = t.Total() - deduction > 0 ? t.Total() - deduction : 0;
  report.station_fees = deduction;
  ShareTakings(train, t, net, report);

  report.running_costs = static_cast<int32_t>(0u - static_cast<uint32_t>(train->running_costs));
  train->running_costs = 0;
  const uint32_t cells = train->trip_cells;
  // The figure is worked out in double: cells x 140000 leaves 32 bits on long trips.
  const int64_t minutes = static_cast<int64_t>(g_GameState.clock) - train->departure_minute;
  report.speed = minutes > 0 ? SaturateToInt(cells * 140000.0 / static_cast<double>(minutes) + 0.5) : 30;
  report.train = train->id;
  report.previous_station = previous ? previous->id : 0;
  report.current_station = s->id;
  Company* owner = LiveCompany(train->owner);
  if (owner)
    CompanyRecordHaulage(owner, static_cast<uint32_t>(n), static_cast<uint32_t>(10u * n * cells),
                         static_cast<uint32_t>(report.speed), static_cast<int32_t>(previousTerritory),
                         static_cast<int32_t>(s->territory), t.kinds.data());

  // The owner's ticker weighs the trip against the best figure before it;
  // then every peer raises that figure alike, whoever watches.
  if (static_cast<int32_t>(train->owner) == CurrentCompanyId()) {
    // Only the ticker shows the ordinal, and finding it walks every train.
    report.ordinal = TrainOrdinal(train);
    g_ViewNotify.TickerPostDelivery(&report);
  }
  if (owner && owner->record_delivery < report.speed) owner->record_delivery = report.speed;

  train->last_station = static_cast<uint16_t>(s->id);
  TrainRecomputeWeight(train);
}

uint32_t TrainStationWorkMinutes(const Train* train, const Station* s, uint32_t lots) {
  float t = static_cast<float>(kMinutesPerLot * lots);
  if (StationOwnsImprovement(s, kImprovementTelephone))
    t = static_cast<float>(SaturateToInt(t * 0.5f));
  else if (StationOwnsImprovement(s, kImprovementTelegraph))
    t = static_cast<float>(SaturateToInt(t * 0.75f));
  float m = static_cast<float>(
      GetRateModifier(41, static_cast<int32_t>(train->owner), 0, static_cast<int32_t>(train->territory)));
  if (m < 0.1f) m = 0.1f;
  return static_cast<uint32_t>(SaturateToInt(t / m));
}

int32_t TrainEstimateStopRevenue(Train* train, int fresh) {
  const RouteStop* stop = TrainCurrentStop(train);
  if (!stop || StopIsWaypoint(stop)) return 0;
  const uint32_t stamp = train->cached_load_minute;
  if (stamp && (!fresh || g_GameState.clock - stamp <= kEstimateLifetime))
    return static_cast<int32_t>(train->cached_load);
  Station* s = CurrentStation(train);
  uint32_t sum = 0;
  if (s)
    for (int32_t i = 0; TrainUnit* car = TrainNthCar(train, i + 1); ++i) {
      if (!TrainCarShouldUnload(train, i)) continue;
      CargoDeliveryFigures f{};
      TrainUnitDeliverCargo(car, s, &f, 1);
      sum += static_cast<uint32_t>(f.revenue);
    }
  train->cached_load = sum;
  train->cached_load_minute = g_GameState.clock;
  return static_cast<int32_t>(sum);
}

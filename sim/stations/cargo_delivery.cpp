#include "sim/stations/cargo_delivery.h"

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/ownership/chairmanship.h"
#include "net/session_record.h"
#include "platform/core/pool.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "sim/stations/cargo_lot.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "sim/stations/station_cargo.h"
#include "sim/stations/station_improvement.h"
#include "sim/trains/train.h"
#include "sim/trains/train_unit.h"
#include "world/buildings/building.h"
#include "world/buildings/building_production.h"
#include "world/buildings/cargo_query.h"
#include "world/buildings/production_table.h"
#include "world/buildings/service_link.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/towns/city.h"

namespace {

constexpr float kPriceLevelFactor[10] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f};
// [human][option level A, at most 2]
constexpr float kUnwantedFactor[2][3] = {{0.8f, 0.55f, 0.4f}, {0.8f, 0.5f, 0.2f}};
constexpr float kHumanHandicap[11] = {0.75f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f, 1.05f, 1.1f, 1.15f, 1.2f, 1.25f};
constexpr float kComputerHandicap[11] = {1.55f, 1.6f, 1.65f, 1.7f, 1.75f, 1.8f, 2.0f, 2.2f, 2.4f, 2.6f, 2.8f};
constexpr float kEconomyFactor[5] = {0.8f, 0.9f, 1.0f, 1.1f, 1.2f};
constexpr int32_t kDampingThresholds[4] = {80000, 120000, 180000, 250000};

constexpr int kHouseKind = 18;
constexpr int kDoubleHouseKind = 39;
constexpr float kNoLevel = 9999.0f;
constexpr uint32_t kMinutesPerDay = 1440;

// Indexes read from settings, sessions or files stay inside their tables.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

int32_t Trunc(double v) { return SaturateToInt(v); }
int32_t TruncF(float v) { return SaturateToInt(v); }

// The train of the unit that carries the lot; null when the lot is on no car.
const Train* CarryingTrain(const CargoLot* lot) {
  if (!TrainUnitIsLive(lot->carrier)) return nullptr;
  const int16_t train = GetTrainUnit(lot->carrier)->train;
  return train > 0 && TrainIsLive(static_cast<uint32_t>(train)) ? GetTrain(static_cast<uint32_t>(train)) : nullptr;
}

// The distance factor: long hauls earn more, by the kind's weight, and the
// haul that counts as long grows with the years.
float DistanceFactor(int32_t di, float weight) {
  int32_t year = g_GameState.date.year;
  if (year > 2000) year = 2000;
  // Before 1800 the divisor would shrink to 0; no map starts that early.
  const int32_t y = year < 1800 ? 0 : year - 1800;
  const float divisor = 15.0f + 0.5f * static_cast<float>(y);
  return static_cast<float>(di * 1.4 / divisor * weight + (1.0 - weight));
}

// The consumer search: the linked building that wants the kind most (lowest
// input level) from a start that depends on the lot only, and the house units
// around the station.
uint32_t FindConsumer(const Station* station, const CargoLot* lot, uint32_t lotId, int* houses) {
  const int32_t count = station->link_count;
  *houses = 0;
  if (count <= 0) return 0;
  const int32_t start = RandomFromSeed(lotId, 0, count - 1);
  uint32_t best = 0;
  float bestLevel = kNoLevel;
  auto examine = [&](uint32_t link) {
    const uint16_t id = GetServiceLink(link)->building;
    if (!BuildingIsLive(id)) return;
    const Building* b = GetBuilding(id);
    if (b->kind == kHouseKind) *houses += 1;
    if (b->kind == kDoubleHouseKind) *houses += 2;
    if (b->id == lot->source) return;
    const ProductionRow& row = ProductionRowOf(b->kind);
    for (int e = 0; e < kStockEntries; ++e)
      if (row.stockCargo[e] == lot->kind && b->stock[e] < bestLevel) {
        bestLevel = b->stock[e];
        best = b->id;
      }
  };
  // Positions start..count-1, then 0..start-1, in two walks of the list rather
  // than one walk per position. Positions past the end of a list shorter than
  // its count hold no building; a looped list from a file ends after as many
  // steps as there are links.
  const uint32_t links = PoolUsedCount(g_ServiceLinkPool);
  auto next = [](uint32_t link) { return GetServiceLink(link)->next_of_station; };
  uint32_t link = station->link_head, steps = links;
  for (int32_t p = 0; p < start && link && steps; ++p, --steps) link = next(link);
  for (int32_t p = start; p < count && link && steps; ++p, --steps, link = next(link)) examine(link);
  link = station->link_head;
  steps = links;
  for (int32_t p = 0; p < start && link && steps; ++p, --steps, link = next(link)) examine(link);
  return best;
}

// Days the lot may take before its price starts to fall, by its expected days
// and the era: early years allow more, and the allowance shrinks until 1960.
int32_t AllowedDays(int32_t expected) {
  int32_t y = g_GameState.date.year;
  if (y > 2000) y = 2000;
  int32_t era;
  if (y <= 1849)
    era = 1850 - 3 * (1850 - y);
  else if (y <= 1920)
    era = y;
  else
    era = 1920 + ((y - 1920) >> 1);
  const int32_t a = Trunc(expected * (1.0 + (1960 - era) / 200.0));
  return a > 0 ? a : 1;
}

// The catering bonus of passengers, by the station's restaurant, hotel and
// saloon; newer peers pay less for them.
int32_t StationBonus(const Station* s, int32_t r) {
  const bool newer = NetGetCommonVersion() > 9008;
  double b = 0.0;
  auto add = [&](double f) { b = Trunc(r * f + b); };
  if (StationOwnsImprovement(s, kImprovementRestaurantL))
    add(newer ? 0.15 : 0.3);
  else if (StationOwnsImprovement(s, kImprovementRestaurantS))
    add(newer ? 0.1 : 0.2);
  if (StationOwnsImprovement(s, kImprovementHotelL))
    add(newer ? 0.25 : 0.4);
  else if (StationOwnsImprovement(s, kImprovementHotelS))
    add(newer ? 0.15 : 0.2);
  if (StationOwnsImprovement(s, kImprovementSaloon)) add(newer ? 0.05 : 0.1);
  const float m = static_cast<float>(GetRateModifier(60, static_cast<int32_t>(s->owner), 0, static_cast<int32_t>(s->territory)));
  return TruncF(static_cast<float>(b) * m);
}

void Book(Station* s, Station* o, uint32_t lotId, int kind, int32_t r) {
  if (o) ++o->lots_shipped;
  ++s->lots_received;
  if (o && CityIsLive(o->city)) ++GetCity(o->city)->deliveries_out;
  if (CityIsLive(s->city)) ++GetCity(s->city)->deliveries_in;
  ++g_GameState.economy_counter;
  if (s == o)
    StationExpireCargoLot(s, lotId);
  else
    DeleteCargoLot(lotId);

  const int32_t b = kind == 0 ? StationBonus(s, r) : 0;
  // Signed counters add in unsigned arithmetic: a long game wraps them
  // instead of overflowing.
  s->revenue_in = static_cast<int32_t>(static_cast<uint32_t>(s->revenue_in) + static_cast<uint32_t>(r) +
                                       static_cast<uint32_t>(b));
  s->delivered[kind] += 1.0f;
  if (o) o->revenue_out = static_cast<int32_t>(static_cast<uint32_t>(o->revenue_out) + static_cast<uint32_t>(r));
  if (b != 0)
    if (Company* owner = LiveCompany(s->owner)) CompanyPostIncome(owner, kIncomeStationFees, b);
}

}  // namespace

int32_t CargoRevenueDamped(int32_t r) {
  for (int32_t t : kDampingThresholds)
    if (r > t) r -= (r - t) >> 2;
  return r;
}

void CargoLotDeliver(Station* s, uint32_t lotId, CargoDeliveryFigures* out, int estimate) {
  out->revenue = 0;
  out->paid = 0;
  out->consumer = 0;
  if (!CargoLotIsLive(lotId)) return;
  const CargoLot* lot = GetCargoLot(lotId);
  const int kind = lot->kind;
  // A kind read from a file that no station counts earns nothing and is left
  // where it is.
  if (kind < 0 || kind >= kStationCargoKinds) return;
  const CargoType& type = g_CargoTypes[kind];
  Station* o = LiveStation(lot->pickup_station);
  const Train* train = CarryingTrain(lot);
  Company* q = train ? LiveCompany(train->owner) : nullptr;
  const int32_t qId = q ? static_cast<int32_t>(q->id) : 0;
  const bool human = q && CompanyHasHumanChairman(q);
  // The computer weight; the scenario's revenue factor is margin_factor.
  const float weightA = q ? q->independence : 0.0f;

  // A pick-up station that is gone counts as the delivery station itself.
  const Station* from = o ? o : s;
  const int32_t di = TruncF(DistanceF(static_cast<float>(from->x), static_cast<float>(from->y),
                                      static_cast<float>(s->x), static_cast<float>(s->y)));
  const float d = DistanceFactor(di, type.distanceWeight);
  const int level = g_GameState.option_level;

  int32_t r;
  bool paidByBuilding = false;
  bool priced = false;
  if (s == o && human) {
    r = 0;
    priced = true;
  } else if (s->demand[kind]) {
    const float f = g_GameState.cargo_delivery ? kPriceLevelFactor[Clamp(s->price_level[kind], 0, 9)] : 1.0f;
    int houses = 0;
    const uint32_t consumer = FindConsumer(s, lot, lotId, &houses);
    const int32_t year = g_GameState.date.year;
    if (consumer) {
      if (!estimate) AddCargoDelivery(GetBuilding(consumer), kind);
      out->consumer = consumer;
      paidByBuilding = true;
    } else if ((houses >= 8 && type.townDemandUntilLarge >= year) || (houses >= 4 && type.townDemandUntilSmall >= year)) {
      paidByBuilding = true;
    }
    if (paidByBuilding) {
      r = TruncF(static_cast<float>(type.baseValue) * f);
      priced = true;
    }
  }
  if (!priced) {
    r = TruncF(static_cast<float>(type.baseValue) * kUnwantedFactor[human ? 1 : 0][Clamp(level, 0, 2)]);
    if (level > 1 && di <= 15) r = static_cast<int32_t>((static_cast<int64_t>(r) * di) >> 4);
  }

  if (StationMapOption(3) && kind == 17 && !estimate) s->cargo17_delivered = 1;

  if (r != 0) {
    if (di <= 19) r = static_cast<int32_t>(static_cast<int64_t>(r) * (di + 1) / 21);
    if (paidByBuilding && !estimate && BuildingIsLive(lot->source)) {
      Building* source = GetBuilding(lot->source);
      const int slot = IndustryCargoSlot(kind, source->kind);
      if (slot >= 0) ++source->delivered[slot];
    }
  }

  // Time: days waiting (halved by the kind's waiting improvement at the
  // pick-up station) and days on the train, against the days allowed.
  int64_t t1 = (lot->picked - lot->created) / kMinutesPerDay;
  if (type.waitingImprovement && o && StationOwnsImprovement(o, static_cast<int>(type.waitingImprovement))) t1 >>= 1;
  const int64_t t2 = (g_GameState.clock - lot->picked) / kMinutesPerDay;
  int32_t t = static_cast<int32_t>(t1 + t2);
  if (t < 0) t = 0;
  const int32_t expected = TruncF(static_cast<float>(type.lifetimeDays) * d);
  const int32_t allowed = AllowedDays(expected);
  if (!human) t = Trunc(t - t * 0.25 * weightA);
  float ratio = static_cast<float>(allowed - t) / static_cast<float>(allowed);
  if (ratio < 0.0f) ratio = 0.0f;
  const float v = ratio * 0.7f + 0.3f;
  r = TruncF(static_cast<float>(r) * v * d);
  out->paid = 1;
  r = TruncF(static_cast<float>(r) * d);

  const int32_t territory = static_cast<int32_t>(s->territory);
  r = TruncF(static_cast<float>(r) * static_cast<float>(GetRateModifier(61, qId, 0, territory)));
  const int cargoModifier = kind < 32 ? 62 + kind : 241 + kind;
  r = TruncF(static_cast<float>(r) * static_cast<float>(GetRateModifier(cargoModifier, qId, 0, territory)));

  if (kind == 0 && train) {
    if (train->flags & kTrainHasCar44) r = Trunc(r * 1.2);
    if (train->flags & kTrainNamedAfterCity) r = Trunc(r * 1.15);
  }

  const float h = kHumanHandicap[Clamp(g_SessionRecord.handicap_a, 0, 10)];
  if (!human) {
    const float k = kComputerHandicap[Clamp(g_SessionRecord.handicap_b, 0, 10)];
    r = Trunc(r * (static_cast<double>(h) * (1.0 - weightA) + static_cast<double>(k) * weightA));
  } else {
    r = TruncF(static_cast<float>(r) * h);
  }

  r = TruncF(static_cast<float>(r) * kEconomyFactor[Clamp(static_cast<int>(g_GameState.economy_state), 0, 4)]);
  // Without a company no scenario factor applies.
  if (q) r = TruncF(static_cast<float>(r) * q->margin_factor);
  r = CargoRevenueDamped(r);
  out->revenue = r;
  if (estimate) return;
  Book(s, o, lotId, kind, r);
}

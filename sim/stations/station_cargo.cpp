#include "sim/stations/station_cargo.h"

#include <cstddef>
#include <cstring>

#include "platform/core/strutil.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "world/buildings/building.h"
#include "world/buildings/cargo_lot_detach.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/buildings/production_table.h"

namespace {

constexpr uint8_t kNoCargo = 127;
constexpr int kHouseKind = 18;
constexpr int kDoubleHouseKind = 39;
constexpr uint8_t kAcceptsDeliveries = 0x01;  // building control byte, map option 1

bool Counted(int kind) { return kind >= 0 && kind < kStationCargoKinds; }

uint16_t ClampCount(int32_t n) { return static_cast<uint16_t>(n < 0 ? 0 : n > 0xFFFF ? 0xFFFF : n); }

// One pass over the linked buildings: counts in 32 bits, stored clamped.
struct Picture {
  int32_t waiting[kStationCargoKinds] = {};
  int houses = 0;
  float townWeight = 0.0f;
};

void AddWaitingLots(Station* station, Picture& p, const Building* b) {
  if (!StationIsLive(b->station)) return;
  for (uint32_t lot = GetStation(b->station)->lot_head; lot; lot = GetCargoLot(lot)->next_waiting) {
    const int k = GetCargoLot(lot)->kind;
    if (!Counted(k)) continue;
    if (station->supply_level[k] == 0) station->supply_level[k] = 2;
    ++p.waiting[k];
  }
}

void AddProducerAndConsumer(Station* station, Picture& p, const Building* b) {
  if (StationMapOption(3) && b->kind != 20 && b->kind != 24) return;
  const ProductionRow& row = ProductionRowOf(b->kind);
  for (int s = 0; s < kProductionSlots; ++s) {
    const ProductionSlot& slot = row.slots[s];
    if (slot.output == kNoCargo || !Counted(slot.output)) continue;
    if (CargoAvailableInYear(&slot)) {
      station->supply_level[slot.output] = 1;
      if (slot.primary) station->supply[slot.output] += slot.rate;
    }
    p.waiting[slot.output] += b->waiting[s];
  }
  if (StationMapOption(1) && !(b->control & kAcceptsDeliveries)) return;
  // The building's stations share its weight; a count read from a file below
  // 1 counts as 1.
  const int shares = b->link_count < 1 ? 1 : b->link_count;
  if (b->kind == kHouseKind || b->kind == kDoubleHouseKind) {
    const int units = b->kind == kHouseKind ? 1 : 2;
    p.houses += units;
    p.townWeight = static_cast<float>(p.townWeight + static_cast<double>(units) / shares);
  }
  // What the building takes this year: its stock entries, which hold only
  // the inputs of the slots at work now, with their summed demand.
  for (int e = 0; e < kStockEntries; ++e) {
    const uint8_t cargo = row.stockCargo[e];
    if (cargo == kNoCargo || !Counted(cargo) || !g_GameState.cargo_in_use[cargo]) continue;
    station->demand[cargo] = 1;
    station->demand_amount[cargo] += static_cast<float>(row.stockDemand[e] / shares);
  }
}

void AddTownDemand(Station* station, const Picture& p) {
  station->large_town = 0;
  station->town = 0;
  if (p.houses < 4) return;
  const bool large = p.houses >= 8;
  const int32_t year = g_GameState.date.year;
  for (int c = 0; c < kStationCargoKinds; ++c) {
    const CargoType& type = g_CargoTypes[c];
    const int32_t until = large ? type.townDemandUntilLarge : type.townDemandUntilSmall;
    if (until < year || !g_GameState.cargo_in_use[c]) continue;
    station->demand[c] = 1;
    station->demand_amount[c] += p.townWeight * type.townDemandPerHouse;
  }
  station->large_town = large ? 1 : 0;
  station->town = 1;
}

// High when much is wanted against what was delivered; a young station
// starts from the middle. Figures read from a file can be negative; the level
// stays in 0..9.
uint8_t PriceLevel(double amount, double delivered, int32_t age) {
  int level = delivered > 0 ? SaturateToInt(amount * 4.0 / delivered) : 9;
  if (age <= 4) level = SaturateToInt(((age + 2) * static_cast<double>(level) + 3.5 + (5 - age) * amount) / 7.0);
  if (amount + 4.0 < level) level = SaturateToInt(amount + 4.0);
  return static_cast<uint8_t>(level < 0 ? 0 : level > 9 ? 9 : level);
}

// wantsNothing: every demand amount is known to be 0.
void SetPriceLevels(Station* station, bool wantsNothing) {
  const Building* building = LiveBuilding(station->building);
  int32_t age = building ? g_GameState.date.year - building->year_built : 0;
  if (age < 0) age = 0;
  // The level of a kind neither wanted nor delivered (most of them) depends
  // on the age alone: worked out once. An amount of -0.0 gives the same sums
  // as 0.0.
  const uint8_t idle = PriceLevel(0.0, 0.0, age);
  // A station that wants nothing and was delivered nothing (every station
  // outside towns and industry) is idle throughout: one branch-free pass
  // finds that, in single precision, where the comparisons come out as they
  // do in double (NaN included: it is "wanted").
  float delivered[kStationCargoKinds];
  std::memcpy(delivered, station->delivered, sizeof delivered);
  int32_t busy = 0;
  for (int c = 0; c < kStationCargoKinds; ++c) busy |= delivered[c] > 0.0f;
  if (!wantsNothing) {
    float amounts[kStationCargoKinds];
    std::memcpy(amounts, station->demand_amount, sizeof amounts);
    for (int c = 0; c < kStationCargoKinds; ++c) busy |= amounts[c] != 0.0f;
  }
  if (!busy) {
    // Written only where it differs: a settled record stays clean in the cache.
    uint8_t levels[kStationCargoKinds];
    std::memset(levels, idle, sizeof levels);
    if (std::memcmp(station->price_level, levels, sizeof levels) != 0)
      std::memcpy(station->price_level, levels, sizeof levels);
    return;
  }
  for (int c = 0; c < kStationCargoKinds; ++c) {
    const double amount = station->demand_amount[c], delivered = station->delivered[c];
    station->price_level[c] = amount == 0.0 && !(delivered > 0) ? idle : PriceLevel(amount, delivered, age);
  }
}

void Consider(uint32_t lotId, uint32_t& best) {
  if (!best || GetCargoLot(lotId)->created < GetCargoLot(best)->created) best = lotId;
}

}  // namespace

// The per-kind counts from `waiting` to `demand_amount` lie back to back.
static_assert(offsetof(Station, supply) == offsetof(Station, waiting) + sizeof(Station::waiting), "");
static_assert(offsetof(Station, supply_level) == offsetof(Station, supply) + sizeof(Station::supply), "");
static_assert(offsetof(Station, demand) == offsetof(Station, supply_level) + sizeof(Station::supply_level), "");
static_assert(offsetof(Station, demand_amount) == offsetof(Station, demand) + sizeof(Station::demand), "");

void StationRecomputeSupplyDemand(Station* station) {
  if (station->deleted) return;
  if (station->link_head == 0) {
    // Serving nothing, it supplies, wants and holds nothing. Cleared only
    // where set: the weekly pass over every station then leaves a settled
    // record's cache lines clean.
    constexpr size_t kSpan = offsetof(Station, demand_amount) + sizeof(Station::demand_amount) - offsetof(Station, waiting);
    static const uint8_t kNone[kSpan] = {};
    uint8_t* counts = reinterpret_cast<uint8_t*>(station->waiting);
    if (std::memcmp(counts, kNone, kSpan) != 0) std::memset(counts, 0, kSpan);
    if (station->large_town) station->large_town = 0;
    if (station->town) station->town = 0;
    SetPriceLevels(station, true);
    return;
  }
  std::memset(station->supply, 0, sizeof station->supply);
  std::memset(station->demand_amount, 0, sizeof station->demand_amount);
  std::memset(station->supply_level, 0, sizeof station->supply_level);
  std::memset(station->demand, 0, sizeof station->demand);
  Picture p;
  bool counted = false;  // whether any building added to the picture
  for (uint32_t link = station->link_head; link; link = GetServiceLink(link)->next_of_station) {
    const Building* b = LiveBuilding(GetServiceLink(link)->building);
    if (!b) continue;
    counted = true;
    if (b->kind == 0)
      AddWaitingLots(station, p, b);
    else
      AddProducerAndConsumer(station, p, b);
  }
  if (counted)
    for (int c = 0; c < kStationCargoKinds; ++c) station->waiting[c] = ClampCount(p.waiting[c]);
  else
    std::memset(station->waiting, 0, sizeof station->waiting);
  AddTownDemand(station, p);
  SetPriceLevels(station, false);
}

void StationLinkCargoLot(Station* station, uint32_t lotId) {
  if (station->deleted) return;
  CargoLot* lot = GetCargoLot(lotId);
  lot->waiting_at = static_cast<uint16_t>(station->id);
  lot->carrier = 0;
  lot->next_waiting = station->lot_head;
  station->lot_head = static_cast<uint16_t>(lotId);
  StationRecomputeSupplyDemand(station);
}

void StationUnlinkCargoLot(Station* station, uint32_t lotId) {
  CargoLot* lot = GetCargoLot(lotId);
  uint16_t prev = 0;
  for (uint16_t at = station->lot_head; at; at = GetCargoLot(at)->next_waiting) {
    if (at == lotId) {
      if (prev)
        GetCargoLot(prev)->next_waiting = lot->next_waiting;
      else
        station->lot_head = lot->next_waiting;
      lot->next_waiting = 0;
      break;
    }
    prev = at;
  }
  lot->waiting_at = 0;
}

uint32_t StationTakeCargoLot(Station* station, int kind, uint32_t unitId) {
  uint32_t best = 0;
  for (uint32_t link = station->link_head; link; link = GetServiceLink(link)->next_of_station) {
    const Building* b = LiveBuilding(GetServiceLink(link)->building);
    if (!b || b->kind == 0) continue;
    // Only the first slot of the kind decides: every further one would find
    // the same lots.
    const int slot = IndustryCargoSlot(kind, b->kind);
    if (slot < 0 || b->waiting[slot] == 0) continue;
    for (uint32_t lot = b->lot_head; lot; lot = GetCargoLot(lot)->next_of_source) {
      const CargoLot* l = GetCargoLot(lot);
      if (l->kind == kind && l->pickup_station == 0) Consider(lot, best);
    }
  }
  for (uint32_t lot = station->lot_head; lot; lot = GetCargoLot(lot)->next_waiting)
    if (GetCargoLot(lot)->kind == kind) Consider(lot, best);
  if (!best) return 0;

  CargoLot* lot = GetCargoLot(best);
  if (lot->pickup_station == 0) lot->pickup_station = static_cast<uint16_t>(station->id);
  lot->carrier = static_cast<uint16_t>(unitId);
  lot->picked = g_GameState.clock;
  if (lot->waiting_at == 0 && BuildingIsLive(lot->source)) {
    Building* source = GetBuilding(lot->source);
    const int slot = IndustryCargoSlot(kind, source->kind);
    if (slot >= 0 && source->waiting[slot] > 0) --source->waiting[slot];
  }
  CargoLotDetach(best);
  if (kind == 17) station->cargo17_picked = 1;
  return best;
}

void StationExpireCargoLot(Station* station, uint32_t lotId) {
  (void)station;
  CargoLot* lot = GetCargoLot(lotId);
  const int kind = lot->kind;
  Building* source = BuildingIsLive(lot->source) ? GetBuilding(lot->source) : nullptr;
  const int slot = source && Counted(kind) ? IndustryCargoSlot(kind, source->kind) : -1;
  const int32_t half = Counted(kind) ? static_cast<int32_t>(g_CargoTypes[kind].lifetimeMinutes) >> 1 : 0;
  // A source that no longer makes the kind has no stock to take the lot back.
  if (slot >= 0 && g_GameState.clock - lot->created < static_cast<uint32_t>(half)) {
    ++source->waiting[slot];
    lot->carrier = 0;
    lot->picked = 0;
    lot->pickup_station = 0;
    CargoLotAttach(lot);
    return;
  }
  DeleteCargoLot(lotId);
}

Building* StationNthLinkedBuilding(const Station* station, int32_t n, int32_t* distance) {
  for (uint32_t link = station->link_head; link; link = GetServiceLink(link)->next_of_station, --n) {
    if (n != 0) continue;
    const ServiceLink* l = GetServiceLink(link);
    if (distance) *distance = l->distance;
    return BuildingIsLive(l->building) ? GetBuilding(l->building) : nullptr;
  }
  return nullptr;
}

namespace {
// The pairs 36/41 and 39/40 are one group each in folded counts.
int32_t Folded(const uint8_t* flags, int fold) {
  int32_t n = 0;
  for (int c = 0; c < kStationCargoKinds; ++c)
    if (flags[c]) ++n;
  if (fold) {
    if (flags[36] && flags[41]) --n;
    if (flags[39] && flags[40]) --n;
  }
  return n;
}
}  // namespace

int32_t StationCountSupplies(const Station* station, int fold) { return Folded(station->supply_level, fold); }

int32_t StationFindSupply(const Station* station, int32_t n) {
  for (uint8_t level = 1; level <= 2; ++level)
    for (int c = 0; c < kStationCargoKinds; ++c)
      if (station->supply_level[c] == level && --n == 0) return c;
  return -1;
}

int32_t StationCountDemands(const Station* station, int fold) { return Folded(station->demand, fold); }

int32_t StationFindDemand(const Station* station, int32_t n) {
  for (int c = 0; c < kStationCargoKinds; ++c)
    if (station->demand[c] && --n == 0) return c;
  return -1;
}

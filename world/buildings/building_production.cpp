/*
 * Turns the stock and calendar of an industry into cargo lots and, at year end, into a rating and
 * income. Lots come in three ways: from the slot timers, from passes that spend the allowance when
 * the first map option is on, and in batches as soon as a delivery completes the inputs. All of
 * them go through CargoLotCreate, which links the lot to the building, counts it and refreshes the
 * linked stations. The year-end rating reads counters that BuildingYearReset clears, so it has to
 * be computed before that reset.
 */
#include "world/buildings/building_production.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "economy/company_accounts.h"
#include "economy/ownership/chairmanship.h"
#include "platform/core/pool.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "scenario/game_file_header.h"
#include "sim/stations/station.h"
#include "sim/stations/station_cargo.h"
#include "world/buildings/building.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_type.h"
#include "world/buildings/cargo_lot_detach.h"
#include "world/buildings/industry_tables.h"
#include "world/buildings/production_table.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

const float kEconomyProductionFactor[5] = {0.84f, 0.92f, 1.0f, 1.08f, 1.16f};
int32_t g_FastProduction = 0;

namespace {

// Marks an unused output, input or stock entry, and has to be tested before a slot's stock index
// or rate means anything.
constexpr uint8_t kNoCargo = 127;
constexpr int kRateModifierProduction = 94;
constexpr int kRateModifierCargoBase = 95;
constexpr int kRateModifierIndustryPrice = 13;

bool AllCargoOption() { return g_GameFileHeader.map_options[0] != 0; }
int CurrentYear() { return g_GameState.date.year; }
bool SlotHoldsYear(const ProductionSlot& slot, int year) { return year >= slot.firstYear && year <= slot.lastYear; }

// The economy state comes from saved bytes.
float EconomyFactor() {
  const uint32_t state = g_GameState.economy_state;
  // A state past 4 reads the last entry, so a saved 200 gives 1.16 instead of an index outside the
  // table.
  return kEconomyProductionFactor[state < 4 ? state : 4];
}

// The allowance takes the upper seven bits of control, 0 to 127, and bit 0 belongs to something
// else that a write must preserve: control 11 holds allowance 5 with bit 0 set.
uint8_t Allowance(const Building* b) { return static_cast<uint8_t>(b->control >> 1); }
void SetAllowance(Building* b, uint8_t a) { b->control = static_cast<uint8_t>((b->control & 1) | (a << 1)); }

// Stock entries are packed floats: read and written by value.
float StockOf(const Building* b, const ProductionInput& in) { return b->stock[in.stockIndex & 7]; }
void StockTake(Building* b, const ProductionInput& in, float amount) { b->stock[in.stockIndex & 7] -= amount; }

// The factor of the building's territory's production of the cargo.
float ProductionFactor(uint8_t territory, uint8_t output) {
  const ModifierHolders holders = FindModifierHolders(0, 0, territory);
  const float factor = static_cast<float>(RateModifierOf(holders, kRateModifierCargoBase + output)) *
                       static_cast<float>(RateModifierOf(holders, kRateModifierProduction)) * EconomyFactor();
  // The floor keeps the factor positive, because ProductionInterval divides by it.
  return std::max(factor, 0.01f);
}

// The factors read in the current pass (BuildingProductionPass), by
// territory and cargo; a factor is known when its stamp is the pass's.
struct ProductionFactors {
  // One row of 128 outputs per territory: territory 2 with output 5 is entry 261.
  static constexpr size_t kOutputs = 128;
  bool on = false;
  uint32_t pass = 0;
  std::vector<uint32_t> stamp;
  std::vector<float> factor;
};
ProductionFactors g_ProductionFactors;

float PassProductionFactor(uint8_t territory, uint8_t output) {
  ProductionFactors& f = g_ProductionFactors;
  // The vectors are filled by the first pass, so outside a pass they may still be empty and the
  // factor is computed directly.
  if (!f.on || output >= ProductionFactors::kOutputs) return ProductionFactor(territory, output);
  const size_t at = territory * ProductionFactors::kOutputs + output;
  // A factor is read once per pass, so a rate modifier or economy state that changes during the
  // pass is not seen until the next one.
  if (f.stamp[at] != f.pass) {
    f.stamp[at] = f.pass;
    f.factor[at] = ProductionFactor(territory, output);
  }
  return f.factor[at];
}

// Minutes between two timed lots of a slot producing r lots a year.
uint32_t ProductionInterval(const Building* b, const ProductionSlot& slot, double r) {
  const float factor = PassProductionFactor(b->territory, slot.output);
  // With r = 2 and a factor of 1 this is half a year; a factor of 2 halves it again.
  float interval = static_cast<float>(kMinutesPerYear) / static_cast<float>(r) / factor;
  int32_t minutes = SaturateToInt(interval);
  const int year = CurrentYear();
  // The latest matching period applies alone: 1975 gives 73 percent of the interval, not the
  // product of the three cuts. Years up to 1929 keep the full interval.
  if (year > 1969)
    minutes = SaturateToInt(static_cast<float>(minutes) * 0.73f);
  else if (year > 1949)
    minutes = SaturateToInt(static_cast<float>(minutes) * 0.82f);
  else if (year > 1929)
    minutes = SaturateToInt(static_cast<float>(minutes) * 0.91f);
  if (TypedSwitchOn(g_FastProduction)) minutes >>= 1;
  // Large modifiers could make it 0, which would never end the catch-up.
  return static_cast<uint32_t>(std::max(minutes, 1));
}

// The rate of a slot of the building's row (ProductionRowOf(b->kind)).
double RateOf(const Building* b, const ProductionRow& row, int s) {
  const ProductionSlot& slot = row.slots[s];
  const int year = CurrentYear();
  if (slot.output == kNoCargo || !SlotHoldsYear(slot, year) || slot.rate == 0.0f) return 0.0;
  // The one secondary slot that may run on a timer is slot 0, or slot 1 while slot 0 is outside
  // its years and slot 1 inside.
  const int a = !SlotHoldsYear(row.slots[0], year) && SlotHoldsYear(row.slots[1], year) ? 1 : 0;
  double m;
  if (slot.primary) {
    m = slot.rate;
  } else {
    // Without one of the two options a secondary slot has no timed output and produces through
    // AddCargoDelivery alone.
    if (!(AllCargoOption() || g_GameState.production_option) || s != a) return 0.0;
    m = b->kind == 32 ? 3.0 : b->kind == 14 ? 1.0 : 2.0;
  }
  double f = 1.0;
  // Each input stocked to at least its boost adds that boost to the factor. A primary rate of 2
  // with one such input of boost 0.5 gives 3 lots a year.
  for (const ProductionInput& in : slot.inputs)
    if (in.cargo != kNoCargo && StockOf(b, in) >= in.boost) f += in.boost;
  return f * m;
}

// The row is the building's (ProductionRowOf(b->kind)), looked up once for
// all its slots: nothing that producing does changes it.
void ProduceTimedSlot(Building* b, const ProductionRow& row, int s, bool* produced) {
  const ProductionSlot& slot = row.slots[s];
  const uint32_t now = g_GameState.clock;
  for (;;) {
    // Rate and interval are worked out anew for every lot, since the stock taken for the last one
    // can end a boost and lengthen the interval.
    const double r = RateOf(b, row, s);
    // This return has to precede the timer correction below: a slot whose first year is still
    // ahead has its timer set to that year, and it must stay there until then.
    if (r <= 0.01) return;
    const uint32_t interval = ProductionInterval(b, slot, r);
    // The subtraction below is unsigned, so a timer ahead of the clock would wrap to a huge
    // elapsed time and start a long run of lots.
    if (b->last_production[s] > now) b->last_production[s] = now;
    if ((now - b->last_production[s]) / interval < 1) return;
    // Stepping by the interval, not to the present, keeps the remainder: 250 minutes at an
    // interval of 100 make two lots and leave 50 towards the next.
    b->last_production[s] += interval;
    for (const ProductionInput& in : slot.inputs)
      if (in.cargo != kNoCargo && StockOf(b, in) >= in.boost) StockTake(b, in, in.boost);
    // The time and the stock are spent even if the lot is then refused by the cap or a full pool.
    CargoLotCreate(b, slot.output);
    *produced = true;
  }
}

// One pass over the slots under map option 1, bounded by the allowance.
bool ProduceAllowedPass(Building* b, bool* produced) {
  // True means that at least one unit of allowance was spent, which is what lets the caller's loop
  // come to an end.
  bool any = false;
  for (int s = 0; s < kProductionSlots; ++s) {
    const double r = BuildingProductionRate(b, s);
    if (r <= 0.01 || Allowance(b) == 0) continue;
    const uint8_t output = ProductionRowOf(b->kind).slots[s].output;
    // A fractional rate rounds up here: 2.5 makes three lots, as far as the allowance reaches.
    for (int i = 0; i < r; ++i) {
      if (Allowance(b) == 0) continue;
      SetAllowance(b, static_cast<uint8_t>(Allowance(b) - 1));
      CargoLotCreate(b, output);
      any = *produced = true;
    }
  }
  return any;
}

}  // namespace

int CargoSlotOfBuilding(const Building* building, int cargo) {
  const ProductionRow& row = ProductionRowOf(building->kind);
  for (int s = 0; s < kProductionSlots; ++s)
    if (row.slots[s].output == cargo) return s;
  return -1;
}

void CargoLotCreate(Building* b, int cargo) {
  if (g_MapEditorFlag || b->destroyed) return;
  const int s = CargoSlotOfBuilding(b, cargo);
  if (s < 0) return;
  // The cap counts lots waiting at the building itself, per slot, and does not apply under the
  // first map option.
  if (b->waiting[s] > kLotCap - 1 && !AllCargoOption()) return;
  CargoLot lot{};
  lot.kind = static_cast<int8_t>(cargo);
  lot.source = b->id;
  lot.created = g_GameState.clock;
  // The new lot goes in front of the list, so it must carry the old head before lot_head is
  // overwritten, or the older lots would be lost to the building.
  lot.next_of_source = b->lot_head;
  const uint32_t id = PoolAlloc(g_CargoLotPool, &lot);
  if (!id) return;  // a full pool loses the lot like the cap does
  b->produced[s] = static_cast<uint8_t>(b->produced[s] + 1);
  b->waiting[s] = static_cast<int16_t>(b->waiting[s] + 1);
  b->lot_head = static_cast<uint16_t>(id);
  CargoLotAttach(GetCargoLot(id));
  // One lot counts as produced for each station linked to the building, not just for one of them.
  for (uint32_t at = b->link_head; at; at = GetServiceLink(at)->next_of_building) {
    Station* station = GetStation(GetServiceLink(at)->station);
    StationRecomputeSupplyDemand(station);
    station->lots_produced = static_cast<uint16_t>(station->lots_produced + 1);
  }
}

double BuildingProductionRate(const Building* b, int s) { return RateOf(b, ProductionRowOf(b->kind), s); }

void BuildingProduceTimed(Building* b, int recompute) {
  if (b->destroyed) return;
  bool produced = false;
  if (!AllCargoOption()) {
    const ProductionRow& row = ProductionRowOf(b->kind);
    for (int s = 0; s < kProductionSlots; ++s) ProduceTimedSlot(b, row, s, &produced);
  } else {
    const uint8_t start = Allowance(b);
    // A pass that makes nothing would make nothing again.
    while (ProduceAllowedPass(b, &produced) && Allowance(b) != 0 && Allowance(b) != start) {
    }
  }
  if (recompute > 0 && produced) BuildingRecomputeStations(b);
}

// Passes may nest: an inner one shares the factors of the outer, and its destructor restores the
// flag to on, so only the outermost ends the caching.
BuildingProductionPass::BuildingProductionPass() : was_(g_ProductionFactors.on) {
  ProductionFactors& f = g_ProductionFactors;
  if (was_) return;
  f.on = true;
  if (f.stamp.empty()) {
    f.stamp.assign(256 * ProductionFactors::kOutputs, 0);
    f.factor.assign(f.stamp.size(), 0.0f);
  }
  // Stamp 0 is never a pass's: every entry is unknown again after a wrap.
  if (++f.pass == 0) {
    std::fill(f.stamp.begin(), f.stamp.end(), 0);
    f.pass = 1;
  }
}

BuildingProductionPass::~BuildingProductionPass() { g_ProductionFactors.on = was_; }

// Production here is immediate and ignores the timers. Slots are served in order, so an earlier
// slot takes from a stock entry they share first. A cargo that the kind does not stock still
// counts as a delivery.
void AddCargoDelivery(Building* b, int cargo) {
  if (b->destroyed) return;
  const ProductionRow& row = ProductionRowOf(b->kind);
  for (int i = 0; i < kStockEntries; ++i)
    if (row.stockCargo[i] == cargo) {
      b->stock[i] += 1.0f;
      break;
    }
  b->deliveries = static_cast<uint16_t>(b->deliveries + 1);
  bool produced = false;
  const int year = CurrentYear();
  for (int s = 0; s < kProductionSlots; ++s) {
    const ProductionSlot& slot = row.slots[s];
    if (slot.output == kNoCargo || !SlotHoldsYear(slot, year) || slot.primary) continue;
    const ProductionInput& in1 = slot.inputs[0];
    const ProductionInput& in2 = slot.inputs[1];
    const int u1 = in1.cargo != kNoCargo ? in1.unitsPerBatch : 0;
    const int u2 = in2.cargo != kNoCargo ? in2.unitsPerBatch : 0;
    for (;;) {
      // Both inputs must be there in full for a batch. With 2 and 1 units per batch, stocks of 5
      // and 2 make two batches and leave 1 and 0.
      if ((u1 > 0 && StockOf(b, in1) < u1) || (u2 > 0 && StockOf(b, in2) < u2)) break;
      if (u1 > 0) StockTake(b, in1, static_cast<float>(u1));
      if (u2 > 0) StockTake(b, in2, static_cast<float>(u2));
      if (slot.rate > 0.0f)
        for (int i = 0; i < slot.rate; ++i) CargoLotCreate(b, slot.output);
      // Set even at a rate of 0, because the stock has been consumed and the stations need to hear
      // of it.
      produced = true;
      // A slot that consumes nothing makes one batch per delivery.
      if (u1 == 0 && u2 == 0) break;
    }
  }
  if (produced) BuildingRecomputeStations(b);
}

// Rebuilds the waiting counts from the lot list, which is the authority for them, and the rating
// from the performance.
void BuildingRecountStock(Building* b, int recompute, int unused) {
  (void)unused;
  for (int s = 0; s < kProductionSlots; ++s) b->waiting[s] = 0;
  // A damaged list from a file ends after as many steps as there are lots.
  uint32_t steps = PoolUsedCount(g_CargoLotPool);
  for (uint16_t at = b->lot_head; at && steps; at = GetCargoLot(at)->next_of_source, --steps) {
    const CargoLot* lot = GetCargoLot(at);
    // A lot that is on a carrier or waiting elsewhere stays in its source's list but is no longer
    // waiting at the building.
    if (lot->carrier || lot->waiting_at) continue;
    const int s = CargoSlotOfBuilding(b, lot->kind);
    if (s >= 0) b->waiting[s] = static_cast<int16_t>(b->waiting[s] + 1);
  }
  // Performance 0.5 is the neutral rating of 100, and 1.0 gives 150.
  b->rating = static_cast<uint16_t>(SaturateToInt(b->performance * 100.0 + 50.0));
  b->reserved_value = 1.0f;
  if (recompute) BuildingRecomputeStations(b);
}

void BuildingRecomputeStations(Building* b) {
  if (b->destroyed) return;
  for (uint32_t at = b->link_head; at; at = GetServiceLink(at)->next_of_building)
    StationRecomputeSupplyDemand(GetStation(GetServiceLink(at)->station));
}

// Counts from 0. With too few links the result is null and distance is left as it was.
Station* BuildingNthLink(const Building* b, int n, int32_t* distance) {
  uint32_t at = b->link_head;
  for (; at && n > 0; --n) at = GetServiceLink(at)->next_of_building;
  if (!at) return nullptr;
  const ServiceLink* link = GetServiceLink(at);
  if (distance) *distance = link->distance;
  return GetStation(link->station);
}

// The lot is taken out of the list but stays allocated, and the building's waiting count is not
// adjusted; both are left to the caller.
CargoLot* BuildingUnlinkCargoLot(Building* building, uint32_t lotId) {
  CargoLot* lot = GetCargoLot(lotId);
  uint16_t prev = 0;
  for (uint16_t at = building->lot_head; at; at = GetCargoLot(at)->next_of_source) {
    if (at == lotId) {
      if (prev)
        GetCargoLot(prev)->next_of_source = lot->next_of_source;
      else
        building->lot_head = lot->next_of_source;
      break;
    }
    prev = at;
  }
  lot->next_of_source = 0;
  return lot;
}

// Starts each slot at a random point of its cycle, so that buildings set up together do not all
// produce at the same moment. A slot whose first year lies ahead counts from that year.
void BuildingInitProductionTimers(Building* b) {
  const ProductionRow& row = ProductionRowOf(b->kind);
  for (int s = 0; s < kProductionSlots; ++s) {
    const ProductionSlot& slot = row.slots[s];
    uint32_t last = g_GameState.clock;
    if (slot.firstYear > CurrentYear()) last = YearsToMinutes(slot.firstYear);
    // A preview draws no random numbers and keeps the plain start time.
    if (!b->preview) {
      const double r = slot.rate <= 0.1f ? 1.0 : slot.rate;
      const int k = Random(0, 100);
      const double stagger = slot.output == 0 ? 1.25 : slot.output == 1 ? 1.1 : 1.42;
      // For rate 2, output 5 and k = 50, the timer goes back by 1.42 times a quarter of a year, or
      // about 0.355 years.
      const double early = stagger * (k * (kMinutesPerYear / r) / 100.0);
      last = static_cast<uint32_t>(SaturateToInt(static_cast<double>(last) - early));
    }
    b->last_production[s] = last;
  }
}

void BuildingYearEndPerformance(Building* b) {
  if (g_MapEditorFlag || b->destroyed) return;
  int produced = 0, delivered = 0;
  for (int s = 0; s < kProductionSlots; ++s) {
    produced += static_cast<int8_t>(b->produced[s]);
    delivered += static_cast<int8_t>(b->delivered[s]);
  }
  // With nothing produced there is no ratio to take: 1.0 stands for an idle building and 1.5 for
  // one that only received cargo.
  double ratio = produced > 0 ? static_cast<double>(delivered) / produced : delivered == 0 ? 1.0 : 1.5;
  ratio = std::clamp(ratio, 0.0, 2.0);
  if (b->kind == 0) return;
  const ProductionRow& row = ProductionRowOf(b->kind);
  double expected = 0.0;
  // Sums what a normal year would bring in over the slots available this year. A primary slot of
  // rate 2 that has a first input adds 2.8.
  for (const ProductionSlot& slot : row.slots) {
    if (!CargoAvailableInYear(&slot)) continue;
    if (slot.primary)
      expected += slot.rate * 1.1 + (slot.inputs[0].cargo != kNoCargo ? 0.6 : 0.0);
    else
      expected += slot.output == kNoCargo ? 2.5 : slot.output == 17 ? 3.0 : 4.0;
  }
  expected = std::max(expected, 0.5);
  // Above 3 only half the excess counts, so 5 becomes 4 and large industries are not held to the
  // full sum.
  if (expected > 3.0) expected = 3.0 + (expected - 3.0) * 0.5;
  const double use = std::clamp((delivered + b->deliveries) / expected, 0.0, 2.0);
  const double p = (ratio + use) * 0.5;
  const double old = b->performance;
  // Performance follows a good year faster than a bad one: from 1.0, a year of 1.5 lifts it to
  // 1.225 and a year of 0.5 lowers it to 0.85.
  b->performance = static_cast<float>(p > old ? old * 0.55 + p * 0.45 : old * 0.7 + p * 0.3);
  int32_t rating = SaturateToInt(b->performance * 100.0 + 50.0);
  Company* owner = b->owner && CompanyIsLive(b->owner) ? GetCompany(b->owner) : nullptr;
  // Owners without a human chairman get a milder result: 80 is raised halfway to 100 and becomes
  // 90, and 120 becomes 125.
  if (owner && !CompanyHasHumanChairman(owner)) rating = rating > 99 ? rating + 5 : (rating + 100) >> 1;
  b->rating = static_cast<uint16_t>(rating);
  const double cost = g_BuildingTypes[ClampBuildingType(b->type)].cost;
  // A rating of 100 breaks even and less is a loss. At 140 and a cost of 100000 the income is
  // 10000, kept in profit as 10 thousands.
  const int32_t income = SaturateToInt((rating - 100) / 100.0 * cost * 0.25);
  b->profit = static_cast<int16_t>(income / 1000);
  if (owner) CompanyPostIncome(owner, kIncomeIndustry, income);
}

void BuildingYearReset(Building* b) {
  if (g_MapEditorFlag || b->destroyed) return;
  b->deliveries = 0;
  for (int s = 0; s < kProductionSlots; ++s) b->produced[s] = b->delivered[s] = 0;
  BuildingRecountStock(b, 0, 0);
  if (b->kind == 0 && StationIsLive(b->station)) StationClearCounters(GetStation(b->station));
}

// Starts the building afresh at the current date, for instance with new timers and year built.
// Unlike the yearly reset it also works in the map editor.
void BuildingDateReset(Building* b) {
  if (b->destroyed) return;
  for (int s = 0; s < kProductionSlots; ++s) b->produced[s] = b->delivered[s] = 0;
  BuildingInitProductionTimers(b);
  BuildingRecountStock(b, 0, 0);
  b->year_built = static_cast<uint16_t>(CurrentYear());
  if (b->kind == 0 && StationIsLive(b->station)) StationClearCounters(GetStation(b->station));
}

void BuildingKeepStockByCargo(Building* b, const uint8_t* before) {
  const ProductionRow& row = ProductionRowOf(b->kind);
  if (std::memcmp(before, row.stockCargo, kStockEntries) == 0) return;
  // The new stock is gathered in a copy because cargoes can trade places: writing entry 0 directly
  // could overwrite an amount that entry 1 still needs. Cargoes no longer in the row lose their
  // stock.
  float kept[kStockEntries] = {};
  for (int i = 0; i < kStockEntries; ++i) {
    if (row.stockCargo[i] == kNoCargo) continue;
    for (int j = 0; j < kStockEntries; ++j)
      if (before[j] == row.stockCargo[i]) {
        kept[i] = b->stock[j];
        break;
      }
  }
  for (int i = 0; i < kStockEntries; ++i) b->stock[i] = kept[i];
}

void IndustryYearUpdateKeepingStock() {
  uint8_t before[kProductionKinds][kStockEntries];
  // All rows are copied before the first update, since the update rewrites them and the stock can
  // only be matched by the old order.
  for (int kind = 0; kind < kProductionKinds; ++kind)
    std::memcpy(before[kind], ProductionRowOf(kind).stockCargo, kStockEntries);
  for (int kind = 0; kind < kProductionKinds; ++kind) IndustryTypeYearUpdate(kind);
  if (!g_BuildingPool) return;
  for (uint32_t id = PoolFirst(g_BuildingPool); id; id = PoolNext(g_BuildingPool, id)) {
    Building* b = GetBuilding(id);
    // The kind is used as an index into the copied rows, so a kind past them is skipped.
    if (b->kind < kProductionKinds) BuildingKeepStockByCargo(b, before[b->kind]);
  }
}

// An owned building is worth its recorded value whoever asks; only an unowned one is priced from
// the type's cost and the asking company's modifier.
uint32_t BuildingValue(uint32_t building, int32_t company) {
  const Building* b = GetBuilding(building);
  if (b->owner) return b->value;
  const float cost = static_cast<float>(g_BuildingTypes[ClampBuildingType(b->type)].cost);
  const float price = cost * static_cast<float>(GetRateModifier(kRateModifierIndustryPrice, company, 0, b->territory));
  return static_cast<uint32_t>(SaturateToInt(price));
}

void PlayBuildingSound(Building* b, int volume) {
  // A sound that already has a handle only changes its volume, so repeated calls do not stack
  // copies of it.
  if (b->sound) {
    g_ViewNotify.SfxSetVolumeByHandle(static_cast<int32_t>(b->sound), volume);
    return;
  }
  const int row = BuildingKindTable[std::min<int>(b->kind, kBuildingKindCount - 1)].sound;
  if (row >= kSoundDescCount) return;
  const int32_t handle = g_ViewNotify.SfxPlay(row, 1, volume, -1, 0);
  // A failed start is stored as 0, so the next call tries again.
  b->sound = handle > 0 ? static_cast<uint32_t>(handle) : 0;
}

void StopBuildingSound(Building* b) {
  if (b->sound) g_ViewNotify.SfxStopByHandle(static_cast<int32_t>(b->sound));
  // Without clearing the handle, the next PlayBuildingSound would only set the volume of a stopped
  // sound.
  b->sound = 0;
}

// Buildings animate through their images alone: nothing to do per frame.
void BuildingFrameHook(Building* building) { (void)building; }

// The pass keeps no per-building state: industries change through city growth.
void BuildingEconomyHook(Building* building) { (void)building; }

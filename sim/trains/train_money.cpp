/*
 * Keeps each train's money in four words per period (this year, the whole life and three past
 * years) and makes up its monthly bill. Amounts enter through TrainPostRevenue, which adds to the
 * train's words and passes them on to the owner's accounts; TrainMonthlyUpkeep posts its costs
 * there as negative amounts. The history is addressed by distance from the current year, so
 * TrainShiftRevenueYears has to go together with the change of year, or the readers return the
 * wrong year's figures.
 */
#include "sim/trains/train_money.h"

#include "economy/ownership/chairmanship.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "platform/core/strutil.h"
#include "sim/stations/cargo_type.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/vehicle_type.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"

namespace {

constexpr int kWords = 4;
constexpr int kPastYears = 3;
// By the map's cost level of the engine's class.
constexpr float kFuelCostFactor[3] = {1.15f, 1.0f, 0.85f};
constexpr float kMaintenanceCostFactor[3] = {1.05f, 1.0f, 0.95f};

// The words add in unsigned arithmetic: a long life wraps them instead of
// overflowing.
uint32_t Plus(uint32_t word, int32_t amount) { return word + static_cast<uint32_t>(amount); }

// The first four kinds are their own word numbers. Those from passengers to freight all add to
// word 0, so the train's record cannot tell them apart afterwards.
int WordOf(int kind) {
  if (kind >= kTrainRevenuePlain && kind <= kTrainRevenueFuel) return kind;
  if (kind >= kTrainRevenuePassengers && kind <= kTrainRevenueFreight) return 0;
  return -1;
}

// The plain kind has no category, so an amount posted under it changes the train's words but not
// the company's income.
int CategoryOf(int kind) {
  switch (kind) {
    case kTrainRevenueMaintenance: return kIncomeEngineUpkeep;
    case kTrainRevenueCars: return kIncomeCarUpkeep;
    case kTrainRevenueFuel: return kIncomeRunningCosts;
    case kTrainRevenuePassengers: return kIncomeFreightType0;
    case kTrainRevenueMail:
    case kTrainRevenueFreight: return kIncomeFreight;
    default: return -1;
  }
}

// Negative, so that they cannot be taken for the history periods 0 to 2.
constexpr int kThisYear = -1;
constexpr int kLifetime = -2;
constexpr int kNoPeriod = -3;

// The stored period a year selects: this year, the whole life, or 0..2 years
// back from last year.
int PeriodOf(int32_t year) {
  const int32_t current = g_GameState.date.year;
  if (year == current) return kThisYear;
  if (year == kLifetimeYear) return kLifetime;
  // In 1850 the year 1849 gives 0 and 1847 gives 2, while 1846 and 1851 are not stored. The 64-bit
  // subtraction keeps extreme years from overflowing.
  const int64_t back = static_cast<int64_t>(current) - year - 1;
  return back >= 0 && back < kPastYears ? static_cast<int>(back) : kNoPeriod;
}

// Packed record: the words are read by member, never through pointers.
uint32_t WordAt(const Train* train, int period, int word) {
  if (period == kThisYear) return train->revenue_year[word];
  if (period == kLifetime) return train->revenue_life[word];
  // The history is one flat array: period 2, word 3 is entry 11. kNoPeriod would give a negative
  // index, so callers must rule it out first.
  return train->revenue_history[period * kWords + word];
}

// The owner's and territory's modifier holders, found once for the several
// kinds a monthly bill reads (posting income changes no pool).
ModifierHolders HoldersOf(const Train* train) {
  return FindModifierHolders(static_cast<int32_t>(train->owner), 0, static_cast<int32_t>(train->territory));
}
float Modifier(int kind, const ModifierHolders& holders) { return static_cast<float>(RateModifierOf(holders, kind)); }

}  // namespace

void TrainPostRevenue(Train* train, int kind, int32_t amount) {
  const int word = WordOf(kind);
  // An unknown kind is dropped whole, before either the train or the company sees it.
  if (word < 0) return;
  train->revenue_year[word] = Plus(train->revenue_year[word], amount);
  train->revenue_life[word] = Plus(train->revenue_life[word], amount);
  // Only maintenance, cars and fuel count as running costs; as they are posted negative, this
  // total goes down.
  if (kind >= kTrainRevenueMaintenance && kind <= kTrainRevenueFuel)
    train->running_costs = static_cast<int32_t>(Plus(static_cast<uint32_t>(train->running_costs), amount));
  const int category = CategoryOf(kind);
  // Without a live owner the amount stays on the train's record alone.
  if (category >= 0 && CompanyIsLive(train->owner)) CompanyPostIncome(GetCompany(train->owner), category, amount);
}

int32_t TrainRevenueItem(const Train* train, int32_t year, int word) {
  const int period = PeriodOf(year);
  if (period == kNoPeriod || word < 0 || word >= kWords) return 0;
  return static_cast<int32_t>(WordAt(train, period, word));
}

int32_t TrainRevenueTotal(const Train* train, int32_t year) {
  const int period = PeriodOf(year);
  if (period == kNoPeriod) return 0;
  // Negative words are stored wrapped, and the unsigned sum still comes out right: 500 and -200
  // add up to 300 after the cast back.
  uint32_t sum = 0;
  for (int w = 0; w < kWords; ++w) sum += WordAt(train, period, w);
  return static_cast<int32_t>(sum);
}

int32_t TrainRevenueThisYear(const Train* train) { return TrainRevenueTotal(train, g_GameState.date.year); }

int32_t TrainLifetimeRevenue(const Train* train) { return TrainRevenueTotal(train, kLifetimeYear); }

// Bills one month from the cells travelled, the engine's age, the map's cost levels and the
// modifiers. It has to run once a month, since the car and maintenance charges do not depend on
// the distance.
void TrainMonthlyUpkeep(Train* train) {
  const int32_t age = static_cast<int32_t>(g_GameState.date.year) - train->engine_year;
  const float a = static_cast<float>(age);
  // Both age factors are squared below: at ten years maintenance has 1.4, which costs 1.96 times
  // as much, and fuel has 1.1, which costs 1.21 times.
  const float ageMaintenance = (4.0f * a + 100.0f) / 100.0f;
  const float ageFuel = (a + 100.0f) / 100.0f;

  Company* owner = CompanyIsLive(train->owner) ? GetCompany(train->owner) : nullptr;
  // Trains without a live owner or with a computer chairman get their supplies refilled and their
  // speed setting put back each month, before the maintenance level is read below.
  if (!owner || !CompanyHasHumanChairman(owner)) {
    train->sand = 100.0f;
    train->maintenance = 100.0f;
    train->water = 100.0f;
    train->speed_setting = 85.0f;
  }
  // Added to the work already gathered: 30 cells put in another 6000.
  train->fuel_work += 200u * train->cells_this_month;
  const ModifierHolders holders = HoldersOf(train);

  // A train without a locomotive (only a file makes one) pays for its cars.
  const int32_t model = train->lead_unit && TrainUnitIsLive(train->lead_unit) ? TrainGetEngineModel(train) : -1;
  if (model >= 0 && model < kEngineModelCount) {
    const EngineModel& m = g_EngineModels[model];
    // Classes above 2 are billed as 2, which keeps the header index and the modifier kinds within
    // their three entries; the cost level is capped likewise for the factor tables.
    const int engineClass = m.engineClass > 2 ? 2 : m.engineClass;
    int level = FileHeaderBlock()[kHeaderCostLevel + engineClass];
    if (level > 2) level = 2;

    // With 6000 units of work, a new engine, level 1, modifiers of 1 and a fuel rate of 200 this
    // is -2100.
    const float fuel = -static_cast<float>(train->fuel_work) * (ageFuel * ageFuel) * 0.35f * kFuelCostFactor[level] *
                       Modifier(18 + engineClass, holders) * Modifier(17, holders) *
                       (static_cast<float>(m.fuelRate) / 200.0f);
    TrainPostRevenue(train, kTrainRevenueFuel, SaturateToInt(fuel));

    // Maintenance run down to 1 or less triples the upkeep.
    const float k = train->maintenance <= 1.0f ? 3.0f : 1.0f;
    // The table figure is for a year: 1200 for a new engine at level 1 with modifiers of 1 gives
    // -100 a month, or -300 when tripled.
    const float upkeep = -(k * (ageMaintenance * ageMaintenance) * static_cast<float>(m.maintenance) *
                           kMaintenanceCostFactor[level] * Modifier(21, holders) * Modifier(27 + engineClass, holders)) /
                         12.0f;
    TrainPostRevenue(train, kTrainRevenueMaintenance, SaturateToInt(upkeep));
  }

  // Every car pays, kinds 44 and 45 too.
  const int32_t cars = TrainCountCars(train, 0);
  // Five cars cost 1000 a month before the modifier, whether or not the train moved.
  const float carCost = -200.0f * static_cast<float>(cars) * Modifier(25, holders);
  TrainPostRevenue(train, kTrainRevenueCars, SaturateToInt(carCost));

  // Cleared only after billing; left standing, the same distance would be charged again next
  // month.
  train->cells_this_month = 0;
  train->fuel_work = 0;
}

// Copies from the oldest year forward, so each year is saved before it is overwritten. The year
// three back drops out, and the lifetime words stay as they are.
void TrainShiftRevenueYears(Train* train) {
  for (int w = 0; w < kWords; ++w) {
    train->revenue_history[2 * kWords + w] = train->revenue_history[kWords + w];
    train->revenue_history[kWords + w] = train->revenue_history[w];
    train->revenue_history[w] = train->revenue_year[w];
    train->revenue_year[w] = 0;
  }
}

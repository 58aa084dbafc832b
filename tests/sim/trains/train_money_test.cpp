/*
 * Checks the money a train earns and costs: posting to its revenue words, reading them by year,
 * the monthly upkeep and the statistics reset. A posting adds to one of four words in both the
 * yearly and the lifetime record, and most kinds also reach the company's accounts. The yearly
 * shift moves the current words into a history and leaves the lifetime sums alone. The upkeep
 * charges fuel, maintenance and cars as separate postings and then clears the month's counters.
 */
#include "sim/trains/train_money.h"

#include <gtest/gtest.h>

#include "economy/company_accounts.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train_life.h"
#include "tests/sim/stations/delivery_world.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_data_access.h"

namespace {

class TrainRevenue : public DeliveryWorld {
 protected:
  // A train of engine model 0 (steam, maintenance 6000, fuel rate 321) with
  // the given cars.
  uint32_t MakeTrain(uint32_t owner, std::initializer_list<int> cars) {
    // The engine is built in the current year and at full maintenance, so a test starts with age
    // and wear factors of 1 and changes only what it is about.
    const uint32_t train = AddTrain(owner);
    AddUnit(train, g_EngineModels[0].engineVehicleType);
    for (int kind : cars) AddUnit(train, static_cast<uint8_t>(CarTypeForCargo(kind)));
    GetTrain(train)->engine_year = g_GameState.date.year;
    GetTrain(train)->maintenance = 100.0f;
    return train;
  }
  // Revenue words are unsigned but hold signed amounts, so -700 is stored as 4294966596. Without
  // the cast, comparisons with negative charges would fail.
  static int32_t Word(const Train* t, int w) { return static_cast<int32_t>(t->revenue_year[w]); }
};

// Passengers, mail and freight share word 0 on the train, but passengers have an income category
// of their own. The plain kind stays on the train and does not touch the company.
TEST_F(TrainRevenue, PostingGoesToItsWordAndCategory) {
  struct Case {
    int kind;
    int word;
    int category;  // -1: the company's accounts are untouched
    bool runningCost;
  } cases[] = {
      {kTrainRevenuePlain, 0, -1, false},       {kTrainRevenueMaintenance, 1, kIncomeEngineUpkeep, true},
      {kTrainRevenueCars, 2, kIncomeCarUpkeep, true}, {kTrainRevenueFuel, 3, kIncomeRunningCosts, true},
      {kTrainRevenuePassengers, 0, kIncomeFreightType0, false}, {kTrainRevenueMail, 0, kIncomeFreight, false},
      {kTrainRevenueFreight, 0, kIncomeFreight, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A new company for each case keeps earlier postings out of the checks that the other
    // categories are 0.
    const uint32_t company = AddDeliveryCompany(true);
    const uint32_t id = MakeTrain(company, {});
    Train* t = GetTrain(id);
    // A loss first and then a gain takes the word through a negative value: -700 + 1000 must come
    // out as 300, so amounts are added and not overwritten.
    TrainPostRevenue(t, c.kind, -700);
    TrainPostRevenue(t, c.kind, 1000);
    for (int w = 0; w < 4; ++w) {
      EXPECT_EQ(Word(t, w), w == c.word ? 300 : 0) << w;
      EXPECT_EQ(static_cast<int32_t>(t->revenue_life[w]), w == c.word ? 300 : 0) << w;
    }
    EXPECT_EQ(+t->running_costs, c.runningCost ? 300 : 0);
    const Company* co = GetCompany(company);
    for (int cat = 0; cat < kIncomeCategoryCount; ++cat)
      EXPECT_EQ(CompanyIncomeThisYear(co, cat), cat == c.category ? 300.0 : 0.0) << cat;
    EXPECT_EQ(CompanyBalanceItem(co, kBalanceCash), c.category >= 0 ? 300.0 : 0.0);
  }
}

TEST_F(TrainRevenue, UnknownKindsChangeNothing) {
  const uint32_t company = AddDeliveryCompany(true);
  Train* t = GetTrain(MakeTrain(company, {}));
  // The amounts all have the same sign, so wrong postings could not cancel out in the lifetime
  // sum.
  for (int kind : {-1, 4, 100, 104}) TrainPostRevenue(t, kind, 500);
  EXPECT_EQ(TrainLifetimeRevenue(t), 0);
  EXPECT_EQ(CompanyBalanceItem(GetCompany(company), kBalanceCash), 0.0);
}

TEST_F(TrainRevenue, YearSelectorsAndTheYearlyShift) {
  Train* t = GetTrain(MakeTrain(AddDeliveryCompany(true), {}));
  // Four years of revenue 1000, 2000, 3000, 4000 in word 0 and -10 x year
  // number in word 3; the shift runs at each year end.
  for (int y = 1; y <= 4; ++y) {
    if (y > 1) TrainShiftRevenueYears(t);
    TrainPostRevenue(t, kTrainRevenuePlain, 1000 * y);
    // Written directly and not posted, so it enters the yearly totals but not the lifetime sums:
    // this year is 4000 - 40 = 3960, while the lifetime stays 1000 + 2000 + 3000 + 4000 = 10000.
    t->revenue_year[3] = static_cast<uint32_t>(-10 * y);
  }
  // The game date stands still throughout; a year is found by its distance from today, one step
  // for each shift. Four years back, next year and word 4 lie outside the record and read as 0.
  const int32_t now = g_GameState.date.year;
  struct Case {
    int32_t year;
    int word;
    int32_t item, total;
  } cases[] = {
      {now, 0, 4000, 3960},      {now - 1, 0, 3000, 2970}, {now - 2, 0, 2000, 1980}, {now - 3, 0, 1000, 990},
      {now - 4, 0, 0, 0},        {now + 1, 0, 0, 0},       {now, 3, -40, 3960},      {now, 4, 0, 3960},
      {kLifetimeYear, 0, 10000, 10000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrainRevenueItem(t, c.year, c.word), c.item) << c.year << " " << c.word;
    EXPECT_EQ(TrainRevenueTotal(t, c.year), c.total) << c.year;
  }
  EXPECT_EQ(TrainRevenueThisYear(t), 3960);
  EXPECT_EQ(TrainLifetimeRevenue(t), 10000);
}

// With factors of 1 the monthly maintenance is 6000 / 12 = 500. Age 25 makes it 2000 and a level
// of 1 makes it 1500. The last two rows differ only in the cost level, 2 and 200, and must give
// the same charges.
TEST_F(TrainRevenue, MonthlyUpkeepByAgeLevelsAndCostLevel) {
  struct Case {
    const char* name;
    int age;
    uint32_t fuelWork, cells;
    uint8_t costLevel;
    float maintenanceLevel;
    int32_t fuel, maintenance;
  } cases[] = {
      {"new engine: factors 1", 0, 1000, 10, 1, 100.0f, -1685, -500},
      {"25 years: maintenance x 4, fuel x 1.5625", 25, 1000, 10, 1, 100.0f, -2633, -2000},
      {"standing still: no fuel", 0, 0, 0, 1, 100.0f, 0, -500},
      {"worn out: maintenance x 3", 0, 1000, 10, 1, 1.0f, -1685, -1500},
      {"cost level 0 (single precision)", 0, 1000, 10, 0, 100.0f, -1938, -524},
      {"cost level 2, ten years", 10, 1000, 10, 2, 50.0f, -1733, -931},
      {"cost level from a file out of range counts as 2", 10, 1000, 10, 200, 50.0f, -1733, -931},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t company = AddDeliveryCompany(true);
    Train* t = GetTrain(MakeTrain(company, {0, 44}));
    t->engine_year = static_cast<uint16_t>(g_GameState.date.year - c.age);
    t->fuel_work = c.fuelWork;
    t->cells_this_month = c.cells;
    t->maintenance = c.maintenanceLevel;
    // The cost level sits in the file header block, so it applies to the game as a whole and not
    // to one company.
    FileHeaderBlock()[kHeaderCostLevel + 0] = c.costLevel;
    TrainMonthlyUpkeep(t);
    EXPECT_EQ(Word(t, kTrainRevenueFuel), c.fuel);
    EXPECT_EQ(Word(t, kTrainRevenueMaintenance), c.maintenance);
    // Both cars pay, the kind-44 car too.
    EXPECT_EQ(Word(t, kTrainRevenueCars), -400);
    // The train's own running costs add up all three charges, -1685 - 500 - 400 = -2585 in the
    // first row, while the company's category of that name receives the fuel alone.
    EXPECT_EQ(+t->running_costs, c.fuel + c.maintenance - 400);
    EXPECT_EQ(CompanyIncomeThisYear(GetCompany(company), kIncomeRunningCosts), c.fuel);
    // The counters belong to one month; left standing, the same work would be charged again next
    // month.
    EXPECT_EQ(+t->fuel_work, 0u);
    EXPECT_EQ(+t->cells_this_month, 0u);
    // A human's train keeps its levels.
    EXPECT_EQ(+t->maintenance, c.maintenanceLevel);
  }
}

TEST_F(TrainRevenue, ComputerTrainsRunAtFullLevelsAndStandardSpeed) {
  Train* t = GetTrain(MakeTrain(AddDeliveryCompany(false), {}));
  t->sand = 3.0f;
  // A level of 0.5 is below the 1.0 that triples maintenance in the upkeep cases, so charging
  // before the reset would show up as -1500 instead of -500.
  t->maintenance = 0.5f;
  t->water = 7.0f;
  t->speed_setting = 100.0f;
  TrainMonthlyUpkeep(t);
  EXPECT_EQ(+t->sand, 100.0f);
  EXPECT_EQ(+t->maintenance, 100.0f);
  EXPECT_EQ(+t->water, 100.0f);
  EXPECT_EQ(+t->speed_setting, 85.0f);
  // Reset before the charge: no worn-out factor.
  EXPECT_EQ(Word(t, kTrainRevenueMaintenance), -500);
}

// The reset closes the current year into the history, so the 123 leaves the yearly word but stays
// in the lifetime one. Build years move to the present; cached and waiting values go to 0, while
// the last tick and the departure take the current clock.
TEST_F(TrainRevenue, ResettingStatisticsShiftsAndRestartsTheClocks) {
  Train* t = GetTrain(MakeTrain(AddDeliveryCompany(true), {}));
  TrainPostRevenue(t, kTrainRevenuePlain, 123);
  t->year_built = 1700;
  t->engine_year = 1700;
  t->cached_load_minute = 5;
  t->distance_per_minute = 6;
  t->step_start_minute = 7;
  t->wait_until = 8;
  TrainResetStatistics(t);
  EXPECT_EQ(+t->revenue_year[0], 0u);
  EXPECT_EQ(+t->revenue_history[0], 123u);
  EXPECT_EQ(+t->revenue_life[0], 123u);
  EXPECT_EQ(+t->year_built, g_GameState.date.year);
  EXPECT_EQ(+t->engine_year, g_GameState.date.year);
  EXPECT_EQ(+t->cached_load_minute, 0u);
  EXPECT_EQ(+t->distance_per_minute, 0);
  EXPECT_EQ(+t->step_start_minute, 0u);
  EXPECT_EQ(+t->wait_until, 0u);
  EXPECT_EQ(+t->last_tick_minute, g_GameState.clock);
  EXPECT_EQ(+t->departure_minute, g_GameState.clock);
}

}  // namespace

/*
 * Exercises a train from purchase to deletion, checking the train record, its chain of units, the
 * owner's accounts and the pools that hold the objects. A train is created off the map, and a unit
 * step then puts its lead unit on the track, so the tests that need occupied cells or a power
 * check lay track and make that step first. Deletion has to undo both the unit chain and the track
 * entries, and outside shutdown it also settles the accounts and leaves the train's detail screen.
 * The tests change globals such as the selected train, the screen mode and the shutdown flag, and
 * some set them back by hand at the end.
 */
#include "sim/trains/train_life.h"

#include <gtest/gtest.h>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "platform/core/fatal_stop.h"
#include "screens/manager/screen_manager.h"
#include "sim/stations/cargo_lot.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train_path.h"
#include "sim/trains/vehicle_type.h"
#include "tests/sim/trains/train_world.h"
#include "world/state/game_state.h"
#include "world/state/view_notify.h"

namespace {

using TrainLife = TrainWorld;

// Reads one balance item straight from the company record. The unary plus in the checks hands
// EXPECT_EQ a promoted temporary, so byte-sized fields are compared and printed as numbers rather
// than characters.
double Balance(uint32_t company, int item) { return CompanyBalanceItem(GetCompany(company), item); }

// Each pass adds at most one station, so the loop value is also the number of stations that exist.
// With 0 or 1 the call must fail before it has taken a pool slot, counted a train or posted any
// money.
TEST_F(TrainLife, CreationNeedsTwoStations) {
  for (int stations = 0; stations <= 2; ++stations) {
    if (stations) AddStation(2 + stations, 2);
    const int32_t id = TrainCreate(0, 0, static_cast<int32_t>(company_));
    if (stations < 2) {
      EXPECT_EQ(+id, -1) << stations;
      EXPECT_EQ(+PoolUsedCount(g_TrainPool), 0u);
      EXPECT_EQ(+GetCompany(company_)->train_count, 0u);
      EXPECT_EQ(+Balance(company_, kBalanceCash), 0.0);
      EXPECT_EQ(+Balance(company_, kBalanceTrains), 0.0);
    } else {
      EXPECT_GT(+id, 0);
      EXPECT_EQ(+GetCompany(company_)->train_count, 1u);
    }
  }
}

// Pins the state of a train that has been bought but has no route: halted as new, off the map, no
// stops, and -1 for the current stop and both claims. Code that tests for these values depends on
// them, so a changed default shows up here first.
TEST_F(TrainLife, DefaultsFieldByField) {
  AddStation(2, 2);
  AddStation(8, 2);
  const uint32_t id = static_cast<uint32_t>(TrainCreate(0, 0, static_cast<int32_t>(company_)));
  const Train& t = *T(id);
  EXPECT_EQ(+t.id, id);
  EXPECT_EQ(+t.owner, company_);
  EXPECT_EQ(+t.deleted, 0);
  EXPECT_EQ(+t.being_built, 0);
  EXPECT_EQ(+t.year_built, 1850);
  EXPECT_EQ(+t.engine_year, 1850);
  EXPECT_EQ(+t.name[0], 0);
  EXPECT_EQ(+t.sand, 100.0f);
  EXPECT_EQ(+t.maintenance, 100.0f);
  EXPECT_EQ(+t.water, 100.0f);
  EXPECT_EQ(+t.speed_setting, 85.0f);
  EXPECT_EQ(+t.trip_time_factor, 2.0f);
  EXPECT_EQ(+t.territory, 1);
  EXPECT_EQ(+t.last_tick_minute, 100000u);
  EXPECT_EQ(+t.priority, 2);
  EXPECT_EQ(+t.halted, 1);
  EXPECT_EQ(+t.halt_state, kHaltNewTrain);
  EXPECT_EQ(+t.halt_detail, 0);
  EXPECT_EQ(+t.current_stop, -1);
  EXPECT_EQ(+t.stop_count, 0);
  EXPECT_EQ(+t.run_mode, 2);
  EXPECT_EQ(+t.departed, 1);
  EXPECT_EQ(+t.on_map, 0);
  EXPECT_EQ(+t.route_confirmed, 0);
  EXPECT_EQ(+t.no_route, 0);
  EXPECT_EQ(+t.claimed_front, -1);
  EXPECT_EQ(+t.claimed_back, -1);
  EXPECT_EQ(+t.ring_allocated, 0u);
  EXPECT_EQ(+t.speed, 0);
  EXPECT_EQ(+t.voice, 0u);
  EXPECT_EQ(+t.flags, 0);
  EXPECT_EQ(+t.pending_halt_state, 0);
  EXPECT_EQ(+t.last_station, 0);
  EXPECT_EQ(+t.fuel_work, 0u);
  EXPECT_EQ(+t.total_weight, 60u);  // body and tender, 30 each
  EXPECT_EQ(+t.car_weight, 0u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(+t.revenue_life[i], 0u);
}

// An engine is one unit or two, depending on its model. Model 0 gives rows 0 and 1 and model 31
// gives rows 60 and 61, while model 3 is the single row 6, and the second entry of its case is
// never read. The chain ends in 0 at both sides, and last_unit must name the tender, or the lead
// itself when there is none.
TEST_F(TrainLife, BodyThenTender) {
  AddStation(2, 2);
  AddStation(8, 2);
  const struct {
    int32_t model;
    int units;
    uint8_t rows[2];
  } cases[] = {{0, 2, {0, 1}}, {3, 1, {6, 0}}, {31, 2, {60, 61}}};
  for (const auto& c : cases) {
    const uint32_t id = static_cast<uint32_t>(TrainCreate(c.model, 0, static_cast<int32_t>(company_)));
    const TrainUnit* lead = Lead(id);
    EXPECT_EQ(+lead->vehicle_type, c.rows[0]) << c.model;
    EXPECT_EQ(+lead->prev, 0);
    EXPECT_EQ(+lead->placed, 0);
    EXPECT_EQ(+lead->clearance, 0);
    if (c.units == 1) {
      EXPECT_EQ(+T(id)->last_unit, +T(id)->lead_unit) << c.model;
      EXPECT_EQ(+lead->next, 0);
    } else {
      const TrainUnit* tender = Unit(lead->next);
      EXPECT_EQ(+tender->vehicle_type, c.rows[1]) << c.model;
      EXPECT_EQ(+T(id)->last_unit, static_cast<uint32_t>(tender->id));
      EXPECT_EQ(+tender->prev, static_cast<uint16_t>(lead->id));
      EXPECT_EQ(+tender->next, 0);
      EXPECT_EQ(+tender->serial, lead->serial + 1);
    }
  }
}

// 16000 x 1.07 x 1.03 in single precision is 17633.6...: the book keeps the
// whole dollars, the accounts the exact product.
TEST_F(TrainLife, BookValueTruncatedExactProductPosted) {
  AddStation(2, 2);
  AddStation(8, 2);
  g_GameState.modifiers[26] = 7;
  g_GameState.modifiers[27] = 3;
  // The factors are multiplied from left to right in float, 7 giving 1.07 and 3 giving 1.03,
  // because the posted amount is compared for exact equality. Another order or double arithmetic
  // could differ in the last bits.
  const float price = 16000.0f * 1.07f * 1.03f;
  const uint32_t id = static_cast<uint32_t>(TrainCreate(0, 0, static_cast<int32_t>(company_)));
  EXPECT_EQ(+T(id)->book_value, 17633);
  EXPECT_EQ(+Balance(company_, kBalanceTrains), static_cast<double>(price));
  EXPECT_EQ(+Balance(company_, kBalanceCash), -static_cast<double>(price));
  // Guards the test itself: if the price were a whole number, truncating and not truncating would
  // give the same result and the checks above would prove nothing.
  EXPECT_NE(+static_cast<double>(price), 17633.0);
}

TEST_F(TrainLife, DeletionPostsReleasesAndFrees) {
  Draw(2, 5, {"--------"});
  const uint32_t a = AddStation(3, 5), b = AddStation(8, 5);
  const uint32_t id = NewTrain(0, {a, b});
  // Puts the lead unit on the map, which creates the track entries and the cell occupancy that the
  // deletion must clear again.
  TrainUnitStep(Lead(id), -1, -1, 0);
  ASSERT_EQ(T(id)->on_map, 1);
  // A car carrying a lot picked up elsewhere: the lot goes with the car.
  TrainUnit* car = TrainAddUnit(T(id), 88, -1, -1, 0);
  CargoLot lot{};
  lot.carrier = static_cast<uint16_t>(car->id);
  // The pickup station is b while the train stands at a. The lot therefore has no place among a's
  // waiting cargo and has to leave the pool together with its car.
  lot.pickup_station = static_cast<uint16_t>(b);
  car->cargo_lot = PoolAlloc(g_CargoLotPool, &lot);
  // The book value must be read now, since the train's record is gone after the deletion. It is
  // both the amount taken off the trains balance and the amount charged to engine upkeep.
  const int32_t book = T(id)->book_value;
  // Makes sure there is something to release; without entries on the cell the later check for an
  // empty entry pool would pass for nothing.
  ASSERT_GT(EntriesOf(3, 5, id), 0);
  g_SelectedTrainId = static_cast<int32_t>(id);
  g_CurrentScreenMode = 3;

  TrainDelete(id);
  EXPECT_FALSE(TrainIsLive(id));
  EXPECT_EQ(+g_CurrentScreenMode, 1);
  EXPECT_EQ(+g_SelectedTrainId, 0);
  EXPECT_EQ(+GetCompany(company_)->train_count, 0u);
  EXPECT_DOUBLE_EQ(Balance(company_, kBalanceTrains), 16000.0 - book);
  EXPECT_EQ(+CompanyIncomeThisYear(GetCompany(company_), kIncomeEngineUpkeep), -static_cast<double>(book));
  EXPECT_EQ(+PoolUsedCount(g_TrainUnitPool), 0u);
  EXPECT_EQ(+PoolUsedCount(g_CargoLotPool), 0u);
  EXPECT_EQ(+PoolUsedCount(g_TrackTrainEntryPool), 0u);
  EXPECT_EQ(+Piece(3, 5)->holder[0], 0);
  EXPECT_EQ(+UnitsOnCell(3, 5), 0);
  EXPECT_EQ(+TrainStopArray(id), nullptr);
  // Both the engine's type and the car's type must drop back to no image users. A count left above
  // zero would mean that a deleted unit still holds its image.
  EXPECT_EQ(+g_VehicleTypes[0].imageUsers, 0u);
  EXPECT_EQ(+g_VehicleTypes[88].imageUsers, 0u);
}

// The train detail screen of a deleted train goes back to the map screen
// with the flag the screen manager's callers pass for a forced return.
int g_shownMode = 0, g_shownFlag = 0;
// Stands in for the screen hook and only notes its arguments; it does not switch
// g_CurrentScreenMode.
void RecordScreen(int mode, int flag) {
  g_shownMode = mode;
  g_shownFlag = flag;
}

TEST_F(TrainLife, DeletingTheShownTrainReturnsToTheMapScreenWithFlagOne) {
  AddStation(2, 2);
  AddStation(8, 2);
  const uint32_t id = static_cast<uint32_t>(TrainCreate(0, 0, static_cast<int32_t>(company_)));
  g_SelectedTrainId = static_cast<int32_t>(id);
  g_CurrentScreenMode = 3;
  const auto setScreen = g_ViewNotify.SetScreen;
  g_ViewNotify.SetScreen = RecordScreen;
  // Neither -1 is an expected value, so a hook that is never called cannot be mistaken for a call
  // with mode 1 and flag 1.
  g_shownMode = g_shownFlag = -1;
  TrainDelete(id);
  // The hook is global, so it is put back before the checks. The screen mode is set by hand
  // because the recorder leaves it alone.
  g_ViewNotify.SetScreen = setScreen;
  g_CurrentScreenMode = 1;
  EXPECT_EQ(g_shownMode, 1);
  EXPECT_EQ(g_shownFlag, 1);
}

// With ShuttingDown set, the units are still freed but nothing is reported: the train count stays
// 1, the balance keeps its value and the screen stays in mode 3, although the selected train is
// gone.
TEST_F(TrainLife, DeletionAtShutdownLeavesAccountsAndScreens) {
  AddStation(2, 2);
  AddStation(8, 2);
  const uint32_t id = static_cast<uint32_t>(TrainCreate(0, 0, static_cast<int32_t>(company_)));
  g_SelectedTrainId = static_cast<int32_t>(id);
  g_CurrentScreenMode = 3;
  const double before = Balance(company_, kBalanceTrains);
  ShuttingDown = true;
  TrainDelete(id);
  ShuttingDown = false;
  EXPECT_FALSE(TrainIsLive(id));
  EXPECT_EQ(+PoolUsedCount(g_TrainUnitPool), 0u);
  EXPECT_EQ(+GetCompany(company_)->train_count, 1u);
  EXPECT_EQ(+Balance(company_, kBalanceTrains), before);
  EXPECT_EQ(+g_CurrentScreenMode, 3);
  g_SelectedTrainId = 0;
  g_CurrentScreenMode = 1;
}

TEST_F(TrainLife, NoPowerFlagOfElectricEnginesOffTheWires) {
  Draw(2, 5, {"--------"});
  const uint32_t a = AddStation(3, 5), b = AddStation(8, 5);
  const uint32_t id = NewTrain(3, {a, b});  // class 2
  TrainUpdatePowerFlag(T(id));
  EXPECT_EQ(+T(id)->flags & kTrainNoPower, 0);  // off the map
  TrainUnitStep(Lead(id), -1, -1, 0);
  TrainUpdatePowerFlag(T(id));
  EXPECT_NE(+T(id)->flags & kTrainNoPower, 0);
  // Wiring the cell changes nothing on the train until the next update, which must clear the flag
  // as well as set it. Only the cell under the lead unit is wired here.
  TrackWorld::Piece(3, 5)->flags |= kTrackElectrified;
  TrainUpdatePowerFlag(T(id));
  EXPECT_EQ(+T(id)->flags & kTrainNoPower, 0);
}

}  // namespace

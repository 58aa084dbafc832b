/*
 * Checks how a halted train changes its cars at a stop, fills them with waiting lots and departs.
 * The fixture builds one company, two stations, a cargo source and a train with an engine; the
 * helpers then add cars, a two-stop route, waiting lots and the position on the map.
 * TrainChangeConsist compares the cars with the current stop's list: an unchanged train loads at
 * once, while a changed one goes to halt state 6 and loads in a later TrainLoadCarsAtStop call.
 * Loading pushes wait_until forward from last_tick_minute by an amount that grows with the cars
 * filled.
 */
#include "sim/trains/train_loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/trains/engine_model.h"
#include "sim/clock/sim_trace.h"
#include "sim/stations/station_cargo.h"
#include "sim/stations/station_improvement.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_route.h"
#include "sim/trains/vehicle_type.h"
#include "tests/sim/stations/delivery_world.h"
#include "world/buildings/cargo_query.h"

namespace {

constexpr int kPassengers = 0, kMail = 1, kKind2 = 2, kNeverLoads = 44;

// Collects the simulation trace as the call name and its first argument; the second is dropped. It
// is global, so TearDown empties it and also detaches the recorder.
std::vector<std::string> g_Calls;
void Record(const char* call, int32_t a, int32_t) { g_Calls.push_back(std::string(call) + " " + std::to_string(a)); }

// The vehicle type of cars of the kind, whatever their years.
uint8_t AnyCarOf(int kind) {
  // Takes the lowest matching row. When no row matches, the failure is recorded but the test goes
  // on with type 0, so later failures in the same test may only follow from this one.
  for (int r = 0; r < kVehicleTypeCount; ++r)
    if (g_VehicleTypes[r].cargo == kind) return static_cast<uint8_t>(r);
  ADD_FAILURE() << "no car of kind " << kind;
  return 0;
}

class TrainLoading : public DeliveryWorld {
 protected:
  void SetUp() override {
    DeliveryWorld::SetUp();
    owner = AddDeliveryCompany(true);
    here = AddStation(owner, 32, 5);
    elsewhere = AddStation(owner, 2, 40);
    source = AddBuilding(ProducerKind(kKind2), 2, 8);
    train = AddTrain(owner);
    engine = AddUnit(train, g_EngineModels[0].engineVehicleType);
    // Waiting times are counted from last_tick_minute, so it starts at the current clock, and the
    // train starts halted, as it would be at a stop.
    T()->last_tick_minute = g_GameState.clock;
    T()->halted = 1;
    T()->halt_state = 2;
  }
  void TearDown() override {
    g_SimTrace = nullptr;
    g_Calls.clear();
    DeliveryWorld::TearDown();
  }
  Train* T() { return GetTrain(train); }
  // Stops: here (current) with the car list, then elsewhere.
  void Route(std::initializer_list<uint8_t> cars) {
    // The list is filled without a bounds check, so a test may pass six kinds at most. The current
    // stop is set last, once both stops exist.
    RouteStop stop{};
    stop.station = static_cast<uint16_t>(here);
    for (uint8_t k : cars) stop.car_list[stop.car_count++] = k;
    TrainAddStop(T(), 0, &stop, 0, 0, 0, 0);
    RouteStop next{};
    next.station = static_cast<uint16_t>(elsewhere);
    TrainAddStop(T(), 1, &next, 0, 0, 0, 0);
    T()->current_stop = 0;
  }
  // The lead unit stands on the station's cell.
  void AtStation() {
    // Loading looks at where the lead unit stands, so the unit must be marked as placed and share
    // the station's coordinates.
    T()->on_map = 1;
    TrainUnit* lead = GetTrainUnit(engine);
    lead->placed = 1;
    lead->x = static_cast<int16_t>(GetStation(here)->x);
    lead->y = static_cast<int16_t>(GetStation(here)->y);
  }
  uint32_t Car(int kind, bool loaded = false) {
    const uint32_t unit = AddUnit(train, static_cast<uint8_t>(CarTypeForCargo(kind)));
    if (loaded) AddLot(kind, source, elsewhere, unit, 0, 2);
    return unit;
  }
  // n lots of the kind waiting at the station.
  void Waiting(int kind, int n) {
    for (int i = 0; i < n; ++i) StationLinkCargoLot(GetStation(here), AddLot(kind, source, elsewhere, 0, 1, 0));
    // A fatal assertion leaves only this helper, not the calling test. It also expects an empty
    // queue beforehand, so call it once per kind and test.
    ASSERT_EQ(+GetStation(here)->waiting[kind], n);
  }
  std::vector<int> Kinds() {
    std::vector<int> out;
    // Cars are numbered from 1 and the engine is not among them; the null result past the last car
    // ends the loop.
    for (int32_t i = 1; const TrainUnit* car = TrainNthCar(T(), i); ++i) out.push_back(TrainUnitCargoKind(car));
    return out;
  }
  uint32_t Lot(int32_t car) { return TrainNthCar(T(), car)->cargo_lot; }
  uint32_t owner = 0, here = 0, elsewhere = 0, source = 0, train = 0, engine = 0;
};

TEST_F(TrainLoading, RebuildKeepsTheLotsOfCarsThatStay) {
  // Probes whether the kind has a car at all. The probe car would otherwise count as part of the
  // train, so the world is torn down and built again before the real setup.
  ASSERT_EQ(TrainUnitCargoKind(GetTrainUnit(Car(kKind2))), kKind2) << "a car of kind 2 runs in 1850";
  TearDown();
  SetUp();
  // Cars [0, 0, 2] at a stop whose list is [0, 2].
  Car(kPassengers, true);
  Car(kPassengers, true);
  Car(kKind2, true);
  // The list keeps one passenger car and the kind 2 car. The lot of car 1 stays, the lot of car 2
  // has no car left and is deleted, and the lot of car 3 moves to the new car 2, whose id must
  // become its carrier.
  const uint32_t keep = Lot(1), dropped = Lot(2), moved = Lot(3);
  Route({kPassengers, kKind2});
  T()->wait_until = 0;
  TrainChangeConsist(T());
  EXPECT_EQ(Kinds(), (std::vector<int>{kPassengers, kKind2}));
  EXPECT_EQ(Lot(1), keep);
  EXPECT_EQ(Lot(2), moved);
  EXPECT_EQ(+GetCargoLot(moved)->carrier, +TrainNthCar(T(), 2)->id);
  EXPECT_FALSE(CargoLotIsLive(dropped));
  EXPECT_EQ(+TrainNthCar(T(), 2)->placed, 0) << "not placed yet";
  // Changed: state 6, the wait starts now, nothing loads on this tick.
  EXPECT_EQ(+T()->halt_state, 6);
  EXPECT_EQ(+T()->wait_until, +T()->last_tick_minute);
  EXPECT_EQ(+T()->last_unit, static_cast<uint32_t>(TrainNthCar(T(), 2)->id));
}

// An empty list means no cars, not "leave the train as it is". The engine stays and becomes the
// last unit again.
TEST_F(TrainLoading, AnEmptyListRemovesEveryCar) {
  Car(kPassengers, true);
  Car(kMail);
  const uint32_t lot = Lot(1);
  Route({});
  TrainChangeConsist(T());
  EXPECT_TRUE(Kinds().empty());
  EXPECT_EQ(+T()->last_unit, engine);
  EXPECT_EQ(+GetTrainUnit(engine)->next, 0);
  EXPECT_FALSE(CargoLotIsLive(lot)) << "picked up elsewhere: deleted";
  EXPECT_EQ(+T()->halt_state, 6);
}

// A skipped entry leaves no gap: the passenger entry is second in the list but becomes car 1.
TEST_F(TrainLoading, EntriesWithoutACarThisYearAreSkipped) {
  Car(kPassengers);
  // Beyond the cargo table, and a count above the list read as 6.
  Route({200, kPassengers, 255, 255, 255, 255});
  TrainGetStop(T(), 0)->car_count = 9;
  TrainChangeConsist(T());
  EXPECT_EQ(Kinds(), std::vector<int>{kPassengers});
}

TEST_F(TrainLoading, AnUnchangedConsistLoadsAtOnceAChangedOneOnTheNextTick) {
  Car(kPassengers);
  Car(kPassengers);
  Route({kPassengers, kPassengers});
  AtStation();
  Waiting(kPassengers, 3);
  T()->wait_until = 0;
  TrainChangeConsist(T());
  EXPECT_NE(Lot(1), 0u);
  EXPECT_NE(Lot(2), 0u);
  EXPECT_EQ(+T()->halt_state, 3);
  // Two cars filled at 2880 minutes each make 5760, and one of the three waiting lots is left
  // over.
  EXPECT_EQ(+T()->wait_until, +T()->last_tick_minute + 2 * 2880);
  EXPECT_EQ(+GetStation(here)->waiting[kPassengers], 1);
  EXPECT_EQ(TrainCountEmptyUnits(T()), 1) << "the engine";

  // One more car wanted: the change waits for the next tick, in state 6.
  TrainGetStop(T(), 0)->car_list[TrainGetStop(T(), 0)->car_count++] = kPassengers;
  T()->wait_until = 0;
  TrainChangeConsist(T());
  EXPECT_EQ(Kinds().size(), 3u);
  EXPECT_EQ(Lot(3), 0u);
  EXPECT_EQ(+T()->halt_state, 6);
  EXPECT_EQ(+T()->wait_until, +T()->last_tick_minute);
  // The loading step of that tick fills it.
  TrainLoadCarsAtStop(T());
  EXPECT_NE(Lot(3), 0u);
  EXPECT_EQ(+T()->halt_state, 3);
  // Only the newly filled third car costs time, so the wait is 2880 and not three times that.
  EXPECT_EQ(+T()->wait_until, +T()->last_tick_minute + 2880);
}

// Loading works on the attached cars and does not consult the stop's list, which is empty here.
// Five cars would take 5 x 2880 = 14400 minutes; with the telegraph the wait is 10800, three
// quarters of that.
TEST_F(TrainLoading, WaitingTimeByTelegraph) {
  for (int i = 0; i < 5; ++i) Car(kPassengers);
  Route({});
  AtStation();
  Waiting(kPassengers, 5);
  GetStation(here)->improvements |= 1u << kImprovementTelegraph;
  TrainLoadCarsAtStop(T());
  EXPECT_EQ(TrainCountEmptyUnits(T()), 1);
  EXPECT_EQ(+T()->wait_until, +T()->last_tick_minute + 10800);
}

TEST_F(TrainLoading, NothingLoadsAwayFromTheStationNorIntoCarsOfKind44) {
  const uint32_t special = AddUnit(train, AnyCarOf(kNeverLoads));
  Car(kPassengers);
  Route({});
  Waiting(kPassengers, 2);
  // The lead unit is not on the station.
  TrainLoadCarsAtStop(T());
  EXPECT_EQ(Lot(2), 0u);
  EXPECT_EQ(+T()->wait_until, 0u);
  // On it: the passenger car behind the kind-44 car loads; that one never
  // does and costs no time.
  AtStation();
  TrainLoadCarsAtStop(T());
  EXPECT_EQ(+GetTrainUnit(special)->cargo_lot, 0u);
  EXPECT_NE(Lot(2), 0u);
  EXPECT_EQ(+T()->wait_until, +T()->last_tick_minute + 2880);
  EXPECT_EQ(TrainCountCars(T(), 1), 1);
}

// The flags must be derived afresh from the cars that remain. The stale bit belongs to a kind the
// train never had, so merely clearing the bit of the removed car would not be enough.
TEST_F(TrainLoading, ARebuildRecomputesTheSpecialCarFlags) {
  AddUnit(train, AnyCarOf(kNeverLoads));
  Car(kPassengers);
  T()->flags = kTrainHasCar45;  // stale
  Route({kPassengers});           // the kind-44 car goes and the passenger car is rebuilt
  TrainChangeConsist(T());
  EXPECT_EQ(Kinds(), std::vector<int>{kPassengers});
  EXPECT_EQ(T()->flags & (kTrainHasCar44 | kTrainHasCar45), 0);
}

// The train is handed to a computer company. Comparing the whole list means that the choice of
// cars must be traced once, for this train, with no other traced call around it.
TEST_F(TrainLoading, ComputerOwnersChooseTheCarListFirst) {
  GetCompany(owner)->chairman = 0;
  const uint32_t computer = AddDeliveryCompany(false);
  T()->owner = computer;
  Route({});
  g_SimTrace = Record;
  TrainChangeConsist(T());
  EXPECT_EQ(g_Calls, std::vector<std::string>{"AiAdjustStopConsist " + std::to_string(train)});
}

TEST_F(TrainLoading, CargoWantedAlongTheRoute) {
  const uint32_t third = AddStation(owner, 20, 20);
  Route({});
  // The route becomes here, elsewhere, here, so the current station comes up again later and the
  // last case can show that it still does not count.
  RouteStop again{};
  again.station = static_cast<uint16_t>(here);
  TrainAddStop(T(), 2, &again, 0, 0, 0, 0);
  T()->current_stop = 0;
  Station* there = GetStation(elsewhere);
  struct Case {
    bool demandThere, demandHere;
    uint8_t price, option;
    int32_t wants;
  } cases[] = {
      {true, false, 1, 1, 1},
      {true, false, 0, 1, 0},  // no price for it there
      {true, false, 0, 0, 1},  // prices are not used
      {false, true, 1, 1, 0},  // only the current station (also later in the route) wants it
  };
  for (const Case& c : cases) {
    there->demand[kMail] = c.demandThere;
    there->price_level[kMail] = c.price;
    GetStation(here)->demand[kMail] = c.demandHere;
    // The price here is kept above zero in each case, so a refusal of this station's demand cannot
    // be put down to a missing price.
    GetStation(here)->price_level[kMail] = 5;
    g_GameState.cargo_delivery = c.option;
    EXPECT_EQ(TrainWantsCargo(T(), kMail), c.wants) << c.demandThere << c.demandHere << +c.price << +c.option;
  }
  // A waypoint is passed over; a station beyond it counts.
  there->demand[kMail] = 0;
  GetStation(third)->demand[kMail] = 1;
  GetStation(third)->price_level[kMail] = 1;
  // Demand here is still set from the last case and prices are in use, so the answer changes from
  // 0 to 1 only through the third station, first as a waypoint and then as a real stop.
  TrainAddStop(T(), 1, nullptr, third, 1, 3, 3);
  EXPECT_EQ(TrainWantsCargo(T(), kMail), 0);
  TrainAddStop(T(), 1, nullptr, third, 0, 0, 0);
  EXPECT_EQ(TrainWantsCargo(T(), kMail), 1);
  g_GameState.cargo_delivery = 0;
}

TEST_F(TrainLoading, DepartureStamps) {
  Route({});
  g_GameState.clock = 900000;
  // The 5 is a marker: departing with index 0 must leave it alone, and departing with index 1 must
  // replace it with the clock.
  T()->first_stop_departure = 5;
  T()->departed = 0;
  TrainDepart(T());
  EXPECT_EQ(+T()->departed, 1);
  EXPECT_EQ(+T()->departure_minute, 900000u);
  EXPECT_EQ(+T()->first_stop_departure, 5u) << "left stop 0 for stop 1 only when the index is 1";
  T()->current_stop = 1;
  TrainDepart(T());
  EXPECT_EQ(+T()->first_stop_departure, 900000u);
}

}  // namespace

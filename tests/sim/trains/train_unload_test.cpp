/*
 * Checks what a train does with its cargo on reaching a stop: which cars unload, transfer or keep
 * their lots, how long customs and unloading hold the train, and how the money and the delivery
 * report come out. The fixture builds a world where one company's train stands at another
 * company's station, with lots picked up at a station of its own company. A typical test lays a
 * route, adds cars, adjusts fields, calls a decision function or a whole unloading step, and reads
 * the result back from the train, the companies and the ticker. Route resets the trip figures, so
 * a test changes them only after calling it. The ticker copy is there only when g_CurrentCompanyId
 * is the train's owner. Several case tables rebuild the world between cases by calling TearDown
 * and SetUp themselves.
 */
#include "sim/trains/train_unload.h"

#include <gtest/gtest.h>

#include <cstring>

#include "economy/company_accounts.h"
#include "net/net_version.h"
#include "tests/support/older_peer.h"
#include "screens/panels/ticker.h"
#include "sim/stations/cargo_delivery.h"
#include "sim/trains/engine_model.h"
#include "sim/stations/station_improvement.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_money.h"
#include "sim/trains/train_route.h"
#include "tests/sim/stations/delivery_world.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_data_access.h"
#include "world/state/selections.h"
#include "world/towns/territory.h"

namespace {

constexpr int kPassengers = 0, kMail = 1, kFreight = 6;
constexpr uint8_t kWaypoint = 0x08;

// The option goes into the stop flags from bit 4 up, clear of the waypoint bit: OptionB(2) is
// 0x20, and 0x28 together with kWaypoint.
uint8_t OptionB(int b) { return static_cast<uint8_t>(b << 4); }

// The ids below are reassigned by SetUp, so a test that rebuilds the world must fetch its records,
// cars and lots again afterwards.
class TrainUnload : public DeliveryWorld {
 protected:
  // The engine is added before any car. Car indexes passed to the decision functions do not count
  // it: index 0 is the first unit made by Car.
  void SetUp() override {
    DeliveryWorld::SetUp();
    owner = AddDeliveryCompany(true);
    other = AddDeliveryCompany(true);
    previous = AddStation(owner, 2, 5);
    here = AddStation(other, 32, 5);
    elsewhere = AddStation(owner, 2, 40);
    source = AddBuilding(ProducerKind(kFreight), 2, 8);
    train = AddTrain(owner);
    AddUnit(train, g_EngineModels[0].engineVehicleType);
    GetTrain(train)->last_station = static_cast<uint16_t>(previous);
    GetTrain(train)->last_tick_minute = g_GameState.clock;
    Trip();
  }
  // The trip that ends here; a new route begins a new trip, so Route sets it
  // again.
  void Trip() {
    Train* t = GetTrain(train);
    // These defaults give the figures the tests expect: 120 cells in 2880 minutes, all on own
    // track, and 483840 minutes since the first stop, which is a trip time factor of 1.
    t->departure_minute = g_GameState.clock - 2880;
    t->first_stop_departure = g_GameState.clock - 483840;
    t->trip_cells = 120;
    t->own_track_cells = 120;
  }
  void TearDown() override {
    // The peer version is set outside the world's own setup, so it is put back first; otherwise
    // the version one case chose would still hold in the next.
    cdv_test::PlayWithOlderPeer(0);
    DeliveryWorld::TearDown();
  }
  // Stops: here (current) with the flags and car list, then elsewhere.
  void Route(uint8_t flags, std::initializer_list<uint8_t> cars = {}) {
    // Value initialisation zeroes the stop, so car_count starts at 0 and serves as the write index
    // while the list is filled.
    RouteStop stop{};
    stop.station = static_cast<uint16_t>(here);
    stop.flags = flags;
    for (uint8_t c : cars) stop.car_list[stop.car_count++] = c;
    TrainAddStop(GetTrain(train), 0, &stop, 0, 0, 0, 0);
    RouteStop next{};
    next.station = static_cast<uint16_t>(elsewhere);
    TrainAddStop(GetTrain(train), 1, &next, 0, 0, 0, 0);
    GetTrain(train)->current_stop = 0;
    Trip();
  }
  // A car of the kind carrying a lot picked up at the previous station.
  uint32_t Car(int kind, bool loaded = true) {
    // The car type follows from the cargo kind, but the lot comes from the one source building
    // whatever the kind, so changing that building's territory affects all the lots at once.
    const uint32_t unit = AddUnit(train, static_cast<uint8_t>(CarTypeForCargo(kind)));
    if (loaded) AddLot(kind, source, previous, unit, 0, 2);
    return unit;
  }
  // Zero means the car carries no lot; the tests use this to tell an unloaded car from one that
  // kept its cargo.
  uint32_t Lot(uint32_t unit) { return GetTrainUnit(unit)->cargo_lot; }
  Train* T() { return GetTrain(train); }
  // Works out the revenue of a car's lot without delivering it. The lot stays on the car, so a
  // test can take estimates first and then unload the same lots to compare.
  int32_t Estimate(uint32_t unit) {
    CargoDeliveryFigures f{};
    CargoLotDeliver(GetStation(here), Lot(unit), &f, 1);
    return f.revenue;
  }

  uint32_t owner = 0, other = 0, previous = 0, here = 0, elsewhere = 0, source = 0, train = 0;
};

TEST_F(TrainUnload, WhichCarsGiveUpTheirLots) {
  // The last two fields are the expected answers of TrainCarTransfers and TrainCarShouldUnload. A
  // transferring car answers 1 to the first and 0 to the second, so the two never overlap; a kept
  // lot answers 0 to both.
  struct Case {
    const char* name;
    int optionB;
    bool hereWants, elsewhereWants, mapOption1, listHasKind, fixedConsist, waypoint, loaded;
    int transfers, unloads;
  } cases[] = {
      {"B0, wanted here", 0, true, false, false, true, false, false, true, 0, 1},
      {"B0, wanted nowhere", 0, false, false, false, true, false, false, true, 0, 1},
      {"B0, wanted elsewhere, a place in the car list", 0, false, true, false, true, false, false, true, 0, 0},
      {"B0, wanted elsewhere, no place in the car list", 0, false, true, false, false, false, false, true, 0, 1},
      {"B0, map option 1 counts as wanted elsewhere", 0, false, false, true, true, false, false, true, 0, 0},
      {"B1, not wanted here: transfer", 1, false, false, false, true, false, false, true, 1, 0},
      {"B1, wanted here", 1, true, false, false, true, false, false, true, 0, 1},
      {"B2, wanted elsewhere", 2, false, true, false, true, false, false, true, 0, 1},
      {"B3, kept", 3, false, false, false, true, false, false, true, 0, 0},
      {"B3, no place in the car list", 3, false, false, false, false, false, false, true, 0, 1},
      {"B3, wanted here", 3, true, false, false, true, false, false, true, 0, 1},
      {"fixed consist", 2, true, false, false, true, true, false, true, 0, 0},
      {"waypoint", 2, true, false, false, true, false, true, true, 0, 0},
      {"empty car", 3, false, false, false, true, false, false, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases write demand and header flags that would leak into the next one. TearDown comes first
    // because gtest has already run SetUp, and its own final TearDown then matches the last SetUp
    // here.
    TearDown();
    SetUp();
    // Without a place for freight the list still names one mail car, so those cases test a list
    // that lacks the kind and not an empty list.
    Route(static_cast<uint8_t>(OptionB(c.optionB) | (c.waypoint ? kWaypoint : 0)),
          {static_cast<uint8_t>(c.listHasKind ? kFreight : kMail)});
    Car(kFreight, c.loaded);
    GetStation(here)->demand[kFreight] = c.hereWants;
    GetStation(elsewhere)->demand[kFreight] = c.elsewhereWants;
    FileHeaderBlock()[kHeaderMapOption1] = c.mapOption1;
    FileHeaderBlock()[kHeaderFixedConsist] = c.fixedConsist;
    EXPECT_EQ(TrainCarTransfers(T(), 0), c.transfers);
    EXPECT_EQ(TrainCarShouldUnload(T(), 0), c.unloads);
  }
}

TEST_F(TrainUnload, TheCarListKeepsAsManyCarsAsItNames) {
  // Three loaded freight cars, wanted elsewhere, two places in the list: the
  // third unloads.
  Route(OptionB(0), {kFreight, kFreight});
  GetStation(elsewhere)->demand[kFreight] = 1;
  for (int i = 0; i < 3; ++i) Car(kFreight);
  // Cars 0 and 1 take the two freight places and stay loaded; car 2 finds none left, so it unloads
  // although the next stop wants its cargo.
  EXPECT_EQ(TrainCarShouldUnload(T(), 0), 0);
  EXPECT_EQ(TrainCarShouldUnload(T(), 1), 0);
  EXPECT_EQ(TrainCarShouldUnload(T(), 2), 1);
  // Not wanted by a station that is where the lots were picked up.
  GetStation(elsewhere)->demand[kFreight] = 0;
  GetStation(previous)->demand[kFreight] = 1;
  TrainGetStop(T(), 1)->station = static_cast<uint16_t>(previous);
  EXPECT_EQ(TrainCarShouldUnload(T(), 0), 1);
}

TEST_F(TrainUnload, CustomsHoldsCrossingAndPortLots) {
  // Territories A and B are main territories; C lies in A.
  uint8_t ids[3];
  // Has to run after SetUp in each case, since the territories belong to the rebuilt world. A and
  // B are their own parents and C gets A's id as parent, which works because ids[0] is filled
  // before the third pass.
  auto makeTerritories = [&] {
    for (int i = 0; i < 3; ++i) {
      uint32_t id;
      Territory* t = NewRecord<Territory>(g_TerritoryPool, &id);
      t->id = id;  // only after the call has set it
      ids[i] = static_cast<uint8_t>(id);
      GetTerritory(id)->parent = i == 2 ? ids[0] : ids[i];
    }
  };
  // A held car costs 8 days, or 11520 minutes, and a customs office halves that: one car with an
  // office gives 5760, two without give 23040. Lots from C to a station in A share a parent and
  // pass freely. The port case is held even though source and station are both in A and the map is
  // customs-free.
  struct Case {
    const char* name;
    int sourceTerritory;  // 0..2: A, B, C
    int crossingCars;
    bool office, customsFree, port;
    int version;
    uint32_t delay;
  } cases[] = {
      {"one crossing car, customs office: 4 days", 1, 1, true, false, false, 9012, 5760},
      {"two crossing cars without office: 16 days", 1, 2, false, false, false, 9012, 23040},
      {"same parent territory: no customs", 2, 2, false, false, false, 9012, 0},
      {"customs-free map", 1, 2, false, true, false, 9012, 0},
      {"from a port, customs-free map", 0, 1, false, true, true, 9012, 11520},
      {"oldest peers keep the speed", 1, 1, true, false, false, 9004, 5760},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    makeTerritories();
    GetBuilding(source)->territory = ids[c.sourceTerritory];
    GetStation(here)->territory = ids[0];
    if (c.office) GetStation(here)->improvements |= 1u << kImprovementCustoms;
    FileHeaderBlock()[kHeaderCustomsFree] = c.customsFree;
    cdv_test::PlayWithOlderPeer(c.version);
    GetStation(here)->demand[kFreight] = 1;
    if (c.port) {
      const uint32_t port = AddBuilding(28, 33, 6);
      for (int e = 0; e < kStockEntries; ++e) GetBuilding(port)->stock[e] = -1.0f;
      Link(port, here);
      if (ConsumerKind(kFreight) != 28) {
        // The port takes the cargo as a consumer would.
        ProductionRowOf(28).stockCargo[0] = kFreight;
      }
    }
    Route(OptionB(2));
    // The empty car goes in before the freight cars, so last_unit is a loaded freight car and its
    // lot shows whether unloading went ahead.
    const uint32_t empty = Car(kMail, false);
    for (int i = 0; i < c.crossingCars; ++i) Car(kFreight);
    // A nonzero speed makes the stop visible: the hold sets it to 0, except with a 9004 peer,
    // where it must stay unchanged so that both sides compute the same state.
    T()->speed = 5 << 16;
    TrainUnloadAtStop(T());
    // Marking the empty car and the station visit happens before the customs decision, so both
    // hold whether or not the train is detained. The unary plus passes gtest a promoted value
    // instead of a reference to the field, so narrow fields print as numbers.
    EXPECT_EQ(+GetTrainUnit(empty)->unloading, 1);
    EXPECT_EQ(+GetStation(here)->visited, 1);
    if (c.delay) {
      EXPECT_EQ(+T()->halt_state, 9);
      EXPECT_EQ(+T()->wait_until, T()->last_tick_minute + c.delay);
      EXPECT_EQ(+T()->speed, c.version > 9004 ? 0 : 5 << 16);
      // Nothing unloaded yet.
      EXPECT_NE(Lot(T()->last_unit), 0u);
    } else {
      // With no customs delay the same call goes straight on to unload, leaving halt_state 2 and
      // an empty last car.
      EXPECT_EQ(+T()->halt_state, 2);
      EXPECT_EQ(Lot(T()->last_unit), 0u);
    }
  }
}

TEST_F(TrainUnload, FeesTrackSharesAndTheOwnShareByKind) {
  // Three lots at a station of another company; the previous station is the
  // train's own. 30 of 120 cells ran on an active foreign owner's track,
  // 10 on an inactive one's.
  const uint32_t foreign = AddDeliveryCompany(false), idle = AddDeliveryCompany(false);
  GetCompany(idle)->active = 0;
  Route(OptionB(2));
  Train* t = T();
  t->foreign_owner_count = 2;
  t->foreign_owners[0] = static_cast<uint16_t>(foreign);
  t->foreign_cells[0] = 30;
  t->foreign_owners[1] = static_cast<uint16_t>(idle);
  t->foreign_cells[1] = 10;
  // The cells add up to the trip: 80 own, 30 foreign and 10 idle make 120.
  t->own_track_cells = 80;
  t->running_costs = -1234;
  g_CurrentCompanyId = static_cast<int32_t>(owner);
  const uint32_t cars[3] = {Car(kPassengers), Car(kMail), Car(kFreight)};
  // Estimates have to be taken before unloading, because afterwards the cars no longer hold the
  // lots.
  const int32_t r[3] = {Estimate(cars[0]), Estimate(cars[1]), Estimate(cars[2])};
  const int32_t total = r[0] + r[1] + r[2];
  // The fee is 2000 a lot, so three lots cost 6000. Both station owners are credited that sum, but
  // it is taken off the revenue once before the track shares are worked out.
  const double net = total - 6000;

  TrainFinishUnloading(T());
  const Company* own = GetCompany(owner);
  EXPECT_EQ(CompanyIncomeThisYear(own, kIncomeStationFees), 6000.0);
  EXPECT_EQ(CompanyIncomeThisYear(GetCompany(other), kIncomeStationFees), 6000.0);
  // The active foreign owner gets 30/120 of the net. The inactive one gets nothing, and its 10
  // cells are not handed to the train's owner, whose share stays 80/120.
  EXPECT_NEAR(CompanyIncomeThisYear(GetCompany(foreign), kIncomeOther), net * 0.25, 0.01);
  EXPECT_EQ(CompanyIncomeThisYear(GetCompany(idle), kIncomeOther), 0.0);
  const double base = net * 80 / 120;
  // The own share is split in proportion to each lot's revenue, with passengers in one income item
  // and mail and freight together in the other. The tolerance allows 1 for each cargo kind posted.
  EXPECT_NEAR(CompanyIncomeThisYear(own, kIncomeFreightType0), base * r[0] / total, 1.0);
  EXPECT_NEAR(CompanyIncomeThisYear(own, kIncomeFreight), base * (r[1] + r[2]) / total, 2.0);
  EXPECT_EQ(TrainRevenueItem(T(), g_GameState.date.year, 0),
            CompanyIncomeThisYear(own, kIncomeFreightType0) + CompanyIncomeThisYear(own, kIncomeFreight));

  const DeliveryReport* rep = TickerDeliveryCopy();
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(+rep->total, total);
  EXPECT_EQ(+rep->station_fees, 6000);
  EXPECT_EQ(+rep->count, 3);
  EXPECT_EQ(+rep->kinds[0], kPassengers);
  EXPECT_EQ(+rep->kinds[2], kFreight);
  EXPECT_EQ(+rep->revenues[1], r[1]);
  EXPECT_EQ(+rep->average_paid, 1);
  EXPECT_FLOAT_EQ(+rep->own_share, 80.0f / 120.0f);
  // The report shows the running costs with the sign turned round, and the train's counter starts
  // again from 0.
  EXPECT_EQ(+rep->running_costs, 1234);
  EXPECT_EQ(+T()->running_costs, 0);
  // 120 cells in 2880 minutes.
  EXPECT_EQ(+rep->speed, 5833);
  EXPECT_STREQ(rep->station, GetStation(here)->name);
  EXPECT_STREQ(rep->previous, GetStation(previous)->name);
  EXPECT_EQ(+rep->previous_station, previous);
  EXPECT_EQ(+rep->current_station, here);
  EXPECT_EQ(+rep->train, train);
  // Haulage: three loads, 10 x 3 x 120 load miles.
  EXPECT_EQ(+own->loads_this_year, 3u);
  EXPECT_EQ(+own->load_miles_this_year, 3600u);
  // Unloading time 2880 x 4, the halt state and the stop last reached.
  EXPECT_EQ(+T()->halt_state, 2);
  EXPECT_EQ(+T()->wait_until, T()->last_tick_minute + 11520);
  EXPECT_EQ(+T()->last_station, here);
  for (uint32_t car : cars) EXPECT_EQ(Lot(car), 0u);
}

TEST_F(TrainUnload, ReportStopsAtSixCarsButEverythingElseCountsThemAll) {
  Route(OptionB(2));
  for (int i = 0; i < 8; ++i) Car(kFreight);
  g_CurrentCompanyId = static_cast<int32_t>(owner);
  TrainFinishUnloading(T());
  const DeliveryReport* rep = TickerDeliveryCopy();
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(+rep->count, 6);
  // Only the report's car list is cut at six. Fees are 8 x 2000, and the wait is 2880 for each of
  // the eight cars plus one more 2880.
  EXPECT_EQ(+rep->station_fees, 16000);
  EXPECT_EQ(+GetCompany(owner)->loads_this_year, 8u);
  EXPECT_EQ(+T()->wait_until, T()->last_tick_minute + 2880 * 9);
}

TEST_F(TrainUnload, PreviousStationGonePaysNoFeeAndShowsDashes) {
  Route(OptionB(2));
  Car(kFreight);
  // Freed only after the car is loaded, so the lot and the train's last_station still name a
  // station that is no longer there.
  PoolFree(g_StationPool, previous);
  g_CurrentCompanyId = static_cast<int32_t>(owner);
  TrainFinishUnloading(T());
  const DeliveryReport* rep = TickerDeliveryCopy();
  ASSERT_NE(rep, nullptr);
  EXPECT_STREQ(rep->previous, "---");
  EXPECT_EQ(+rep->station_fees, 2000);
  EXPECT_EQ(CompanyIncomeThisYear(GetCompany(owner), kIncomeStationFees), 0.0);
}

// An arrival run again before the train has moved (its stop's car list
// changed while it stands at its first stop): no cell travelled counts as
// one, none of them its own, so the report's own share is 0 and the train
// posts nothing of what it delivers.
TEST_F(TrainUnload, ArrivalBeforeAnyCellIsOneCellOfNoOwnTrack) {
  Route(OptionB(2));
  Car(kFreight);
  T()->trip_cells = 0;
  T()->own_track_cells = 0;
  g_CurrentCompanyId = static_cast<int32_t>(owner);
  TrainFinishUnloading(T());
  // Zero cells are raised to 1 and stored back on the train, so the own share is 0/1 and not a
  // division by zero.
  EXPECT_EQ(+T()->trip_cells, 1);
  const DeliveryReport* rep = TickerDeliveryCopy();
  ASSERT_NE(rep, nullptr);
  EXPECT_GT(+rep->total, 0);
  EXPECT_EQ(+rep->own_share, 0.0f);
  EXPECT_EQ(CompanyIncomeThisYear(GetCompany(owner), kIncomeFreight), 0.0);
}

// The best speed figure is shared state: the owner's machine and every
// other peer keep the same one.
TEST_F(TrainUnload, OnlyTheLocalCompanyGetsATickerEveryPeerKeepsTheBestSpeed) {
  // The pass for the other company runs first, while no report has been made yet. The old record
  // of 100 is below the 5833 of this trip, so it must be replaced in both passes.
  for (bool ownersMachine : {false, true}) {
    SCOPED_TRACE(ownersMachine);
    if (ownersMachine) {
      TearDown();
      SetUp();
    }
    Route(OptionB(2));
    Car(kFreight);
    g_CurrentCompanyId = static_cast<int32_t>(ownersMachine ? owner : other);
    GetCompany(owner)->record_delivery = 100;
    TrainFinishUnloading(T());
    EXPECT_EQ(TickerDeliveryCopy() != nullptr, ownersMachine);
    EXPECT_EQ(+GetCompany(owner)->record_delivery, 5833);
  }
}

TEST_F(TrainUnload, SpeedFigureOfALongFastTripSaturates) {
  Route(OptionB(2));
  Car(kFreight);
  // Set after Route, which would put the trip figures back. At the rate that makes 120 cells in
  // 2880 minutes 5833, 30000 cells in one minute would be about 4.2 billion, so the result is
  // clamped to the largest 32-bit signed value.
  T()->trip_cells = 30000;
  T()->departure_minute = g_GameState.clock - 1;
  g_CurrentCompanyId = static_cast<int32_t>(owner);
  TrainFinishUnloading(T());
  EXPECT_EQ(+TickerDeliveryCopy()->speed, 2147483647);
  // No time passed: the figure is 30.
  TearDown();
  SetUp();
  Route(OptionB(2));
  Car(kFreight);
  T()->departure_minute = g_GameState.clock;
  g_CurrentCompanyId = static_cast<int32_t>(owner);
  TrainFinishUnloading(T());
  EXPECT_EQ(+TickerDeliveryCopy()->speed, 30);
}

TEST_F(TrainUnload, TransfersLeaveTheLotWaiting) {
  Route(OptionB(1));
  const uint32_t car = Car(kFreight);
  // The id is kept now because unloading clears it from the car, while the lot itself must live on
  // at the head of the station's list.
  const uint32_t lot = Lot(car);
  // Seven minutes behind the clock, so the check below can tell that the transfer is stamped with
  // the train's own tick and not with the clock.
  T()->last_tick_minute = g_GameState.clock - 7;
  TrainFinishUnloading(T());
  EXPECT_EQ(Lot(car), 0u);
  ASSERT_TRUE(CargoLotIsLive(lot));
  EXPECT_EQ(+GetCargoLot(lot)->waiting_at, here);
  EXPECT_EQ(+GetStation(here)->lot_head, lot);
  EXPECT_EQ(+T()->last_transfer_station, here);
  EXPECT_EQ(+T()->last_transfer_minute, g_GameState.clock - 7);
  EXPECT_EQ(TrainRevenueItem(T(), g_GameState.date.year, 0), 0);
}

TEST_F(TrainUnload, FixedConsistUnloadsNothing) {
  Route(OptionB(2));
  const uint32_t car = Car(kFreight);
  FileHeaderBlock()[kHeaderFixedConsist] = 1;
  g_CurrentCompanyId = static_cast<int32_t>(owner);
  TrainFinishUnloading(T());
  EXPECT_NE(Lot(car), 0u);
  // A report still appears with no cars in it, and the train still waits the basic 2880 minutes.
  EXPECT_EQ(+TickerDeliveryCopy()->count, 0);
  EXPECT_EQ(+T()->wait_until, T()->last_tick_minute + 2880);
}

TEST_F(TrainUnload, UnloadingTimeByTelegraphAndTelephone) {
  // Two cars take 2880 x 3 = 8640 minutes. The telegraph leaves three quarters, 6480, and the
  // telephone half, 4320; with both, only the telephone counts.
  struct Case {
    uint32_t improvements;
    uint32_t minutes;
  } cases[] = {{0, 8640},
               {1u << kImprovementTelegraph, 6480},
               {1u << kImprovementTelephone, 4320},
               {(1u << kImprovementTelephone) | (1u << kImprovementTelegraph), 4320}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    GetStation(here)->improvements |= c.improvements;
    Route(OptionB(2));
    Car(kFreight);
    Car(kFreight);
    TrainFinishUnloading(T());
    EXPECT_EQ(+T()->wait_until, T()->last_tick_minute + c.minutes) << c.improvements;
    EXPECT_EQ(+T()->halt_state, 2);
  }
}

TEST_F(TrainUnload, WaypointOnlySetsTheWait) {
  Route(static_cast<uint8_t>(OptionB(2) | kWaypoint));
  const uint32_t car = Car(kFreight);
  // Cleared first so that the write is noticed. A waypoint gets no unloading time at all, not even
  // the basic 2880 minutes, so the wait ends at the train's current tick.
  T()->wait_until = 0;
  TrainFinishUnloading(T());
  EXPECT_EQ(+T()->wait_until, +T()->last_tick_minute);
  EXPECT_EQ(+T()->halt_state, 2);
  EXPECT_NE(Lot(car), 0u);
}

TEST_F(TrainUnload, TripTimeFactor) {
  // The factor is the minutes since the first stop divided by 483840, never below 0.5: a quarter
  // gives 0.25 and is raised. At stop 1 a ratio of 3 gives 1.5 or 3 depending only on the factor
  // held before.
  struct Case {
    int8_t stop;
    float before;
    uint32_t minutes;
    float after;
  } cases[] = {
      {0, 2.0f, 483840 / 4, 0.5f},     // below half a year
      {0, 2.0f, 483840 * 2, 2.0f},     // re-measured at the first stop
      {1, 2.0f, 483840 * 3, 1.5f},     // first measure spread over 2 stops
      {1, 1.0f, 483840 * 3, 3.0f},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Route(OptionB(2));
    T()->current_stop = c.stop;
    T()->trip_time_factor = c.before;
    T()->first_stop_departure = g_GameState.clock - c.minutes;
    // A station at both stops so that both unload.
    TrainGetStop(T(), 1)->station = static_cast<uint16_t>(here);
    TrainFinishUnloading(T());
    EXPECT_FLOAT_EQ(+T()->trip_time_factor, c.after) << +c.stop << " " << c.minutes;
  }
}

TEST_F(TrainUnload, EstimateCache) {
  Route(OptionB(2));
  const uint32_t a = Car(kFreight), b = Car(kMail);
  const int32_t fresh = Estimate(a) + Estimate(b);
  // A stamp of 0 means nothing is cached. With the flag at 0 a cached value of any tested age is
  // accepted; with 1 it holds up to and including 28800 minutes, and one minute more forces a new
  // estimate.
  struct Case {
    uint32_t stampAge;  // 0: no cache
    int freshFlag;
    bool cached;
  } cases[] = {{0, 0, false}, {100000, 0, true}, {28800, 1, true}, {28801, 1, false}};
  for (const Case& c : cases) {
    // 77 is a marker: getting it back proves the cache was used, while a recount must overwrite
    // both it and the stamp.
    T()->cached_load = 77;
    T()->cached_load_minute = c.stampAge ? g_GameState.clock - c.stampAge : 0;
    EXPECT_EQ(TrainEstimateStopRevenue(T(), c.freshFlag), c.cached ? 77 : fresh) << c.stampAge << c.freshFlag;
    if (!c.cached) {
      EXPECT_EQ(+T()->cached_load, static_cast<uint32_t>(fresh));
      EXPECT_EQ(+T()->cached_load_minute, g_GameState.clock);
    }
  }
  // Nothing was delivered.
  EXPECT_NE(Lot(a), 0u);
  EXPECT_EQ(+GetStation(here)->lots_received, 0);
  // No stop or a waypoint: nothing.
  T()->current_stop = -1;
  EXPECT_EQ(TrainEstimateStopRevenue(T(), 1), 0);
  T()->current_stop = 0;
  TrainGetStop(T(), 0)->flags |= kWaypoint;
  EXPECT_EQ(TrainEstimateStopRevenue(T(), 1), 0);
}

}  // namespace

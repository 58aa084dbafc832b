/*
 * Tests what a delivered cargo lot earns and what the delivery changes in the world. Most tests
 * build a small world through MakeHaul, adjust the station, date or options, and call
 * CargoLotDeliver. Its last argument decides the path: 1 only fills in the figures, 0 also books
 * the delivery on lot, car, stations, towns, buildings and company. Tests that loop over cases
 * rebuild the world for each one, and options must be set after that rebuild.
 */
#include "sim/stations/cargo_delivery.h"

#include <gtest/gtest.h>

#include "economy/company_accounts.h"
#include "net/net_version.h"
#include "tests/support/older_peer.h"
#include "platform/core/random.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station_improvement.h"
#include "tests/sim/stations/delivery_world.h"
#include "tests/support/world_hash.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_data_access.h"

namespace {

constexpr int kFreight = 6;  // base 49000 after start-up, 1300 days, distance weight 0.25
constexpr int kPassengers = 0;

// One priced haul: the world settings to apply and the revenue expected from them. The cases are
// estimates, so no booked result belongs here.
struct PriceCase {
  const char* name;
  int kind;
  bool human;
  int32_t di;
  int year;
  uint32_t waitDays, travelDays;
  // Goes into the game's option_level. At level 2 and 12 cells the human factor is 0.2 and the
  // computer's 0.4, hence 3325 against 6651.
  int optionLevel;
  bool consumer;
  int priceLevel;  // -1: price option off
  // Handed to AddDeliveryCompany; 0 except in the case that mixes the two handicaps.
  float computerWeight;
  uint8_t handicapHuman, handicapComputer;
  uint32_t economy;
  // Becomes the company's margin_factor. With 0.9, handicap 10 and economy state 4 the revenue is
  // 40186 x 1.5 x 0.9, about 54250.
  float revenueFactor;
  uint8_t trainFlags;
  bool sameStation;
  int32_t revenue;
};

// Golden revenues worked out step by step in single and double precision.
const PriceCase kPriceCases[] = {
    {"unwanted, 30 cells, 1850", kFreight, true, 30, 1850, 0, 0, 0, false, -1, 0, 5, 5, 2, 1.0f, 0, false, 40186},
    {"computer at its own pick-up station: distance 0, R / 21", kFreight, false, 0, 1850, 0, 0, 0, false, -1, 0, 5, 5,
     2, 1.0f, 0, true, 1049},
    {"short haul scaled by (di + 1) / 21", kFreight, true, 10, 1850, 0, 0, 0, false, -1, 0, 5, 5, 2, 1.0f, 0, false,
     14401},
    {"year 1800 allows 2.3 times the expected days", kFreight, true, 30, 1800, 100, 200, 0, false, -1, 0, 5, 5, 2, 1.0f,
     0, false, 78424},
    {"year 2005 counts as 2000", kFreight, true, 30, 2005, 100, 200, 0, false, -1, 0, 5, 5, 2, 1.0f, 0, false, 22414},
    {"overdue lot keeps 30 percent", kFreight, true, 30, 1850, 3000, 3000, 0, false, -1, 0, 5, 5, 2, 1.0f, 0, false,
     12055},
    {"level 2, human, 12 cells: factor 0.2 and R x di / 16", kFreight, true, 12, 1850, 0, 0, 2, false, -1, 0, 5, 5, 2,
     1.0f, 0, false, 3325},
    {"level 2, computer, 12 cells: factor 0.4", kFreight, false, 12, 1850, 0, 0, 2, false, -1, 0, 5, 5, 2, 1.0f, 0,
     false, 6651},
    {"level 7 uses the level-2 factor", kFreight, false, 40, 1850, 0, 0, 7, false, -1, 0, 5, 5, 2, 1.0f, 0, false,
     23716},
    {"computer weight 0.5 mixes the handicaps", kFreight, false, 30, 1850, 40, 40, 0, false, -1, 0.5f, 2, 8, 2, 1.0f,
     0, false, 63732},
    {"human handicap 10, boom, revenue factor 0.9", kFreight, true, 30, 1850, 0, 0, 0, false, -1, 0, 10, 5, 4, 0.9f,
     0, false, 54250},
    {"passengers with a kind-44 car, named after a city", kPassengers, true, 30, 1850, 0, 0, 0, false, -1, 0, 5, 5,
     2, 1.0f, kTrainHasCar44 | kTrainNamedAfterCity, false, 87868},
    {"passengers plain", kPassengers, true, 30, 1850, 0, 0, 0, false, -1, 0, 5, 5, 2, 1.0f, 0, false, 65573},
    {"consumer found, price level 7", kFreight, true, 30, 1850, 0, 0, 0, true, 7, 0, 5, 5, 2, 1.0f, 0, false, 60279},
    {"consumer found, price option off", kFreight, true, 30, 1850, 0, 0, 0, true, -1, 0, 5, 5, 2, 1.0f, 0, false,
     50232},
    {"damped above 80000 and 120000", kFreight, true, 45, 1850, 0, 0, 0, true, -1, 0, 5, 5, 2, 3.0f, 0,
     false, 153168},
    {"out-of-table session and state bytes are clamped", kFreight, true, 30, 1850, 0, 0, 0, false, -1, 0, 200, 200, 77,
     1.0f, 0, false, 60278},
};

// Fixture that adds a ready-made haul to the delivery world and undoes the peer version a test may
// have set.
class CargoDelivery : public DeliveryWorld {
 protected:
  // The peer version is reset here because it would otherwise carry over into the next case or
  // test. Since this runs on each rebuild, a test has to set its version after SetUp.
  void TearDown() override {
    cdv_test::PlayWithOlderPeer(0);
    DeliveryWorld::TearDown();
  }
  // Holds ids, not pointers; the tests look the records up when they need them. In a same-station
  // haul, from and to are equal.
  struct Haul {
    uint32_t company, from, to, source, train, unit, lot;
  };
  // A company's train carrying one lot of the kind from a station to another
  // `di` cells east (or back to the same station).
  Haul MakeHaul(int kind, bool human, int32_t di, uint32_t waitDays, uint32_t travelDays, bool same = false,
                float computerWeight = 0.0f) {
    Haul h{};
    // Built in order of dependence: the company owns the stations and the train, the car needs the
    // train, and the lot needs its source, pick-up station and car.
    h.company = AddDeliveryCompany(human, computerWeight);
    h.from = AddStation(h.company, 2, 5);
    // With `same` set, `di` is not used and no second station is made.
    h.to = same ? h.from : AddStation(h.company, 2 + di, 5);
    h.source = AddBuilding(ProducerKind(kind), 2, 8);
    h.train = AddTrain(h.company);
    // The car's type is chosen from the cargo, so changing only the kind still gives a train fit
    // to carry it.
    h.unit = AddUnit(h.train, static_cast<uint8_t>(CarTypeForCargo(kind)));
    h.lot = AddLot(kind, h.source, h.from, h.unit, waitDays, travelDays);
    return h;
  }
};

TEST_F(CargoDelivery, EstimatesMatchTheGoldenRevenuesAndChangeNothing) {
  for (const PriceCase& c : kPriceCases) {
    SCOPED_TRACE(c.name);
    // The framework has already called SetUp, so each case first tears down and then builds anew.
    // The last world is left for the framework's own TearDown.
    TearDown();
    SetUp();
    SetDeliveryDate(c.year);
    g_GameState.option_level = static_cast<uint8_t>(c.optionLevel);
    // A price level of -1 switches the option off; the level itself is then not written to the
    // station either.
    g_GameState.cargo_delivery = c.priceLevel >= 0 ? 1 : 0;
    g_GameState.economy_state = c.economy;
    g_SessionRecord.handicap_a = c.handicapHuman;
    g_SessionRecord.handicap_b = c.handicapComputer;
    const Haul h = MakeHaul(c.kind, c.human, c.di, c.waitDays, c.travelDays, c.sameStation, c.computerWeight);
    // The company and train exist only after MakeHaul, so their fields are set here and not with
    // the global settings above.
    GetCompany(h.company)->margin_factor = c.revenueFactor;
    GetTrain(h.train)->flags = c.trainFlags;
    // Stays 0 when the case has no consumer, which is also the value expected in the figures for
    // an unwanted lot.
    uint32_t consumer = 0;
    if (c.consumer) {
      consumer = AddBuilding(ConsumerKind(c.kind), 30, 30);
      // A consumer takes part only if it is linked to the station and the station shows demand for
      // the kind, so both are set up.
      Link(consumer, h.to);
      GetStation(h.to)->demand[c.kind] = 1;
      if (c.priceLevel >= 0) GetStation(h.to)->price_level[c.kind] = static_cast<uint8_t>(c.priceLevel);
    }
    // Taken after all the setup, so the comparison below covers only what the estimate itself
    // does.
    const uint64_t before = cdv_test::WorldContentHash();
    CargoDeliveryFigures f{};
    CargoLotDeliver(GetStation(h.to), h.lot, &f, 1);
    EXPECT_EQ(f.revenue, c.revenue);
    // Unwanted cargo counts as paid too; it only earns less.
    EXPECT_EQ(f.paid, 1);
    EXPECT_EQ(f.consumer, consumer);
    EXPECT_EQ(cdv_test::WorldContentHash(), before);
  }
}

// The expected values fit three steps, each keeping three quarters of what exceeds 80000, then
// 120000, then 180000, applied to the previous result. 300000 becomes 245000, then 213750, then
// 205312.5, expected as 205313. At 80000 and below, negatives included, nothing changes.
TEST(CargoRevenueDamping, ThresholdsInOrder) {
  const int32_t cases[][2] = {{80000, 80000}, {100000, 95000}, {300000, 205313}, {250000, 184219}, {-5, -5}};
  for (const auto& c : cases) EXPECT_EQ(CargoRevenueDamped(c[0]), c[1]) << c[0];
}

TEST_F(CargoDelivery, BookingCountsTheDeliveryEverywhere) {
  const Haul h = MakeHaul(kFreight, true, 30, 0, 0);
  const uint32_t townA = AddTown(2, 5, 1, "Ashford"), townB = AddTown(32, 5, 1, "Brill");
  // The towns are assigned by hand so that the outgoing and incoming counts can be told apart.
  GetStation(h.from)->city = townA;
  GetStation(h.to)->city = townB;
  const uint32_t consumer = AddBuilding(ConsumerKind(kFreight), 30, 30);
  Link(consumer, h.to);
  GetStation(h.to)->demand[kFreight] = 1;
  // Read before the booking, because the counter is checked by its increase and the cash by
  // staying the same.
  const uint32_t economy = g_GameState.economy_counter;
  const double cash = CompanyBalanceItem(GetCompany(h.company), kBalanceCash);

  CargoDeliveryFigures f{};
  CargoLotDeliver(GetStation(h.to), h.lot, &f, 0);
  // The same sum as the golden case with a consumer and the price option off: booking and estimate
  // must agree on the price.
  EXPECT_EQ(f.revenue, 50232);
  EXPECT_EQ(f.consumer, consumer);
  EXPECT_EQ(int{GetStation(h.from)->lots_shipped}, 1);
  EXPECT_EQ(int{GetStation(h.to)->lots_received}, 1);
  EXPECT_EQ(int{GetCity(townA)->deliveries_out}, 1);
  EXPECT_EQ(int{GetCity(townB)->deliveries_in}, 1);
  EXPECT_EQ(+g_GameState.economy_counter, economy + 1);
  EXPECT_FALSE(CargoLotIsLive(h.lot));
  // The unary plus makes a copy, as the check macros take references and a packed field cannot be
  // bound to one. The car must let go of the lot, which is no longer live.
  EXPECT_EQ(+GetTrainUnit(h.unit)->cargo_lot, 0u);
  EXPECT_EQ(+GetStation(h.to)->revenue_in, 50232);
  EXPECT_EQ(+GetStation(h.from)->revenue_out, 50232);
  EXPECT_FLOAT_EQ(+GetStation(h.to)->delivered[kFreight], 1.0f);
  // The consumer's stock and deliveries, and the source's delivered count.
  const ProductionRow& row = ProductionRowOf(GetBuilding(consumer)->kind);
  // Finds the stock entry that holds the freight. The loop has no end check and relies on
  // ConsumerKind giving a kind whose row lists this cargo.
  int entry = 0;
  while (row.stockCargo[entry] != kFreight) ++entry;
  EXPECT_FLOAT_EQ(+GetBuilding(consumer)->stock[entry], 1.0f);
  EXPECT_EQ(int{GetBuilding(consumer)->deliveries}, 1);
  const int slot = IndustryCargoSlot(kFreight, GetBuilding(h.source)->kind);
  EXPECT_EQ(int{GetBuilding(h.source)->delivered[slot]}, 1);
  // No catering bonus for freight: the company's cash is the caller's to pay.
  EXPECT_EQ(CompanyBalanceItem(GetCompany(h.company), kBalanceCash), cash);
}

// The haul is the same as in the booking test but without demand or consumer, so the price falls
// from 50232 to 40186, 0.8 of it, and the source's delivered count stays at 0.
TEST_F(CargoDelivery, UnwantedCargoCountsNoDeliveryAtItsSource) {
  const Haul h = MakeHaul(kFreight, true, 30, 0, 0);
  CargoDeliveryFigures f{};
  CargoLotDeliver(GetStation(h.to), h.lot, &f, 0);
  EXPECT_EQ(f.revenue, 40186);
  const int slot = IndustryCargoSlot(kFreight, GetBuilding(h.source)->kind);
  EXPECT_EQ(int{GetBuilding(h.source)->delivered[slot]}, 0);
}

TEST_F(CargoDelivery, SameStationHumanEarnsNothingAndTheLotGoesBack) {
  // One day waiting and one travelling keep the lot young enough to be returned to its source.
  const Haul h = MakeHaul(kFreight, true, 0, 1, 1, true);
  const int slot = IndustryCargoSlot(kFreight, GetBuilding(h.source)->kind);
  CargoDeliveryFigures f{};
  CargoLotDeliver(GetStation(h.from), h.lot, &f, 0);
  EXPECT_EQ(f.revenue, 0);
  EXPECT_EQ(f.paid, 1);
  // Young enough: back in its source's stock, counted at no car.
  ASSERT_TRUE(CargoLotIsLive(h.lot));
  EXPECT_EQ(int{GetCargoLot(h.lot)->pickup_station}, 0);
  EXPECT_EQ(int{GetCargoLot(h.lot)->carrier}, 0);
  EXPECT_EQ(int{GetBuilding(h.source)->waiting[slot]}, 1);
  // The trip still counts as a shipment and a receipt, both at the one station, though it earned
  // nothing.
  EXPECT_EQ(int{GetStation(h.from)->lots_shipped}, 1);
  EXPECT_EQ(int{GetStation(h.from)->lots_received}, 1);
}

TEST_F(CargoDelivery, ConsumerSearchStartsWhereTheLotSeedSays) {
  // Four equally hungry consumers: the first one met from the seeded start wins.
  const Haul h = MakeHaul(kFreight, true, 30, 0, 0);
  GetStation(h.to)->demand[kFreight] = 1;
  uint32_t consumers[4];
  for (int i = 0; i < 4; ++i) {
    consumers[i] = AddBuilding(ConsumerKind(kFreight), static_cast<int16_t>(30 + i), 30);
    Link(consumers[i], h.to);
  }
  // Links: the station building first, then the four consumers.
  const int32_t count = GetStation(h.to)->link_count;
  ASSERT_EQ(count, 5);
  // Repeats the draw that the search makes from the lot's id, over positions 0 to 4, to know where
  // it begins.
  const int32_t start = RandomFromSeed(h.lot, 0, count - 1);
  // Position 0 is the station building, which is no consumer, so the search moves on to the first
  // one. Otherwise position n holds consumers[n - 1]: start 3 gives consumers[2].
  const uint32_t expected = consumers[start == 0 ? 0 : start - 1];
  CargoDeliveryFigures f{};
  // An estimate leaves the lot and the stocks as they were, so the same lot can be tried again
  // below.
  CargoLotDeliver(GetStation(h.to), h.lot, &f, 1);
  EXPECT_EQ(f.consumer, expected);
  // A lower level anywhere wins over the start.
  const uint32_t last = consumers[(start + 2) % 4];
  GetBuilding(last)->stock[0] = -1.0f;
  for (int e = 0; e < kStockEntries; ++e)
    GetBuilding(last)->stock[e] = ProductionRowOf(GetBuilding(last)->kind).stockCargo[e] == kFreight ? -1.0f : 0.0f;
  CargoLotDeliver(GetStation(h.to), h.lot, &f, 1);
  EXPECT_EQ(f.consumer, last);
}

TEST_F(CargoDelivery, ConsumerSearchWrapsRoundTheListAndSkipsMissingPositions) {
  // Links: 0 the station building, 1 a consumer, 2 a producer, 3 a consumer,
  // 4 a producer; the count claims 7, so positions 5 and 6 hold nothing.
  // Equal levels: the first consumer met from the start wins, round the end.
  const Haul h = MakeHaul(kFreight, true, 30, 0, 0);
  Station* to = GetStation(h.to);
  to->demand[kFreight] = 1;
  const uint8_t producer = ProducerKind(kFreight);
  // If the producer also stocked the freight it would count as a consumer, and the table of
  // expected winners would be wrong.
  for (uint8_t c : ProductionRowOf(producer).stockCargo) ASSERT_NE(c, kFreight);
  const uint32_t first = AddBuilding(ConsumerKind(kFreight), 30, 30);
  Link(first, h.to);
  Link(AddBuilding(producer, 31, 30), h.to);
  const uint32_t second = AddBuilding(ConsumerKind(kFreight), 32, 30);
  Link(second, h.to);
  Link(AddBuilding(producer, 33, 30), h.to);
  ASSERT_EQ(+to->link_count, 5);
  // Raised past the five real links to make positions 5 and 6 empty; the search has to step over
  // them without stopping.
  to->link_count = 7;
  // Indexed by the starting position. Start 2 moves on to the consumer at 3; start 4 passes the
  // empty 5 and 6 and the station building at 0 before it meets the consumer at 1.
  const uint32_t expected[7] = {first, first, second, second, first, first, first};
  bool seen[7] = {};
  for (int n = 0; n < 40; ++n) {
    // The start depends on the lot's id, so new lots are made until enough different starts have
    // been drawn.
    const uint32_t lot = AddLot(kFreight, h.source, h.from, h.unit, 0, 0);
    const int32_t start = RandomFromSeed(lot, 0, 6);
    seen[start] = true;
    CargoDeliveryFigures f{};
    CargoLotDeliver(to, lot, &f, 1);
    EXPECT_EQ(f.consumer, expected[start]) << "start " << start;
  }
  // Guards against a run that proves nothing: without a start at 4, the wrap from a real link past
  // the empty positions might not have been tried.
  EXPECT_TRUE(seen[3] && seen[4]) << "no lot started past the second consumer";
}

TEST_F(CargoDelivery, TownFallbackByHouseUnitsAndYear) {
  // Passengers are wanted by 8 house units until 9999; this freight only by its
  // consumers. Houses take no lot themselves here.
  struct Case {
    int kind;
    int singles, doubles;
    bool paidByTown;
  } cases[] = {{kPassengers, 8, 0, true}, {kPassengers, 2, 1, true}, {kPassengers, 3, 0, false},
               {kFreight, 8, 0, false}};
  // Two singles and one double reach the 8 units while three singles do not, so a double counts
  // for more than a single.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.singles << " " << c.doubles);
    TearDown();
    SetUp();
    const Haul h = MakeHaul(c.kind, true, 30, 0, 0);
    GetStation(h.to)->demand[c.kind] = 1;
    for (int i = 0; i < c.singles + c.doubles; ++i) {
      // Kind 18 stands for the singles and kind 39 for the doubles.
      const uint32_t b = AddBuilding(i < c.singles ? 18 : 39, static_cast<int16_t>(30 + i), 30);
      // A house that stocked the cargo would be found as a consumer, and the town rule would not
      // be reached.
      for (int e = 0; e < kStockEntries; ++e) ASSERT_NE(ProductionRowOf(GetBuilding(b)->kind).stockCargo[e], c.kind);
      Link(b, h.to);
    }
    CargoDeliveryFigures paid{}, unwanted{};
    CargoLotDeliver(GetStation(h.to), h.lot, &paid, 1);
    // The same lot is priced again without demand, giving the unwanted price to compare with. This
    // works because both calls are estimates.
    GetStation(h.to)->demand[c.kind] = 0;
    CargoLotDeliver(GetStation(h.to), h.lot, &unwanted, 1);
    // Payment by the town names no building, so the consumer stays 0 in the paid cases too.
    EXPECT_EQ(paid.consumer, 0u);
    // Paid deliveries are priced at the full base value, unwanted ones at 0.8.
    if (c.paidByTown)
      EXPECT_GT(paid.revenue, unwanted.revenue);
    else
      EXPECT_EQ(paid.revenue, unwanted.revenue);
  }
}

TEST_F(CargoDelivery, PassengerBonusByImprovementsAndVersion) {
  struct Case {
    int version;
    uint32_t improvements;
    int32_t bonus;
  } cases[] = {
      {9012, 0, 0},
      // R = 65573: trunc(R x 0.15) = 9835, + R x 0.15 = 19670, + R x 0.05 = 22948.
      {9012, (1u << kImprovementRestaurantL) | (1u << kImprovementRestaurantS) | (1u << kImprovementHotelS) |
                 (1u << kImprovementSaloon),
       22948},
      // Older peers: 0.2 + 0.4 = 0.6 of R.
      {9008, (1u << kImprovementRestaurantS) | (1u << kImprovementHotelL), 39343},
  };
  // In the first bonus case each step is cut to a whole number before the next is added; a single
  // 0.35 x 65573 would give 22950, not 22948.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TearDown();
    SetUp();
    // Must follow the rebuild, as TearDown sets the version back.
    cdv_test::PlayWithOlderPeer(c.version);
    const Haul h = MakeHaul(kPassengers, true, 30, 0, 0);
    // The destination gets an owner other than the train's company, so the bonus can be seen apart
    // from the freight income.
    const uint32_t owner = AddDeliveryCompany(true);
    Station* s = GetStation(h.to);
    s->owner = owner;
    s->improvements = c.improvements;
    CargoDeliveryFigures f{};
    CargoLotDeliver(s, h.lot, &f, 0);
    // The figures leave the bonus out; it appears only in the station's revenue_in and in its
    // owner's fees and cash.
    EXPECT_EQ(f.revenue, 65573);
    EXPECT_EQ(+s->revenue_in, 65573 + c.bonus);
    EXPECT_EQ(CompanyIncomeThisYear(GetCompany(owner), kIncomeStationFees), c.bonus);
    EXPECT_EQ(CompanyBalanceItem(GetCompany(owner), kBalanceCash), c.bonus);
  }
}

TEST_F(CargoDelivery, Cargo17FlagOnlyUnderMapOption3AndNotForEstimates) {
  const int kind = 17;
  for (int option : {0, 1}) {
    for (int estimate : {1, 0}) {
      TearDown();
      SetUp();
      // Written after SetUp and before the delivery, so each combination starts from a new world
      // with its own option byte.
      FileHeaderBlock()[kHeaderMapOption1 + 2] = static_cast<uint8_t>(option);
      const Haul h = MakeHaul(kind, true, 30, 0, 0);
      CargoDeliveryFigures f{};
      CargoLotDeliver(GetStation(h.to), h.lot, &f, estimate);
      // Of the four combinations only option 1 with a real booking sets the flag.
      EXPECT_EQ(+GetStation(h.to)->cargo17_delivered, option && !estimate ? 1 : 0) << option << estimate;
    }
  }
}

TEST_F(CargoDelivery, WaitingImprovementHalvesTheDaysWaited) {
  // Mail (kind 1) waits half as long at a station with its improvement.
  const int mail = 1;
  const uint32_t row = g_CargoTypes[mail].waitingImprovement;
  // The row number is used as a bit position, so a 0 here would make the test switch on an
  // unrelated bit.
  ASSERT_NE(row, 0u);
  const Haul h = MakeHaul(mail, true, 30, 300, 0);
  CargoDeliveryFigures plain{}, halved{}, direct{};
  CargoLotDeliver(GetStation(h.to), h.lot, &plain, 1);
  GetStation(h.from)->improvements |= 1u << row;
  CargoLotDeliver(GetStation(h.to), h.lot, &halved, 1);
  // The lot now waited 150 days of 1440 minutes, half of the original 300. The improvement is
  // removed next, or these days would be halved again.
  GetCargoLot(h.lot)->created = GetCargoLot(h.lot)->picked - 150 * 1440;
  GetStation(h.from)->improvements &= ~(1u << row);
  CargoLotDeliver(GetStation(h.to), h.lot, &direct, 1);
  // The first check shows that waiting does cost money here; without it, the equality below could
  // hold merely because the lot was not late.
  EXPECT_LT(plain.revenue, halved.revenue);
  EXPECT_EQ(halved.revenue, direct.revenue);
}

}  // namespace

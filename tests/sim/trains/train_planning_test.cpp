#include "sim/trains/train_planning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "economy/ai/ai_players.h"
#include "platform/core/random.h"
#include "sim/trains/ai_trains.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/vehicle_type.h"
#include "tests/sim/trains/train_world.h"
#include "world/state/game_state.h"
#include "world/state/rate_modifier.h"

namespace {

// The generator's state after n draws in the range from seed.
uint32_t SeedAfterDraws(uint32_t seed, int n, int lo, int hi) {
  const uint32_t saved = GetRandomSeed();
  SetRandomSeed(seed);
  for (int i = 0; i < n; ++i) Random(lo, hi);
  const uint32_t after = GetRandomSeed();
  SetRandomSeed(saved);
  return after;
}

class Planning : public TrainWorld {
 protected:
  void SetUp() override {
    TrainWorld::SetUp();
    g_AiCompanyId = company_;
    g_AiLoadRatio = 0;
  }
  void TearDown() override {
    g_AiCompanyId = 0;
    g_AiLoadRatio = 0;
    TrainWorld::TearDown();
  }
};

// Engine choice over a table where only the listed models can be had: those
// available (by a game-wide override) and those merely within their years.
class EngineChoice : public Planning {
 protected:
  void SetUp() override {
    Planning::SetUp();
    Reset();
  }
  // Nothing on offer: no model enabled, every engine body beyond its years.
  static void Reset() {
    VehicleTablesInit();
    for (int n = 0; n < kEngineModelCount; ++n) {
      g_GameState.engine_enabled[n] = 0;
      g_GameState.modifiers[n <= 61 ? 127 + n : 243 + n] = 0;
      VehicleType& v = g_VehicleTypes[g_EngineModels[n].engineVehicleType];
      v.firstYear = 3000;
      v.lastYear = 3100;
    }
  }
  static void Model(int n, int engineClass, int topSpeed, int power = 1) {
    g_EngineModels[n].engineClass = static_cast<uint8_t>(engineClass);
    g_EngineModels[n].topSpeed = topSpeed;
    g_EngineModels[n].power = power;
  }
  static void Available(int n) { g_GameState.modifiers[n <= 61 ? 127 + n : 243 + n] = 1; }
  static void InYears(int n, int first, int last) {
    VehicleType& v = g_VehicleTypes[g_EngineModels[n].engineVehicleType];
    v.firstYear = static_cast<uint16_t>(first);
    v.lastYear = static_cast<uint16_t>(last);
  }
};

struct Offer {
  int model, engineClass, topSpeed;
  bool available;
};

TEST_F(EngineChoice, PassesDrawsAndTies) {
  // The spread is 80..120 %, so speeds 2.5 times apart never swap places.
  struct Case {
    const char* what;
    std::vector<Offer> offers;
    int expected, draws;
  } cases[] = {
      {"nothing on offer", {}, 0, 0},
      {"steam before a faster electric", {{5, 0, 40, true}, {9, 2, 200, true}}, 5, 1},
      {"electric only: pass 1", {{3, 2, 100, true}, {7, 2, 40, true}}, 3, 2},
      {"equal scores keep the lower index", {{4, 1, 0, true}, {2, 0, 0, true}}, 2, 2},
      {"faster diesel later in the table", {{1, 0, 40, true}, {30, 1, 100, true}, {31, 2, 400, true}}, 30, 2},
      // Pass 2: models within their years (1850 after the first year); a model
      // whose first year is this year stays out.
      {"in its years only", {{6, 0, 100, false}, {8, 2, 40, false}, {10, 0, 900, false}}, 6, 2},
  };
  for (const Case& c : cases) {
    Reset();
    for (const Offer& o : c.offers) {
      Model(o.model, o.engineClass, o.topSpeed);
      if (o.available) Available(o.model);
      else InYears(o.model, o.model == 10 ? 1850 : 1849, 1850);
    }
    const uint32_t seed = GetRandomSeed();
    EXPECT_EQ(TrainChooseEngineModel(1), c.expected) << c.what;
    EXPECT_EQ(GetRandomSeed(), SeedAfterDraws(seed, c.draws, 80, 120)) << c.what;
  }
}

TEST_F(EngineChoice, EveryModelHasItsOwnEngineBody) {
  // The cases above set a model's years through its body.
  for (int n = 0; n < kEngineModelCount; ++n)
    for (int m = 0; m < n; ++m)
      EXPECT_NE(+g_EngineModels[n].engineVehicleType, +g_EngineModels[m].engineVehicleType) << n << " " << m;
}

TEST_F(EngineChoice, SpeedTimesPowerUnlessSpeedOnly) {
  Model(11, 0, 100, 1);
  Model(12, 0, 30, 10);
  Available(11);
  Available(12);
  EXPECT_EQ(TrainChooseEngineModel(1), 11);
  EXPECT_EQ(TrainChooseEngineModel(0), 12);
}

TEST_F(EngineChoice, AvailabilityIsThePlanningCompanys) {
  Model(14, 0, 40);
  Model(15, 0, 100);
  Available(14);
  GetCompany(company_)->modifiers[127 + 15] = 1;
  EXPECT_EQ(TrainChooseEngineModel(1), 15);
  g_AiCompanyId = 0;
  EXPECT_EQ(TrainChooseEngineModel(1), 14);
}

TEST_F(Planning, EngineChoiceByEraFromTheBuiltInTable) {
  for (const int year : {1835, 1850, 1880, 1920, 1960, 2000}) {
    g_GameState.date.year = static_cast<uint16_t>(year);
    g_GameState.date.month = 7;
    int fastest = 0;
    bool nonElectric = false;
    for (int n = 0; n < kEngineModelCount; ++n)
      if (EngineModelAvailable(n, static_cast<int32_t>(company_)) && g_EngineModels[n].engineClass != 2) {
        nonElectric = true;
        fastest = std::max(fastest, +g_EngineModels[n].topSpeed);
      }
    ASSERT_TRUE(nonElectric) << year;
    const uint32_t seed = GetRandomSeed();
    const int32_t m = TrainChooseEngineModel(1);
    EXPECT_TRUE(EngineModelAvailable(m, static_cast<int32_t>(company_))) << year;
    EXPECT_NE(+g_EngineModels[m].engineClass, 2) << year;
    EXPECT_GE(g_EngineModels[m].topSpeed * 120, fastest * 80) << year;
    SetRandomSeed(seed);
    EXPECT_EQ(TrainChooseEngineModel(1), m) << "the same draws give the same model, " << year;
  }
}

// Stop planning over stations of the planning company on straight track.
class StopChoice : public Planning {
 protected:
  uint32_t Own(int32_t x, int32_t y) {
    const uint32_t id = AddStation(x, y);
    GetStation(id)->owner = company_;
    return id;
  }
  static void Offer(uint32_t station, int kind, float supply, float demand = 0) {
    GetStation(station)->planning_supply[kind] = supply;
    GetStation(station)->planning_demand[kind] = demand;
  }
  static RouteStop FirstStop(uint32_t station, uint8_t kind) {
    RouteStop a{};
    a.station = static_cast<uint16_t>(station);
    a.car_count = 1;
    a.car_list[0] = kind;
    return a;
  }
  static std::vector<int> Cars(const RouteStop& stop) {
    return std::vector<int>(stop.car_list, stop.car_list + stop.car_count);
  }
  static void ExpectDraws(uint32_t seed, int n) { EXPECT_EQ(GetRandomSeed(), SeedAfterDraws(seed, n, 75, 125)); }
};

TEST_F(StopChoice, NoOwnStationFailsWithTheRatioRaisedToFive) {
  const uint32_t theirs = AddStation(5, 5);
  GetStation(theirs)->owner = TrackWorld::AddCompany(false);
  Offer(theirs, 3, 50);
  const uint32_t seed = GetRandomSeed();
  RouteStop out{};
  EXPECT_EQ(AiChooseStop(&out, nullptr, 0), 0);
  EXPECT_EQ(g_AiLoadRatio, 5.0f);
  ExpectDraws(seed, 0);  // the first stop is an own station: no other is scored
}

TEST_F(StopChoice, RatioRisesInStepsUntilAStationOffersValue) {
  // Supply 10 against demand 15: value from a ratio above 1.5.
  const uint32_t s = Own(5, 5);
  Offer(s, 7, 10, 15);
  const uint32_t seed = GetRandomSeed();
  RouteStop out{};
  out.flags = 0xFF;
  ASSERT_EQ(AiChooseStop(&out, nullptr, 0), 1);
  EXPECT_EQ(g_AiLoadRatio, 2.0f);
  ExpectDraws(seed, 3);  // one per pass at 0, 1 and 2
  EXPECT_EQ(+out.station, s);
  EXPECT_EQ(+out.flags, 0);
  EXPECT_EQ(Cars(out), (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(+out.waypoint_x + out.waypoint_y, 0);
}

TEST_F(StopChoice, CarsByEraAndValue) {
  struct Offered {
    int kind;
    float supply;
  };
  struct Case {
    int year;
    std::vector<Offered> offers;
    std::vector<int> cars;
  } cases[] = {
      {1834, {{4, 10}}, {4, 4}},
      {1835, {{4, 10}}, {4, 4, 4}},
      {1849, {{4, 10}}, {4, 4, 4}},
      {1849, {{3, 10}, {6, 10}}, {3, 3, 6}},
      // From 1850 four cars, but a train of one or two kinds runs with three.
      {1850, {{4, 10}}, {4, 4, 4}},
      {1850, {{3, 10}, {6, 10}}, {3, 6, 6}},
      {1850, {{3, 10}, {6, 10}, {9, 10}}, {3, 6, 6, 9}},
      // Falling value order; a fifth kind only takes one of the first three
      // places, so 6 does not displace 5 from the fourth.
      {1850, {{2, 10}, {3, 9}, {4, 8}, {5, 5}, {6, 6}}, {2, 3, 4, 5}},
      {1850, {{2, 10}, {3, 20}}, {3, 3, 2}},
  };
  for (const Case& c : cases) {
    g_GameState.date.year = static_cast<uint16_t>(c.year);
    const uint32_t s = Own(5, 5);
    for (const Offered& o : c.offers) Offer(s, o.kind, o.supply);
    g_AiLoadRatio = 1;
    RouteStop out{};
    ASSERT_EQ(AiChooseStop(&out, nullptr, 0), 1) << c.year;
    EXPECT_EQ(+out.station, s);
    EXPECT_EQ(Cars(out), c.cars) << c.year << " with " << c.offers.size() << " kinds";
    GetStation(s)->owner = 0;  // out of the next case
  }
}

TEST_F(StopChoice, SecondStopOverMostlyOwnTrack) {
  // Own track from the first stop to x = 20, foreign beyond: the far station's
  // route has 10 foreign cells of about 20, more than 3/8.
  const uint32_t other = TrackWorld::AddCompany(false);
  Draw(10, 10, {"-----------"}, static_cast<int32_t>(company_));
  Draw(21, 10, {"----------"}, static_cast<int32_t>(other));
  const uint32_t a = Own(10, 10), near = Own(18, 10), far = Own(30, 10);
  Offer(a, 3, 50);
  Offer(near, 3, 10);
  Offer(far, 3, 1000);
  g_AiLoadRatio = 1;
  const RouteStop first = FirstStop(a, 3);
  const uint32_t seed = GetRandomSeed();
  RouteStop out{};
  ASSERT_EQ(AiChooseStop(&out, &first, 0), 1);
  EXPECT_EQ(+out.station, near);
  ExpectDraws(seed, 2);  // the first stop's own station is not scored
  EXPECT_EQ(RouteCountOwner, 0);
  // Over own track throughout, the far station wins.
  for (int32_t x = 21; x <= 30; ++x) TrackWorld::Piece(x, 10)->owner = static_cast<uint16_t>(company_);
  ASSERT_EQ(AiChooseStop(&out, &first, 0), 1);
  EXPECT_EQ(+out.station, far);
}

TEST_F(StopChoice, SecondStopAtMostTwiceAsFarByTrack) {
  // A U of track: the right leg's top is 3 cells from the first stop in a
  // straight line and about 44 by track.
  const int32_t own = static_cast<int32_t>(company_);
  for (int32_t y = 10; y < 30; ++y) {
    CreateTrackPiece(TrackWorld::Cell(10, y), 0x11, 0, 0, own, 1);
    CreateTrackPiece(TrackWorld::Cell(13, y), 0x11, 0, 0, own, 1);
  }
  CreateTrackPiece(TrackWorld::Cell(10, 30), 0x09, 0, 0, own, 1);
  CreateTrackPiece(TrackWorld::Cell(11, 31), 0x84, 0, 0, own, 1);
  CreateTrackPiece(TrackWorld::Cell(12, 31), 0x42, 0, 0, own, 1);
  CreateTrackPiece(TrackWorld::Cell(13, 30), 0x21, 0, 0, own, 1);
  const uint32_t a = Own(10, 10), across = Own(13, 10), below = Own(10, 25);
  ASSERT_TRUE(TrackRouteExists(10, 10, 13, 10));
  Offer(across, 3, 1000);
  Offer(below, 3, 10);
  g_AiLoadRatio = 1;
  const RouteStop first = FirstStop(a, 3);
  RouteStop out{};
  ASSERT_EQ(AiChooseStop(&out, &first, 0), 1);
  EXPECT_EQ(+out.station, below);
}

TEST_F(StopChoice, FarSecondStopOnlyForFirstCarsOfKindZeroOrOne) {
  Draw(4, 10, {"--------------------------------------------"}, static_cast<int32_t>(company_));
  const uint32_t a = Own(4, 10), b = Own(46, 10);  // 42 apart
  Offer(b, 3, 10);
  for (const int kind : {0, 1, 2, 9}) {
    g_AiLoadRatio = 1;
    const RouteStop first = FirstStop(a, static_cast<uint8_t>(kind));
    RouteStop out{};
    EXPECT_EQ(AiChooseStop(&out, &first, 0), kind <= 1 ? 1 : 0) << kind;
  }
}

TEST_F(StopChoice, SharedStationsOnlyForEveryFourthTrain) {
  // A station of another owner in the company's network counts at 0.4 for
  // trains whose id is 1 modulo 4, and not at all for the others.
  Draw(10, 10, {"-----------"}, static_cast<int32_t>(company_));
  GetCompany(company_)->home_network = 5;
  const uint32_t a = Own(10, 10), shared = AddStation(20, 10);
  GetStation(shared)->owner = TrackWorld::AddCompany(false);
  GetStation(shared)->network = 5;
  Offer(shared, 3, 10);
  for (const uint32_t train : {1u, 2u, 4u, 5u}) {
    g_AiLoadRatio = 1;
    const RouteStop first = FirstStop(a, 3);
    RouteStop out{};
    EXPECT_EQ(AiChooseStop(&out, &first, train), train % 4 == 1 ? 1 : 0) << train;
  }
  // Never as a first stop.
  g_AiLoadRatio = 1;
  GetStation(a)->owner = 0;
  RouteStop out{};
  EXPECT_EQ(AiChooseStop(&out, nullptr, 1), 0);
}

}  // namespace

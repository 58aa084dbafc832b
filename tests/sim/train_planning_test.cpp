/*
 * Tests which engine model TrainChooseEngineModel picks, first on tables cut down to a few offers,
 * then on the built-in table in six different years. Planning names the test company as the
 * planner, and EngineChoice takes every model off offer so that a case adds back just its own.
 * Scores carry a random spread, so the table cases compare the generator's end state with the one
 * SeedAfterDraws works out, besides the model picked.
 */
#include "sim/train_planning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "economy/ai_players.h"
#include "platform/core/random.h"
#include "sim/ai_trains.h"
#include "sim/engine_model.h"
#include "sim/vehicle_type.h"
#include "tests/sim/train_world.h"
#include "world/game_state.h"
#include "world/rate_modifier.h"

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
      // The modifier entries of the models lie in two runs: model 61 is entry 188, model 62 entry
      // 305. Available uses the same split, so the two must change together.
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
    // draws counts the models that were scored. In the steam case the electric model 9 costs no
    // draw, so one is expected for two offers.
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
    // Replaying from this state shows a draw too many or too few even when the right model comes
    // out.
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
  // By speed alone 100 beats 30; by speed times power 300 beats 100. Both gaps outlast the spread:
  // 100 x 0.8 = 80 is above 30 x 1.2 = 36, and 240 is above 120.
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
  // Only the company's own entry offers model 15. With no planning company the faster model is out
  // of reach and 14 is left.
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
    // Pass 1 takes an electric only when nothing else is available, so the class check below needs
    // another model on offer.
    ASSERT_TRUE(nonElectric) << year;
    const uint32_t seed = GetRandomSeed();
    const int32_t m = TrainChooseEngineModel(1);
    EXPECT_TRUE(EngineModelAvailable(m, static_cast<int32_t>(company_))) << year;
    EXPECT_NE(+g_EngineModels[m].engineClass, 2) << year;
    // In whole numbers: the pick at its best draw must reach the fastest at its worst. With a
    // fastest speed of 90, a pick of 60 just passes, as 60 x 120 = 90 x 80.
    EXPECT_GE(g_EngineModels[m].topSpeed * 120, fastest * 80) << year;
    SetRandomSeed(seed);
    EXPECT_EQ(TrainChooseEngineModel(1), m) << "the same draws give the same model, " << year;
  }
}

}  // namespace

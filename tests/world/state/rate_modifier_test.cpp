/*
 * Checks how modifiers of the game, a company, a player and a territory combine, and how they
 * decide which engines and station improvements are available. The fixture adds two players, a
 * company and a territory, and the tests write entries straight into their modifier arrays.
 * Factors are multiplied and integer entries are added, but both pick the holders in the same way
 * from the ids passed in. Id 0 leaves a holder out, except that a company without a given player
 * brings in its chairman.
 */
#include "world/state/rate_modifier.h"

#include <gtest/gtest.h>

#include "sim/trains/engine_model.h"
#include "sim/trains/vehicle_type.h"
#include "tests/world/state/static_data_world.h"

namespace {

class RateModifiers : public ::testing::Test {
 protected:
  void SetUp() override {
    VehicleTablesInit();
    // The names run one ahead of the ids: this player gets id 1 and the next one id 2. The first
    // is the company's chairman.
    player2_ = StaticDataWorld::AddPlayer();
    player3_ = StaticDataWorld::AddPlayer();
    company_ = StaticDataWorld::AddCompany(player2_);
    territory_ = StaticDataWorld::AddTerritory();
  }
  void SetEntries(int kind, int game, int company, int player2, int player3, int territory) {
    g_GameState.modifiers[kind] = static_cast<int16_t>(game);
    GetCompany(company_)->modifiers[kind] = static_cast<int16_t>(company);
    GetPlayer(player2_)->modifiers[kind] = static_cast<int16_t>(player2);
    GetPlayer(player3_)->modifiers[kind] = static_cast<int16_t>(player3);
    GetTerritory(territory_)->modifiers[kind] = static_cast<int16_t>(territory);
  }
  StaticDataWorld world_;
  uint32_t player2_ = 0, player3_ = 0, company_ = 0, territory_ = 0;
};

TEST_F(RateModifiers, FactorArithmetic) {
  // Ids: company 1, chaired by player 1; player 2; territory 1; 9 exists nowhere.
  struct Case {
    int game, company, chairman, territory;
    int32_t companyId, playerId, territoryId;
    // The product of (1 + entry / 100) over the holders, at least 0.01. So -99 and 50 give 0.01 *
    // 1.5 = 0.015, and 10 and 10 give 1.21. For -250 and -300 the bare product would be +3, so the
    // floor has to act before the second entry is multiplied in.
    float factor;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 1.0f},
      {-99, 50, 0, 0, 1, 0, 0, 0.015f},
      {-100, 0, 0, 0, 0, 0, 0, 0.01f},
      {-250, -300, 0, 0, 1, 0, 0, 0.01f},
      {50, 0, 0, 0, 0, 0, 0, 1.5f},
      {10, 10, 0, 0, 1, 0, 0, 1.21f},
      {0, 0, 20, 0, 1, 0, 0, 1.2f},   // the chairman's entry applies
      {0, 0, 20, 0, 1, 2, 0, 1.0f},   // a given player replaces the chairman
      {0, 0, 20, 0, 0, 1, 0, 1.2f},   // a player without a company
      {0, 0, 0, -50, 0, 0, 1, 0.5f},
      {0, 0, 0, -50, 0, 0, 9, 1.0f},  // a territory that does not exist
      {0, 30, 20, 0, 9, 0, 0, 1.0f},  // a company that does not exist: no chairman either
  };
  for (const Case& c : cases) {
    SetEntries(12, c.game, c.company, c.chairman, 0, c.territory);
    const double f = GetRateModifier(12, c.companyId, c.playerId, c.territoryId);
    EXPECT_EQ(f, static_cast<double>(static_cast<float>(f))) << "held as a float";
    EXPECT_FLOAT_EQ(static_cast<float>(f), c.factor) << c.game << " " << c.company << " " << c.chairman;
  }
}

TEST_F(RateModifiers, FloorIsTheSinglePrecisionHundredth) {
  SetEntries(9, -100, 0, 0, 0, 0);
  EXPECT_EQ(GetRateModifier(9, 0, 0, 0), static_cast<double>(0.01f));
  // 0.02 * 0.02 is 0.0004, so the floor holds for the product as well as for a single entry.
  SetEntries(9, -98, -98, 0, 0, 0);
  EXPECT_EQ(GetRateModifier(9, 1, 0, 0), static_cast<double>(0.01f));
  // Beyond the 350 kinds, so the neutral factor comes back and no array is read. The integer form
  // returns 0 in that case.
  EXPECT_EQ(GetRateModifier(400, 1, 0, 0), 1.0);
}

TEST_F(RateModifiers, IntegerSumFollowsTheSameHolders) {
  SetEntries(31, 5, -3, 10, 100, -40);
  EXPECT_EQ(GetIntModifier(31, 0, 0, 0), 5);
  // The chairman counts here: 5 - 3 + 10 = 12. In the next call player 2 takes his place and the
  // territory joins in: 5 - 3 + 100 - 40 = 62.
  EXPECT_EQ(GetIntModifier(31, 1, 0, 0), 12);
  EXPECT_EQ(GetIntModifier(31, 1, 2, 1), 62);
  EXPECT_EQ(GetIntModifier(31, 0, 0, 1), -35);
  EXPECT_EQ(GetIntModifier(31, 0, 70000, 0), 5);
  EXPECT_EQ(GetIntModifier(400, 1, 0, 0), 0);
}

TEST_F(RateModifiers, EngineAvailabilityByDateAndOverrides) {
  // Model 0: 1829-1851, model 62: 1994-open; model 6 is switched off.
  struct Case { int model, year, month, modifier; bool enable; bool available; } cases[] = {
      {0, 1829, 5, 0, true, false}, {0, 1829, 6, 0, true, true},  {0, 1851, 12, 0, true, true},
      {0, 1852, 1, 0, true, false}, {0, 1840, 1, 0, false, false}, {0, 1840, 1, -1, true, false},
      {0, 1900, 1, 1, true, true},  {0, 1800, 1, 5, false, true},  {6, 1880, 1, 0, true, false},
      {6, 1880, 1, 1, true, true},  {62, 1994, 6, 0, true, true},  {62, 2050, 1, -1, true, false},
      {-1, 1900, 1, 0, true, false}, {66, 1900, 1, 0, true, false},
  };
  for (const Case& c : cases) {
    GameStateReset();
    StaticDataWorld::SetDate(c.year, c.month);
    // Models -1 and 66 lie outside the arrays, so only the function under test may see them.
    if (c.model >= 0 && c.model < 66) {
      g_GameState.engine_enabled[c.model] = c.enable ? 1 : 0;
      // The engine entries lie in two runs: models 0 to 61 at 127 to 188, and models 62 to 65 at
      // 305 to 308. A positive entry overrules both dates and switch, and a negative one withdraws
      // the model.
      g_GameState.modifiers[c.model <= 61 ? 127 + c.model : 243 + c.model] = static_cast<int16_t>(c.modifier);
    }
    EXPECT_EQ(EngineModelAvailable(c.model, 1), c.available) << c.model << " " << c.year << "/" << c.month;
  }
}

TEST_F(RateModifiers, EngineModifierOfTheCompany) {
  StaticDataWorld::SetDate(1900, 1);
  GetCompany(company_)->modifiers[127] = 1;  // model 0, long withdrawn
  EXPECT_TRUE(EngineModelAvailable(0, 1));
  // Company 0 means none, so the company's entry does not apply and the dates alone rule.
  EXPECT_FALSE(EngineModelAvailable(0, 0));
  GetCompany(company_)->modifiers[243 + 62] = -1;
  StaticDataWorld::SetDate(2000, 1);
  EXPECT_FALSE(EngineModelAvailable(62, 1));
  EXPECT_TRUE(EngineModelAvailable(62, 0));
}

TEST_F(RateModifiers, Class2Engines) {
  StaticDataWorld::SetDate(1900, 1);  // model 58, electric, runs 1895-1935
  EXPECT_TRUE(AnyEngineOfClass2Available(0, true));
  g_GameState.engine_enabled[58] = 0;
  EXPECT_FALSE(AnyEngineOfClass2Available(0, true));
  g_GameState.engine_enabled[58] = 1;
  StaticDataWorld::SetDate(1850, 1);
  EXPECT_FALSE(AnyEngineOfClass2Available(0, true));
  // The company's own modifier brings a model back.
  GetCompany(company_)->modifiers[127 + 58] = 1;
  EXPECT_TRUE(AnyEngineOfClass2Available(static_cast<int32_t>(company_), true));
  EXPECT_FALSE(AnyEngineOfClass2Available(0, true));
  // The user's switch counts only where it is allowed.
  StandInSetSettingsWord(100, 1);
  EXPECT_TRUE(AnyEngineOfClass2Available(0, true));
  EXPECT_FALSE(AnyEngineOfClass2Available(0, false));
  // Switched off again so that the last check rests on free editing alone, which works even where
  // the user's switch is not allowed.
  StandInSetSettingsWord(100, 0);
  g_GameState.free_edit = 1;
  EXPECT_TRUE(AnyEngineOfClass2Available(0, false));
}

TEST_F(RateModifiers, StationImprovementAvailability) {
  // Row 3 opens in September 1905 and row 4 closes after December 1910. The setting that offers
  // everything lifts the dates for row 4 but does not bring in rows 13 and 22. The alternate
  // economy admits rows 2, 10 and 21 and refuses row 5.
  struct Case { int row, year, month; bool alternate, allOffered, available; } cases[] = {
      {3, 1905, 8, false, false, false},  {3, 1905, 9, false, false, true},  {4, 1910, 12, false, false, true},
      {4, 1911, 1, false, false, false},  {4, 1911, 1, false, true, true},   {22, 9999, 12, false, false, false},
      {22, 1900, 1, false, true, false},  {13, 1900, 1, false, true, false}, {5, 1900, 1, true, false, false},
      {21, 1900, 1, true, false, true},   {10, 1900, 1, true, false, true},  {2, 1800, 9, true, false, true},
      {30, 1900, 1, false, false, false}, {-1, 1900, 1, false, false, false},
  };
  for (const Case& c : cases) {
    // The reset comes first in each round, since the date, header byte and setting written next
    // must hold when the function is called.
    StandInReset();
    StaticDataWorld::SetDate(c.year, c.month);
    FileHeaderBlock()[kHeaderAlternateEconomy] = c.alternate ? 1 : 0;
    StandInSetSettingsWord(96, c.allOffered ? 1 : 0);
    EXPECT_EQ(StationImprovementAvailable(c.row), c.available) << c.row << " " << c.year << "/" << c.month;
  }
}

}  // namespace

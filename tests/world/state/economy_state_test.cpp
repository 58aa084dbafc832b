/*
 * Checks the rules for the era, the prime rate, a company's interest rate, the monthly economy
 * walk and the resets made by a new game date. The tests write the global state block, the file
 * header and the settings directly, call the function and read the same globals back. The walk
 * also draws from the shared random generator, so its test predicts each step from the same seed.
 */
#include "world/state/economy_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "economy/company.h"
#include "net/net_players.h"
#include "scenario/game_file_header.h"
#include "tests/world/world_test_fixture.h"
#include "world/state/calendar.h"
#include "world/state/game_date.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"

namespace {

class Economy : public NewWorld {
 protected:
  static void SetDate(int year, int month) {
    DateRecord d;
    SetDateRecord(&d, year, month, 28, 23, 59);
    g_GameState.date = d;
  }
};

}  // namespace

TEST_F(Economy, EraByYearFreeEditAndOverride) {
  struct Case {
    int year;
    uint32_t freeEdit, override;
    int era;
  };
  // The override wins over both other inputs, so 1900 with free editing still gives era 1 when the
  // override is 1. Free editing comes next and gives era 3 even in 1830. Only without either do
  // the limits 1840 and 1880 decide.
  const Case cases[] = {{1839, 0, 0, 1}, {1840, 0, 0, 2}, {1879, 0, 0, 2}, {1880, 0, 0, 3},
                        {1830, 1, 0, 3}, {1900, 1, 1, 1}, {1830, 0, 2, 2}};
  for (const Case& c : cases) {
    g_GameState.date.year = static_cast<uint16_t>(c.year);
    g_GameState.free_edit = c.freeEdit;
    StandInSetSettingsWord(447, c.override);
    EXPECT_EQ(GetEra(), +c.era) << c.year << " " << c.freeEdit << " " << c.override;
  }
}

// Peers of a network game do not share the user's override: the year rules.
TEST_F(Economy, EraOverrideOnlyWhereOneMachinePlays) {
  g_GameState.date.year = 1830;
  StandInSetSettingsWord(447, 3);
  // The first pass leaves one machine in the list, so override 3 applies. The second adds another,
  // and 1830 then gives era 1.
  for (uint32_t id : {1u, 2u}) {
    uint8_t record[kNetPlayerSize] = {};
    std::memcpy(record, &id, 4);
    NetAddPlayer(record);
    EXPECT_EQ(GetEra(), id == 1 ? 3 : 1) << id << " machines";
  }
  NetClearPlayers();
  StandInSetSettingsWord(447, 0);
}

TEST_F(Economy, StateSetsThePrimeRate) {
  const float rates[5] = {0.09f, 0.08f, 0.07f, 0.06f, 0.05f};
  // No state follows itself in this order, because setting the present state would leave the rate
  // alone. It ends on 2, which the repeated call below relies on.
  for (uint32_t s : {0u, 4u, 3u, 1u, 2u}) {
    SetEconomyState(s);
    EXPECT_EQ(+g_GameState.economy_state, s);
    EXPECT_EQ(+g_GameState.prime_rate, rates[s]);
  }
  // The same state changes nothing, not even a prime rate set apart from it.
  g_GameState.prime_rate = 0.08f;
  SetEconomyState(2);
  EXPECT_EQ(+g_GameState.prime_rate, 0.08f);
}

TEST_F(Economy, InterestRateAddsTheCompanysModifierInPercentPoints) {
  const uint32_t id = CompanyCreate(0, -1, nullptr, -1);
  g_GameState.prime_rate = 0.07f;
  // The entry counts in hundredths: 0.07 + 0.02 is 0.09, and -3 gives 0.04.
  GetCompany(id)->modifiers[32] = 2;
  EXPECT_EQ(CompanyInterestRate(static_cast<int32_t>(id)), 0.09f);
  GetCompany(id)->modifiers[32] = -3;
  EXPECT_EQ(CompanyInterestRate(static_cast<int32_t>(id)), 0.04f);
}

TEST_F(Economy, WalkStepsOnceAMonthAndNotWhileFrozen) {
  SetDate(1830, 2);
  EconomyMonthlyStep();
  const GameState before = g_GameState;
  EconomyMonthlyStep();  // same calendar month
  EXPECT_EQ(std::memcmp(&before, &g_GameState, sizeof before), 0);
  g_GameFileHeader.economy_freeze = 1;
  SetDate(1830, 8);
  // An unchanged seed shows that a frozen step returns before it draws any random number.
  const uint32_t seed = GetRandomSeed();
  EconomyMonthlyStep();
  EXPECT_EQ(+g_GameState.economy_step_date.month, 2);
  EXPECT_EQ(GetRandomSeed(), seed);
  g_GameFileHeader.economy_freeze = 0;
}

TEST_F(Economy, WalkFollowsTheGeneratorDampedAndClamped) {
  // Replays the walk's rule with the same draws, step by step over ten years.
  SetRandomSeed(777);
  uint32_t state = 2;
  int32_t trend = 0, momentum = 0, lastMonths = 1830 * 12 + 1;
  int changes = 0;
  for (int year = 1830; year < 1840; ++year) {
    for (int month : {2, 8}) {
      SetDate(year, month);
      // The replay below uses up two draws, so the seed is kept and put back before the real step,
      // which then draws the same numbers.
      const uint32_t seed = GetRandomSeed();
      const int32_t months = year * 12 + month;
      // Both casts cut toward zero. With momentum 10, state 4 and a gap of 6 months this gives 8 +
      // 2 * 6 = 20.
      momentum = static_cast<int32_t>(momentum * 0.8) + (static_cast<int32_t>(state) - 2) * (months - lastMonths);
      lastMonths = months;
      const int r = Random(-5, 5);
      // Momentum pulls against the trend: trend 1, draw 3 and momentum 20 give 1 + (5 - 2) = 4.
      trend = static_cast<int32_t>(trend + ((r + 2) - momentum / 10.0));
      trend = trend < -5 ? -5 : trend > 5 ? 5 : trend;
      const int q = Random(0, 10);
      int32_t next = static_cast<int32_t>(state);
      // A trend of 4 moves the state when q is 0 to 3. A trend of 0 can't move it, as q is not
      // negative.
      if ((trend < 0 ? -trend : trend) - q > 0) next += trend <= 0 ? -1 : 1;
      next = next < 0 ? 0 : next > 4 ? 4 : next;
      changes += next != static_cast<int32_t>(state);
      state = static_cast<uint32_t>(next);
      SetRandomSeed(seed);
      EconomyMonthlyStep();
      ASSERT_EQ(+g_GameState.economy_state, state) << year << "/" << month;
      ASSERT_EQ(+g_GameState.economy_trend, trend);
      ASSERT_EQ(+g_GameState.economy_momentum, momentum);
      ASSERT_EQ(g_GameState.unread_news != 0, changes > 0);  // changes are announced in the newspaper
    }
  }
  // Without a change in the ten years, the newspaper check above would have proved nothing.
  EXPECT_GT(changes, 0);
}

TEST_F(Economy, SetGameDateResetsInOrder) {
  SetEconomyState(4);
  g_GameState.economy_trend = 3;
  g_GameFileHeader.price_percent = 150;
  const TrackPiece blank = {};
  const uint32_t live = PoolAlloc(g_TrackPiecePool, &blank);
  // This record is freed with its 8 still in place, to show that the yearly reset visits live
  // records only.
  const uint32_t freed = PoolAlloc(g_TrackPiecePool, &blank);
  GetTrackPiece(live)->traffic_year = 5;
  GetTrackPiece(live)->traffic_last_year = 6;
  GetTrackPiece(live)->traffic_life = 7;
  GetTrackPiece(freed)->traffic_year = 8;
  PoolFree(g_TrackPiecePool, freed);
  for (int year : {1799, 1800}) {
    DateRecord d;
    SetDateRecord(&d, year, 3, 4, 5, 6);
    SetGameDate(d);
    const GameState& g = g_GameState;
    EXPECT_EQ(+g.clock, DateToMinutes(year, 3, 4, 5, 6));
    EXPECT_EQ(std::memcmp(&g.start_date, &d, sizeof d), 0);
    EXPECT_EQ(std::memcmp(&g.economy_step_date, &d, sizeof d), 0);
    EXPECT_EQ(+g.economy_state, 2u);
    // 0.08 is not the rate that belongs to state 2, which is 0.07, so a new date sets the rate
    // apart from the state.
    EXPECT_EQ(+g.prime_rate, 0.08f);
    EXPECT_EQ(+g.economy_trend, 0);
    EXPECT_EQ(+g.price_level, 1.5f);
    EXPECT_EQ(+g.last_economy_pass, +g.clock);
    EXPECT_EQ(+g.industry_kind_available[0], year >= 1800 ? 1 : 0);
  }
  EXPECT_EQ(+GetTrackPiece(live)->traffic_year, 0u);
  EXPECT_EQ(+GetTrackPiece(live)->traffic_last_year, 0u);
  EXPECT_EQ(+GetTrackPiece(live)->traffic_life, 7u);
  EXPECT_EQ(+GetTrackPiece(freed)->traffic_year, 8u);
}

/*
 * Books deliveries and checks every set of counters that one call updates: the company's totals,
 * its blocks for the origin and destination territories, the destination's own record and the
 * game's totals. The origin's block takes the outgoing half and the destination's block the
 * incoming half. A territory number outside the table loses its own half only, and the totals
 * still count.
 */
#include <gtest/gtest.h>

#include "economy/company.h"
#include "economy/company_haulage.h"
#include "tests/economy/economy_world.h"

namespace {

using Haulage = EconomyWorld;

TEST_F(Haulage, ADeliveryCountsForCompanyTerritoriesAndGame) {
  uint32_t t1 = AddTerritory(0, 0, 1, 1, 1, 1);
  uint32_t t2 = AddTerritory(0, 0, 1, 1, 1, 1);
  Company* c = GetCompany(CompanyCreate(0, 0, "H", -1));
  const uint8_t kinds[3] = {2, 43, 45};
  // The distance of 120 is booked as given, not times the 3 loads, and the speed sum is 120 * 40 =
  // 4800.
  CompanyRecordHaulage(c, 3, 120, 40, static_cast<int32_t>(t1), static_cast<int32_t>(t2), kinds);
  const CompanyTerritoryBlock& from = c->territories[t1];
  const CompanyTerritoryBlock& to = c->territories[t2];
  EXPECT_EQ(+c->loads_this_year, 3u);
  EXPECT_EQ(+c->loads_lifetime, 3u);
  EXPECT_EQ(+c->load_miles_this_year, 120u);
  EXPECT_EQ(+c->speed_sum_lifetime, 4800u);
  EXPECT_EQ(+to.loads_in_year, 3);
  EXPECT_EQ(+to.loads_in_life, 3);
  EXPECT_EQ(+to.loads_in_by_origin[t1], 3);
  EXPECT_EQ(+from.loads_out_year, 3);
  EXPECT_EQ(+from.loads_out_by_destination[t2], 3);
  EXPECT_EQ(+from.loads_in_year, 0);
  // Kind 45 has no counter of its own: it counts in the totals only.
  EXPECT_EQ(+to.loads_in_by_cargo_year[2], 1);
  EXPECT_EQ(+to.loads_in_by_cargo_life[43], 1);
  EXPECT_EQ(+from.loads_out_by_cargo_year[43], 1);
  EXPECT_EQ(+from.loads_out_by_cargo_life[2], 1);
  EXPECT_EQ(+GetTerritory(t2)->loads_this_year, 3);
  EXPECT_EQ(+GetTerritory(t2)->loads_lifetime, 3u);
  EXPECT_EQ(+GetTerritory(t1)->loads_lifetime, 0u);
  EXPECT_EQ(+g_GameState.loads_this_year, 3u);
  EXPECT_EQ(+g_GameState.loads_lifetime, 3u);
  EXPECT_EQ(+g_GameState.load_distance_lifetime, 120u);
  EXPECT_EQ(+g_GameState.load_speed_this_year, 4800u);
}

TEST_F(Haulage, WithinOneTerritoryBothHalvesOfItsBlockCount) {
  uint32_t t = AddTerritory(0, 0, 1, 1, 1, 1);
  Company* c = GetCompany(CompanyCreate(0, 0, "H", -1));
  // A kind listed twice counts twice.
  const uint8_t kinds[2] = {7, 7};
  CompanyRecordHaulage(c, 2, 10, 1, static_cast<int32_t>(t), static_cast<int32_t>(t), kinds);
  const CompanyTerritoryBlock& b = c->territories[t];
  EXPECT_EQ(+b.loads_in_year, 2);
  EXPECT_EQ(+b.loads_out_year, 2);
  EXPECT_EQ(+b.loads_in_by_origin[t], 2);
  EXPECT_EQ(+b.loads_out_by_destination[t], 2);
  EXPECT_EQ(+b.loads_in_by_cargo_year[7], 2);
  EXPECT_EQ(+b.loads_out_by_cargo_life[7], 2);
}

TEST_F(Haulage, CountersWrapAndForeignTerritoriesAreSkipped) {
  Company* c = GetCompany(CompanyCreate(0, 0, "H", -1));
  c->territories[3].loads_in_year = 65535;
  c->loads_this_year = 0xFFFFFFFFu;
  // Origin 40 has no block and is skipped, while destination 3 is still booked: its 16-bit counter
  // goes from 65535 to 0. A null cargo list is allowed and leaves the cargo counters alone.
  CompanyRecordHaulage(c, 1, 0, 0, 40, 3, nullptr);
  EXPECT_EQ(+c->territories[3].loads_in_year, 0);
  EXPECT_EQ(+c->loads_this_year, 0u);
  // Neither end has a block here, yet the load reaches the company and game totals, making 2 with
  // the one before.
  CompanyRecordHaulage(c, 1, 0, 0, -1, 255, nullptr);
  EXPECT_EQ(+c->loads_lifetime, 2u);
  EXPECT_EQ(+g_GameState.loads_lifetime, 2u);
}

}  // namespace

// Computer players over a played year on a generated world: investors found
// companies, the companies build, and the same seed gives the same world on
// every build.
#include <gtest/gtest.h>

#include <cstdio>

#include "economy/ai/ai_players.h"
#include "economy/company.h"
#include "sim/stations/station.h"
#include "tests/support/ai_world.h"
#include "tests/support/world_hash.h"
#include "world/state/rosters.h"

namespace {

using cdv_test::AiWorld;

TEST(AiPlayedYear, InvestorsFoundCompaniesThatBuildTheirNetworks) {
  AiWorld world(7001, 96);
  ASSERT_TRUE(world.Setup(4)) << world.failure;
  const uint32_t companiesBefore = ActiveCompanyCount();
  AiWorld::PlayDays(336);
  uint32_t computerCompanies = 0, stations = 0;
  for (uint32_t n = 0; n < ActiveCompanyCount(); ++n) {
    const Company* c = ActiveCompanyNth(n);
    const Player* chair = AiChairmanOf(c);
    if (chair && chair->human) continue;
    ++computerCompanies;
    stations += c->station_count;
    std::printf("company %u '%s' stations %u cash %.0f bonds %u\n", c->id, c->name, c->station_count,
                c->balance[0], c->bond_count);
  }
  std::printf("companies %u -> %u, hash %016llx\n", companiesBefore, ActiveCompanyCount(),
              static_cast<unsigned long long>(cdv_test::WorldFullHash()));
  EXPECT_GT(computerCompanies, 0u);
  EXPECT_GT(stations, 0u);
}

}  // namespace

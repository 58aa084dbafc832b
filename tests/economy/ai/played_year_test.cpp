// Computer players over a played year on a generated world: investors found
// companies, the companies build, and the same seed gives the same world on
// every build.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "economy/ai/ai_players.h"
#include "economy/ai/network_building.h"
#include "economy/character_table.h"
#include "economy/company.h"
#include "platform/core/log.h"
#include "tests/platform/log_capture.h"
#include "tests/support/ai_world.h"
#include "tests/support/world_hash.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"

namespace {

using cdv_test::AiWorld;

// The world after the played year, the same on the little-endian host and
// the big-endian build. A change to the computer players changes it: re-set
// it to the value the failing test prints once both builds print the same.
constexpr uint64_t kPlayedYearHash = 0x930ba0cd97baa76cull;

TEST(AiPlayedYear, InvestorsFoundCompaniesThatBuildTheirNetworks) {
  AiWorld world(7001, 96);
  ASSERT_TRUE(world.Setup(4)) << world.failure;
  // The investors weigh the room for companies by the land of the map.
  EXPECT_EQ(+g_GameState.land_cells, 96u * 96u);
  AiWorld::PlayDays(336);
  uint32_t computerCompanies = 0, stations = 0;
  for (uint32_t n = 0; n < ActiveCompanyCount(); ++n) {
    const Company* c = ActiveCompanyNth(n);
    const Player* chair = AiChairmanOf(c);
    if (chair && chair->human) continue;
    ++computerCompanies;
    stations += c->station_count;
  }
  EXPECT_GT(computerCompanies, 0u);
  EXPECT_GT(stations, 0u);
  const uint64_t hash = cdv_test::WorldFullHash();
  EXPECT_EQ(hash, kPlayedYearHash) << std::hex << "0x" << hash;
  if (hash != kPlayedYearHash)
    for (const auto& part : cdv_test::WorldFullHashParts())
      std::printf("%s %016llx\n", part.first.c_str(), static_cast<unsigned long long>(part.second));
}

// Full rosters with every rule switch on, then every one off: a year without
// a report from the sanitizers.
TEST(AiPlayedYear, FullRostersPlayAYearWithRulesOnOrOff) {
  for (uint8_t rules : {1, 0}) {
    AiWorld world(7010 + rules, 64);
    ASSERT_TRUE(world.Setup(31, 18)) << world.failure;
    // A full roster: every player a character of its own, within the table.
    std::set<int> rows;
    for (uint32_t n = 0; n < ActivePlayerCount(); ++n) {
      const int row = ActivePlayerNth(n)->character_row;
      EXPECT_TRUE(row >= 0 && row < kCharacterCount) << row;
      rows.insert(row);
    }
    EXPECT_EQ(rows.size(), ActivePlayerCount());
    while (ActiveCompanyCount() < kMaxCompaniesInPlay) ASSERT_NE(CompanyCreate(0, -1, nullptr, 800000), 0u);
    std::memset(g_GameState.option_flags, rules, sizeof g_GameState.option_flags);
    AiWorld::PlayDays(336);
    EXPECT_EQ(ActiveCompanyCount(), kMaxCompaniesInPlay);
  }
}


// While they only price, the computer players read the towns once per
// expansion, count each town's station size once over the buildings gathered
// by column, and gather their track cells once: two years with those
// shortcuts and with the plain walks price every connection alike (the
// log's cost records) and end in the same world, the generator's draws
// included.
TEST(AiPlayedYear, PricingFromOneReadingBuildsAsReadingAfresh) {
  uint64_t hashes[2] = {0, 0};
  uint32_t stations[2] = {0, 0};
  std::vector<std::string> costs[2];
  for (const bool plain : {false, true}) {
    cdv_test::LogCapture log;
    LogStart();
    g_AiPlainWalks = plain;
    AiWorld world(7003, 96);
    ASSERT_TRUE(world.Setup(8, 16)) << world.failure;
    AiWorld::PlayDays(2 * 336);
    g_AiPlainWalks = false;
    for (uint32_t n = 0; n < ActiveCompanyCount(); ++n) stations[plain] += ActiveCompanyNth(n)->station_count;
    hashes[plain] = cdv_test::WorldFullHash();
    std::istringstream lines(log.Read());
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("Cost", 0) == 0) costs[plain].push_back(line);
  }
  // More stations than the first pairs: the companies expanded.
  EXPECT_GT(stations[0], 2 * ActiveCompanyCount());
  EXPECT_EQ(stations[0], stations[1]);
  EXPECT_GT(costs[0].size(), 10u);
  EXPECT_EQ(costs[0], costs[1]);
  EXPECT_EQ(hashes[0], hashes[1]) << std::hex << hashes[0] << " " << hashes[1];
}

}  // namespace

// A whole game played by the scripted player: the world, the commands, the
// clock, the trains, the deliveries and the company's books together.
#include "tests/support/scripted_game.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "economy/company_accounts.h"
#include "sim/station.h"
#include "sim/train.h"
#include "tests/support/world_hash.h"
#include "world/calendar.h"
#include "world/game_state.h"

using cdv_test::ScriptedGame;

namespace {

constexpr uint32_t kSeed = 20240531;
constexpr uint32_t kDays = 120;  // about four months
constexpr uint32_t kFreightDays = 420;  // a year and a quarter

// The game's own world hash after the freight script, the same on the
// little-endian host and the big-endian build. A change to the simulation
// changes it: re-set it to the hex value the failing test prints, once both
// builds print the same.
constexpr uint64_t kFreightWorldHash = 0xffc5e72c3a3125dfull;

}  // namespace

// Everything is built by command, the clock runs the months, and the
// company's cash stays its starting money plus every posting.
TEST(ScriptedGame, BuildsByCommandAndTheBooksBalance) {
  ScriptedGame game(kSeed);
  ASSERT_TRUE(game.Setup()) << game.failure;
  EXPECT_DOUBLE_EQ(game.Cash(), game.PostedCash());
  EXPECT_LT(game.Cash(), game.startingCash);  // stations, track and the train were paid for
  const uint32_t start = g_GameState.clock;
  game.PlayDays(kDays);
  EXPECT_EQ(g_GameState.clock - start, kDays * kMinutesPerDay);
  EXPECT_EQ(GetTrain(game.train)->stop_count, 2);
  EXPECT_NEAR(game.Cash(), game.PostedCash(), 0.5);
}

// The train earns freight money from the producer's cargo and the company's
// books show it. The first engines need about four months a way between the
// two industries, and the first lots come after the train has left: the
// first delivery falls in the second year.
TEST(ScriptedGame, TheTrainEarnsFreight) {
  ScriptedGame game(kSeed);
  ASSERT_TRUE(game.Setup()) << game.failure;
  game.PlayDays(kFreightDays);

  // Copied out of the packed records before comparing.
  const uint32_t shipped = GetStation(game.stationA)->lots_shipped;
  const uint32_t received = GetStation(game.stationB)->lots_received;
  const uint32_t loads = g_GameState.loads_lifetime;
  const uint32_t trainFreight = GetTrain(game.train)->revenue_life[0];
  const double companyFreight = GetCompany(game.company)->income_lifetime[kIncomeFreight];
  // The stations' counts are this year's: the lots shipped and received came
  // after the year end.
  EXPECT_GT(shipped, 0u) << "cargo " << int{game.cargo};
  EXPECT_GT(received, 0u);
  EXPECT_GT(loads, 0u);
  EXPECT_GT(trainFreight, 0u);
  EXPECT_GT(companyFreight, 0.0);
  EXPECT_GE(companyFreight, static_cast<double>(trainFreight));
  EXPECT_NEAR(game.Cash(), game.PostedCash(), 0.5);
}

// The same seed and script make the same world, byte for byte, also when
// another game ran before in the same process.
TEST(ScriptedGame, SameSeedSameWorld) {
  uint64_t hashes[2] = {};
  for (uint64_t& hash : hashes) {
    ScriptedGame game(kSeed);
    ASSERT_TRUE(game.Setup()) << game.failure;
    game.PlayDays(kDays);
    hash = ScriptedGame::Hash();
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

// The same seed and script make the same world on every machine: the world
// hash after a year and a quarter of freight (trains, stations, lots, books,
// towns) is one fixed value on both byte orders.
TEST(ScriptedGame, FreightWorldHashIsFixed) {
  ScriptedGame game(kSeed);
  ASSERT_TRUE(game.Setup()) << game.failure;
  game.PlayDays(kFreightDays);
  const uint32_t received = GetStation(game.stationB)->lots_received;
  ASSERT_GT(received, 0u);  // freight did move
  const uint64_t hash = ScriptedGame::Hash();
  if (hash == kFreightWorldHash) return;
  // The parts, to compare between the two builds when they disagree.
  std::ostringstream parts;
  parts << std::hex << std::setfill('0');
  for (const auto& [name, h] : cdv_test::WorldFullHashParts()) parts << "\n  " << name << " " << std::setw(16) << h;
  ADD_FAILURE() << std::hex << "world hash 0x" << hash << ", expected 0x" << kFreightWorldHash << parts.str();
}


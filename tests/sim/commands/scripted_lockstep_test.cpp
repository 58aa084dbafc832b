// The scripted game played as the host of a two-machine lock-step game: the
// size of the clock's steps must not change the world, or peers that step
// differently (each at its own frame rate) would drift apart.
#include "tests/support/scripted_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/trains/train.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"

using cdv_test::ScriptedGame;

namespace {

constexpr uint32_t kSeed = 20240531;
constexpr uint32_t kDays = 160;  // nine weeks of commands, then three months of play

struct Played {
  uint64_t hash;
  uint32_t clock;
};

}  // namespace

TEST(ScriptedLockstep, TheStepSizeDoesNotChangeTheWorld) {
  std::vector<Played> played;
  for (uint32_t step : {37u, 320u, 1440u}) {
    SCOPED_TRACE("steps of " + std::to_string(step) + " minutes");
    ScriptedGame game(kSeed);
    game.UseLockStep(step);
    ASSERT_TRUE(game.Setup()) << game.failure;
    const int16_t x = GetTrain(game.train)->last_cell_x, y = GetTrain(game.train)->last_cell_y;
    const int8_t stop = GetTrain(game.train)->current_stop;
    game.PlayTo(game.startClock + kDays * kMinutesPerDay);
    ASSERT_EQ(g_GameState.clock, game.startClock + kDays * kMinutesPerDay);

    // Proof that the game was really played: every command came in a batch
    // of its own, the train left its first place, and the books balance.
    // (The two industries are the map's, placed without a command.)
    EXPECT_GE(game.commandsSubmitted, 6u);
    EXPECT_EQ(game.batchesWithCommands, game.commandsSubmitted);
    const Train* t = GetTrain(game.train);
    EXPECT_TRUE(t->last_cell_x != x || t->last_cell_y != y || t->current_stop != stop);
    EXPECT_LT(game.Cash(), game.startingCash);
    EXPECT_NEAR(game.Cash(), game.PostedCash(), 0.5);
    played.push_back({ScriptedGame::Hash(), g_GameState.clock});
  }
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].hash, played[1].hash);
  EXPECT_EQ(played[0].hash, played[2].hash);
}

/*
 * Checks the order and the time limit of the idle pump, its hold, and the queue of game messages.
 * Three logging functions replace the global poll table, and the first of them can call the pump
 * again to imitate nested use. The clock is set by hand, so the limit can be tested without
 * waiting.
 */
#include "world/state/idle_pump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/backend_null.h"
#include "world/state/game_messages.h"

namespace {

std::vector<std::string> g_Log;
int g_NestedAt = -1;  // ticks at which the first poll calls the pump again

void PollNet() {
  g_Log.push_back("net");
  if (g_NestedAt >= 0) {
    const int at = g_NestedAt;
    // Cleared before the nested call, which would otherwise enter this branch again without end.
    g_NestedAt = -1;
    NullBackendSetTicks(static_cast<uint32_t>(at));
    IdlePump();
  }
}
void PollSfx() { g_Log.push_back("sfx"); }
void PollMusic() { g_Log.push_back("music"); }

class Pump : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table is global, so the original entries are kept here and restored after each test.
    std::copy(g_IdlePumpPolls, g_IdlePumpPolls + 3, saved_);
    g_IdlePumpPolls[0] = PollNet;
    g_IdlePumpPolls[1] = PollSfx;
    g_IdlePumpPolls[2] = PollMusic;
    g_Log.clear();
  }
  void TearDown() override { std::copy(saved_, saved_ + 3, g_IdlePumpPolls); }
  IdlePoll saved_[3];
};

}  // namespace

TEST_F(Pump, PollsInOrderAndNestedCallsAtMostEvery100Ms) {
  // In the last row the nested run logs all three polls after the outer "net", and only then does
  // the outer run go on with its own "sfx" and "music".
  const struct {
    uint32_t outer;
    int nested;
    std::vector<std::string> log;
  } cases[] = {
      {1000, -1, {"net", "sfx", "music"}},
      {2000, 2050, {"net", "sfx", "music"}},  // nested 50 ms later: nothing
      {3000, 3150, {"net", "net", "sfx", "music", "sfx", "music"}},  // 150 ms later: runs
  };
  for (const auto& c : cases) {
    g_Log.clear();
    NullBackendSetTicks(c.outer);
    g_NestedAt = c.nested;
    IdlePump();
    EXPECT_EQ(g_Log, c.log) << c.outer;
  }
  // Outermost calls always run, however close together.
  g_Log.clear();
  IdlePump();
  IdlePump();
  EXPECT_EQ(g_Log.size(), 6u);
}

TEST_F(Pump, HeldOffWhileAnUrgentStatusIsShown) {
  {
    // The hold lasts as long as this object, so the call after the closing brace runs again.
    IdlePumpHold hold;
    IdlePump();
  }
  EXPECT_TRUE(g_Log.empty());
  IdlePump();
  EXPECT_EQ(g_Log.size(), 3u);
}

TEST(GameMessages, ShownInTheOrderQueued) {
  QueueGameMessage("first", 1, 1, 2, 3, 4);
  QueueGameMessage(nullptr, 2, 0, 0, 0, 0);
  GameMessage* m = GameMessagePop();
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->text, "first");
  EXPECT_EQ(+m->args[3], 4);
  // A popped message belongs to the caller, who must free it.
  GameMessageFree(m);
  // Queued while the second message still waits, so it has to go behind that one.
  QueueGameMessage("third", 3, 0, 0, 0, 0);
  std::vector<uint32_t> kinds;
  while (GameMessage* n = GameMessagePop()) {
    kinds.push_back(n->kind);
    GameMessageFree(n);
  }
  EXPECT_EQ(kinds, (std::vector<uint32_t>{2, 3}));
  QueueGameMessage("left", 4, 0, 0, 0, 0);
  GameMessagesFreeAll();
  EXPECT_EQ(g_GameMessageHead, nullptr);
}

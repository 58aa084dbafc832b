// A shareholder is asked inside the command that opened the vote: a box that
// keeps the game ticking while it waits moves neither the clock nor runs
// the queue again; the answer runs after the request.
#include <gtest/gtest.h>

#include "economy/company.h"
#include "economy/votes/votes.h"
#include "platform/backend/backend_null.h"
#include "platform/backend/backend.h"
#include "sim/clock/game_tick.h"
#include "tests/support/command_input.h"
#include "tests/support/scripted_game.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

struct Box {
  int asked = 0;
  uint32_t clockBefore = 0, clockAfter = 0;
};
Box g_box;

int TickingYes(const char*, int style, int, int) {
  if (style != 3) return 0;
  ++g_box.asked;
  g_box.clockBefore = g_GameState.clock;
  for (int i = 0; i < 3; ++i) {
    NullBackendSetTicks(BackendGetTicks() + 500);
    GameTick();
  }
  g_box.clockAfter = g_GameState.clock;
  return 102;
}

TEST(VoteQuestion, TheBoxTicksWithoutMovingTheClockOrRunningTheQueueAgain) {
  cdv_test::ScriptedGame game(20240531);
  ASSERT_TRUE(game.SetupWorld()) << game.failure;
  const uint32_t candidate = cdv_test::AddTestPlayer(1);
  Company* c = GetCompany(game.company);
  c->shares_outstanding = 10000;
  const int32_t position = CompanyListIndex(c);
  ASSERT_GE(position, 0);
  GetPlayer(static_cast<uint32_t>(g_CurrentPlayerId))->holdings[position] = 4000;
  GetPlayer(candidate)->holdings[position] = 1000;
  g_GameState.company_year_end = 1;  // the option under which shareholders may be asked
  g_box = Box{};
  const auto shown = g_ViewNotify.ShowMessageBox;
  g_ViewNotify.ShowMessageBox = TickingYes;
  VoteRequestPost(static_cast<int32_t>(game.company), static_cast<int32_t>(candidate));
  g_ViewNotify.ShowMessageBox = shown;
  EXPECT_EQ(g_box.asked, 1);
  EXPECT_EQ(g_box.clockAfter, g_box.clockBefore);
  // The answer ran after the request: the vote is tallied and gone.
  EXPECT_EQ(PoolUsedCount(g_ChairmanVotePool), 0u);
}

}  // namespace

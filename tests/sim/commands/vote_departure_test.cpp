// A player who leaves a network game while a vote waits for his answer is
// counted as not voting when his departure runs, in the batch that carries
// it: the votes are settled at the same point on every machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/market/shareholders.h"
#include "economy/votes/votes.h"
#include "net/net_players.h"
#include "tests/support/command_input.h"
#include "tests/support/scripted_game.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

using cdv_test::kInputClientId;
using cdv_test::ScriptedGame;

int g_reports = 0;
int CountReport(const char*, int style, int, int) {
  if (style == 1) ++g_reports;
  return 104;
}

struct Settled {
  uint64_t hash;
  uint32_t chairman, leftClock;
  bool mergedAway;
};

// The host's player bids for a company without a chairman holding 4000 of
// 10000 shares; the client's player holds 3000 and is asked, the public
// 3000. The host's company offers for a second company whose shares the
// client's player holds too. Then the client leaves.
Settled PlayDeparture(uint32_t stepMinutes) {
  ScriptedGame game(20240601);
  game.UseLockStep(stepMinutes);
  EXPECT_TRUE(game.SetupWorld()) << game.failure;
  const uint32_t host = static_cast<uint32_t>(g_CurrentPlayerId);
  const uint32_t client = cdv_test::AddTestPlayer(kInputClientId);
  const uint32_t chairless = cdv_test::AddTestCompany(0);
  const uint32_t target = cdv_test::AddTestCompany(0);
  for (uint32_t id : {chairless, target}) {
    Company* c = GetCompany(id);
    c->shares_outstanding = 10000;
    c->share_price = 20.0f;
    const int32_t position = CompanyListIndex(c);
    GetPlayer(host)->holdings[position] = 4000;
    GetPlayer(client)->holdings[position] = 3000;
  }
  EXPECT_EQ(CompanyPublicFloat(GetCompany(chairless)), 3000);

  const auto shown = g_ViewNotify.ShowMessageBox;
  g_ViewNotify.ShowMessageBox = CountReport;
  g_reports = 0;
  const uint32_t bid = ChairmanVoteCreate(static_cast<int32_t>(chairless), static_cast<int32_t>(host));
  const uint32_t offer = MergerVoteCreate(static_cast<int32_t>(game.company), static_cast<int32_t>(target), 40);
  EXPECT_TRUE(ChairmanVoteIsLive(bid));
  EXPECT_TRUE(MergerVoteIsLive(offer));
  // Nothing moves while the client's player is awaited.
  game.PlayTo(g_GameState.clock + 3 * kMinutesPerDay);
  EXPECT_TRUE(ChairmanVoteIsLive(bid));
  EXPECT_TRUE(MergerVoteIsLive(offer));
  EXPECT_EQ(g_reports, 0);

  CmdPlayerLeft left;
  CommandInit(&left, kCmdPlayerLeft);
  left.player = kInputClientId;
  CommandSubmit(&left.header);
  const uint32_t submitted = g_GameState.clock;
  Settled s{};
  // The departure runs at the horizon of its batch, not at once.
  EXPECT_TRUE(ChairmanVoteIsLive(bid));
  for (int hour = 0; ChairmanVoteIsLive(bid) && hour < 7 * 24; ++hour) game.PlayTo(submitted + 60 * (hour + 1));
  s.leftClock = g_GameState.clock - submitted;
  EXPECT_EQ(NetFindPlayer(kInputClientId), nullptr);
  EXPECT_FALSE(ChairmanVoteIsLive(bid));
  EXPECT_FALSE(MergerVoteIsLive(offer));
  EXPECT_EQ(g_reports, 2);
  g_ViewNotify.ShowMessageBox = shown;
  // 4000 for and the client's 3000 not voting: no majority, the bid failed.
  s.chairman = GetCompany(chairless)->chairman;
  EXPECT_EQ(s.chairman, 0u);
  EXPECT_NE(+GetPlayer(host)->last_failed_bid, 0u);
  s.mergedAway = !GetCompany(target)->active;
  game.PlayTo(submitted + 10 * kMinutesPerDay);
  s.hash = ScriptedGame::Hash();
  return s;
}

TEST(VoteDeparture, ALeavingPlayerCountsAsNotVotingWhenHisDepartureRuns) {
  std::vector<Settled> runs;
  for (uint32_t step : {37u, 1440u}) {
    SCOPED_TRACE("steps of " + std::to_string(step) + " minutes");
    runs.push_back(PlayDeparture(step));
  }
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_GT(runs[0].leftClock, 0u);
  EXPECT_EQ(runs[0].hash, runs[1].hash);
  EXPECT_EQ(runs[0].mergedAway, runs[1].mergedAway);
}

}  // namespace

#include <gtest/gtest.h>

#include "world/map/map_cell.h"
#include "world/map/map_grid.h"

#include <cstring>
#include <vector>

#include "net/net_players.h"
#include "sim/commands/command_execute.h"
#include "sim/commands/command_queue.h"
#include "tests/sim/commands/command_world.h"
#include "world/state/object_pools.h"
#include "world/track/track.h"

using cdv_test::CommandWorld;
using cdv_test::MakeCommand;
using cdv_test::TraceLog;

namespace {

using CommandQueues = CommandWorld;

CmdTrainRouteEdited RouteEdited(uint32_t train) {
  auto c = MakeCommand<CmdTrainRouteEdited>(kCmdTrainRouteEdited);
  c.train = static_cast<uint16_t>(train);
  return c;
}

}  // namespace

TEST(CommandRecord, InitClearsTheRecordAndSetsTypeAndSize) {
  std::vector<uint8_t> bytes(40, 0xAB);
  CommandInit(reinterpret_cast<GameCommand*>(bytes.data()), kCmdRenameStation, 30);
  const GameCommand* c = reinterpret_cast<const GameCommand*>(bytes.data());
  EXPECT_EQ(uint32_t{c->type}, uint32_t{kCmdRenameStation});
  EXPECT_EQ(uint32_t{c->size}, 30u);
  EXPECT_EQ(uint32_t{c->execute_at}, 0u);
  for (size_t i = 12; i < 30; ++i) EXPECT_EQ(bytes[i], 0) << i;
  for (size_t i = 30; i < 40; ++i) EXPECT_EQ(bytes[i], 0xAB) << i;
}

// Alone, a submitted command has run when CommandSubmit returns, and the
// caller's buffer is left as it was (the wire copy is the submitter's own).
TEST_F(CommandQueues, ASubmittedCommandRunsBeforeSubmitReturns) {
  uint32_t train = AddTrain(AddCompany(AddPlayer()));
  auto c = MakeCommand<CmdAddTrainStop>(kCmdAddTrainStop);
  c.train = static_cast<uint16_t>(train);
  c.waypoint_x = kStopWaypointFlag | 12;
  c.y = 7;
  TrackPiece piece{};  // a waypoint needs track
  MapCellAt(12, 7)->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &piece));
  const CmdAddTrainStop before = c;
  CommandSubmit(&c.header);
  EXPECT_EQ(std::memcmp(&before, &c, sizeof c), 0);
  ASSERT_EQ(GetTrain(train)->stop_count, 1);
  EXPECT_EQ(uint16_t{TrainGetStop(GetTrain(train), 0)->waypoint_x}, 12);
  EXPECT_EQ(uint16_t{TrainGetStop(GetTrain(train), 0)->waypoint_y}, 7);
  EXPECT_EQ(QueuedCount(), 0u);
}

// A command submitted while commands run waits for the next pump.
TEST_F(CommandQueues, ACommandSubmittedDuringExecutionRunsWithTheNextPump) {
  uint32_t company = AddCompany(AddPlayer());
  uint32_t first = AddTrain(company), second = AddTrain(company);
  static uint32_t inner;
  static bool ranBeforeReturn;
  inner = second;
  ranBeforeReturn = true;
  g_SimTrace = [](const char* call, int32_t, int32_t) {
    if (std::strcmp(call, "TrainSetRunMode") != 0) return;
    auto c = RouteEdited(inner);
    CommandSubmit(&c.header);
    ranBeforeReturn = GetTrain(inner)->route_confirmed != 0;
  };
  auto outer = MakeCommand<CmdSetTrainRunMode>(kCmdSetTrainRunMode);
  outer.train = static_cast<uint16_t>(first);
  outer.run_mode = 2;
  CommandSubmit(&outer.header);
  EXPECT_FALSE(ranBeforeReturn);
  EXPECT_EQ(GetTrain(first)->run_mode, 2);
  CommandPumpQueue();
  EXPECT_EQ(GetTrain(second)->route_confirmed, 1);
  EXPECT_EQ(QueuedCount(), 0u);
}

TEST_F(CommandQueues, NextDueTick) {
  EXPECT_EQ(CommandNextDueTick(), 0u);
  InGameFlag = 0;  // keep the queue as it is while nothing pumps
  auto c = RouteEdited(1);
  QueueInWireOrder(&c.header);
  EXPECT_EQ(CommandNextDueTick(), kClock);  // alone: everything queued is due
  OpenSession(kHostId);
  EXPECT_EQ(CommandNextDueTick(), 0u);  // the command's own minute
}

// Before a game starts the pump runs the lobby's commands: a player-left
// command removes the player; the start command starts the game and ends the
// pass, leaving the rest for the game's executor.
TEST_F(CommandQueues, ThePumpRunsTheLobbyUntilTheGameStarts) {
  InGameFlag = 0;
  OpenSession(kHostId);
  auto left = MakeCommand<CmdPlayerLeft>(kCmdPlayerLeft);
  left.player = kClientId;
  auto preset = MakeCommand<CmdLobbyPreset>(kCmdLobbyPreset);
  auto start = MakeCommand<CmdLobbyStart>(kCmdLobbyStart);
  auto after = RouteEdited(1);
  for (GameCommand* c : {&left.header, &preset.header, &start.header, &after.header}) QueueInWireOrder(c);
  CommandPumpQueue();
  EXPECT_EQ(NetGetPlayerCount(), 1);
  EXPECT_EQ(InGameFlag, 1);
  EXPECT_EQ(QueuedTypes(), std::vector<uint32_t>{kCmdTrainRouteEdited});
  EXPECT_TRUE(TraceLog().empty());  // the game's executor ran nothing
}

// While the immediate-speed flag is set a queued speed command runs at once,
// even in a network game whose batch names a later minute.
TEST_F(CommandQueues, SpeedCommandsRunWhenQueuedWhileImmediate) {
  OpenSession(kClientId);
  for (int immediate : {0, 1}) {
    ImmediateSpeedCommands = immediate;
    g_GameState.game_speed = 3;
    auto c = MakeCommand<CmdSetGameSpeed>(kCmdSetGameSpeed);
    c.step = 1;
    c.header.execute_at = kClock + 500;
    QueueInWireOrder(&c.header);
    EXPECT_EQ(uint32_t{g_GameState.game_speed}, immediate ? 4u : 3u) << immediate;
    EXPECT_EQ(QueuedCount(), 1u) << immediate;
  }
}

// The set-up screen is the lobby: it ends a network game and gives the pump
// back to the lobby; any other screen of a game alone runs the game's.
TEST_F(CommandQueues, TheSetUpScreenReturnsThePumpToTheLobby) {
  OpenSession(kHostId);
  ImmediateSpeedCommands = 1;
  CommandRecordBatchId(7);
  SetScreen(11, 0);
  EXPECT_EQ(InGameFlag, 0);
  EXPECT_EQ(BatchSendEnabled, 0);
  EXPECT_EQ(ImmediateSpeedCommands, 0);
  EXPECT_EQ(BatchIdHistory[0], 0u);
  EXPECT_EQ(NetGetPlayerCount(), 0);
  SetScreen(1, 0);
  EXPECT_EQ(InGameFlag, 1);
}

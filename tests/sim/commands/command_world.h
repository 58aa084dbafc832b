// A small world for the game-command tests: the command pools, a 50 x 50 map,
// companies, players, trains and stations made directly in their pools, and a
// recording of the calls the executor makes (through the simulation trace).
// Network tests open the loopback session and play the other machine by
// taking and handing over its messages.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "net/net_message.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "platform/backend/backend_null.h"
#include "screens/manager/screen_manager.h"
#include "screens/trains/train_screen.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_byteorder.h"
#include "sim/commands/command_queue.h"
#include "sim/clock/game_tick.h"
#include "sim/clock/sim_trace.h"
#include "sim/trains/train_route.h"
#include "scenario/scenario_start.h"
#include "world/buildings/building_type.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "tests/support/command_input.h"

namespace cdv_test {

inline std::vector<std::string>& TraceLog() {
  static std::vector<std::string> log;
  return log;
}

// The calls a command's handler made, without the route checks that the
// route code runs after every change of stops.
inline std::vector<std::string> HandlerCalls() {
  std::vector<std::string> calls;
  for (const std::string& line : TraceLog())
    if (line.rfind("TrainValidateRoute ", 0) != 0) calls.push_back(line);
  return calls;
}

inline void RecordTrace(const char* call, int32_t a, int32_t b) {
  TraceLog().push_back(std::string(call) + " " + std::to_string(a) + " " + std::to_string(b));
}

class CommandWorld : public ::testing::Test {
 protected:
  static constexpr uint32_t kClock = 1000000;

  void SetUp() override {
    StaticTablesForWorld();
    StandInSetRotationInUse(0, false);  // no view: new trains load no images
    CommandPoolsCreate();
    GameStateReset();
    WorldPoolsCreate();
    SelectionsReset();
    ASSERT_TRUE(MapGridCreate(50, 50));
    CommandClearBatchHistory();
    CommandResetLockStep();
    g_GameState.clock = kClock;
    g_GameState.game_speed = 3;
    InGameFlag = 1;
    BatchSendEnabled = 1;
    ImmediateSpeedCommands = 0;
    g_CommandOwnPending = 0;
    g_OwnCommandMinute = 0;
    g_ForceStepCount = 0;
    g_ScenarioStartLoading = 0;
    g_CurrentScreenMode = 1;
    RouteEditedFlag = 0;
    NullBackendSetTicks(100000);
    TraceLog().clear();
    g_SimTrace = RecordTrace;
  }

  void TearDown() override {
    g_SimTrace = nullptr;
    ReleaseCommandInputWorld();
    CommandPoolsDestroy();
  }

  static uint32_t AddPlayer(uint32_t sessionPlayer = 0) { return AddTestPlayer(sessionPlayer); }
  static uint32_t AddCompany(uint32_t chairman) { return AddTestCompany(chairman); }
  static uint32_t AddStation(uint32_t owner) { return AddTestStation(owner); }
  static uint32_t AddTrain(uint32_t owner, const std::vector<uint32_t>& stations = {}) {
    return AddTestTrain(owner, stations);
  }
  // A two-player session with this machine as `own`.
  static constexpr uint32_t kHostId = kInputHostId;
  static constexpr uint32_t kClientId = kInputClientId;
  static void OpenSession(uint32_t own) { OpenTestSession(own); }
  static std::vector<NetLoopbackMessage> TakeSent() {
    std::vector<NetLoopbackMessage> sent;
    NetLoopbackMessage m;
    while (NetLoopbackTake(&m)) sent.push_back(m);
    return sent;
  }

  // Queues a command built in memory order the way commands arrive: in wire order.
  static void QueueInWireOrder(GameCommand* c) {
    SwapGameCommand(c, c);
    CommandQueueLocal(c);
  }
  // The types of the ready queue, in order.
  static std::vector<uint32_t> QueuedTypes() {
    std::vector<uint32_t> types;
    for (uint32_t id = PoolFirst(g_QueuedCommandPool); id; id = PoolNext(g_QueuedCommandPool, id))
      types.push_back(static_cast<const GameCommand*>(QueuedCommandBuffer(id))->type);
    return types;
  }
  static uint32_t QueuedCount() { return PoolUsedCount(g_QueuedCommandPool); }
};

// A command record of type T, made with CommandInit.
template <class T>
T MakeCommand(uint32_t type) {
  T c;
  CommandInit(&c, type);
  return c;
}

// Little-endian batch bytes written by hand: header, then entries.
struct BatchBytes {
  std::vector<uint8_t> b;
  BatchBytes(uint32_t sequence, uint32_t executeAt, uint32_t horizon) {
    u32(sequence).u32(executeAt).u32(horizon);
  }
  BatchBytes& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  BatchBytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  BatchBytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  // An entry: type, length, payload bytes as given.
  BatchBytes& entry(uint8_t type, std::vector<uint8_t> payload) {
    u8(type).u16(static_cast<uint16_t>(payload.size() + 3));
    b.insert(b.end(), payload.begin(), payload.end());
    return *this;
  }
  uint32_t size() const { return static_cast<uint32_t>(b.size()); }
};

}  // namespace cdv_test

// Feeds arbitrary bytes to the game-command path as a peer or a file could:
// as commands queued alone, as batches from the host, or as commands that a
// client sends to the host. Shared by the fuzz target and the corpus test;
// a sound path takes anything without a sanitizer report, a crash or a hang.
//
// Input: byte 0 chooses the path (bits 1-2) and the immediate-speed flag
// (bit 0); then chunks of a u16 little-endian length and that many bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "net/net_message.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "platform/backend/backend_null.h"
#include "platform/core/byteorder.h"
#include "platform/core/random.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_queue.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_route.h"
#include "tests/support/static_world_tables.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/world_life.h"

namespace cdv_test {

constexpr uint32_t kInputHostId = 0x10001;
constexpr uint32_t kInputClientId = 0x20002;

// Records made directly in their pools, as the command tests need them.
inline uint32_t AddTestPlayer(uint32_t sessionPlayer = 0) {
  Player p{};
  p.active = 1;
  p.human = 1;
  p.session_player = static_cast<int32_t>(sessionPlayer);
  uint32_t id = PoolAlloc(g_PlayerPool, &p);
  GetPlayer(id)->id = id;
  ActivePlayerAdd(id);
  return id;
}
inline uint32_t AddTestCompany(uint32_t chairman) {
  Company c{};
  c.chairman = chairman;
  c.active = 1;
  uint32_t id = PoolAlloc(g_CompanyPool, &c);
  GetCompany(id)->id = id;
  ActiveCompanyAdd(id);
  if (chairman) GetPlayer(chairman)->chaired_company = id;
  return id;
}
inline uint32_t AddTestStation(uint32_t owner) {
  Station s{};
  s.owner = owner;
  uint32_t id = PoolAlloc(g_StationPool, &s);
  GetStation(id)->id = id;
  return id;
}
// A train of the company with stops at the given stations.
inline uint32_t AddTestTrain(uint32_t owner, const std::vector<uint32_t>& stations = {}) {
  Train t{};
  t.owner = owner;
  t.current_stop = -1;
  uint32_t id = PoolAlloc(g_TrainPool, &t);
  GetTrain(id)->id = id;
  for (size_t i = 0; i < stations.size(); ++i)
    TrainAddStop(GetTrain(id), static_cast<int32_t>(i), nullptr, stations[i], 0, 0, 0);
  return id;
}
// A two-machine session over the loopback, seen from `own`.
inline void OpenTestSession(uint32_t own) {
  NetOpenLoopback(own, kInputHostId);
  for (uint32_t id : {kInputHostId, kInputClientId}) {
    uint8_t record[kNetPlayerSize] = {};
    std::memcpy(record, &id, 4);
    NetAddPlayer(record);
  }
}

// Players 1 and 2 (one per machine) chair companies 1 and 2; each company
// has a train with stops at its two stations; building 1 is an industry.
// Both may lay track anywhere, company 1 with cash for it, so that a track
// build reaches the builder or is refused for its price.
inline void MakeCommandInputWorld() {
  StaticTablesForWorld();
  StandInSetRotationInUse(0, false);  // no view: new trains load no images
  GameStateReset();
  WorldPoolsCreate();
  SelectionsReset();
  MapGridCreate(50, 50);
  g_GameState.clock = 1000000;
  g_GameState.game_speed = 3;
  for (uint32_t session : {kInputHostId, kInputClientId}) {
    uint32_t company = AddTestCompany(AddTestPlayer(session));
    AddTestTrain(company, {AddTestStation(company), AddTestStation(company)});
    GetCompany(company)->track_access_everywhere = 1;
    if (session == kInputHostId) GetCompany(company)->balance[kBalanceCash] = 1e6;
  }
  for (int32_t type = 0; type < kBuildingTypeCount; ++type)
    if (g_BuildingTypes[type].kind != 0) {
      CreateBuilding(25, 25, type, 0, -1, 0, 0);
      break;
    }
  g_CurrentCompanyId = 1;
  g_CurrentPlayerId = 1;
}

// A fuzz run's start: the command-input world with command sending on, the
// null backend's clock and the random generator at fixed values.
inline void StartCommandInputRun(bool inGame) {
  if (!g_QueuedCommandPool) CommandPoolsCreate();
  MakeCommandInputWorld();
  InGameFlag = inGame ? 1 : 0;
  BatchSendEnabled = 1;
  NullBackendSetTicks(100000);
  LibcRandomSeed(1);
}

// Ends the session, empties the queues and frees the world.
inline void ReleaseCommandInputWorld() {
  NetClose();
  FreeCommandQueues();
  // Trains go through the train code, so that the vehicle rows' image counts
  // start at 0 in the next world.
  while (uint32_t t = PoolFirst(g_TrainPool)) TrainDelete(t);
  StandInReset();
  MapGridFree();
  WorldPoolsDestroy();
  InGameFlag = 0;
  BatchSendEnabled = 0;
  ImmediateSpeedCommands = 0;
}

inline void RunCommandInput(const uint8_t* data, size_t size) {
  if (!g_QueuedCommandPool) CommandPoolsCreate();
  if (size < 1) return;
  MakeCommandInputWorld();
  InGameFlag = 1;
  BatchSendEnabled = 1;
  ImmediateSpeedCommands = data[0] & 1;
  const int path = (data[0] >> 1) & 3;
  if (path != 0) OpenTestSession(path == 2 ? kInputHostId : kInputClientId);

  std::vector<uint8_t> chunk;
  size_t at = 1;
  while (size - at >= 2) {
    size_t length = cdv::ReadLE16(data + at);
    at += 2;
    if (length > size - at) length = size - at;
    chunk.assign(data + at, data + at + length);
    at += length;
    const uint32_t n = static_cast<uint32_t>(chunk.size());
    switch (path) {
      case 0:
        // A command queued alone: its size word is its length (as every
        // queued command's is); its type and payload are anything.
        if (n >= kCommandHeaderSize) {
          GameCommand* c = reinterpret_cast<GameCommand*>(chunk.data());
          c->type = cdv::ReadLE32(&c->type);
          c->size = n;
          CommandQueueLocal(c);
          CommandPumpQueue();
        }
        break;
      case 1: ReceiveMessage(kNetMessageBatch, static_cast<int32_t>(kInputHostId), chunk.data(), n); break;
      case 2: ReceiveMessage(kNetMessageCommand, static_cast<int32_t>(kInputClientId), chunk.data(), n); break;
      default: {
        // A batch from whoever the first byte names.
        const int32_t sender = n && (chunk[0] & 1) ? static_cast<int32_t>(kInputHostId) : -1;
        ReceiveMessage(kNetMessageBatch, sender, chunk.data(), n);
        break;
      }
    }
  }
  // Let the clock reach everything queued.
  g_GameState.clock = 0xFFFFFFF0u;
  CommandPumpQueue();
  ReleaseCommandInputWorld();
}

}  // namespace cdv_test

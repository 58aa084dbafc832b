// Sessions open only over the in-process test transport until the UDP
// transport exists; leaving sends no farewell yet.
#include "net/net_session.h"

#include "net/net_message.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_synch.h"
#include "net/net_transport.h"
#include "platform/core/pool.h"
#include "sim/commands/command_batch.h"
#include "world/state/view_notify.h"
#include "world/state/world_life.h"

uint32_t g_NetworkActive = 0;

namespace {
uint32_t g_OwnId = 0;
uint32_t g_Hosting = 0;
int32_t g_HostId = -1;
int32_t g_TransportKind = kNetTransportNone;
}  // namespace

int32_t NetGetTransportKind() { return g_TransportKind; }

void NetTransportSend(uint32_t destination, const uint8_t* packet, uint32_t length) {
  NetTransportOpsFor(g_TransportKind).send(destination, packet, length);
}

void NetShowStatus(const char* text) { g_ViewNotify.UiSetStatusText(text, 999, 0, 1, 0); }

uint32_t NetIsHost() { return g_Hosting; }
int32_t NetGetHostId() { return g_HostId; }
uint32_t NetSessionOwnId() { return g_OwnId; }

int NetOpenLoopback(uint32_t ownId, uint32_t hostId) {
  if (g_NetworkActive) NetClose();
  CommandResetLockStep();
  NetMessagesInit();
  NetTestTransportClear();
  g_TransportKind = kNetTransportTest;
  g_OwnId = ownId;
  g_HostId = static_cast<int32_t>(hostId);
  g_Hosting = ownId == hostId;
  g_NetworkActive = 1;
  return 1;
}

void NetApplyNewHost(uint32_t id) {
  if (static_cast<int32_t>(id) == g_HostId) return;
  if (id == g_OwnId) {
    g_Hosting = 1;
    CommandRequestHorizonExtension();
  }
  g_HostId = static_cast<int32_t>(id);
  CommandHostChanged();
}

void NetClose() {
  g_NetSynchHistoryValid = 0;
  g_Hosting = 0;
  g_HostId = -1;
  g_OwnId = 0;
  g_TransportKind = kNetTransportNone;
  NetTestTransportClear();
  NetClearPlayers();
  NetMessagesFree();
  FreeCommandQueues();
  g_NetworkActive = 0;
}

// The timers of delivery; the transport poll, the batch send and the
// liveness checks come with the session's own code.
void NetPoll() {
  if (g_NetworkActive) NetMaintenance();
}
void NetPingAll() {}
void NetSendSynchRecord() {}

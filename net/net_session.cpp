// Sessions open only over the in-process test transport until the UDP
// transport exists; leaving sends no farewell yet.
#include "net/net_session.h"

#include <cstring>
#include <vector>

#include "net/net_message.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_records.h"
#include "net/net_synch.h"
#include "net/net_transport.h"
#include "platform/core/engine_settings.h"
#include "platform/core/pool.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "scenario/settings.h"
#include "sim/commands/command_batch.h"
#include "world/state/view_notify.h"
#include "world/state/world_life.h"

uint32_t g_NetworkActive = 0;

namespace {
uint32_t g_OwnId = 0;
uint32_t g_Hosting = 0;
int32_t g_HostId = -1;
int32_t g_TransportKind = kNetTransportNone;
uint32_t g_CurrentSessionId = 0;
std::vector<NetSessionInfo> g_Sessions;
NetSessionInfo g_OwnSession{};

NetSessionInfo* CurrentSession() {
  for (NetSessionInfo& s : g_Sessions)
    if (g_CurrentSessionId && std::memcmp(s.session_id, &g_CurrentSessionId, 4) == 0) return &s;
  return nullptr;
}
}  // namespace

int32_t NetGetTransportKind() { return g_TransportKind; }

void NetTransportSend(uint32_t destination, const uint8_t* packet, uint32_t length) {
  NetTransportOpsFor(g_TransportKind).send(destination, packet, length);
}

void NetShowStatus(const char* text) { g_ViewNotify.UiSetStatusText(text, 999, 0, 1, 0); }

uint32_t NetIsHost() { return g_Hosting; }
int32_t NetGetHostId() {
  if (const NetSessionInfo* s = CurrentSession()) return static_cast<int32_t>(s->host_id);
  return g_HostId;
}

void NetSetOwnPlayerId(uint32_t id) { g_OwnId = id; }
void NetSetHostedSessionId(uint32_t id) { g_Hosting = id; }
void NetSetCurrentSessionId(uint32_t id) { g_CurrentSessionId = id; }
uint32_t NetCurrentSessionId() { return g_CurrentSessionId; }
NetSessionInfo& NetOwnSessionInfo() { return g_OwnSession; }
void NetAddSession(const NetSessionInfo* info) { g_Sessions.push_back(*info); }
int32_t NetGetSessionCount() { return static_cast<int32_t>(g_Sessions.size()); }
NetSessionInfo* NetGetSession(int32_t n) {
  return n >= 1 && n <= NetGetSessionCount() ? &g_Sessions[static_cast<size_t>(n - 1)] : nullptr;
}
int32_t NetEnumerate() {
  g_Sessions.clear();
  return NetTransportOpsFor(g_TransportKind).enumerate();
}

uint32_t NetDrawId() {
  const uint32_t a = static_cast<uint32_t>(RandomRangeLibc(1, 32000));
  return (a << 16) + static_cast<uint32_t>(RandomRangeLibc(1, 32000));
}

void NetFillOwnPlayer(NetPlayer* out, uint32_t id, uint32_t address, uint8_t flags) {
  std::memset(out, 0, sizeof *out);
  out->id = id;
  std::memcpy(out->address, &address, 4);
  out->record_version = 9001;
  out->program_version = 9012;
  out->installation = g_EngineSettings ? g_EngineSettings->word[kEngineSettingInstallationId] : 0;
  const int mb = GetMemoryMB();
  out->memory_mb = static_cast<uint16_t>(mb < 0 ? 0 : mb > 65535 ? 65535 : mb);
  out->flags = flags;
  // Bytes 128..411 of the settings: the player's name first.
  if (g_GameSettings)
    std::memcpy(out->identity, reinterpret_cast<const uint8_t*>(g_GameSettings) + kSettingsPlayerName,
                sizeof out->identity);
}

// The chat window and the clearing of the whole session state come with the
// session's own code; this opens the transport and marks the session active.
int32_t NetOpen(int32_t kind, const char* argument) {
  if (g_NetworkActive) {
    if (kind == g_TransportKind) return 1;
    NetClose();
  }
  NetMessagesInit();
  CommandResetLockStep();
  g_OwnId = 0;
  g_Hosting = 0;
  g_HostId = -1;
  g_CurrentSessionId = 0;
  g_Sessions.clear();
  std::memset(&g_OwnSession, 0, sizeof g_OwnSession);
  g_TransportKind = kind;
  if (!NetTransportOpsFor(kind).open(argument)) {
    g_TransportKind = kNetTransportNone;
    NetMessagesFree();
    return 0;
  }
  g_NetworkActive = 1;
  return 1;
}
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
  if (static_cast<int32_t>(id) == NetGetHostId()) return;
  if (id == g_OwnId) {
    g_Hosting = 1;
    CommandRequestHorizonExtension();
  }
  g_HostId = static_cast<int32_t>(id);
  if (NetSessionInfo* s = CurrentSession()) s->host_id = id;
  CommandHostChanged();
}

void NetClose() {
  g_NetSynchHistoryValid = 0;
  const NetTransportOps& transport = NetTransportOpsFor(g_TransportKind);
  if (g_Hosting) transport.stopHosting();
  transport.close();
  g_CurrentSessionId = 0;
  g_Sessions.clear();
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

// The transport's datagrams and the timers of delivery; the batch send and
// the liveness checks come with the session's own code.
void NetPoll() {
  if (!g_NetworkActive) return;
  NetTransportOpsFor(g_TransportKind).poll();
  NetMaintenance();
}
void NetPingAll() {}
void NetSendSynchRecord() {}

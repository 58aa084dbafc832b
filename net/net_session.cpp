#include "net/net_session.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "net/chat.h"
#include "net/net_byteorder.h"
#include "net/net_message.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_synch.h"
#include "net/net_transport.h"
#include "net/transport/udp_transport.h"
#include "platform/backend/backend.h"
#include "platform/core/engine_settings.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "platform/port/jorv_netaddr.h"
#include "scenario/settings.h"
#include "sim/clock/game_tick.h"
#include "sim/commands/command_batch.h"
#include "world/state/view_notify.h"
#include "world/state/world_life.h"

uint32_t g_NetworkActive = 0;

namespace {

constexpr int kScreenSetup = 11;
// The join wait ticks the frame at this pace; the null backend's clock moves
// on by it, so that headless runs see the five seconds pass.
constexpr uint32_t kJoinTickMs = 10;
constexpr uint32_t kNetRecordVersion = 9001;
constexpr uint32_t kNetProgramVersion = 9012;
constexpr size_t kIdentityFrom = 128;  // bytes of the game settings copied into a player record

struct SessionState {
  int32_t kind = kNetTransportNone;
  std::vector<NetSessionInfo> sessions;
  uint32_t ownId = 0;
  uint32_t hostedSession = 0;
  uint32_t currentSession = 0;
  int32_t joinAccepted = 0;
  NetSessionInfo own{};
  // While NetJoin waits: the address of the host asked.
  bool joinWaiting = false;
  uint32_t joinHostAddress = 0;
};
SessionState g_Session;
int32_t g_ClosingDepth = 0;
int32_t g_PollDepth = 0;
uint32_t g_LastPoll = 0;
uint32_t g_LastPing = 0;
char g_OwnAddressText[16] = "";

bool Elapsed(uint32_t now, uint32_t mark, uint32_t ms) { return static_cast<int32_t>(now - mark) > static_cast<int32_t>(ms); }

uint32_t U32At(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

NetSessionInfo* CurrentEntry() {
  for (NetSessionInfo& s : g_Session.sessions)
    if (U32At(s.session_id) == g_Session.currentSession) return &s;
  return nullptr;
}

const NetTransportOps& Ops() { return NetTransportOpsFor(g_Session.kind); }

}  // namespace

int32_t NetGetTransportKind() { return g_Session.kind; }

void NetTransportSend(uint32_t destination, const uint8_t* packet, uint32_t length) {
  Ops().send(destination, packet, length);
}

void NetShowStatus(const char* text) { g_ViewNotify.UiSetStatusText(text, 999, 0, 1, 0); }

uint32_t NetIsHost() { return g_Session.hostedSession; }
int32_t NetGetHostId() {
  const NetSessionInfo* s = CurrentEntry();
  return s ? static_cast<int32_t>(s->host_id) : -1;
}
uint32_t NetSessionOwnId() { return g_Session.ownId; }

int32_t NetGetSessionCount() { return static_cast<int32_t>(g_Session.sessions.size()); }
NetSessionInfo* NetGetSession(int32_t n) {
  if (n < 1 || n > NetGetSessionCount()) return nullptr;
  return &g_Session.sessions[static_cast<size_t>(n - 1)];
}

void NetGetOwnAddressText(char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  if (!g_OwnAddressText[0]) {
    // The UDP kind announces the address it chose, which avoids loopback.
    const uint32_t address = g_Session.kind == kNetTransportUdp ? UdpOwnAddress() : jorv_local_ip_address();
    uint8_t b[4];
    std::memcpy(b, &address, 4);
    std::snprintf(g_OwnAddressText, sizeof g_OwnAddressText, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  }
  std::snprintf(buffer, size, "%s", g_OwnAddressText);
}

uint32_t NetDrawId() {
  const uint32_t a = static_cast<uint32_t>(RandomRangeLibc(1, 32000));
  return (a << 16) + static_cast<uint32_t>(RandomRangeLibc(1, 32000));
}

void NetFillOwnPlayer(NetPlayer* out, uint32_t id, uint32_t address, uint8_t flags) {
  std::memset(out, 0, sizeof *out);
  out->id = id;
  std::memcpy(out->address, &address, 4);
  out->record_version = kNetRecordVersion;
  out->program_version = kNetProgramVersion;
  out->installation = g_EngineSettings ? g_EngineSettings->word[kEngineSettingInstallationId] : 0;
  const int mb = GetMemoryMB();
  out->memory_mb = static_cast<uint16_t>(mb < 0 ? 0 : mb > 65535 ? 65535 : mb);
  out->flags = flags;
  if (!g_GameSettings) return;
  std::memcpy(out->identity, reinterpret_cast<const uint8_t*>(g_GameSettings) + kIdentityFrom, sizeof out->identity);
  // The settings keep the character (1..40) as a u16 in this machine's order;
  // every peer reads the portrait as the identity's byte after the name, so
  // it goes out high byte first, the same from every machine.
  uint16_t character = 0;
  std::memcpy(&character, reinterpret_cast<const uint8_t*>(g_GameSettings) + kSettingsPlayerCharacter, 2);
  out->identity[kSettingsPlayerCharacter - kIdentityFrom] = static_cast<uint8_t>(character >> 8);
  out->identity[kSettingsPlayerCharacter - kIdentityFrom + 1] = static_cast<uint8_t>(character & 0xFF);
}

void NetSetOwnPlayerId(uint32_t id) { g_Session.ownId = id; }
void NetSetCurrentSessionId(uint32_t id) { g_Session.currentSession = id; }
uint32_t NetCurrentSessionId() { return g_Session.currentSession; }
void NetSetHostedSessionId(uint32_t id) { g_Session.hostedSession = id; }
NetSessionInfo& NetOwnSessionInfo() { return g_Session.own; }

bool NetJoinAwaitsReplyFrom(uint32_t address) {
  return g_Session.joinWaiting && !g_Session.joinAccepted && address == g_Session.joinHostAddress;
}
void NetSetJoinAccepted() { g_Session.joinAccepted = 1; }

int32_t NetOpen(int32_t kind, const char* argument) {
  if (g_NetworkActive) {
    if (kind == g_Session.kind) return 1;
    NetClose();
  }
  NetMessagesInit();
  CommandResetLockStep();
  g_Session = SessionState{};
  NetClearPlayers();
  NetMessageLogClear();
  g_LastPing = g_LastPoll = 0;
  g_Session.kind = kind;
  g_OwnAddressText[0] = 0;  // the transport may choose another address
  if (!NetTransportOpsFor(kind).open(argument ? argument : "")) {
    g_Session.kind = kNetTransportNone;
    NetMessagesFree();
    return 0;
  }
  g_NetworkActive = 1;
  // Switches typed alone would change the simulation of this machine only.
  TypedSwitchesClear();
  g_ViewNotify.NetChatWindowOpen();
  return 1;
}

void NetClose() {
  if (g_NetworkActive) {
    g_ViewNotify.NetChatWindowClose();
    NetSendMessage(kNetMessageLeaving, NetBroadcast, nullptr, 0);
    NetPoll();
  }
  ++g_ClosingDepth;
  g_NetSynchHistoryValid = 0;
  if (g_Session.hostedSession) NetStopHosting();
  const int32_t old = g_Session.kind;
  g_Session.kind = kNetTransportNone;
  NetTransportOpsFor(old).close();
  g_Session = SessionState{};
  NetClearPlayers();
  NetMessagesFree();
  FreeCommandQueues();
  g_NetworkActive = 0;
  --g_ClosingDepth;
}

int32_t NetEnumerate() {
  g_Session.sessions.clear();
  return Ops().enumerate();
}

int32_t NetHost(const char* name) { return Ops().host(name ? name : ""); }

void NetStopHosting() {
  Ops().stopHosting();
  g_Session.hostedSession = 0;
}

void NetCloseToJoins() { Ops().closeToJoins(); }

void NetAddSession(const NetSessionInfo* info) {
  NetSessionInfo copy = *info;
  copy.name[sizeof copy.name - 1] = 0;
  g_Session.sessions.push_back(copy);
}

int32_t NetJoin(uint32_t sessionId) {
  NetSessionInfo entry{};
  bool found = false;
  for (const NetSessionInfo& s : g_Session.sessions)
    if (U32At(s.session_id) == sessionId) {
      entry = s;
      found = true;
      break;
    }
  if (!found) return 0;
  g_Session.joinAccepted = 0;
  if (!Ops().join(&entry)) return 0;
  g_Session.currentSession = sessionId;
  g_Session.joinHostAddress = U32At(entry.host_address);
  g_Session.joinWaiting = true;
  for (int attempt = 0; attempt < kNetJoinTries; ++attempt) {
    if (const uint8_t* own = NetFindPlayer(g_Session.ownId)) {
      NetPlayer wire;
      SwapNetPlayer(&wire, reinterpret_cast<const NetPlayer*>(own));
      NetSendMessage(kNetMessageJoinRequest, NetBroadcast, &wire, sizeof wire);
    }
    const uint32_t start = BackendGetTicks();
    while (!Elapsed(BackendGetTicks(), start, kNetJoinTryMs - 1)) {
      GameTick();
      if (g_Session.joinAccepted) {
        g_Session.joinWaiting = false;
        return 1;
      }
      BackendDelay(kJoinTickMs);
    }
  }
  g_Session.joinWaiting = false;
  // The record the transport's join made goes again: a retry draws a new id
  // and adds a new one, and a table of two would refuse the host's reply.
  NetRemovePlayer(g_Session.ownId);
  g_Session.ownId = 0;
  g_Session.currentSession = 0;
  g_ViewNotify.ShowMessageBox(GetText(381), 1, 0, 0);
  return 0;
}

void NetAnnounceNewHost(uint32_t id) {
  uint8_t body[4];
  const uint32_t wire = SwapU32(id);
  std::memcpy(body, &wire, 4);
  NetSendMessage(kNetMessageNewHost, NetBroadcast, body, sizeof body);
  NetApplyNewHost(id);
}

void NetApplyNewHost(uint32_t id) {
  if (static_cast<int32_t>(id) == NetGetHostId()) return;
  if (id == g_Session.ownId) {
    g_Session.hostedSession = g_Session.currentSession;
    // A session that goes on under this machine must be found and joined
    // through it: the departed host answered for it until now.
    if (g_Session.kind == kNetTransportUdp)
      if (NetSessionInfo* s = CurrentEntry()) UdpTakeOverHosting(s, id);
    CommandRequestHorizonExtension();
    if (g_ViewNotify.CurrentScreenMode() == kScreenSetup) {
      g_ViewNotify.UiPostMessage(101, 3151, 1, 0);
      g_ViewNotify.UiUpdateScreen(1, 0);
    }
  } else {
    // Another machine hosts: this one answers no joins and sends no batches.
    g_Session.hostedSession = 0;
  }
  if (NetSessionInfo* s = CurrentEntry()) s->host_id = id;
  NetPlayersRefreshTimes(BackendGetTicks());
  CommandHostChanged();
  NetRunEarlyBatches(id);
}

void NetGracePeers() {
  if (NetGetPlayerCount() < 2) return;
  const uint32_t until = BackendGetTicks() + kNetGraceMs;
  for (int32_t n = 1; n <= NetGetPlayerCount(); ++n) {
    NetPlayer* p = NetPlayerRecord(n);
    if (p->id != g_Session.ownId) p->last_heard = until;
  }
}

void NetPoll() {
  if (!g_NetworkActive || g_ClosingDepth > 0 || g_Session.kind == kNetTransportNone) return;
  uint32_t now = BackendGetTicks();
  if (g_PollDepth > 0 && !Elapsed(now, g_LastPoll, 100)) return;
  g_LastPoll = now;
  ++g_PollDepth;
  Ops().poll();
  NetAdmitReplacements();
  CommandSendBatch();
  NetMaintenance();
  if (g_NetworkActive && NetGetPlayerCount() > 1) {
    now = BackendGetTicks();
    const bool keepSilent = g_EngineSettings && g_EngineSettings->word[kEngineSettingKeepSilentPeers] != 0;
    const bool hosting = g_Session.hostedSession != 0;
    const int32_t host = NetGetHostId();
    // Ids first: a drop changes the table.
    std::vector<uint32_t> ids;
    for (int32_t n = 1; n <= NetGetPlayerCount(); ++n) ids.push_back(uint32_t{NetPlayerRecord(n)->id});
    for (uint32_t id : ids) {
      if (id == g_Session.ownId || (!hosting && static_cast<int32_t>(id) != host)) continue;
      NetPlayer* p = NetPlayerById(id);
      if (!p) continue;
      if (Elapsed(now, p->last_sent, kNetKeepAliveMs)) NetSendMessage(kNetMessageKeepAlive, id, nullptr, 0);
      p = NetPlayerById(id);
      if (p && Elapsed(now, p->last_heard, kNetProbeAfterMs) && Elapsed(now, p->last_probe, kNetProbeEveryMs)) {
        p->last_probe = now;
        NetSendMessage(kNetMessageAreYouThere, id, nullptr, 0);
      }
      p = NetPlayerById(id);
      if (p && Elapsed(now, p->last_heard, kNetDropAfterMs) && !keepSilent) {
        std::printf("Player %u silent for %u ms: gone\n", id, now - p->last_heard);
        NetPlayerLeft(id);
      }
    }
  }
  --g_PollDepth;
}

void NetPingAll() {
  // Alone in its table (still joining) a machine has no one to ping: its
  // pings would reach only machines that take its address for the player
  // that had it before (a crashed program), and keep that ghost heard.
  if (!g_NetworkActive || NetGetPlayerCount() < 2) return;
  const uint32_t now = BackendGetTicks();
  if (static_cast<int32_t>(now - g_LastPing) < static_cast<int32_t>(kNetPingEveryMs)) return;
  g_LastPing = now;
  for (int32_t n = 1; n <= NetGetPlayerCount(); ++n) NetPlayerRecord(n)->ping_sent = now;
  NetSendMessage(kNetMessagePing, NetBroadcast, nullptr, 0);
}

// The synchronisation check comes with its own code; no record is due yet.

int NetOpenLoopback(uint32_t ownId, uint32_t hostId) {
  if (g_NetworkActive) NetClose();
  if (!NetOpen(kNetTransportTest, "")) return 0;
  g_Session.ownId = ownId;
  // One listed session, hosted by hostId; its id is the host's.
  NetSessionInfo info{};
  std::memcpy(info.session_id, &hostId, 4);
  info.host_id = hostId;
  NetAddSession(&info);
  g_Session.currentSession = hostId;
  if (ownId == hostId) g_Session.hostedSession = hostId;
  return 1;
}

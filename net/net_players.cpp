#include "net/net_players.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "economy/player.h"
#include "net/net_message.h"
#include "net/net_packets.h"
#include "net/net_session.h"
#include "net/transport/udp_transport.h"
#include "platform/backend/backend.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/textformat.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "world/state/game_messages.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"

static_assert(kNetPlayerSize == sizeof(NetPlayer), "the table holds whole player records");

namespace {

constexpr int kScreenSetup = 11;
// The player-left text, with the player's name.
constexpr int32_t kTextPlayerLeft = 2319;
// The version from which a departed human's player is run by the computer.
constexpr int kFirstVersionTakingOver = 9002;

std::vector<NetPlayer> g_Players;
// Players whose leaving went out as game command 1 and has not run yet: the
// poll finds them silent again on every pass and must not send it again.
std::vector<uint32_t> g_LeavingSubmitted;

// The name at the start of the identity bytes, ended within them.
void NameOf(const NetPlayer& p, char* out, size_t size) {
  size_t n = 0;
  while (n < sizeof p.identity && n + 1 < size && p.identity[n]) {
    out[n] = static_cast<char>(p.identity[n]);
    ++n;
  }
  out[n] = 0;
}

// The computer takes over the players this machine's departed human ran.
void HandOverPlayers(uint32_t id) {
  ForEachInPoolOrder(g_PlayerPool, [id](uint32_t n) {
    Player* p = GetPlayer(n);
    if (!p || p->human == 0 || static_cast<uint32_t>(p->session_player) != id) return;
    p->human = 0;
    if (NetGetCommonVersion() > kFirstVersionTakingOver) {
      p->next_decision_minute = 0;
      p->character_row = 0;
    }
  });
}

}  // namespace

int32_t NetGetPlayerCount() { return static_cast<int32_t>(g_Players.size()); }

NetPlayer* NetPlayerRecord(int32_t n) {
  if (n < 1 || n > NetGetPlayerCount()) return nullptr;
  return &g_Players[static_cast<size_t>(n - 1)];
}

const uint8_t* NetGetPlayer(int32_t n) { return reinterpret_cast<const uint8_t*>(NetPlayerRecord(n)); }

NetPlayer* NetPlayerById(uint32_t id) {
  for (NetPlayer& p : g_Players)
    if (p.id == id) return &p;
  return nullptr;
}

const uint8_t* NetFindPlayer(uint32_t id) { return reinterpret_cast<const uint8_t*>(NetPlayerById(id)); }

int32_t NetPlayerByAddress(uint32_t address) {
  for (const NetPlayer& p : g_Players)
    if (std::memcmp(p.address, &address, 4) == 0) return static_cast<int32_t>(p.id);
  return -1;
}

uint32_t NetGetOwnPlayerId() { return NetSessionOwnId(); }

bool NetPlayerIdUsable(uint32_t id) { return id != 0 && id != NetBroadcast && static_cast<int32_t>(id) > 0; }

int NetAddPlayer(const uint8_t* record) {
  if (NetGetPlayerCount() >= kNetMaxPlayers) return 0;
  NetPlayer r;
  std::memcpy(&r, record, kNetPlayerSize);
  if (!NetPlayerIdUsable(r.id)) return 0;
  if (NetGetTransportKind() == kNetTransportUdp) PeerListAdd(UdpRecordAddress(record));
  // The record's times are its sender's ticks: here they start now, and no
  // round trip is known until this machine's own ping is answered (an answer
  // to the sender's clock would list a round trip of days).
  const uint32_t now = BackendGetTicks();
  r.last_heard = r.last_sent = now;
  r.ping_sent = now;
  r.round_trip = 0;
  auto at = g_Players.begin();
  while (at != g_Players.end() && at->id <= r.id) ++at;
  g_Players.insert(at, r);
  g_ViewNotify.NetLobbyPlayersChanged(1);
  return 1;
}

namespace {
void RemoveRecord(uint32_t id) {
  auto it = std::find_if(g_Players.begin(), g_Players.end(), [id](const NetPlayer& p) { return p.id == id; });
  if (it == g_Players.end()) return;
  if (NetGetTransportKind() == kNetTransportUdp) PeerListRemove(UdpRecordAddress(reinterpret_cast<const uint8_t*>(&*it)));
  char name[sizeof it->identity + 1];
  NameOf(*it, name, sizeof name);
  char text[512];
  FormatText(text, sizeof text, GetText(kTextPlayerLeft), name);
  g_Players.erase(it);
  g_LeavingSubmitted.erase(std::remove(g_LeavingSubmitted.begin(), g_LeavingSubmitted.end(), id),
                           g_LeavingSubmitted.end());
  // Nothing more goes to it or waits for it.
  NetLayer().NetForgetPeer(id);
  if (g_ViewNotify.CurrentScreenMode() == kScreenSetup) {
    g_ViewNotify.NetLobbyPlayersChanged(0);
    return;
  }
  if (!InGameFlag) return;
  HandOverPlayers(id);
  QueueGameMessage(text, 0, 0, 0, 0, 0);
}
}  // namespace

void NetRemovePlayer(uint32_t id) {
  if (!NetPlayerById(id)) return;
  RemoveRecord(id);
  // A join from its address that waited for it to go comes in at this point.
  NetAdmitReplacementOf(id);
}

void NetClearPlayers() {
  g_Players.clear();
  g_LeavingSubmitted.clear();
}

void NetPlayerStamp(uint32_t id, bool heard, uint32_t now) {
  NetPlayer* p = NetPlayerById(id);
  if (!p) return;
  if (!heard)
    p->last_sent = now;
  else if (static_cast<int32_t>(now - p->last_heard) > 0)
    p->last_heard = now;
}

void NetPlayersRefreshTimes(uint32_t now) {
  for (NetPlayer& p : g_Players) p.last_sent = p.last_heard = p.last_probe = now;
}

bool NetPlayerLeaving(uint32_t id) {
  return std::find(g_LeavingSubmitted.begin(), g_LeavingSubmitted.end(), id) != g_LeavingSubmitted.end();
}

void NetPlayerLeft(uint32_t id) {
  if (!NetPlayerById(id) || id == NetSessionOwnId()) return;
  if (static_cast<int32_t>(id) == NetGetHostId()) {
    for (const NetPlayer& p : g_Players)
      if (p.id != id) {
        NetAnnounceNewHost(p.id);
        break;
      }
  }
  if (NetGetPlayerCount() <= 2) return NetRemovePlayer(id);
  if (std::find(g_LeavingSubmitted.begin(), g_LeavingSubmitted.end(), id) != g_LeavingSubmitted.end()) return;
  g_LeavingSubmitted.push_back(id);
  CmdPlayerLeft c{};
  CommandInit(&c, kCmdPlayerLeft);
  c.player = id;
  CommandSubmit(&c.header);
}

// The table holds ids and records and their liveness times; announcing a
// departure and handing a departed player's company to the computer come with
// the session's own code.
#include "net/net_players.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "net/net_packets.h"
#include "net/net_records.h"
#include "net/net_session.h"
#include "net/transport/udp_transport.h"

static_assert(kNetPlayerSize == sizeof(NetPlayer), "the table holds whole player records");

namespace {

struct NetPlayerRecord {
  uint8_t bytes[kNetPlayerSize];
  uint32_t Id() const {
    uint32_t id;
    std::memcpy(&id, bytes, 4);
    return id;
  }
};
std::vector<NetPlayerRecord> g_Players;

}  // namespace

int32_t NetGetPlayerCount() { return static_cast<int32_t>(g_Players.size()); }

const uint8_t* NetGetPlayer(int32_t n) {
  if (n < 1 || n > NetGetPlayerCount()) return nullptr;
  return g_Players[static_cast<size_t>(n - 1)].bytes;
}

const uint8_t* NetFindPlayer(uint32_t id) {
  for (const NetPlayerRecord& p : g_Players)
    if (p.Id() == id) return p.bytes;
  return nullptr;
}

uint32_t NetGetOwnPlayerId() { return NetSessionOwnId(); }

void NetAddPlayer(const uint8_t* record) {
  if (NetGetTransportKind() == kNetTransportUdp) PeerListAdd(UdpRecordAddress(record));
  NetPlayerRecord r;
  std::memcpy(r.bytes, record, kNetPlayerSize);
  auto at = g_Players.begin();
  while (at != g_Players.end() && at->Id() <= r.Id()) ++at;
  g_Players.insert(at, r);
}

void NetRemovePlayer(uint32_t id) {
  for (size_t i = 0; i < g_Players.size(); ++i)
    if (g_Players[i].Id() == id) {
      if (NetGetTransportKind() == kNetTransportUdp) PeerListRemove(UdpRecordAddress(g_Players[i].bytes));
      g_Players.erase(g_Players.begin() + static_cast<std::ptrdiff_t>(i));
      // Nothing more goes to it or waits for it.
      NetLayer().NetForgetPeer(id);
      return;
    }
}

void NetClearPlayers() { g_Players.clear(); }

void NetPlayerStamp(uint32_t id, bool heard, uint32_t now) {
  for (NetPlayerRecord& p : g_Players) {
    if (p.Id() != id) continue;
    const size_t at = heard ? offsetof(NetPlayer, last_heard) : offsetof(NetPlayer, last_sent);
    uint32_t t;
    std::memcpy(&t, p.bytes + at, 4);
    if (!heard || static_cast<int32_t>(now - t) > 0) std::memcpy(p.bytes + at, &now, 4);
    return;
  }
}

// Until the session's own code exists a player who leaves is removed at
// once; with three or more players that will go through game command 1 so
// that every machine removes it at the same point of the game.
void NetPlayerLeft(uint32_t id) { NetRemovePlayer(id); }

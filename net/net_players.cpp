// The table holds ids and records only; announcing a departure and handing a
// departed player's company to the computer come with network play.
#include "net/net_players.h"

#include <cstring>
#include <vector>

#include "net/net_session.h"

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
  NetPlayerRecord r;
  std::memcpy(r.bytes, record, kNetPlayerSize);
  auto at = g_Players.begin();
  while (at != g_Players.end() && at->Id() <= r.Id()) ++at;
  g_Players.insert(at, r);
}

void NetRemovePlayer(uint32_t id) {
  for (size_t i = 0; i < g_Players.size(); ++i)
    if (g_Players[i].Id() == id) {
      g_Players.erase(g_Players.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void NetClearPlayers() { g_Players.clear(); }

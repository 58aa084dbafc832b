// The table holds ids and records only; the session fills it once network
// play exists.
#include "net/net_players.h"

#include <cstring>
#include <vector>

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

uint32_t NetGetOwnPlayerId() { return 0; }

void NetAddPlayer(const uint8_t* record) {
  NetPlayerRecord r;
  std::memcpy(r.bytes, record, kNetPlayerSize);
  auto at = g_Players.begin();
  while (at != g_Players.end() && at->Id() <= r.Id()) ++at;
  g_Players.insert(at, r);
}

void NetClearPlayers() { g_Players.clear(); }

// With one human the game follows this program's own rules; in a network game
// those of the oldest program of the session, so that every machine computes
// the same.
#include "net/net_version.h"

#include "net/net_players.h"
#include "net/net_records.h"
#include "world/state/rosters.h"

namespace {
// The common version of a table without players.
constexpr int kNoPlayersVersion = 999999;
}  // namespace

int NetGetCommonVersion() {
  if (NetPlayerCount() < 2) return kNetOwnVersion;
  int lowest = kNoPlayersVersion;
  for (int32_t n = 1; n <= NetGetPlayerCount(); ++n) {
    const int v = static_cast<int>(NetPlayerRecord(n)->program_version);
    if (v < lowest) lowest = v;
  }
  return lowest;
}

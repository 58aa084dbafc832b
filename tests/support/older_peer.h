// A network game with a peer of an older program: this machine's record and
// one of that version, so that the common version is the older one and the
// formulas kept for older peers run. Version 0 leaves network play.
#pragma once
#include <cstdint>

#include "net/net_players.h"
#include "net/net_records.h"

namespace cdv_test {

inline void PlayWithOlderPeer(int version) {
  NetClearPlayers();
  if (version == 0) return;
  NetPlayer own{}, older{};
  own.id = 0x10001;
  own.program_version = 9012;
  older.id = 0x20002;
  older.program_version = static_cast<uint32_t>(version);
  NetAddPlayer(reinterpret_cast<const uint8_t*>(&own));
  NetAddPlayer(reinterpret_cast<const uint8_t*>(&older));
}

}  // namespace cdv_test

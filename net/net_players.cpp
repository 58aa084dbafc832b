#include "net/net_players.h"

int32_t NetGetPlayerCount() { return 0; }
const uint8_t* NetGetPlayer(int32_t n) {
  (void)n;
  return nullptr;
}
uint32_t NetGetOwnPlayerId() { return 0; }

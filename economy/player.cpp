#include "economy/player.h"

#include "world/rosters.h"

void PlayerRetire(Player* player) {
  player->active = 0;
  ActivePlayerRemove(player->id);
}

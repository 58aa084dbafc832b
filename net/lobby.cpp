// Until the lobby set-up exists, a player-left command removes the player,
// the start command starts the game (seeded from the session set-up once
// that exists) and every other command is dropped.
#include "net/lobby.h"

#include "net/net_players.h"
#include "sim/commands/command_queue.h"
#include "world/state/view_notify.h"

void RunLobbyMessages() {
  static bool running = false;
  if (running) return;
  running = true;
  {
    RepaintHold hold;
    while (const GameCommand* c = CommandQueueFirst()) {
      const uint32_t type = c->type;
      if (type == kCmdPlayerLeft && c->size == sizeof(CmdPlayerLeft))
        NetRemovePlayer(reinterpret_cast<const CmdPlayerLeft*>(c)->player);
      CommandQueuePopFirst();
      if (type == kCmdLobbyStart) {
        InGameFlag = 1;
        break;
      }
    }
  }
  g_ViewNotify.UiUpdateScreen(1, 0);
  running = false;
}

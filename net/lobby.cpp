// A player-left command removes the player; the other lobby messages run
// through their least forms (net_pending.h) until the session set-up
// exists; other commands are dropped.
#include "net/lobby.h"

#include <cstring>

#include "net/net_pending.h"
#include "net/net_players.h"
#include "net/session_record.h"
#include "sim/commands/command_queue.h"
#include "world/state/view_notify.h"
#include "sim/commands/command_sender.h"

void RunLobbyMessages() {
  static bool running = false;
  if (running) return;
  running = true;
  {
    RepaintHold hold;
    while (const GameCommand* c = CommandQueueFirst()) {
      const uint32_t type = c->type;
      // Every machine keeps to the senders' rules as the host did; alone,
      // every command is this machine's own.
      if (NetGetPlayerCount() > 1 && !CommandActsForSender(c, CommandQueueFirstOrigin())) {
        CommandQueuePopFirst();
        continue;
      }
      if (type == kCmdPlayerLeft && c->size == sizeof(CmdPlayerLeft))
        NetRemovePlayer(reinterpret_cast<const CmdPlayerLeft*>(c)->player);
      else if (type != kCmdLobbyStart)
        LobbyRunPendingMessage(c);
      CommandQueuePopFirst();
      if (type == kCmdLobbyStart) {
        LobbyStartSequence();
        break;
      }
    }
  }
  g_ViewNotify.UiUpdateScreen(1, 0);
  running = false;
}

void LobbyBroadcastSession() {
  CmdLobbySession c{};
  CommandInit(&c, kCmdLobbySession);
  static_assert(sizeof c.session == sizeof g_SessionRecord, "the command carries the whole record");
  std::memcpy(c.session, &g_SessionRecord, sizeof c.session);
  CommandSubmit(&c.header);
}

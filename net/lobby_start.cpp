// The start of a game on every machine of a session: the chosen file sent to
// the machines that lack it, the game started from it at the same minute and
// seed everywhere, and the barrier that loading waits at.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "net/lobby.h"
#include "net/lobby_files.h"
#include "net/net_file_transfer.h"
#include "net/net_message.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "net/net_setup.h"
#include "net/session_record.h"
#include "platform/backend/backend.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "sim/commands/command_queue.h"
#include "world/state/idle_pump.h"
#include "world/state/view_notify.h"
#include "world/state/world_life.h"

namespace {

// A wait ends when nothing moved for this long.
constexpr uint32_t kLobbyWaitLimitMs = 90000;

void Status(int32_t text) { NetShowStatus(text ? GetText(text) : ""); }

// Waits about ms with the idle pump running (messages arrive meanwhile),
// whether or not the presentation's wait pumps it.
void Delay(uint32_t ms) {
  const uint32_t until = BackendGetTicks() + ms;
  for (;;) {
    const uint32_t now = BackendGetTicks();
    if (static_cast<int32_t>(now - until) >= 0) return;
    IdlePump();
    g_ViewNotify.WaitUntil(now + std::min<uint32_t>(until - now, 20));
  }
}

struct BusyCursor {
  BusyCursor() { g_ViewNotify.CursorPushBusy(); }
  ~BusyCursor() { g_ViewNotify.CursorPopBusy(); }
};

// The flags of every player, to see whether a wait makes progress.
std::vector<uint8_t> FlagsNow() {
  std::vector<uint8_t> f;
  for (int32_t i = 1; i <= NetGetPlayerCount(); ++i) f.push_back(NetPlayerRecord(i)->flags);
  return f;
}

// The host drops every other player without all of the flags; a client
// leaves. Returns whether this machine stays in the session.
bool GiveUpOn(uint8_t flags) {
  if (!NetIsHost()) return false;
  std::vector<uint32_t> late;
  for (int32_t i = 1; i <= NetGetPlayerCount(); ++i) {
    const NetPlayer* p = NetPlayerRecord(i);
    if (p->id != NetGetOwnPlayerId() && (p->flags & flags) != flags) late.push_back(uint32_t{p->id});
  }
  for (uint32_t id : late) {
    std::printf("Lobby: player %u dropped, it held up the start\n", id);
    NetPlayerLeft(id);
  }
  return true;
}

// A wait for other machines stops when no flag moved within the limit, or at
// once when the player asks (Escape): either way the late ones are given up
// on. Keeps the flags last seen and since when.
bool Stalled(std::vector<uint8_t>* last, uint32_t* since) {
  const std::vector<uint8_t> now = FlagsNow();
  if (now != *last) {
    *last = now;
    *since = BackendGetTicks();
  }
  if (g_ViewNotify.NetWaitCancelled()) {
    std::printf("Lobby: the player stopped the wait for the other machines\n");
    return true;
  }
  return BackendGetTicks() - *since >= kLobbyWaitLimitMs;
}

// Whether this machine still waits for that player at the start. The host
// waits for every player it has not given up on (their leaving runs once the
// game does, at one minute on every machine). A client waits for the host
// alone: the host passes only once every machine it keeps has come, and no
// clock runs past the host's horizon, so a machine the host gave up on holds
// up no one.
bool Awaited(const NetPlayer& p) {
  if (NetPlayerLeaving(p.id)) return false;
  return NetIsHost() || p.id == NetGetOwnPlayerId() || static_cast<int32_t>(p.id) == NetGetHostId();
}

bool Everyone(uint8_t flags) {
  for (int32_t i = 1; i <= NetGetPlayerCount(); ++i) {
    const NetPlayer* p = NetPlayerRecord(i);
    if (Awaited(*p) && (p->flags & flags) != flags) return false;
  }
  return true;
}

// This machine leaves the network game it could not start: the world goes,
// the session closes, the set-up screen shows why.
void EndNetworkGame(const std::string& why) {
  std::printf("Lobby: the network game ends here: %s\n", why.c_str());
  InGameFlag = 0;
  NetShowStatus("");
  NetClose();
  WorldFree();
  OpenSetupScreen();
  std::string text = GetText(2865);
  if (!why.empty()) text += (text.empty() ? "" : "\n") + why;
  g_ViewNotify.ShowMessageBox(text.c_str(), 1, 0, 0);
}

}  // namespace

bool SendFileToPeers() {
  if (!NetIsHost() || NetGetPlayerCount() < 2 || !g_SessionRecord.title[0]) return true;
  if (Everyone(kLobbyStateKnown | kLobbyHasFile)) return true;
  BusyCursor busy;
  Status(2695);
  const SessionRecord& s = g_SessionRecord;
  std::vector<uint8_t> body;
  const std::string name = FindGameFileByChecksum(s.file_checksum, s.saved_game);
  // Without the file here no one can start it: the game does not start.
  if (name.empty() || !NetBuildFileMessage(name.c_str(), s.saved_game, &body)) {
    Status(0);
    return false;
  }
  Status(2696);
  std::vector<uint8_t> last = FlagsNow();
  uint32_t since = BackendGetTicks();
  while (!Everyone(kLobbyStateKnown | kLobbyHasFile)) {
    for (int32_t i = 1; i <= NetGetPlayerCount(); ++i) {
      NetPlayer* p = NetPlayerRecord(i);
      if ((p->flags & kLobbyStateKnown) && !(p->flags & (kLobbyHasFile | kLobbyFileSent))) {
        p->flags |= kLobbyFileSent;
        NetSendMessage(kNetMessageFile, p->id, body.data(), static_cast<uint32_t>(body.size()));
      }
    }
    Delay(50);
    if (Stalled(&last, &since)) {
      GiveUpOn(kLobbyStateKnown | kLobbyHasFile);
      since = BackendGetTicks();
    }
    if (!g_NetworkActive) return false;
  }
  Delay(3000);
  Status(2694);
  return true;
}

bool WaitForFile() {
  const SessionRecord& s = g_SessionRecord;
  if (!g_NetworkActive || NetIsHost() || !s.title[0]) return true;
  if (!FindGameFileByChecksum(s.file_checksum, s.saved_game).empty()) return true;
  BusyCursor busy;
  Status(2693);
  const uint32_t start = BackendGetTicks();
  while (FindGameFileByChecksum(s.file_checksum, s.saved_game).empty()) {
    if (!NetFileRefusal().empty() || !g_NetworkActive) return false;
    // The host sends the file once: no progress within the limit ends it.
    if (BackendGetTicks() - start >= kLobbyWaitLimitMs && !NetFileReceiving()) return false;
    if (g_ViewNotify.NetWaitCancelled()) return false;
    Delay(1000);
  }
  Status(2694);
  return true;
}

void WaitForAllPeers() {
  if (NetGetPlayerCount() < 2) return;
  NetSendMessage(kNetMessageBarrierMark, NetBroadcast, nullptr, 0);
  if (NetPlayer* own = NetPlayerById(NetGetOwnPlayerId())) own->flags |= kLobbyAtBarrier;
  Status(2692);
  std::vector<uint8_t> last = FlagsNow();
  uint32_t since = BackendGetTicks();
  while (g_NetworkActive && !Everyone(kLobbyAtBarrier)) {
    for (int32_t i = 1; i <= NetGetPlayerCount(); ++i) {
      const NetPlayer* p = NetPlayerRecord(i);
      if (!(p->flags & kLobbyAtBarrier)) NetSendMessage(kNetMessageBarrierQuery, p->id, nullptr, 0);
    }
    Delay(1000);
    if (Stalled(&last, &since)) {
      if (!GiveUpOn(kLobbyAtBarrier)) {
        EndNetworkGame(GetText(2692));
        return;
      }
      since = BackendGetTicks();
    }
  }
  Status(0);
}

bool LobbyStartSequence() {
  static bool starting = false;
  if (starting) return false;
  starting = true;
  SessionRecord& s = g_SessionRecord;
  const bool network = g_NetworkActive != 0;
  // A file that arrived before the start message is this start's: its
  // receipt stays, so that the reader's refusal removes it.
  NetFileTransferReset(NetReceivedFileIsChosen());
  Status(2211);
  NetGracePeers();
  NetCloseToJoins();
  NetGracePeers();
  bool ok = SendFileToPeers();
  NetGracePeers();
  ok = ok && WaitForFile();
  NetGracePeers();
  std::string why;
  bool started = false;
  if (ok) {
    for (int32_t i = 1; i <= NetGetPlayerCount(); ++i) NetPlayerRecord(i)->flags &= static_cast<uint8_t>(~kLobbyAtBarrier);
    InGameFlag = 1;
    SetRandomSeed(s.seed);
    const std::string found = s.title[0] ? FindGameFileByChecksum(s.file_checksum, s.saved_game) : std::string();
    const std::string name = found.empty() ? std::string(s.title) : found;
    if (s.saved_game) {
      LobbyLeaveEditor();
      started = LobbyLoadGameFile(name.c_str(), &why);
    } else {
      started = LobbyStartMapFile(name.c_str(), &why);
    }
    // A file the host sent that the reader refused goes again.
    if (!started && !NetReceivedFileName().empty() && name == NetReceivedFileName()) NetRemoveReceivedFile();
  } else {
    why = NetFileRefusal();
  }
  NetGracePeers();
  Status(0);
  LobbyClearReady();
  ++g_LobbyChangeCount;
  starting = false;
  // A start with no file chosen goes into the game on the world in place.
  if (started || !s.title[0]) return true;
  if (network && g_NetworkActive) {
    EndNetworkGame(why);
    return false;
  }
  // Alone, a file that could not be started leaves the lobby running.
  InGameFlag = 0;
  return false;
}

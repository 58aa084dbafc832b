#include "net/net_message.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "net/chat.h"
#include "net/lobby.h"
#include "net/net_byteorder.h"
#include "net/net_file_transfer.h"
#include "net/net_synch.h"
#include "net/lobby.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "platform/backend/backend.h"
#include "platform/core/byteorder.h"
#include "platform/core/log.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_sender.h"
#include "world/state/view_notify.h"

namespace {

// The senders already logged, by player id or (for strangers) address.
std::set<std::pair<int32_t, uint32_t>> g_Logged;

// Drops a message and says so once per sender.
// Past this many senders the log stays quiet: strangers with ever new
// addresses must not grow the list without end.
constexpr size_t kLoggedSenders = 1024;

void Refuse(uint32_t type, int32_t sender, uint32_t address, const char* why) {
  if (g_Logged.size() >= kLoggedSenders || !g_Logged.insert({sender, sender < 0 ? address : 0}).second) return;
  std::printf("ReceiveMessage: type %u from %d refused: %s\n", type, sender, why);
  LogPrint("ReceiveMessage: refused", static_cast<int32_t>(type), sender);
}

// The player that every machine takes as host when the host leaves: the
// first other one in id order; 0 when none.
uint32_t SuccessorOf(int32_t host) {
  for (int32_t k = 1; k <= NetGetPlayerCount(); ++k)
    if (static_cast<int32_t>(NetPlayerRecord(k)->id) != host) return NetPlayerRecord(k)->id;
  return 0;
}

struct EarlyBatch {
  uint32_t sender;
  std::vector<uint8_t> bytes;
};
std::vector<EarlyBatch> g_EarlyBatches;
size_t g_EarlyBatchBytes = 0;

void SendEmpty(uint32_t type, int32_t to) {
  if (to >= 0) NetSendMessage(type, static_cast<uint32_t>(to), nullptr, 0);
}

// The host answers a joiner with the session and every other player.
void SendJoinReply(uint32_t joiner) {
  NetSessionInfo info = NetOwnSessionInfo();
  for (int32_t n = 1; n <= NetGetSessionCount(); ++n) {
    const NetSessionInfo* s = NetGetSession(n);
    uint32_t id;
    std::memcpy(&id, s->session_id, 4);
    if (id == NetIsHost()) info = *s;
  }
  std::vector<uint8_t> reply(kNetJoinReplyFixed);
  const uint32_t sequence = SwapU32(CommandLastBatchSequence());
  std::memcpy(&reply[0], &sequence, 4);
  SwapNetSessionInfo(reinterpret_cast<NetSessionInfo*>(&reply[4]), &info);
  uint32_t n = 0;
  for (int32_t k = 1; k <= NetGetPlayerCount(); ++k) {
    const NetPlayer* p = NetPlayerRecord(k);
    if (p->id == joiner) continue;
    const size_t at = reply.size();
    reply.resize(at + kNetPlayerSize);
    SwapNetPlayer(reinterpret_cast<NetPlayer*>(&reply[at]), p);
    ++n;
  }
  const uint32_t count = SwapU32(n);
  std::memcpy(&reply[4 + 47], &count, 4);
  NetSendMessage(kNetMessageJoinReply, joiner, reply.data(), static_cast<uint32_t>(reply.size()));
}

// Joins waiting for the player whose address they came from to go.
struct Replacement {
  uint32_t old;
  NetPlayer record;
  uint32_t since;
};
std::vector<Replacement> g_Replacements;
// Replacements the host admitted and has yet to answer.
std::vector<uint32_t> g_RepliesDue;
constexpr uint32_t kReplacementKeptMs = kNetJoinTries * kNetJoinTryMs;

bool SilentFor(const NetPlayer& p, uint32_t now, uint32_t ms) {
  return static_cast<int32_t>(now - p.last_heard) > static_cast<int32_t>(ms);
}

// The message being delivered came from the player's address but not from
// the player: its packets do not count as hearing it.
void UnhearDelivering(uint32_t id) {
  uint32_t before;
  if (!NetLayer().DeliveringHeardBefore(&before)) return;
  if (NetPlayer* p = NetPlayerById(id)) p->last_heard = before;
}

// A join under a new id from the address of player `old`: kept when that
// player is silent (never this machine or the host; the host's silence is the
// hand-over's), and on the host the old player is dropped as by a time-out.
bool HoldReplacement(uint32_t old, const NetPlayer& r) {
  if (old == NetSessionOwnId() || static_cast<int32_t>(old) == NetGetHostId() || NetFindPlayer(r.id)) return false;
  const NetPlayer* p = NetPlayerById(old);
  const uint32_t now = BackendGetTicks();
  const bool hosting = NetIsHost() != 0;
  if (!p || !SilentFor(*p, now, hosting ? kNetReplaceSilentMs : kNetReplaceSilentMs / 2)) return false;
  const uint32_t silent = now - p->last_heard;
  bool kept = false;
  for (Replacement& w : g_Replacements)
    if (w.old == old) w = Replacement{old, r, now}, kept = true;
  if (!kept) g_Replacements.push_back(Replacement{old, r, now});
  if (hosting && !NetPlayerLeaving(old)) {
    std::printf("Player %u silent for %u ms: replaced by %u from its address\n", old, silent, r.id);
    LogPrint("Player replaced from its address", static_cast<int32_t>(old), static_cast<int32_t>(r.id));
    NetPlayerLeft(old);
  }
  return true;
}

void JoinRequest(int32_t sender, const uint8_t* body, uint32_t length, uint32_t address) {
  constexpr uint32_t type = kNetMessageJoinRequest;
  // No one joins a running game; the joiner retries and gives up. Another
  // program at a player's address is not that player speaking.
  if (InGameFlag) {
    if (sender >= 0 && length == kNetPlayerSize && cdv::ReadLE32(body) != static_cast<uint32_t>(sender))
      UnhearDelivering(static_cast<uint32_t>(sender));
    return;
  }
  if (length != kNetPlayerSize) return Refuse(type, sender, address, "length");
  NetPlayer r;
  SwapNetPlayer(&r, reinterpret_cast<const NetPlayer*>(body));
  if (!NetPlayerIdUsable(r.id) || r.id == NetSessionOwnId()) return Refuse(type, sender, address, "player id");
  // Every machine sends to the address the request came from, never to one
  // the record names.
  if (address) std::memcpy(r.address, &address, 4);
  if (sender >= 0) {
    // A player's address: a retry of that player, or a second player, which
    // waits for the first to go when that one is silent.
    if (static_cast<uint32_t>(sender) != r.id) {
      UnhearDelivering(static_cast<uint32_t>(sender));
      if (!HoldReplacement(static_cast<uint32_t>(sender), r)) return Refuse(type, sender, address, "one player per address");
      return;
    }
  } else {
    // Asked of the table itself, not of the sender's sign alone.
    if (address && NetPlayerByAddress(address) != -1) return Refuse(type, sender, address, "one player per address");
    if (NetFindPlayer(r.id)) return Refuse(type, sender, address, "id held by another address");
    if (!NetAddPlayer(reinterpret_cast<const uint8_t*>(&r))) return Refuse(type, sender, address, "session full");
  }
  if (!NetIsHost()) return;
  SendJoinReply(r.id);
  LobbyBroadcastSession();
}

void JoinReply(int32_t sender, const uint8_t* body, uint32_t length, uint32_t address) {
  constexpr uint32_t type = kNetMessageJoinReply;
  // Only the reply awaited: another joiner's request heard meanwhile may
  // have added its record already.
  if (!NetJoinAwaitsReplyFrom(address)) return Refuse(type, sender, address, "not asked");
  if (length < kNetJoinReplyFixed || (length - kNetJoinReplyFixed) % kNetPlayerSize != 0)
    return Refuse(type, sender, address, "length");
  const uint32_t n = cdv::ReadLE32(body + 4 + 47);
  if (n > static_cast<uint32_t>(kNetMaxPlayers - 1) || kNetJoinReplyFixed + n * kNetPlayerSize != length)
    return Refuse(type, sender, address, "player count");
  NetSessionInfo info;
  SwapNetSessionInfo(&info, reinterpret_cast<const NetSessionInfo*>(body + 4));
  info.name[sizeof info.name - 1] = 0;
  std::vector<NetPlayer> players(n);
  bool hostListed = false;
  for (uint32_t k = 0; k < n; ++k) {
    SwapNetPlayer(&players[k], reinterpret_cast<const NetPlayer*>(body + kNetJoinReplyFixed + k * kNetPlayerSize));
    const uint32_t id = players[k].id;
    if (!NetPlayerIdUsable(id) || id == NetSessionOwnId()) return Refuse(type, sender, address, "player id");
    for (uint32_t j = 0; j < k; ++j)
      if (players[j].id == id) return Refuse(type, sender, address, "player listed twice");
    hostListed = hostListed || id == info.host_id;
  }
  // Batches are taken from the host alone: it must be a player.
  if (!hostListed) return Refuse(type, sender, address, "host not listed");
  NetSessionInfo* entry = nullptr;
  for (int32_t k = 1; k <= NetGetSessionCount(); ++k) {
    NetSessionInfo* s = NetGetSession(k);
    uint32_t id;
    std::memcpy(&id, s->session_id, 4);
    if (id == NetCurrentSessionId()) entry = s;
  }
  if (!entry) return;
  CommandRecordBatchId(cdv::ReadLE32(body));
  *entry = info;
  uint32_t current;
  std::memcpy(&current, info.session_id, 4);
  NetSetCurrentSessionId(current);
  NetSetJoinAccepted();
  for (const NetPlayer& p : players)
    if (!NetFindPlayer(p.id)) NetAddPlayer(reinterpret_cast<const uint8_t*>(&p));
}

// Lock-step is the host's: a new host is taken only as every machine would
// choose it, and only from the host or after the host fell silent here.
void NewHost(int32_t sender, const uint8_t* body, uint32_t length, uint32_t address) {
  constexpr uint32_t type = kNetMessageNewHost;
  if (length != 4) return Refuse(type, sender, address, "length");
  if (sender < 0) return Refuse(type, sender, address, "no player");
  const uint32_t id = cdv::ReadLE32(body);
  const int32_t host = NetGetHostId();
  if (static_cast<int32_t>(id) == host) return;
  // This machine hosts and hears itself: no one else hands its hosting on.
  if (host == static_cast<int32_t>(NetSessionOwnId())) return Refuse(type, sender, address, "this machine hosts");
  const uint32_t successor = SuccessorOf(host);
  const NetPlayer* h = host >= 0 ? NetPlayerById(static_cast<uint32_t>(host)) : nullptr;
  const bool silent =
      !h || static_cast<int32_t>(BackendGetTicks() - h->last_heard) > static_cast<int32_t>(kNetProbeAfterMs);
  if (id != successor || (sender != host && !silent)) return Refuse(type, sender, address, "not the successor");
  NetApplyNewHost(id);
}

}  // namespace

void NetAdmitReplacementOf(uint32_t old) {
  for (size_t k = 0; k < g_Replacements.size(); ++k) {
    if (g_Replacements[k].old != old) continue;
    const NetPlayer r = g_Replacements[k].record;
    g_Replacements.erase(g_Replacements.begin() + static_cast<std::ptrdiff_t>(k));
    uint32_t address;
    std::memcpy(&address, r.address, 4);
    if (InGameFlag || NetFindPlayer(r.id) || NetPlayerByAddress(address) != -1) return;
    if (NetAddPlayer(reinterpret_cast<const uint8_t*>(&r)) && NetIsHost()) g_RepliesDue.push_back(r.id);
    return;
  }
}

void NetAdmitReplacements() {
  if (InGameFlag) {
    g_Replacements.clear();
    g_RepliesDue.clear();
    return;
  }
  const uint32_t now = BackendGetTicks();
  for (size_t k = 0; k < g_Replacements.size();) {
    if (now - g_Replacements[k].since >= kReplacementKeptMs)
      g_Replacements.erase(g_Replacements.begin() + static_cast<std::ptrdiff_t>(k));
    else
      ++k;
  }
  std::vector<uint32_t> due;
  due.swap(g_RepliesDue);
  for (uint32_t id : due) {
    if (!NetIsHost() || !NetFindPlayer(id)) continue;
    SendJoinReply(id);
    LobbyBroadcastSession();
  }
}

void NetMessageLogClear() {
  g_Replacements.clear();
  g_RepliesDue.clear();
  g_Logged.clear();
  g_EarlyBatches.clear();
  g_EarlyBatchBytes = 0;
}

void NetKeepEarlyBatch(int32_t sender, const uint8_t* batch, uint32_t length) {
  const int32_t host = NetGetHostId();
  if (sender < 0 || sender == host || static_cast<uint32_t>(sender) != SuccessorOf(host)) return;
  if (g_EarlyBatches.size() >= kMaxHeldBatches || g_EarlyBatchBytes + length > kNetEarlyBatchBytesKept) return;
  g_EarlyBatches.push_back({static_cast<uint32_t>(sender), std::vector<uint8_t>(batch, batch + length)});
  g_EarlyBatchBytes += length;
}

void NetRunEarlyBatches(uint32_t newHost) {
  std::vector<EarlyBatch> kept;
  kept.swap(g_EarlyBatches);
  g_EarlyBatchBytes = 0;
  for (const EarlyBatch& b : kept)
    if (b.sender == newHost) CommandReceiveBatch(static_cast<uint32_t>(b.bytes.size()), b.bytes.data());
}

void ReceiveMessage(uint32_t type, int32_t sender, const uint8_t* body, uint32_t length, uint32_t address) {
  if (sender != static_cast<int32_t>(NetSessionOwnId())) NetLayer().CountReceivedMessage();
  NetPlayer* player = sender >= 0 ? NetPlayerById(static_cast<uint32_t>(sender)) : nullptr;
  switch (type) {
    case kNetMessageAck:
      if (length != 2) return Refuse(type, sender, address, "length");
      NetAckReceived(cdv::ReadLE16(body), sender);
      break;
    case kNetMessageResendRequest:
      NetResendRequested(body, length, sender);
      break;
    case kNetMessageStatusQuery:
      if (length != 2) return Refuse(type, sender, address, "length");
      NetSendStatusReply(cdv::ReadLE16(body), sender);
      break;
    case kNetMessageChat:
      // A stranger's text: bounded by the message, a closing NUL not needed.
      if (!player) return;
      NetShowChatLine(sender, reinterpret_cast<const char*>(body), length);
      break;
    case kNetMessageJoinRequest:
      JoinRequest(sender, body, length, address);
      break;
    case kNetMessageJoinReply:
      JoinReply(sender, body, length, address);
      break;
    case kNetMessageCommand:
      if (NetIsHost() && CommandAcceptedFromPeer(sender, body, length) && CommandPeerMayQueue(sender))
        CommandQueueForBatch(reinterpret_cast<const GameCommand*>(body),
                             CommandOrigin{static_cast<uint32_t>(sender), sender == NetGetHostId()});
      break;
    case kNetMessageBatch:
      if (sender >= 0 && sender == NetGetHostId())
        CommandReceiveBatch(length, body);
      else
        NetKeepEarlyBatch(sender, body, length);
      break;
    case kNetMessageNewHost:
      NewHost(sender, body, length, address);
      break;
    case kNetMessagePing:
      if (player) SendEmpty(kNetMessagePingAnswer, sender);
      break;
    case kNetMessagePingAnswer:
      if (!player) return;
      player->round_trip = BackendGetTicks() - player->ping_sent;
      g_ViewNotify.UiPostMessage(150, 3216, 0, 0);
      break;
    case kNetMessageLeaving:
      if (player) NetPlayerLeft(static_cast<uint32_t>(sender));
      break;
    case kNetMessageKeepAlive:
      // Its arrival refreshed the sender's last-heard time already.
      break;
    case kNetMessageAreYouThere:
      if (player) SendEmpty(kNetMessageKeepAlive, sender);
      break;
    case kNetMessageSynchRecord:
      NetReceiveSynchRecord(sender, body, length);
      break;
    case kNetMessageFile:
      NetReceiveFile(sender, body, length);
      break;
    case kNetMessageBarrierMark:
      if (!player) return;
      if (length) return Refuse(type, sender, address, "length");
      player->flags |= kLobbyAtBarrier;
      break;
    case kNetMessageFileReceived:
      if (!player) return;
      if (length) return Refuse(type, sender, address, "length");
      player->flags |= kLobbyHasFile;
      break;
    case kNetMessageBarrierQuery:
      if (!player) return;
      if (const NetPlayer* own = NetPlayerById(NetSessionOwnId()); own && (own->flags & kLobbyAtBarrier))
        SendEmpty(kNetMessageBarrierMark, sender);
      break;
    default:
      break;
  }
}

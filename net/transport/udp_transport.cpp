/*
 * Finds, hosts and joins sessions over one UDP socket and carries their game packets. The calls
 * share the state in g_Udp: UdpEnumerate and UdpJoin raise a flag, send a request and wait, while
 * UdpPoll reads datagrams and HandleDatagram routes them by tag to handlers that leave the result
 * in g_Udp for the waiting call. The peer list holds the addresses a broadcast game packet goes
 * to. The socket must be open first, as nothing is sent or read without it.
 */
#include "net/transport/udp_transport.h"

#include <arpa/inet.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "net/net_byteorder.h"
#include "net/net_message.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "net/net_transport.h"
#include "net/transport/udp_socket.h"
#include "platform/backend/backend.h"
#include "platform/core/byteorder.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "world/state/view_notify.h"

namespace {

constexpr int32_t kTextSearching = 456;
constexpr int kBoxStyle = 1;
constexpr uint8_t kHostFlags = 0x40 | 0x20;

struct PeerEntry {
  uint32_t address;
  // Put there by a join request and not yet a player's: since when.
  bool unjoined;
  // Tick of the latest join request; it counts only while unjoined is set.
  uint32_t since;
};

struct UdpState {
  bool kindOpen = false;
  bool socketOpen = false;
  int socket = -1;
  uint32_t ownAddress = 0;
  uint32_t queryTarget = kUdpBroadcastAddress;
  bool hosting = false;
  bool closedToJoins = false;
  NetSessionInfo answers[kUdpAnswerTableSize];
  int32_t answerCount = 0;
  bool joinAccepted = false;
  // Answers count only while this machine waits for them.
  bool enumerating = false;
  bool joining = false;
  // The address UdpJoin asked; an acceptance or refusal from elsewhere is ignored.
  uint32_t joinTarget = 0;
  bool sendFailureReported = false;
  PeerEntry peers[kUdpPeerListSize];
  int32_t peerCount = 0;
};

UdpState g_Udp;
UdpSocketApi* g_Api = nullptr;

UdpSocketApi& Api() { return g_Api ? *g_Api : UdpSystemSockets(); }

uint32_t Now() { return BackendGetTicks(); }

// Waits keep the idle pump, and with it the network poll, running.
void WaitUntilTick(uint32_t tick) { g_ViewNotify.WaitUntil(tick); }

int32_t PeerIndex(uint32_t address) {
  for (int32_t i = 0; i < g_Udp.peerCount; ++i)
    if (g_Udp.peers[i].address == address) return i;
  return -1;
}

void PeerRemoveAt(int32_t i) {
  // Later entries move up one place, so a loop that removes while walking must look at the same
  // index again, as PeerListExpire does.
  for (; i + 1 < g_Udp.peerCount; ++i) g_Udp.peers[i] = g_Udp.peers[i + 1];
  --g_Udp.peerCount;
}

bool PeerAppend(uint32_t address, bool unjoined) {
  const int32_t at = PeerIndex(address);
  if (at >= 0) {
    // A listed entry goes from unjoined to joined but not back, so a new join request from a
    // joined address does not make it expire.
    if (!unjoined) g_Udp.peers[at].unjoined = false;
    // A join request asked again keeps its place for another while.
    else if (g_Udp.peers[at].unjoined) g_Udp.peers[at].since = Now();
    return true;
  }
  if (g_Udp.peerCount >= kUdpPeerListSize) return false;
  g_Udp.peers[g_Udp.peerCount++] = PeerEntry{address, unjoined, Now()};
  return true;
}

// Addresses of join requests that never became a player leave the list.
void PeerListExpire() {
  const uint32_t now = Now();
  for (int32_t i = 0; i < g_Udp.peerCount;) {
    PeerEntry& p = g_Udp.peers[i];
    // Tested before the age, so an address whose player has arrived stays however old its request
    // is.
    if (p.unjoined && UdpPlayerByAddress(p.address) >= 0) p.unjoined = false;
    // The unsigned difference holds when the tick counter wraps: since 0xFFFFFF00 and now 0x100
    // give 0x200, or 512 ms.
    if (p.unjoined && now - p.since >= kUdpUnjoinedExpiryMs)
      PeerRemoveAt(i);
    else
      ++i;
  }
}

uint32_t AddressOf(const uint8_t* bytes) {
  // Copied bytewise because the source may be unaligned; the value keeps its network byte order.
  uint32_t a;
  std::memcpy(&a, bytes, 4);
  return a;
}

bool HostTakesMore() { return g_Udp.hosting && !g_Udp.closedToJoins && NetGetPlayerCount() < kUdpSessionPlayers; }

void AnswerQuery(uint32_t from) {
  if (!HostTakesMore()) return;
  NetSessionInfo& own = NetOwnSessionInfo();
  own.player_count = static_cast<uint32_t>(NetGetPlayerCount());
  NetSessionInfo wire;
  // The swap writes into a copy, so the host's own record keeps its native form for the next
  // answer.
  SwapNetSessionInfo(&wire, &own);
  UdpSend(from, "srvr", &wire, sizeof wire);
}

void AnswerJoin(uint32_t from) {
  if (!g_Udp.hosting) return;
  // Clearing expired requests first frees their places for this one.
  PeerListExpire();
  // A full peer list refuses the join like a full session.
  if (!HostTakesMore() || !PeerAppend(from, true)) {
    UdpSend(from, "srjf", nullptr, 0);
    return;
  }
  // The size is fixed whatever the count, because TakeAcceptance takes only the exact length: 4
  // bytes of tag, 4 of count and 40 addresses of 4 make 168. Unused places stay zero. The joiner
  // is already in the list and so finds its own address in it.
  uint8_t body[kUdpAcceptSize - kUdpTagSize] = {};
  cdv::WriteLE32(body, static_cast<uint32_t>(g_Udp.peerCount));
  for (int32_t i = 0; i < g_Udp.peerCount; ++i) std::memcpy(body + 4 + 4 * i, &g_Udp.peers[i].address, 4);
  UdpSend(from, "srja", body, sizeof body);
}

void TakeAcceptance(uint32_t from, const uint8_t* d, int32_t size) {
  if (!g_Udp.joining || from != g_Udp.joinTarget || size != static_cast<int32_t>(kUdpAcceptSize)) return;
  const uint32_t count = cdv::ReadLE32(d + kUdpTagSize);
  // This also bounds the reads below: 40 addresses end exactly at byte 168.
  if (count > static_cast<uint32_t>(kUdpPeerListSize)) return;
  g_Udp.joinAccepted = true;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t a = AddressOf(d + kUdpTagSize + 4 + 4 * i);
    // 0 means no address elsewhere in this code, and a listed broadcast address would send each
    // broadcast game packet to the whole subnet.
    if (a != 0 && a != kUdpBroadcastAddress) PeerListAdd(a);
  }
}

void TakeAnswer(const uint8_t* d, int32_t size) {
  if (!g_Udp.enumerating || size != static_cast<int32_t>(kUdpAnswerSize)) return;
  if (g_Udp.answerCount >= kUdpAnswerTableSize) return;
  NetSessionInfo info;
  std::memcpy(&info, d + kUdpTagSize, sizeof info);
  // A name without a terminator inside its field is dropped before it takes a place in the table.
  if (!std::memchr(info.name, 0, sizeof info.name)) return;
  SwapNetSessionInfo(&g_Udp.answers[g_Udp.answerCount++], &info);
}

// Every game packet from the wire enters the packet layer here.
void DeliverGamePacket(uint32_t from, const uint8_t* packet, uint32_t size) {
  // A sender that is no player yet is passed on as -1, with its address beside it.
  NetOnPacket(UdpPlayerByAddress(from), packet, size, from);
}

bool Tagged(const uint8_t* d, const char* tag) { return std::memcmp(d, tag, kUdpTagSize) == 0; }

void HandleDatagram(uint32_t from, const uint8_t* d, int32_t size) {
  // The tag comparisons read four bytes, so anything shorter has to go first.
  if (size < static_cast<int32_t>(kUdpTagSize)) return;
  // This machine's own broadcasts come back to it.
  if (from == g_Udp.ownAddress) return;
  const bool bare = size == static_cast<int32_t>(kUdpTagSize);
  if (Tagged(d, "srvq")) {
    if (bare) AnswerQuery(from);
  } else if (Tagged(d, "srvj")) {
    if (bare) AnswerJoin(from);
  } else if (Tagged(d, "srja")) {
    TakeAcceptance(from, d, size);
  } else if (Tagged(d, "srjf")) {
    // The host's latest word counts: a refusal that follows an acceptance within the wait takes it
    // back.
    if (bare && g_Udp.joining && from == g_Udp.joinTarget) g_Udp.joinAccepted = false;
  } else if (Tagged(d, "srvr")) {
    TakeAnswer(d, size);
  } else if (Tagged(d, "data")) {
    DeliverGamePacket(from, d + kUdpTagSize, static_cast<uint32_t>(size) - kUdpTagSize);
  } else {
    std::printf("\tDropped packet!\n");
  }
}

}  // namespace

void UdpSetSocketApi(UdpSocketApi* api) {
  // A change while open would hand one layer's descriptor to the other.
  if (!g_Udp.socketOpen) g_Api = api;
}

int UdpOpenSocket() {
  g_Udp.peerCount = 0;
  if (g_Udp.socketOpen) return 1;
  UdpSocketApi& api = Api();
  g_Udp.ownAddress = api.OwnAddress();
  if (g_Udp.ownAddress == kUdpNoAddress) {
    g_ViewNotify.ShowMessageBox("Unable to get this system's IP address", kBoxStyle, 0, 0);
    return 0;
  }
  const int s = api.Open();
  if (s < 0) {
    g_ViewNotify.ShowMessageBox("Unable to create network socket", kBoxStyle, 0, 0);
    return 0;
  }
  // A socket that could block would hang the poll: refused like no socket.
  if (!api.EnableBroadcastNonBlocking(s)) {
    api.Close(s);
    g_ViewNotify.ShowMessageBox("Unable to create network socket", kBoxStyle, 0, 0);
    return 0;
  }
  if (!api.Bind(s, kUdpPort)) {
    api.Close(s);
    g_ViewNotify.ShowMessageBox("Unable to bind network socket", kBoxStyle, 0, 0);
    return 0;
  }
  // The state changes only once every step has worked; a failure above closes the new socket and
  // leaves socketOpen false.
  g_Udp.socket = s;
  g_Udp.socketOpen = true;
  g_Udp.sendFailureReported = false;
  g_Udp.queryTarget = kUdpBroadcastAddress;
  return 1;
}

void UdpCloseSocket() {
  if (g_Udp.socketOpen) Api().Close(g_Udp.socket);
  g_Udp.socketOpen = false;
  g_Udp.socket = -1;
}

void UdpSetQueryTarget(const char* text) {
  if (!text || !*text) return;
  in_addr a;
  // Parsing into a local keeps the old target when the text is not a valid address.
  if (inet_pton(AF_INET, text, &a) == 1) g_Udp.queryTarget = a.s_addr;
}

int UdpOpen(const char* argument) {
  // Opening comes first because a fresh socket resets the query target to broadcast, which would
  // undo the argument.
  if (!UdpOpenSocket()) return 0;
  UdpSetQueryTarget(argument);
  g_Udp.kindOpen = true;
  return 1;
}

void UdpClose() {
  g_Udp.kindOpen = false;
  UdpCloseSocket();
  // Nothing of the old session answers in the next.
  g_Udp.hosting = g_Udp.closedToJoins = g_Udp.joining = g_Udp.enumerating = false;
  g_Udp.peerCount = 0;
  g_Udp.answerCount = 0;
}

bool UdpSend(uint32_t address, const char* tag, const void* body, uint32_t length) {
  // Nothing longer than a receiver's buffer is sent: it would arrive cut.
  if (!g_Udp.socketOpen || length > kUdpDatagramBuffer - kUdpTagSize) return false;
  // The largest body let through, 1496 bytes, fills this buffer exactly together with the tag.
  uint8_t d[kUdpDatagramBuffer];
  std::memcpy(d, tag, kUdpTagSize);
  // The body is not touched at length 0, so requests without one pass null.
  if (length) std::memcpy(d + kUdpTagSize, body, length);
  if (Api().SendTo(g_Udp.socket, address, kUdpPort, d, kUdpTagSize + length)) return true;
  // Broadcast without a default route says "Network is unreachable" on
  // every send: once is enough.
  if (!g_Udp.sendFailureReported) {
    g_Udp.sendFailureReported = true;
    std::printf("UdpSend: cannot send to %u.%u.%u.%u\n", address & 0xFF, (address >> 8) & 0xFF,
                (address >> 16) & 0xFF, address >> 24);
    LogPrint("UDP send failed");
  }
  return false;
}

int UdpEnumerate() {
  g_ViewNotify.CursorPushBusy();
  g_ViewNotify.UiSetStatusText(GetText(kTextSearching), 2, 0, 1, 0);
  // The session list was emptied by NetEnumerate.
  g_Udp.answerCount = 0;
  // Raised before the query leaves and lowered after the wait, so that TakeAnswer stores replies
  // only in between.
  g_Udp.enumerating = true;
  const uint32_t end = Now() + kUdpEnumerateMs;
  // A query that could not leave has nothing to wait for.
  if (UdpSend(g_Udp.queryTarget, "srvq", nullptr, 0)) {
    if (g_Udp.queryTarget == kUdpBroadcastAddress) {
      // Any number of hosts may answer a broadcast, so the full time is waited out.
      WaitUntilTick(end);
    } else {
      // The signed difference ends the loop once the tick is past end, even across a wrap: end
      // 1000 and now 1016 give -16. Answers are checked for between steps, so the wait can run up
      // to about one step past the reply.
      while (g_Udp.answerCount == 0 && static_cast<int32_t>(end - Now()) > 0)
        WaitUntilTick(Now() + kUdpEnumerateStepMs);
    }
  }
  g_Udp.enumerating = false;
  for (int32_t i = 0; i < g_Udp.answerCount; ++i) NetAddSession(&g_Udp.answers[i]);
  g_ViewNotify.UiSetStatusText("", 2, 0, 0, 0);
  g_ViewNotify.CursorPopBusy();
  g_ViewNotify.UiUpdateScreen(1, 0);
  return 1;
}

int UdpHost(const char* name) {
  const uint32_t sessionId = NetDrawId();
  // This id goes into both the session's host_id and the host's player record, which ties the two
  // together.
  const uint32_t ownId = NetDrawId();
  g_Udp.closedToJoins = false;
  g_Udp.hosting = true;
  g_Udp.peerCount = 0;
  NetSessionInfo& s = NetOwnSessionInfo();
  std::memset(&s, 0, sizeof s);
  std::memcpy(s.session_id, &sessionId, 4);
  s.host_id = ownId;
  std::memcpy(s.host_address, &g_Udp.ownAddress, 4);
  // A longer name is cut to the field and still ends in a zero, which TakeAnswer on the searching
  // machine requires.
  if (name) std::snprintf(s.name, sizeof s.name, "%s", name);
  NetAddSession(&s);
  NetPlayer own;
  NetFillOwnPlayer(&own, ownId, g_Udp.ownAddress, kHostFlags);
  NetAddPlayer(reinterpret_cast<const uint8_t*>(&own));
  NetSetCurrentSessionId(sessionId);
  NetSetHostedSessionId(sessionId);
  NetSetOwnPlayerId(ownId);
  return 1;
}

void UdpStopHosting() {
  g_Udp.hosting = false;
  NetSetHostedSessionId(0);
  std::memset(&NetOwnSessionInfo(), 0, sizeof(NetSessionInfo));
}

void UdpTakeOverHosting(NetSessionInfo* session, uint32_t ownId) {
  session->host_id = ownId;
  std::memcpy(session->host_address, &g_Udp.ownAddress, 4);
  NetSessionInfo& own = NetOwnSessionInfo();
  own = *session;
  // AnswerQuery writes the live count before each reply, so searching machines do not see this
  // zero.
  own.player_count = 0;
  g_Udp.hosting = true;
}

void UdpCloseToJoins() { g_Udp.closedToJoins = true; }

int UdpJoin(const NetSessionInfo* session) {
  const uint32_t ownId = NetDrawId();
  // The flag and target are set before the request goes out, since TakeAcceptance checks them when
  // the poll inside the wait reads the reply.
  g_Udp.joinAccepted = false;
  g_Udp.joinTarget = AddressOf(session->host_address);
  g_Udp.joining = true;
  UdpSend(g_Udp.joinTarget, "srvj", nullptr, 0);
  // The wait runs its full length even when the answer comes early.
  WaitUntilTick(Now() + kUdpJoinMs);
  g_Udp.joining = false;
  // Leaving here keeps the player table free of this machine's record after a refusal or silence.
  if (!g_Udp.joinAccepted) return 0;
  NetPlayer own;
  NetFillOwnPlayer(&own, ownId, g_Udp.ownAddress, 0);
  NetAddPlayer(reinterpret_cast<const uint8_t*>(&own));
  NetSetOwnPlayerId(ownId);
  return 1;
}

void UdpPoll() {
  if (!g_Udp.socketOpen) return;
  PeerListExpire();
  uint8_t buffer[kUdpDatagramBuffer];
  // The open flag is tested each round in case handling a datagram closed the socket.
  for (int32_t n = 0; n < kUdpDatagramsPerPoll && g_Udp.socketOpen; ++n) {
    uint32_t from = 0;
    const int32_t size = Api().Receive(g_Udp.socket, buffer, sizeof buffer, &from);
    // An empty datagram has size 0 and does not end the loop; HandleDatagram drops it.
    if (size < 0) break;
    HandleDatagram(from, buffer, size);
  }
}

void UdpSendGamePacket(uint32_t destination, const uint8_t* packet, uint32_t length) {
  if (destination != NetBroadcast) {
    const uint32_t a = UdpAddressOfPlayer(destination);
    // An unknown player has address 0, and the packet is dropped.
    if (a != 0) UdpSend(a, "data", packet, length);
    return;
  }
  // Addresses still waiting to become players are in the list too, so they get broadcast packets
  // before their player record exists.
  for (int32_t i = 0; i < g_Udp.peerCount; ++i)
    if (g_Udp.peers[i].address != g_Udp.ownAddress) UdpSend(g_Udp.peers[i].address, "data", packet, length);
}

int32_t UdpPlayerByAddress(uint32_t address) {
  // Player numbers start at 1, unlike the peer list's index. The result is the id from the first
  // four bytes of the record, not the number n.
  for (int32_t n = 1; n <= NetGetPlayerCount(); ++n) {
    if (UdpRecordAddress(NetGetPlayer(n)) == address) {
      uint32_t id;
      std::memcpy(&id, NetGetPlayer(n), 4);
      return static_cast<int32_t>(id);
    }
  }
  return -1;
}

uint32_t UdpRecordAddress(const uint8_t* playerRecord) {
  // Reading at the field's byte offset works for a record at any alignment.
  return AddressOf(playerRecord + offsetof(NetPlayer, address));
}

uint32_t UdpAddressOfPlayer(uint32_t playerId) {
  const uint8_t* p = NetFindPlayer(playerId);
  return p ? UdpRecordAddress(p) : 0;
}

// Passing false also confirms an address that a join request had listed, so it no longer expires.
void PeerListAdd(uint32_t address) { PeerAppend(address, false); }

void PeerListRemove(uint32_t address) {
  const int32_t i = PeerIndex(address);
  if (i >= 0) PeerRemoveAt(i);
}

int32_t UdpPeerListCount() { return g_Udp.peerCount; }
uint32_t UdpPeerListAddress(int32_t n) { return n >= 0 && n < g_Udp.peerCount ? g_Udp.peers[n].address : 0; }
uint32_t UdpOwnAddress() { return g_Udp.ownAddress; }
uint32_t UdpQueryTarget() { return g_Udp.queryTarget; }
int32_t UdpAnswerCount() { return g_Udp.answerCount; }
bool UdpSocketIsOpen() { return g_Udp.socketOpen; }

const NetTransportOps& UdpTransportOps() {
  // The entries follow the field order of NetTransportOps; several share a signature, so the
  // compiler would not notice two of those swapped.
  static const NetTransportOps ops = {UdpOpen,    UdpClose,           UdpEnumerate,
                                      UdpHost,    UdpStopHosting,     UdpJoin,
                                      UdpSendGamePacket, UdpPoll,     UdpCloseToJoins};
  return ops;
}

/*
 * Replaces the wire with an in-process queue, so that one program can play both ends of a session.
 * Sent packets wait in the queue until a test takes them raw or has NetLoopbackTake join them into
 * messages. Replies enter through NetOnPacket, either from NetTestTransportDeliver or as
 * acknowledgements made here. The operations table connects all this to the session code; opening
 * resets the queue and the test settings, while the peer callback stays.
 */
#include "net/net_test_transport.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>

#include "net/net_message.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "net/net_transport.h"
#include "platform/core/byteorder.h"
#include "platform/core/strutil.h"

namespace {

std::deque<NetTestPacket> g_Queue;

// The map sorts pieces by index, so they join in the right order however they arrived. A count of
// 0 means that the first piece, which carries it, has not come yet.
struct PeerPartial {
  uint32_t count = 0;
  std::map<uint16_t, std::vector<uint8_t>> pieces;
};
// By message id: one machine's ids are unique among its recent messages.
std::map<uint16_t, PeerPartial> g_Partials;
std::set<uint16_t> g_Delivered;
// The same ids as in g_Delivered, oldest first, so that the set can forget by age.
std::deque<uint16_t> g_DeliveredOrder;
// Shared by all the machines played here. Clearing the transport leaves it running, and it wraps
// to 0 after 65535.
uint16_t g_PeerMessageId = 1;

// The machines a packet to `destination` reaches.
std::vector<uint32_t> Addressed(uint32_t destination) {
  if (destination != NetBroadcast) return {destination};
  std::vector<uint32_t> ids;
  for (int32_t n = 1; n <= NetGetPlayerCount(); ++n) {
    uint32_t id;
    // The id is the first four bytes of a player record.
    std::memcpy(&id, NetGetPlayer(n), 4);
    if (id != NetSessionOwnId()) ids.push_back(id);
  }
  return ids;
}

// Builds the acknowledgement as a one-piece message and feeds it in as if it had arrived from the
// peer. The 1 in the third byte is the piece count, and the last two bytes hold the acknowledged
// id, low byte first: 300 becomes 2C 01 in hex. A peer outside the table gets address 0.
void AckFrom(uint32_t peer, uint16_t messageId) {
  uint8_t message[6] = {static_cast<uint8_t>(kNetMessageAck), 0, 1, 0, 0, 0};
  cdv::WriteLE16(message + 4, messageId);
  uint8_t packet[kNetMaxPacket];
  const uint32_t size = NetBuildPacket(packet, message, sizeof message, g_PeerMessageId++, 0);
  uint32_t address = 0;
  if (const NetPlayer* p = NetPlayerById(peer)) std::memcpy(&address, p->address, 4);
  NetOnPacket(static_cast<int32_t>(peer), packet, size, address);
}

// Byte 0 must equal the payload length, and bytes 2 and 3 must match the low 16 bits of the hash.
// The hash is taken with those two bytes zeroed, hence the copy. The size test comes first because
// the later reads rely on a full header.
bool Sound(const std::vector<uint8_t>& p) {
  if (p.size() < kNetPacketHeaderSize || p.size() != p[0] + kNetPacketHeaderSize) return false;
  std::vector<uint8_t> copy = p;
  cdv::WriteLE16(&copy[2], 0);
  return static_cast<uint16_t>(Hash32(copy.data(), static_cast<uint32_t>(copy.size()))) == cdv::ReadLE16(&p[2]);
}

void MarkDelivered(uint16_t id) {
  g_Delivered.insert(id);
  g_DeliveredOrder.push_back(id);
  // Ids have 16 bits and come round again, so old ones must be forgotten or a new message would
  // pass for a repeat. The 30001st id pushes out the first.
  if (g_DeliveredOrder.size() > 30000) {
    g_Delivered.erase(g_DeliveredOrder.front());
    g_DeliveredOrder.pop_front();
  }
}

}  // namespace

void NetTestTransportSend(uint32_t destination, const uint8_t* packet, uint32_t length) {
  // The bytes are copied, so the sender may reuse its buffer at once.
  g_Queue.push_back(NetTestPacket{destination, std::vector<uint8_t>(packet, packet + length)});
}

bool NetTestTransportTake(NetTestPacket* out) {
  if (g_Queue.empty()) return false;
  *out = std::move(g_Queue.front());
  g_Queue.pop_front();
  return true;
}

size_t NetTestTransportQueued() { return g_Queue.size(); }

void NetTestTransportClear() {
  g_Queue.clear();
  g_Partials.clear();
  g_Delivered.clear();
  g_DeliveredOrder.clear();
}

// Takes packets until one completes a message worth returning. Partial messages stay in g_Partials
// between calls, so a false result loses nothing already read.
bool NetLoopbackTake(NetLoopbackMessage* out) {
  NetTestPacket p;
  while (NetTestTransportTake(&p)) {
    if (!Sound(p.bytes)) continue;
    const uint16_t id = cdv::ReadLE16(&p.bytes[4]);
    const uint16_t index = cdv::ReadLE16(&p.bytes[6]);
    const uint8_t* payload = &p.bytes[kNetPacketHeaderSize];
    const uint32_t length = p.bytes[0];
    PeerPartial& part = g_Partials[id];
    if (index == 0 && length >= kNetMessageHeaderSize) part.count = cdv::ReadLE16(payload + 2);
    part.pieces[index].assign(payload, payload + length);
    // With a count of 3 and pieces 2 and 0 present, the message waits for piece 1. A repeated
    // piece overwrites its own entry and does not raise the number.
    if (!part.count || part.pieces.size() < part.count) continue;
    std::vector<uint8_t> message;
    for (auto& piece : part.pieces) message.insert(message.end(), piece.second.begin(), piece.second.end());
    g_Partials.erase(id);
    const uint32_t type = message[0];
    const bool fresh = !g_Delivered.count(id);
    if (fresh) MarkDelivered(id);
    // Repeats are acknowledged too, since the sender may have missed the first answer; for a
    // broadcast, each other player in the table answers.
    if (NetTypeIsReliable(type))
      for (uint32_t peer : Addressed(p.destination)) AckFrom(peer, id);
    if (!fresh) continue;
    if (type == kNetMessageStatusQuery) {
      // The queried message was taken already: the peer has it.
      if (message.size() >= kNetMessageHeaderSize + 2) {
        const uint16_t asked = cdv::ReadLE16(&message[kNetMessageHeaderSize]);
        // An id that was not delivered gets no answer.
        if (g_Delivered.count(asked)) AckFrom(p.destination, asked);
      }
      continue;
    }
    if (type == kNetMessageAck || type == kNetMessageResendRequest) continue;
    out->type = type;
    out->destination = p.destination;
    out->body.assign(message.begin() + kNetMessageHeaderSize, message.end());
    return true;
  }
  return false;
}

void NetLoopbackClear() { NetTestTransportClear(); }

namespace {

struct TestTransportState {
  std::vector<NetSessionInfo> offered;
  bool refuseJoin = false;
  bool closedToJoins = false;
};
TestTransportState g_Test;
NetTestPeer g_Peer = nullptr;

// Resetting g_Test also drops offered sessions and a refusal, so tests must set these after the
// open.
int TestOpen(const char*) {
  NetTestTransportClear();
  g_Test = TestTransportState{};
  return 1;
}
// The queue stays: the tests read the farewell of a closed session.
void TestClose() {}

int TestEnumerate() {
  for (const NetSessionInfo& info : g_Test.offered) NetAddSession(&info);
  return 1;
}

// Fills the session info completely before listing it, then enters this machine in the player
// table under the same id that the info names as host. A name too long for its field is cut.
int TestHost(const char* name) {
  const uint32_t session = NetDrawId();
  const uint32_t own = NetDrawId();
  NetSessionInfo& info = NetOwnSessionInfo();
  info = NetSessionInfo{};
  std::memcpy(info.session_id, &session, 4);
  info.host_id = own;
  std::memcpy(info.host_address, &kNetTestOwnAddress, 4);
  std::snprintf(info.name, sizeof info.name, "%s", name);
  NetAddSession(&info);
  NetPlayer record;
  NetFillOwnPlayer(&record, own, kNetTestOwnAddress, 0x40 | 0x20);
  NetSetOwnPlayerId(own);
  NetAddPlayer(reinterpret_cast<const uint8_t*>(&record));
  NetSetCurrentSessionId(session);
  NetSetHostedSessionId(session);
  return 1;
}

void TestStopHosting() { NetOwnSessionInfo() = NetSessionInfo{}; }

// The id is drawn before the refusal is looked at, so a refused join uses up random draws as well
// but leaves the player table as it was.
int TestJoin(const NetSessionInfo*) {
  const uint32_t own = NetDrawId();
  if (g_Test.refuseJoin) return 0;
  NetPlayer record;
  NetFillOwnPlayer(&record, own, kNetTestOwnAddress, 0);
  NetSetOwnPlayerId(own);
  NetAddPlayer(reinterpret_cast<const uint8_t*>(&record));
  return 1;
}

void TestPoll() {
  if (g_Peer) g_Peer();
}
void TestCloseToJoins() { g_Test.closedToJoins = true; }

}  // namespace

void NetTestTransportDeliver(uint32_t address, const uint8_t* packet, uint32_t size) {
  NetOnPacket(NetPlayerByAddress(address), packet, size, address);
}
void NetTestTransportOffer(const NetSessionInfo& info) { g_Test.offered.push_back(info); }
void NetTestTransportRefuseJoin(bool refuse) { g_Test.refuseJoin = refuse; }
bool NetTestTransportClosedToJoins() { return g_Test.closedToJoins; }
void NetTestTransportSetPeer(NetTestPeer peer) { g_Peer = peer; }

// Packets go to the in-process queue; tests play the other machines from it.
const NetTransportOps& NetTestTransportOps() {
  // The entries are matched by position, so their order must follow the fields of NetTransportOps.
  // Being static, the table outlives the call and the reference stays valid.
  static const NetTransportOps ops = {TestOpen,        TestClose,     TestEnumerate, TestHost,
                                      TestStopHosting, TestJoin,      NetTestTransportSend,
                                      TestPoll,        TestCloseToJoins};
  return ops;
}

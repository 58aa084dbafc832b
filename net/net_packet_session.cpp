// The game's packet layer: its machine is the session of this program, its
// delayed packets live in the world's pool of them.
#include <cstring>

#include "net/net_message.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "scenario/settings.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"

namespace {

// Words of the settings holding the network test levels and the overlay.
constexpr int kWordStatistics = 19;
constexpr int kWordLatency = 135;
constexpr int kWordDamage = 136;
constexpr int kWordBandwidth = 140;

class SessionMachine final : public NetPacketMachine {
 public:
  uint32_t OwnId() override { return NetSessionOwnId(); }
  bool IsPlayer(uint32_t id) override { return NetFindPlayer(id) != nullptr; }
  int32_t PlayerCount() override { return NetGetPlayerCount(); }
  uint32_t PlayerId(int32_t n) override {
    uint32_t id = 0;
    if (const uint8_t* r = NetGetPlayer(n)) std::memcpy(&id, r, 4);
    return id;
  }
  void StampPlayer(uint32_t id, bool heard, uint32_t now) override { NetPlayerStamp(id, heard, now); }
  bool PlayerHeardAt(uint32_t id, uint32_t* at) override {
    const NetPlayer* p = NetPlayerById(id);
    if (p) *at = p->last_heard;
    return p != nullptr;
  }
  void Transmit(uint32_t destination, const uint8_t* packet, uint32_t length) override {
    NetTransportSend(destination, packet, length);
  }
  void Deliver(uint32_t type, int32_t sender, const uint8_t* body, uint32_t length) override {
    ReceiveMessage(type, sender, body, length, NetLayer().DeliveringSource());
  }
  void PeerGone(uint32_t id) override { NetPlayerLeft(id); }
  NetTestLevels Levels() override {
    NetTestLevels l;
    l.latency = GameSettingsWord(kWordLatency) & 0xFF;
    l.damage = GameSettingsWord(kWordDamage) & 0xFF;
    l.bandwidth = GameSettingsWord(kWordBandwidth) & 0xFF;
    l.statistics = GameSettingsWord(kWordStatistics);
    return l;
  }
  void ShowStats(const char* text) override { g_ViewNotify.UiShowBottomMessage(text, 1); }
};

}  // namespace

NetPacketLayer& NetLayer() {
  static SessionMachine machine;
  static NetPacketLayer layer(&machine, &g_DelayedPacketPool);
  return layer;
}

void NetMessagesInit() { NetLayer().NetMessagesInit(); }
void NetMessagesFree() { NetLayer().NetMessagesFree(); }

void NetSendMessage(uint32_t type, uint32_t destination, const void* body, uint32_t length) {
  if (!g_NetworkActive) return;
  NetLayer().NetSendMessage(type, destination, body, length);
}
void NetSendPacket(uint32_t destination, const uint8_t* bytes, uint32_t length, uint16_t messageId, uint16_t index) {
  NetLayer().NetSendPacket(destination, bytes, length, messageId, index);
}
void NetStoreForResend(uint32_t destination, uint16_t messageId, const uint8_t* message, uint32_t length,
                       uint32_t packetCount) {
  NetLayer().NetStoreForResend(destination, messageId, message, length, packetCount);
}
void NetReceivePacket(int32_t sender, const uint8_t* packet, uint32_t size, uint32_t source) {
  NetLayer().NetReceivePacket(sender, packet, size, source);
}
void NetOnPacket(int32_t sender, const uint8_t* packet, uint32_t size, uint32_t address) {
  NetReceivePacket(sender, packet, size, address);
}
void NetMaintenance() { NetLayer().NetMaintenance(); }
void NetAckReceived(uint32_t messageId, int32_t sender) { NetLayer().NetAckReceived(messageId, sender); }
void NetResendRequested(const uint8_t* body, uint32_t length, int32_t sender) {
  NetLayer().NetResendRequested(body, length, sender);
}
void NetSendStatusReply(uint32_t messageId, int32_t sender) { NetLayer().NetSendStatusReply(messageId, sender); }
void NetShowStats() { NetLayer().NetShowStats(); }
const NetStats& NetGetStats() { return NetLayer().Stats(); }

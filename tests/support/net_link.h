// Two packet layers joined by an in-process wire, one per machine of a
// two-player session: what one transmits waits on the wire until Carry
// hands it to the other, which may lose a share of the packets on the way
// (a seeded generator of its own, so the game's draws stay untouched).
// The clock is the null backend's; Step moves it and runs both machines'
// maintenance.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "net/net_message.h"
#include "net/net_packets.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/byteorder.h"

namespace cdv_test {

struct NetLinkMessage {
  uint32_t type;
  int32_t sender;
  std::vector<uint8_t> body;
};

struct NetLinkPacket {
  uint32_t from;
  uint32_t to;
  std::vector<uint8_t> bytes;
};

class NetLinkMachine : public NetPacketMachine {
 public:
  uint32_t own = 0, other = 0;
  bool otherGone = false;
  NetTestLevels levels;
  NetPacketLayer* layer = nullptr;
  std::deque<NetLinkPacket>* wire = nullptr;
  std::vector<NetLinkMessage> received;
  // Every packet transmitted, with the time it left.
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> transmitted;
  // Statistics overlays shown.
  std::vector<std::string> overlays;

  uint32_t OwnId() override { return own; }
  bool IsPlayer(uint32_t id) override { return id == own || (id == other && !otherGone); }
  int32_t PlayerCount() override { return otherGone ? 1 : 2; }
  uint32_t PlayerId(int32_t n) override {
    const uint32_t lo = own < other ? own : other, hi = own < other ? other : own;
    if (otherGone) return own;
    return n == 1 ? lo : hi;
  }
  void StampPlayer(uint32_t, bool, uint32_t) override {}
  void Transmit(uint32_t destination, const uint8_t* packet, uint32_t length) override {
    transmitted.emplace_back(BackendGetTicks(), std::vector<uint8_t>(packet, packet + length));
    if (destination == other || destination == NetBroadcast)
      wire->push_back(NetLinkPacket{own, other, std::vector<uint8_t>(packet, packet + length)});
  }
  void Deliver(uint32_t type, int32_t sender, const uint8_t* body, uint32_t length) override {
    switch (type) {
      case kNetMessageAck:
        if (length >= 2) layer->NetAckReceived(cdv::ReadLE16(body), sender);
        return;
      case kNetMessageResendRequest:
        layer->NetResendRequested(body, length, sender);
        return;
      case kNetMessageStatusQuery:
        if (length >= 2) layer->NetSendStatusReply(cdv::ReadLE16(body), sender);
        return;
      default:
        received.push_back(NetLinkMessage{type, sender, std::vector<uint8_t>(body, body + length)});
    }
  }
  void PeerGone(uint32_t id) override {
    if (id == other) otherGone = true;
  }
  NetTestLevels Levels() override { return levels; }
  void ShowStats(const char* text) override { overlays.emplace_back(text); }
};

class NetLink {
 public:
  static constexpr uint32_t kA = 0x10001, kB = 0x20002;
  NetLinkMachine a, b;
  NetPacketLayer layerA{&a}, layerB{&b};
  std::deque<NetLinkPacket> wire;
  // Packets lost on the way, per thousand; and any packet the filter refuses.
  uint32_t lossPerThousand = 0;
  std::function<bool(const NetLinkPacket&)> lose;
  uint64_t peakHeld = 0;
  uint64_t carried = 0, lost = 0;

  NetLink() {
    a.own = kA, a.other = kB, a.layer = &layerA, a.wire = &wire;
    b.own = kB, b.other = kA, b.layer = &layerB, b.wire = &wire;
    layerA.NetMessagesInit();
    layerB.NetMessagesInit();
  }
  NetPacketLayer& LayerOf(uint32_t id) { return id == kA ? layerA : layerB; }

  // Hands every packet on the wire to its machine, those sent on the way too.
  void Carry() {
    while (!wire.empty()) {
      NetLinkPacket p = std::move(wire.front());
      wire.pop_front();
      if ((lose && lose(p)) || Draw() % 1000 < lossPerThousand) {
        ++lost;
        continue;
      }
      ++carried;
      LayerOf(p.to).NetReceivePacket(static_cast<int32_t>(p.from), p.bytes.data(), static_cast<uint32_t>(p.bytes.size()));
      const uint64_t held = layerA.HeldBytes() + layerB.HeldBytes();
      if (held > peakHeld) peakHeld = held;
    }
  }
  // Moves the clock on and runs both machines' timers, then carries.
  void Step(uint32_t ms, bool maintainA = true, bool maintainB = true) {
    NullBackendSetTicks(BackendGetTicks() + ms);
    if (maintainA) layerA.NetMaintenance();
    if (maintainB) layerB.NetMaintenance();
    Carry();
  }

 private:
  uint64_t state_ = 0x9E3779B97F4A7C15ull;
  uint32_t Draw() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 32);
  }
};

}  // namespace cdv_test

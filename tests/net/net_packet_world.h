// A two-player session over the test transport seen from this machine (the
// host), the other machine played by hand: its packets are made here and
// handed to NetOnPacket, this machine's are taken off the transport.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/net_message.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/byteorder.h"
#include "platform/core/random.h"
#include "world/state/object_pools.h"

namespace cdv_test {

using Bytes = std::vector<uint8_t>;

// One packet taken off the transport, its header read.
struct SentPacket {
  uint32_t destination;
  uint16_t id;
  uint16_t index;
  Bytes payload;
  Bytes bytes;
  // The message type, read from packet 0.
  uint32_t Type() const { return index == 0 && !payload.empty() ? payload[0] : 0; }
};

class NetPacketWorld : public ::testing::Test {
 public:
  static constexpr uint32_t kOwn = 0x10001;
  static constexpr uint32_t kPeer = 0x20002;

 protected:
  void SetUp() override {
    CommandPoolsCreate();
    NullBackendSetTicks(100000);
    LibcRandomSeed(11);
    NetOpenLoopback(kOwn, kOwn);
    for (uint32_t id : {kOwn, kPeer}) {
      uint8_t record[kNetPlayerSize] = {};
      std::memcpy(record, &id, 4);
      NetAddPlayer(record);
    }
  }
  void TearDown() override {
    NetClose();
    CommandPoolsDestroy();
  }

 public:
  static std::vector<SentPacket> Sent() {
    std::vector<SentPacket> out;
    NetTestPacket p;
    while (NetTestTransportTake(&p)) {
      SentPacket s{p.destination, 0, 0, {}, p.bytes};
      if (p.bytes.size() >= kNetPacketHeaderSize) {
        s.id = cdv::ReadLE16(&p.bytes[4]);
        s.index = cdv::ReadLE16(&p.bytes[6]);
        s.payload.assign(p.bytes.begin() + kNetPacketHeaderSize, p.bytes.end());
      }
      out.push_back(std::move(s));
    }
    return out;
  }
  // A message as the wire holds it: header with its packet count, then the body.
  static Bytes Message(uint8_t type, const Bytes& body = {}) {
    Bytes m(kNetMessageHeaderSize + body.size(), 0);
    m[0] = type;
    cdv::WriteLE16(&m[2], static_cast<uint16_t>((body.size() + 3) / kNetMaxPayload + 1));
    std::copy(body.begin(), body.end(), m.begin() + kNetMessageHeaderSize);
    return m;
  }
  static Bytes Packet(const uint8_t* payload, uint32_t length, uint16_t id, uint16_t index) {
    Bytes p(kNetPacketHeaderSize + length);
    NetBuildPacket(p.data(), payload, length, id, index);
    return p;
  }
  static Bytes Packet(const Bytes& payload, uint16_t id, uint16_t index) {
    return Packet(payload.data(), static_cast<uint32_t>(payload.size()), id, index);
  }
  // Packet `index` of a message cut as a sender cuts it.
  static Bytes Piece(const Bytes& message, uint16_t id, uint16_t index) {
    const size_t at = static_cast<size_t>(index) * kNetMaxPayload;
    const size_t n = std::min<size_t>(kNetMaxPayload, message.size() - at);
    return Packet(message.data() + at, static_cast<uint32_t>(n), id, index);
  }
  static Bytes U16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
  static void FromPeer(const Bytes& packet, int32_t sender = static_cast<int32_t>(kPeer)) {
    NetOnPacket(sender, packet.data(), static_cast<uint32_t>(packet.size()), 0);
  }
  // Moves the clock on in steps, running the maintenance as the poll would.
  static void Advance(uint32_t ms, uint32_t step = 100) {
    for (uint32_t t = 0; t < ms; t += step) {
      NullBackendSetTicks(BackendGetTicks() + step);
      NetMaintenance();
    }
  }
  // Messages delivered from other machines.
  static uint32_t Delivered() { return NetGetStats().messages_received; }
};

}  // namespace cdv_test

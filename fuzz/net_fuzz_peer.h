// What the network fuzz targets share: made-up peers on the test transport
// and whole messages cut into packets as a real sender cuts them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_test_transport.h"
#include "platform/core/byteorder.h"

namespace fuzz_net {

// A player's made-up address on the test subnet.
inline uint32_t AddressOf(uint32_t id) { return 0x0A000000u ^ id; }

// A player record of the current version joins this machine's table.
inline void AddRecord(uint32_t id, uint32_t address) {
  NetPlayer p{};
  p.id = id;
  std::memcpy(p.address, &address, 4);
  p.program_version = 9012;
  NetAddPlayer(reinterpret_cast<const uint8_t*>(&p));
}

// A message of type with body cut into sound packets from address.
inline void Send(uint32_t address, uint16_t messageId, uint8_t type, const uint8_t* body, size_t length) {
  std::vector<uint8_t> m(4 + length);
  m[0] = type;
  const size_t count = (m.size() + kNetMaxPayload - 1) / kNetMaxPayload;
  if (count > kNetMaxMessagePackets) return;
  cdv::WriteLE16(&m[2], static_cast<uint16_t>(count));
  if (length) std::memcpy(&m[4], body, length);
  uint8_t packet[kNetMaxPacket];
  for (size_t i = 0; i < count; ++i) {
    const size_t at = i * kNetMaxPayload;
    const uint32_t n = static_cast<uint32_t>(m.size() - at < kNetMaxPayload ? m.size() - at : kNetMaxPayload);
    const uint32_t size = NetBuildPacket(packet, &m[at], n, messageId, static_cast<uint16_t>(i));
    NetTestTransportDeliver(address, packet, size);
  }
}

}  // namespace fuzz_net

// A machine that took over hosting a lobby when its host went, and a stranger
// on the network sending it join requests as "data" datagrams: whatever ids
// the stranger's records carry, it gets at most one player, at the address
// its datagrams come from.
#include <gtest/gtest.h>

#include "tests/net/transport/udp_machine.h"

namespace cdv_test {
namespace {

class UdpStrangerTest : public UdpMachine {
 protected:
  static std::vector<Bytes> JoinRequest(uint32_t id, uint32_t claimedAddress, uint16_t messageId);
};

// A join request carrying a record of that id, cut into packets as a
// machine of the session cuts it, each packet tagged "data".
std::vector<Bytes> UdpStrangerTest::JoinRequest(uint32_t id, uint32_t claimedAddress, uint16_t messageId) {
  Bytes m(4 + sizeof(NetPlayer), 0);
  m[0] = static_cast<uint8_t>(kNetMessageJoinRequest);
  const size_t count = (m.size() + kNetMaxPayload - 1) / kNetMaxPayload;
  cdv::WriteLE16(&m[2], static_cast<uint16_t>(count));
  cdv::WriteLE32(&m[4], id);
  std::memcpy(&m[8], &claimedAddress, 4);
  cdv::WriteLE32(&m[16], 9012);
  std::memcpy(&m[4 + 43], "Garbage", 7);
  std::vector<Bytes> out;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = i * kNetMaxPayload;
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(kNetMaxPayload, m.size() - at));
    uint8_t packet[kNetMaxPacket];
    const uint32_t size = NetBuildPacket(packet, &m[at], n, messageId, static_cast<uint16_t>(i));
    out.push_back(Tagged("data", Bytes(packet, packet + size)));
  }
  return out;
}

TEST_F(UdpStrangerTest, AStrangerGetsOnePlayerAtItsOwnAddress) {
  Open();
  const uint32_t own = 0x00050005, host = 0x00090009, other = 0x000A000A, session = 0x12345678;
  NetSetOwnPlayerId(own);
  NetPlayer me{};
  NetFillOwnPlayer(&me, own, kMachine, 0);
  NetAddPlayer(reinterpret_cast<const uint8_t*>(&me));
  AddPlayer(host, kPeerA);
  AddPlayer(other, kPeerC);
  NetSessionInfo info{};
  std::memcpy(info.session_id, &session, 4);
  info.host_id = host;
  std::memcpy(info.host_address, &kPeerA, 4);
  NetAddSession(&info);
  NetSetCurrentSessionId(session);
  // The host went: this machine, first in id order, hosts from now on.
  NetApplyNewHost(own);
  NetRemovePlayer(host);
  ASSERT_EQ(static_cast<int32_t>(own), NetGetHostId());

  const uint32_t stranger = Ip("10.88.0.3");
  const uint32_t ids[] = {0x80060006u, 0xC0010001u, 0xFFFE0001u, 0x00070007u, 0x00080008u};
  uint16_t messageId = 1;
  for (uint32_t id : ids)
    for (const Bytes& d : JoinRequest(id, kPeerB, messageId++)) wire.Write(stranger, kMachine, d);
  NetPoll();

  ASSERT_EQ(3, NetGetPlayerCount());
  const NetPlayer* joined = NetPlayerById(0x00070007u);
  ASSERT_NE(nullptr, joined);
  uint32_t address;
  std::memcpy(&address, joined->address, 4);
  EXPECT_EQ(stranger, address);
  EXPECT_EQ(static_cast<int32_t>(0x00070007u), UdpPlayerByAddress(stranger));
}

}  // namespace
}  // namespace cdv_test

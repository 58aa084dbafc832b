// The UDP transport's share of network play, over the in-memory wire: one
// poll's worth of game packets from the 31 other players of a full session,
// and a broadcast game packet to the 39 other addresses of a full peer list.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "net/net_message.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_records.h"
#include "net/net_session.h"
#include "net/transport/udp_memory_wire.h"
#include "net/transport/udp_transport.h"
#include "platform/backend/backend_null.h"
#include "platform/core/random.h"
#include "world/state/object_pools.h"

namespace {

// Times the UDP transport over an in-memory wire instead of real sockets. Each benchmark builds
// its own Session, which opens and hosts a network session on the wire and closes it at the end.
// The poll benchmark writes finished datagrams into the wire and times one UdpPoll; the broadcast
// one fills the peer list and times one send. The wire is filled and cleared with the timer
// paused.
constexpr uint32_t kOwn = 0x0100000Au;  // 10.0.0.1
uint32_t PeerAddress(uint32_t n) { return 0x0000000Au + ((n + 2) << 24) + ((n / 200) << 16); }

struct Session {
  UdpMemoryWire wire{kOwn};
  Session() {
    CommandPoolsCreate();
    NullBackendSetTicks(1000000);
    LibcRandomSeed(3);
    UdpSetSocketApi(&wire);
    NetOpen(kNetTransportUdp, "");
    UdpHost("CDV_Host");
  }
  ~Session() {
    // Closed while the wire is still installed; as a member, the wire outlives this body.
    NetClose();
    UdpSetSocketApi(nullptr);
    CommandPoolsDestroy();
  }
  void AddPlayers(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      uint8_t record[sizeof(NetPlayer)] = {};
      const uint32_t id = 0x10000 + i, address = PeerAddress(i);
      std::memcpy(record, &id, 4);
      std::memcpy(record + 4, &address, 4);
      NetAddPlayer(record);
    }
  }
};

void BM_UdpPollOfGamePackets(benchmark::State& state) {
  Session s;
  s.AddPlayers(31);
  // A ping: one unreliable packet.
  const uint8_t message[4] = {10, 0, 1, 0};
  std::vector<uint8_t> datagram(4 + kNetPacketHeaderSize + 4);
  std::memcpy(datagram.data(), "data", 4);
  uint16_t id = 1;
  for (auto _ : state) {
    state.PauseTiming();
    for (int32_t i = 0; i < kUdpDatagramsPerPoll; ++i) {
      NetBuildPacket(datagram.data() + 4, message, 4, id++, 0);
      s.wire.Write(PeerAddress(static_cast<uint32_t>(i) % 31), kOwn, datagram);
    }
    state.ResumeTiming();
    UdpPoll();
  }
  // Each iteration writes one poll's allowance, so leftovers would mean less work was timed than
  // the item count claims.
  if (s.wire.Pending() != 0) state.SkipWithError("datagrams were left");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kUdpDatagramsPerPoll);
}
BENCHMARK(BM_UdpPollOfGamePackets);

void BM_UdpBroadcastToFullPeerList(benchmark::State& state) {
  Session s;
  for (uint32_t i = 0; i < 39; ++i) PeerListAdd(PeerAddress(i));
  const uint8_t packet[kNetPacketHeaderSize + 40] = {40};
  for (auto _ : state) {
    UdpSendGamePacket(NetBroadcast, packet, sizeof packet);
    state.PauseTiming();
    s.wire.ClearTraffic();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 39);
}
BENCHMARK(BM_UdpBroadcastToFullPeerList);

}  // namespace

// One machine on the UDP transport over the in-memory wire, the other
// machines played by scripted peers that write datagrams laid out from the
// protocol's own tables (their encoder here, not the transport's). The
// session opens on the UDP kind; waits run the model's polling wait on the
// null backend's clock, so 5 s pass in milliseconds.
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/net_message.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_records.h"
#include "net/net_session.h"
#include "net/net_transport.h"
#include "net/transport/udp_memory_wire.h"
#include "net/transport/udp_transport.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/byteorder.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "world/state/idle_pump.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"

namespace cdv_test {

using Bytes = std::vector<uint8_t>;

inline uint32_t Ip(const char* dotted) { return inet_addr(dotted); }

// What the machine showed through the notification table.
struct UdpShown {
  std::vector<std::pair<std::string, int>> boxes;  // text, style
  std::vector<std::pair<std::string, int32_t>> status;  // text, priority (sticky ones only)
  std::vector<std::string> cleared;  // non-sticky texts
  int busy = 0, busyDepthMax = 0;
};
inline UdpShown g_UdpShown;

class UdpMachine : public ::testing::Test {
 public:
  static inline const uint32_t kMachine = Ip("10.0.0.1");
  static inline const uint32_t kPeerA = Ip("10.0.0.2");
  static inline const uint32_t kPeerB = Ip("10.0.0.3");
  static inline const uint32_t kPeerC = Ip("10.0.0.4");

 protected:
  UdpMemoryWire wire{kMachine};

  void SetUp() override {
    CommandPoolsCreate();
    NullBackendSetTicks(100000);
    LibcRandomSeed(7);
    const char* texts = "372 \"kind three\"\n382 \"kind four\"\n383 \"kind five\"\n456 \"Searching\"\n";
    g_Language = ParseLanguageText(texts, static_cast<uint32_t>(std::strlen(texts)));
    saved_ = g_ViewNotify;
    savedInput_ = g_IdlePumpInput;
    g_IdlePumpInput = nullptr;
    g_ViewNotify = kNoViewNotify;
    g_UdpShown = UdpShown{};
    g_ViewNotify.ShowMessageBox = [](const char* text, int style, int, int) {
      g_UdpShown.boxes.emplace_back(text, style);
      return 104;
    };
    g_ViewNotify.UiSetStatusText = [](const char* text, int32_t priority, int, int sticky, int32_t) {
      if (sticky)
        g_UdpShown.status.emplace_back(text, priority);
      else
        g_UdpShown.cleared.emplace_back(text);
    };
    g_ViewNotify.CursorPushBusy = [] {
      if (++g_UdpShown.busy > g_UdpShown.busyDepthMax) g_UdpShown.busyDepthMax = g_UdpShown.busy;
    };
    g_ViewNotify.CursorPopBusy = [] { --g_UdpShown.busy; };
    UdpSetSocketApi(&wire);
  }
  void TearDown() override {
    NetClose();
    UdpSetSocketApi(nullptr);
    g_ViewNotify = saved_;
    g_IdlePumpInput = savedInput_;
    FreeLanguage();
    CommandPoolsDestroy();
  }

  // Opens the session on the UDP kind.
  void Open(const char* argument = "") { ASSERT_EQ(1, NetOpen(kNetTransportUdp, argument)); }
  void Host() {
    Open();
    ASSERT_EQ(1, UdpHost("CDV_Host"));
  }

  // A player record as a peer's machine fills it (host order: it goes to
  // the table directly).
  static Bytes PlayerRecord(uint32_t id, uint32_t address) {
    Bytes r(sizeof(NetPlayer), 0);
    std::memcpy(r.data(), &id, 4);
    std::memcpy(r.data() + 4, &address, 4);
    return r;
  }
  static void AddPlayer(uint32_t id, uint32_t address) { NetAddPlayer(PlayerRecord(id, address).data()); }

  // The datagrams of the protocol, from its table.
  static Bytes Tagged(const char* tag, const Bytes& body = {}) {
    Bytes d(4 + body.size());
    std::memcpy(d.data(), tag, 4);
    std::copy(body.begin(), body.end(), d.begin() + 4);
    return d;
  }
  // "srvr": session id as stored, host id and player count little-endian,
  // host address as stored, the name in 31 bytes.
  static Bytes Answer(uint32_t sessionId, uint32_t hostId, uint32_t hostAddress, uint32_t players,
                      const char* name) {
    Bytes b(47, 0);
    std::memcpy(&b[0], &sessionId, 4);
    cdv::WriteLE32(&b[4], hostId);
    std::memcpy(&b[8], &hostAddress, 4);
    cdv::WriteLE32(&b[12], players);
    std::memcpy(&b[16], name, std::min<size_t>(std::strlen(name), 31));
    return Tagged("srvr", b);
  }
  // "srja": the count little-endian, then 40 addresses as stored.
  static Bytes Accept(const std::vector<uint32_t>& addresses, uint32_t count = ~0u) {
    Bytes b(4 + 160, 0);
    cdv::WriteLE32(&b[0], count == ~0u ? static_cast<uint32_t>(addresses.size()) : count);
    for (size_t i = 0; i < addresses.size() && i < 40; ++i) std::memcpy(&b[4 + 4 * i], &addresses[i], 4);
    return Tagged("srja", b);
  }

  // The datagrams the machine sent to an address, as tag and size.
  std::vector<std::string> SentTo(uint32_t address) const {
    std::vector<std::string> out;
    for (const UdpDatagram& d : wire.Sent())
      if (d.to == address)
        out.push_back(std::string(d.bytes.begin(), d.bytes.begin() + (d.bytes.size() < 4 ? d.bytes.size() : 4)) +
                      "/" + std::to_string(d.bytes.size()));
    return out;
  }
  std::vector<uint32_t> PeerList() const {
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < UdpPeerListCount(); ++i) out.push_back(UdpPeerListAddress(i));
    return out;
  }

 private:
  ViewNotify saved_{};
  IdlePoll savedInput_ = nullptr;
};

}  // namespace cdv_test

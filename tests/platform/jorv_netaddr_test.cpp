/*
 * Tests how the local IPv4 address is chosen: from a list of interfaces, from a host name, or from
 * the ipaddress key in the configuration. Results are in network byte order, as inet_addr gives
 * them, and INADDR_NONE means that no address was found. The interface cases run on lists built by
 * hand, so they do not depend on the machine, while the last test compares against whatever the
 * machine reports.
 */
#include "platform/port/jorv_netaddr.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/port/jorv_config.h"

namespace {

// An interface list as getifaddrs gives it; an empty address text stands for
// an interface without an address, "v6" for one of another family.
class InterfaceList {
 public:
  InterfaceList(std::initializer_list<std::pair<const char*, const char*>> entries) {
    for (const auto& e : entries) {
      // A deque does not move its elements when it grows at the end, so the pointers taken here
      // and below stay valid. They refer to this object's own members, so a copy would still point
      // into the first list.
      nodes_.emplace_back();
      ifaddrs& n = nodes_.back();
      std::memset(&n, 0, sizeof n);
      n.ifa_name = const_cast<char*>(e.first);
      std::string text = e.second;
      if (text == "v6") {
        sockaddr_in6& s6 = v6_.emplace_back();
        std::memset(&s6, 0, sizeof s6);
        s6.sin6_family = AF_INET6;
        n.ifa_addr = reinterpret_cast<sockaddr*>(&s6);
      } else if (!text.empty()) {
        sockaddr_in& s = v4_.emplace_back();
        std::memset(&s, 0, sizeof s);
        s.sin_family = AF_INET;
        inet_pton(AF_INET, e.second, &s.sin_addr);
        n.ifa_addr = reinterpret_cast<sockaddr*>(&s);
      }
    }
    // Written as i + 1 < size because size is unsigned: size - 1 would wrap around for an empty
    // list. The last node keeps the null link from memset.
    for (size_t i = 0; i + 1 < nodes_.size(); ++i) nodes_[i].ifa_next = &nodes_[i + 1];
  }
  const ifaddrs* head() const { return nodes_.empty() ? nullptr : &nodes_.front(); }

 private:
  std::deque<ifaddrs> nodes_;
  std::deque<sockaddr_in> v4_;
  std::deque<sockaddr_in6> v6_;
};

TEST(NetAddrTest, InterfaceListGivesTheFirstAddressThatIsNotLoopback) {
  struct Case {
    InterfaceList list;
    uint32_t want;
  } cases[] = {
      {{{"lo", "127.0.0.1"}, {"eth0", "192.168.1.2"}}, inet_addr("192.168.1.2")},
      {{{"lo", "127.0.0.1"}}, INADDR_NONE},
      {{{"lo", "127.0.0.1"}, {"lo:1", "127.0.0.2"}}, INADDR_NONE},
      {{{"tun0", ""}, {"eth0", "v6"}, {"eth1", "0.0.0.0"}, {"eth2", "10.1.2.3"}, {"eth3", "10.9.9.9"}},
       inet_addr("10.1.2.3")},
      // Only 127.0.0.x is taken for loopback.
      {{{"lo", "127.0.1.1"}}, inet_addr("127.0.1.1")},
      {{}, INADDR_NONE},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    EXPECT_EQ(cases[i].want, jorv_ip_from_interfaces(cases[i].list.head())) << "case " << i;
}

TEST(NetAddrTest, HostNameMayBeADottedAddressAndLoopbackCounts) {
  EXPECT_EQ(inet_addr("127.0.0.1"), jorv_ip_from_host_name("localhost"));  // from the host table
  EXPECT_EQ(inet_addr("127.0.0.1"), jorv_ip_from_host_name("127.0.0.1"));
  EXPECT_EQ(inet_addr("10.20.30.40"), jorv_ip_from_host_name("10.20.30.40"));
  EXPECT_EQ(INADDR_NONE, jorv_ip_from_host_name("no-such-host.invalid"));
}

TEST(NetAddrTest, ConfiguredAddressWinsAndNoneIsEmpty) {
  jorv_remove_config("ipaddress");
  // Found without the key, this is the answer that a null or unreadable setting has to fall back
  // to.
  uint32_t found = jorv_local_ip_address();
  jorv_insertconfig("ipaddress", "10.0.0.5");
  EXPECT_EQ(inet_addr("10.0.0.5"), jorv_local_ip_address());
  jorv_insertconfig("ipaddress", nullptr);
  EXPECT_EQ(found, jorv_local_ip_address());
  jorv_insertconfig("ipaddress", "not an address");
  EXPECT_EQ(found, jorv_local_ip_address());
  jorv_remove_config("ipaddress");
}

}  // namespace

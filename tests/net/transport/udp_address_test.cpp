// The machine's own address: a loopback answer of the host name gives way to
// the interface list's address, a set "ipaddress" never does.
#include "net/transport/udp_address.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "net/transport/udp_socket.h"
#include "platform/port/jorv_config.h"
#include "platform/port/jorv_netaddr.h"

namespace {

uint32_t g_Interface = kUdpNoAddress;
int g_InterfaceAsked = 0;
uint32_t Interfaces() {
  ++g_InterfaceAsked;
  return g_Interface;
}

TEST(UdpAddressTest, LoopbackAnswerGivesWayToTheInterfaceListUnlessSet) {
  struct Case {
    const char* answer;     // what the porting library found
    bool configured;        // "ipaddress" gave it
    const char* interface;  // the interface list's first address; null: none but loopback
    const char* want;
  } cases[] = {
      {"127.0.0.1", false, nullptr, "127.0.0.1"},
      {"127.0.1.1", false, nullptr, "127.0.1.1"},
      {"127.0.0.1", false, "192.168.1.5", "192.168.1.5"},
      {"127.0.1.1", false, "192.168.1.5", "192.168.1.5"},
      {"10.0.0.5", true, nullptr, "10.0.0.5"},
      {"127.0.0.1", true, "192.168.1.5", "127.0.0.1"},
      {"127.0.1.1", true, nullptr, "127.0.1.1"},
      {"192.168.1.9", false, "192.168.1.5", "192.168.1.9"},
  };
  for (const Case& c : cases) {
    g_Interface = c.interface ? inet_addr(c.interface) : kUdpNoAddress;
    g_InterfaceAsked = 0;
    EXPECT_EQ(inet_addr(c.want), UdpChooseOwnAddress(inet_addr(c.answer), c.configured, Interfaces))
        << c.answer << (c.configured ? " set" : "") << " / " << (c.interface ? c.interface : "none");
    EXPECT_EQ(c.configured || std::string(c.answer).rfind("127.", 0) != 0 ? 0 : 1, g_InterfaceAsked) << c.answer;
  }
  EXPECT_EQ(kUdpNoAddress, UdpChooseOwnAddress(kUdpNoAddress, false, Interfaces));
}

TEST(UdpAddressTest, SetAddressIsTakenAsItStands) {
  for (const char* set : {"127.0.0.1", "127.0.1.1", "10.0.0.5"}) {
    jorv_insertconfig("ipaddress", set);
    EXPECT_EQ(inet_addr(set), UdpFindOwnAddress()) << set;
  }
  jorv_remove_config("ipaddress");
  // Unset, on this machine: a loopback answer (the host name listed as
  // 127.0.0.1 here) gives way to the interface list's address when there is one.
  const uint32_t answer = jorv_local_ip_address(), other = jorv_ip_from_ifconfig();
  const uint32_t want = UdpIsLoopback(answer) && other != kUdpNoAddress ? other : answer;
  EXPECT_EQ(want, UdpFindOwnAddress());
}

}  // namespace

/*
 * Decides which IPv4 address this machine uses as its own, with the choice kept apart from the
 * system lookups so that it can run on given values.
 */
#include "net/transport/udp_address.h"

#include <arpa/inet.h>

#include "net/transport/udp_socket.h"
#include "platform/port/jorv_config.h"
#include "platform/port/jorv_netaddr.h"

bool UdpIsLoopback(uint32_t address) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&address);
  return b[0] == 127;
}

uint32_t UdpChooseOwnAddress(uint32_t answer, bool configured, uint32_t (*interfaces)()) {
  if (answer == kUdpNoAddress || configured || !UdpIsLoopback(answer)) return answer;
  const uint32_t other = interfaces();
  return other == kUdpNoAddress || UdpIsLoopback(other) ? answer : other;
}

uint32_t UdpFindOwnAddress() {
  const char* set = jorv_get_config("ipaddress");
  // Text that does not parse counts as not configured.
  const bool configured = set && *set && inet_addr(set) != INADDR_NONE;
  return UdpChooseOwnAddress(jorv_local_ip_address(), configured, jorv_ip_from_ifconfig);
}

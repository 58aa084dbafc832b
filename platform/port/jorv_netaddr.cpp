/*
 * Finds an IPv4 address for this machine by asking several sources in turn. Addresses stay in
 * network byte order throughout, and INADDR_NONE is the one sign of failure: each source hands it
 * back so that jorv_local_ip_address can go on to the next. Unreadable configured text is
 * therefore skipped, not reported.
 */
#include "platform/port/jorv_netaddr.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>

#include "platform/port/jorv_config.h"

uint32_t jorv_ip_from_host_name(const char* name) {
  if (hostent* h = gethostbyname(name)) {
    if (h->h_addrtype == AF_INET && h->h_length == 4 && h->h_addr_list[0]) {
      uint32_t a;
      std::memcpy(&a, h->h_addr_list[0], 4);
      return a;
    }
  }
  return inet_addr(name);
}

uint32_t jorv_ip_from_interfaces(const ifaddrs* list) {
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    in_addr addr;
    std::memcpy(&addr, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, sizeof addr);
    char text[INET_ADDRSTRLEN];
    if (!inet_ntop(AF_INET, &addr, text, sizeof text)) continue;
    if (std::strncmp(text, "127.0.0", 7) == 0 || std::strncmp(text, "0.0.0.0", 7) == 0) continue;
    uint32_t a = inet_addr(text);
    if (a != INADDR_NONE) return a;
  }
  return INADDR_NONE;
}

uint32_t jorv_ip_from_ifconfig() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return INADDR_NONE;
  uint32_t a = jorv_ip_from_interfaces(list);
  freeifaddrs(list);
  return a;
}

uint32_t jorv_local_ip_address() {
  const char* configured = jorv_get_config("ipaddress");
  if (configured && *configured) {
    uint32_t a = inet_addr(configured);
    if (a != INADDR_NONE) return a;
  }
  char name[65];
  if (gethostname(name, 64) == 0) {
    // gethostname may leave a name that it had to cut without a terminator, so it gets 64 of the
    // 65 bytes and the last one closes the string.
    name[64] = 0;
    uint32_t a = jorv_ip_from_host_name(name);
    if (a != INADDR_NONE) return a;
  }
  return jorv_ip_from_ifconfig();
}

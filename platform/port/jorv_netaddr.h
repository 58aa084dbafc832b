// The machine's own IPv4 address for network play.
#pragma once
#include <cstdint>

struct ifaddrs;

// In network byte order, as inet_addr gives it; INADDR_NONE when none was
// found. The configured "ipaddress" wins, then the host name, then the
// interface list.
uint32_t jorv_local_ip_address();
// The first interface address that is not loopback or unset.
uint32_t jorv_ip_from_ifconfig();
uint32_t jorv_ip_from_interfaces(const ifaddrs* list);
// The first address the host table or resolver gives for the name, else the
// name itself read as a dotted address.
uint32_t jorv_ip_from_host_name(const char* name);

// The machine's own address for network play.
#pragma once
#include <cstdint>

// The porting library's answer (jorv_local_ip_address: a set "ipaddress",
// then the host name, then the interface list), except that a loopback
// answer gives way to the interface list's address: a host name listed with
// a loopback address (Debian lists it as 127.0.1.1) would never match the
// source of this machine's datagrams on the other machines, which would then
// take its packets for a stranger's. A set "ipaddress" is taken as it stands.
// kUdpNoAddress when there is none.
uint32_t UdpFindOwnAddress();

// The choice itself: answer is the porting library's, configured says the
// "ipaddress" setting gave it, interfaces is asked only for a loopback answer
// (none there keeps the answer: a machine alone still plays over loopback).
uint32_t UdpChooseOwnAddress(uint32_t answer, bool configured, uint32_t (*interfaces)());

// In 127.0.0.0/8.
bool UdpIsLoopback(uint32_t address);

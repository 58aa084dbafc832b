// The nine operations every transport kind offers the session and packet
// layers. The session layer switches on the open kind through this table; a
// kind with no entry does nothing and reports 0.
#pragma once
#include <cstdint>

#include "net/net_records.h"

struct NetTransportOps {
  int (*open)(const char* argument);  // 1 on success
  void (*close)();
  int (*enumerate)();  // 1 when the search ran
  int (*host)(const char* name);
  void (*stopHosting)();
  int (*join)(const NetSessionInfo* session);
  void (*send)(uint32_t destination, const uint8_t* packet, uint32_t length);
  void (*poll)();
  void (*closeToJoins)();
};

// The operations of a kind (0 none, 1 the in-process test transport, 2 UDP,
// 3-5 kinds without a backend); kinds outside 0..5 get the do-nothing set.
// Every pointer of the returned set is filled.
const NetTransportOps& NetTransportOpsFor(int32_t kind);

// Each kind's own set, defined beside its code.
const NetTransportOps& NetTestTransportOps();
const NetTransportOps& UdpTransportOps();
// Kinds 3, 4 and 5: opening always fails with the kind's message.
const NetTransportOps& NullTransportOps(int32_t kind);

// No transport opens a network session yet, so the network flag stays 0 until
// network play is written.
#include "net/net_session.h"

#include "platform/core/pool.h"

uint32_t g_NetworkActive = 0;

bool NetworkPlayOpen() { return g_NetworkActive != 0; }

// Nothing to poll until transports exist.
void NetPoll() {}
void NetClose() { g_NetworkActive = 0; }
void NetPingAll() {}
void NetSendSynchRecord() {}

// Least form until network play is built: no session is ever open.
#include "net/net_session.h"

uint32_t g_NetworkActive = 0;

// Nothing to poll until transports exist.
void NetPoll() {}
void NetClose() { g_NetworkActive = 0; }

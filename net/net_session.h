// State of a network session on this machine.
#pragma once
#include <cstdint>

// Set to 1 when a network transport opens (hosting or joining) and cleared when
// the session closes. Lowest-free-first record pools read it so that every peer
// gives a new object the same id.
extern uint32_t g_NetworkActive;

// Network housekeeping, at most every 100 ms.
void NetPoll();
// Leaves network play and frees its state.
void NetClose();
// Every 5000 ms stamps the players' ping times and broadcasts a ping.
void NetPingAll();
// Called at every day end: sends the synchronisation record when one is due.
void NetSendSynchRecord();

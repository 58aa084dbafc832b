// State of a network session on this machine: who it is, who hosts.
#pragma once
#include <cstdint>

#include "net/net_records.h"

// Set to 1 when a network transport opens (hosting or joining) and cleared when
// the session closes. Lowest-free-first record pools read it so that every peer
// gives a new object the same id.
extern uint32_t g_NetworkActive;

// Non-zero while this machine hosts the game.
uint32_t NetIsHost();
// The host's player id: that of the current session's entry when this
// machine is in a listed session, else the one set at open; -1 while there is
// none.
int32_t NetGetHostId();
// This machine's player id; 0 outside a session.
uint32_t NetSessionOwnId();

// Transport kinds: none, the in-process test transport (never offered to
// players), UDP.
constexpr int32_t kNetTransportNone = 0;
constexpr int32_t kNetTransportTest = 1;
constexpr int32_t kNetTransportUdp = 2;
int32_t NetGetTransportKind();
// The open kind's send of one packet; a kind without a send does nothing.
void NetTransportSend(uint32_t destination, const uint8_t* packet, uint32_t length);
// The sticky status text of network progress (priority 999).
void NetShowStatus(const char* text);

// Opens a session over the in-process test transport (net_test_transport.h):
// this machine is ownId and ownId == hostId makes it the host. Until the UDP
// transport exists it is how a session is opened; tests play the other
// machines through the transport's queue. 1 on success.
int NetOpenLoopback(uint32_t ownId, uint32_t hostId);
// Opens a session on a transport kind (net_transport.h); 1 on success, 0
// with no session open when the transport refuses.
int32_t NetOpen(int32_t kind, const char* argument);
// Empties the session list and lets the transport fill it.
int32_t NetEnumerate();
// The sessions found on the network (1-based, in finding order; null outside
// 1..count).
int32_t NetGetSessionCount();
NetSessionInfo* NetGetSession(int32_t n);
void NetAddSession(const NetSessionInfo* info);

// What transports set and fill when they host or join.
// A player or session id: (RandomRangeLibc(1, 32000) << 16) + another draw.
uint32_t NetDrawId();
// This machine's record: id, address, versions 9001 and 9012, installation
// id, memory, the flags and the identity bytes of the settings.
void NetFillOwnPlayer(NetPlayer* out, uint32_t id, uint32_t address, uint8_t flags);
void NetSetOwnPlayerId(uint32_t id);
void NetSetCurrentSessionId(uint32_t id);
uint32_t NetCurrentSessionId();
void NetSetHostedSessionId(uint32_t id);
// The hosting machine's own session info (answered to queries).
NetSessionInfo& NetOwnSessionInfo();

// Makes a player the host; when it is this machine, its next batch announces
// a longer horizon.
void NetApplyNewHost(uint32_t id);
// Network housekeeping, at most every 100 ms.
void NetPoll();
// Leaves network play and frees its state.
void NetClose();
// Every 5000 ms stamps the players' ping times and broadcasts a ping.
void NetPingAll();
// Called at every day end: sends the synchronisation record when one is due.
void NetSendSynchRecord();

// The network session on this machine: the open transport kind, the sessions
// found on the network, who this machine is and who hosts, and the liveness
// timers that find silent players. The player table is net_players.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "net/net_records.h"
#include "world/state/net_queries.h"

// Set to 1 when a network transport opens (hosting or joining) and cleared when
// the session closes. Lowest-free-first record pools read it so that every peer
// gives a new object the same id.
extern uint32_t g_NetworkActive;

// Transport kinds: none, the in-process test transport (never offered to
// players), UDP, and three kinds without a backend.
constexpr int32_t kNetTransportNone = 0;
constexpr int32_t kNetTransportTest = 1;
constexpr int32_t kNetTransportUdp = 2;

// Liveness times of the poll, in ms.
constexpr uint32_t kNetKeepAliveMs = 10000;
constexpr uint32_t kNetProbeAfterMs = 23000;
constexpr uint32_t kNetProbeEveryMs = 5000;
constexpr uint32_t kNetDropAfterMs = 90000;
constexpr uint32_t kNetGraceMs = 45000;
constexpr uint32_t kNetPingEveryMs = 5000;
constexpr uint32_t kNetJoinTryMs = 5000;
constexpr int kNetJoinTries = 7;
// In the lobby, a join from a player's address under a new id replaces that
// player once it has been silent this long: the program that had the
// address is gone (it crashed, and the machine runs it again). A live
// machine pings every 5 s, acknowledges the host's batches every second and
// never lets 10 s pass without sending to its host (the keep-alive), so 10 s
// of silence is two missed pings and a missed keep-alive; a live player is
// never taken for gone, and a restarted one waits far less than the 90 s
// drop. Machines that do not host judge with half of it (they hear a player
// only through its pings), so that their view never refuses what the host
// took.
constexpr uint32_t kNetReplaceSilentMs = 2 * kNetPingEveryMs;
// The player table never holds more (the transport answers no more joins).
constexpr int32_t kNetMaxPlayers = 32;

// This machine's player id; 0 outside a session.
uint32_t NetSessionOwnId();
int32_t NetGetTransportKind();
int32_t NetGetSessionCount();
// Session n of the list (1-based, in finding order); null outside 1..count.
NetSessionInfo* NetGetSession(int32_t n);
// The dotted text of this machine's address, at most size - 1 characters.
void NetGetOwnAddressText(char* buffer, size_t size);

// Session operations; with no transport open each does nothing and reports 0.
// Opens a session on a transport kind; 1 on success (then g_NetworkActive).
int32_t NetOpen(int32_t kind, const char* argument);
// Empties the session list and lets the transport fill it.
int32_t NetEnumerate();
int32_t NetHost(const char* name);
void NetStopHosting();
void NetCloseToJoins();
// Joins the listed session with that id: the transport's join, then message
// 5 up to 7 times, each followed by 5 s of frame ticks waiting for the host's
// reply. 1 when the host answered; else text 381 in a box and 0.
int32_t NetJoin(uint32_t sessionId);
void NetAddSession(const NetSessionInfo* info);
// Tells every machine the new host (message 9), then makes it the host here.
void NetAnnounceNewHost(uint32_t id);
// Makes a player the host: its entry in the current session, fresh liveness
// times for everyone; when it is this machine, it hosts from now on (its next
// batch announces a longer horizon; on the set-up screen the start control
// is enabled).
void NetApplyNewHost(uint32_t id);
// The other players count as heard 45 s from now (a long load is no silence).
void NetGracePeers();

// The send operation of the open kind; a kind without one does nothing.
void NetTransportSend(uint32_t destination, const uint8_t* packet, uint32_t length);
// The sticky status text of network progress (priority 999).
void NetShowStatus(const char* text);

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
// While NetJoin waits for the reply of the session's host: that host's
// address; the reply is taken from it alone.
bool NetJoinAwaitsReplyFrom(uint32_t address);
// Message 6 arrived and was taken: ends the wait of NetJoin.
void NetSetJoinAccepted();

// Opens a session over the in-process test transport (net_test_transport.h)
// with this machine as ownId and hostId hosting, in one listed session; tests
// play the other machines through the transport. 1 on success.
int NetOpenLoopback(uint32_t ownId, uint32_t hostId);

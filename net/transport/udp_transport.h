// The UDP transport (kind 2): game packets as "data" datagrams on port 7242,
// and the small datagram protocol that finds sessions ("srvq" asks, "srvr"
// answers) and joins them ("srvj" asks, "srja" accepts with the session's
// addresses, "srjf" refuses). Main thread only; the socket is read only by
// UdpPoll, which runs inside the network poll, also while UdpEnumerate and
// UdpJoin wait.
//
// A datagram is a stranger's input: answers count only while this machine
// asked for them and from the address it asked, each tag only at its exact
// size, and a poll reads a bounded number of datagrams.
#pragma once
#include <cstdint>

#include "net/net_records.h"

class UdpSocketApi;

constexpr uint32_t kUdpTagSize = 4;
constexpr uint32_t kUdpDatagramBuffer = 1500;
constexpr int32_t kUdpPeerListSize = 40;
constexpr int32_t kUdpAnswerTableSize = 32;
// A host answers queries and accepts joins while it has fewer players.
constexpr int32_t kUdpSessionPlayers = 32;
constexpr uint32_t kUdpAnswerSize = kUdpTagSize + sizeof(NetSessionInfo);                  // "srvr": 51
constexpr uint32_t kUdpAcceptSize = kUdpTagSize + 4 + 4 * kUdpPeerListSize;                // "srja": 168
constexpr uint32_t kUdpEnumerateMs = 5000;
constexpr uint32_t kUdpEnumerateStepMs = 500;
constexpr uint32_t kUdpJoinMs = 3000;
// An address a join request put into the peer list leaves it again when no
// player has it by then, so that strangers cannot fill the list.
constexpr uint32_t kUdpUnjoinedExpiryMs = 45000;
// Datagrams one poll reads; the rest wait for the next poll.
constexpr int32_t kUdpDatagramsPerPoll = 256;

// The socket layer in use; null puts the system's sockets back. Only while
// the socket is closed.
void UdpSetSocketApi(UdpSocketApi* api);

// Opens the socket (UdpOpenSocket) and takes the argument as query target.
int UdpOpen(const char* argument);
void UdpClose();
// Clears the peer list; opens and binds the socket unless it is open. Each
// failure shows its message box; 1 on success.
int UdpOpenSocket();
void UdpCloseSocket();
// A non-empty dotted IPv4 address becomes the query target; anything else
// leaves it at the broadcast address.
void UdpSetQueryTarget(const char* text);
// Asks for sessions and waits for answers (5 s; to a single address, until
// its answer); the answers join the session list in arrival order. 1.
int UdpEnumerate();
// Hosts a new session of that name: this machine's player and session
// records, open to joins. 1.
int UdpHost(const char* name);
void UdpStopHosting();
// This machine took the session over from its departed host: from now on it
// answers searches and join requests for it, as the host at this machine's
// address (written into the session's entry), under the session's own id
// and name. Still closed to joins once the game started.
void UdpTakeOverHosting(NetSessionInfo* session, uint32_t ownId);
// Asks the session's host for a place and waits 3 s for the answer; on
// acceptance this machine's player record joins the table. 1/0.
int UdpJoin(const NetSessionInfo* session);
// One game packet to a player, or to every address of the peer list but this
// machine's own for NetBroadcast.
void UdpSendGamePacket(uint32_t destination, const uint8_t* packet, uint32_t length);
// Reads and handles the pending datagrams (at most kUdpDatagramsPerPoll).
void UdpPoll();
// The game started: queries go unanswered and join requests are refused.
void UdpCloseToJoins();
// One datagram: the 4-letter tag, then length bytes of body. False when the
// socket is closed, the datagram would not fit a receiver's buffer, or the
// send failed (the first failure is reported).
bool UdpSend(uint32_t address, const char* tag, const void* body, uint32_t length);
// The first player with that address, -1 when none; a player's address, 0
// when there is no such player.
int32_t UdpPlayerByAddress(uint32_t address);
uint32_t UdpAddressOfPlayer(uint32_t playerId);
// The address field of a player record.
uint32_t UdpRecordAddress(const uint8_t* playerRecord);
// Appends an address unless listed (nothing when the list is full); removes
// one, moving the later entries up.
void PeerListAdd(uint32_t address);
void PeerListRemove(uint32_t address);

// What tests look at.
int32_t UdpPeerListCount();
uint32_t UdpPeerListAddress(int32_t n);  // 0-based
uint32_t UdpOwnAddress();
uint32_t UdpQueryTarget();
// Session answers stored by the current or last enumeration.
int32_t UdpAnswerCount();
bool UdpSocketIsOpen();

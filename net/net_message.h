// Messages between the machines of a session.
#pragma once
#include <cstdint>
#include <vector>

#include "net/net_test_transport.h"

// Destination meaning every other machine of the session.
constexpr uint32_t NetBroadcast = 0x7FFFFFCF;

// The message types (1..3, the delivery layer's own, are in net_packets.h).
constexpr uint32_t kNetMessageChat = 4;
constexpr uint32_t kNetMessageJoinRequest = 5;
constexpr uint32_t kNetMessageJoinReply = 6;
constexpr uint32_t kNetMessageCommand = 7;  // one game command, client to host
constexpr uint32_t kNetMessageBatch = 8;    // a command batch, host to all
constexpr uint32_t kNetMessageNewHost = 9;
constexpr uint32_t kNetMessagePing = 10;
constexpr uint32_t kNetMessagePingAnswer = 11;
constexpr uint32_t kNetMessageLeaving = 12;
constexpr uint32_t kNetMessageKeepAlive = 13;
constexpr uint32_t kNetMessageAreYouThere = 14;
constexpr uint32_t kNetMessageSynchRecord = 15;
constexpr uint32_t kNetMessageFile = 16;
constexpr uint32_t kNetMessageBarrierMark = 17;
constexpr uint32_t kNetMessageFileReceived = 18;
constexpr uint32_t kNetMessageBarrierQuery = 19;

// Join reply: batch number, session info, count, then the records.
constexpr uint32_t kNetJoinReplyFixed = 4 + 47 + 4;

// Sends a message to one player or to NetBroadcast, in packets over the open
// transport (net_packets.h); nothing is sent outside a session.
void NetSendMessage(uint32_t type, uint32_t destination, const void* body, uint32_t length);

// Acts on one complete message from sender (-1: an address of no player),
// which came from address (0 when delivered inside this machine). A message
// is a stranger's input: a body of the wrong length, a join from a player's
// address for another id, a reply nobody asked for or a host change nobody
// may make is dropped, and logged once per sender. Game commands are taken
// only by the host and only when their sender may send them; batches only
// from the host. The synch record, file and barrier types (15..19) are left
// to the session set-up and ignored here.
void ReceiveMessage(uint32_t type, int32_t sender, const uint8_t* body, uint32_t length, uint32_t address = 0);
// Forgets which senders were logged (a new session starts).
void NetMessageLogClear();

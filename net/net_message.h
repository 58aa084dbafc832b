// Messages between the machines of a session.
#pragma once
#include <cstdint>
#include <vector>

#include "net/net_test_transport.h"
#include "world/state/net_queries.h"

// The message types (1..3, the delivery layer's own, are in net_packets.h).
constexpr uint32_t kNetMessageChat = 4;
constexpr uint32_t kNetMessageJoinRequest = 5;
constexpr uint32_t kNetMessageJoinReply = 6;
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

// Joins from a player's address under a new id, in the lobby (see
// kNetReplaceSilentMs), wait here until that player is gone: the host drops
// it as a time-out would (at once with two players, else through game
// command 1, which every machine runs at the same point). Its removal adds
// the waiting player on every machine that holds the join, at that same
// point (NetRemovePlayer calls NetAdmitReplacementOf), and the host answers
// it as any joiner at its next poll (NetAdmitReplacements). A join not
// admitted within a whole join's tries (the joiner has given up) is
// forgotten, and so is every one once a game runs.
void NetAdmitReplacementOf(uint32_t old);
void NetAdmitReplacements();

// Forgets which senders were logged and the early batches kept (a new
// session starts).
void NetMessageLogClear();

// Batches from the player that would take over hosting, heard while another
// player still hosts here: the successor may learn of its host's departure
// first and send its first batches (with the departure in them) before this
// machine hears of it. Kept (as many as batches held out of order) until
// this machine takes that player as host, which runs them in order; dropped
// on any other change or a new session.
void NetKeepEarlyBatch(int32_t sender, const uint8_t* batch, uint32_t length);
void NetRunEarlyBatches(uint32_t newHost);
constexpr size_t kNetEarlyBatchBytesKept = 16u << 20;

// Messages between the machines of a session.
#pragma once
#include <cstdint>
#include <vector>

#include "net/net_test_transport.h"

// Destination meaning every other machine of the session.
constexpr uint32_t NetBroadcast = 0x7FFFFFCF;

// Message types of the lock-step.
constexpr uint32_t kNetMessageCommand = 7;  // one game command, client to host
constexpr uint32_t kNetMessageBatch = 8;    // a command batch, host to all

// Sends a message to one player or to NetBroadcast, in packets over the open
// transport (net_packets.h); nothing is sent outside a session.
void NetSendMessage(uint32_t type, uint32_t destination, const void* body, uint32_t length);

// Acts on one complete message from sender (-1: an address of no player).
// Acks, resend requests and status queries go to the delivery layer. Game
// commands are taken only by the host and only when their sender may send
// them; batches only from the host. The other types wait for the session's
// own code and are ignored.
void ReceiveMessage(uint32_t type, int32_t sender, const uint8_t* body, uint32_t length);

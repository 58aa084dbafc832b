// The in-process transport of the tests, never offered to players (kind 1):
// a session opened on it (NetOpen, or NetOpenLoopback) hands its packets to a
// queue, and the tests play the other machines by taking them (whole packets,
// or messages reassembled as a peer would, which the peer also acknowledges)
// and by giving packets to NetTestTransportDeliver. Hosting and joining do
// what the UDP transport does without a wire: a drawn session and player id,
// this machine's record in the table; the enumeration lists the sessions the
// test offered.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct NetTestPacket {
  uint32_t destination = 0;
  std::vector<uint8_t> bytes;
};

// The transport's send operation.
void NetTestTransportSend(uint32_t destination, const uint8_t* packet, uint32_t length);
// Takes the oldest packet sent; false when none waits.
bool NetTestTransportTake(NetTestPacket* out);
size_t NetTestTransportQueued();
void NetTestTransportClear();

struct NetSessionInfo;
// The address this machine has on the test transport.
constexpr uint32_t kNetTestOwnAddress = 0x0100007F;
// A packet arriving from an address: the sender is the player holding that
// address, -1 when none does, as the UDP transport finds it.
void NetTestTransportDeliver(uint32_t address, const uint8_t* packet, uint32_t size);
// Sessions the next enumerations find, in this order (cleared by open).
void NetTestTransportOffer(const NetSessionInfo& info);
// Makes the transport's join fail (the host refused), or succeed again.
void NetTestTransportRefuseJoin(bool refuse);
// Set by the close-to-joins operation.
bool NetTestTransportClosedToJoins();
// Runs on every transport poll: the other machines' turn to read what was
// sent and answer. Null: nothing. Kept across sessions until changed.
using NetTestPeer = void (*)();
void NetTestTransportSetPeer(NetTestPeer peer);

// A message sent over the test transport, as the other machines get it.
struct NetLoopbackMessage {
  uint32_t type = 0;
  uint32_t destination = 0;
  std::vector<uint8_t> body;
};
// Reassembles the queued packets into the next message, in the order sent,
// as the addressed machines would: damaged packets and repeats are dropped,
// reliable messages are acknowledged by every machine addressed, and the
// delivery layer's own messages (acks, resend requests, status queries) are
// answered or passed over rather than returned. False when none is complete.
bool NetLoopbackTake(NetLoopbackMessage* out);
void NetLoopbackClear();

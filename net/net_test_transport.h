// The in-process transport of the tests, never offered to players: a session
// opened with NetOpenLoopback hands its packets to a queue, and the tests play
// the other machines by taking them (whole packets, or messages reassembled
// as a peer would, which the peer also acknowledges) and by giving packets to
// NetOnPacket.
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

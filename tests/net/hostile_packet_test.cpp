// A received packet is a stranger's input. Each row plays a peer that sends
// what no sound sender makes, and checks that this machine refuses it (with
// its text, counted as bad) or bounds what it keeps, and goes on working.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "tests/net/net_packet_world.h"

namespace cdv_test {
namespace {

struct Hostile {
  const char* name;
  // Plays the peer; returns extra expectations checked afterwards.
  std::function<void()> play;
  uint32_t bad;       // bad packets counted
  const char* text;   // printed (null: no refusal text expected)
  uint32_t delivered; // messages delivered
};

class HostilePackets : public NetPacketWorld, public ::testing::WithParamInterface<Hostile> {};

// A three-packet message of the peer (body 600 bytes).
Bytes ThreePieceMessage() {
  Bytes body(600);
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i);
  return NetPacketWorld::Message(8, body);
}

using W = NetPacketWorld;

const Hostile kRows[] = {
    {"truncated", [] { W::FromPeer(Bytes{3, 0, 1, 2, 3}); }, 1, "Datasize is invalid (should be a < b): 5, 8", 0},
    {"oversized",
     [] {
       Bytes p(8 + 255, 7);
       p[0] = 255;
       cdv::WriteLE16(&p[2], 0);
       cdv::WriteLE16(&p[4], 1), cdv::WriteLE16(&p[6], 0);
       W::FromPeer(p);
     },
     1, "Datasize is invalid (should be a <= b): 255, 247", 0},
    {"wrong length byte",
     [] {
       Bytes p = W::Piece(W::Message(4, Bytes(12, 'a')), 3, 0);
       p[0] = 10;
       W::FromPeer(p);
     },
     1, "Datasize is invalid (should be a = b): 24, 18", 0},
    {"wrong checksum",
     [] {
       Bytes p = W::Piece(W::Message(4, Bytes(12, 'a')), 3, 0);
       p[2] ^= 0x40;
       W::FromPeer(p);
     },
     1, "Checksum is invalid (should be 0x", 0},
    {"index past count",
     [] {
       const Bytes m = W::Message(8, Bytes(300, 1));  // two packets
       W::FromPeer(W::Piece(m, 40, 0));
       W::FromPeer(W::Packet(Bytes(247, 9), 40, 5));
       W::FromPeer(W::Piece(m, 40, 1));  // the true last piece completes it
     },
     1, "index at or past the packet count", 1},
    {"index past count before packet 0",
     [] {
       const Bytes m = W::Message(8, Bytes(300, 1));
       W::FromPeer(W::Packet(Bytes(247, 9), 41, 5));
       W::FromPeer(W::Piece(m, 41, 0));  // the piece held does not fit its count
       W::FromPeer(W::Piece(m, 41, 1));
       W::FromPeer(W::Piece(m, 41, 0));
     },
     1, "count disagrees with the pieces held", 1},
    {"count 0",
     [] {
       Bytes m = W::Message(8, Bytes(300, 1));
       m[2] = m[3] = 0;
       W::FromPeer(W::Piece(m, 42, 0));
     },
     1, "packet count 0", 0},
    {"short packet 0", [] { W::FromPeer(W::Packet(Bytes{8, 0}, 43, 0)); }, 1, "shorter than the message header", 0},
    {"short payload before the last",
     [] {
       const Bytes m = ThreePieceMessage();
       W::FromPeer(W::Piece(m, 44, 0));
       W::FromPeer(W::Packet(Bytes(100, 1), 44, 1));
       W::FromPeer(W::Piece(m, 44, 1));
       W::FromPeer(W::Piece(m, 44, 2));
     },
     1, "short payload before the last", 1},
    {"empty last payload",
     [] {
       const Bytes m = W::Message(8, Bytes(300, 1));
       W::FromPeer(W::Piece(m, 45, 0));
       W::FromPeer(W::Packet(Bytes{}, 45, 1));
     },
     1, "empty payload", 0},
    {"a late replay",
     [] {
       const Bytes p = W::Piece(W::Message(17), 46, 0);
       W::FromPeer(p);
       W::Advance(200000, 1000);  // far past any list of recent completions
       W::FromPeer(p);
       const std::vector<SentPacket> sent = W::Sent();
       int acks = 0;
       for (const SentPacket& s : sent) acks += s.Type() == kNetMessageAck;
       EXPECT_EQ(acks, 2) << "acknowledged each time";
     },
     0, nullptr, 1},
    {"a flood of fresh ids",
     [] {
       // First pieces of the largest messages there can be, never finished.
       Bytes head(kNetMaxPayload, 0);
       head[0] = 16;
       cdv::WriteLE16(&head[2], 65535);
       for (uint32_t id = 0; id < 3000; ++id) W::FromPeer(W::Packet(head, static_cast<uint16_t>(id), 0));
       EXPECT_LE(NetLayer().HeldBytes(), kNetHeldBytesPerSender);
       EXPECT_LT(NetLayer().PartialCount(), 3000u) << "the oldest partial messages went";
       // The peer's next message still gets through.
       const Bytes m = ThreePieceMessage();
       for (uint16_t i = 0; i < 3; ++i) W::FromPeer(W::Piece(m, 5000, i));
     },
     0, nullptr, 1},
    {"a bit count of 65535",
     [] {
       const Bytes body(600, 3);
       NetSendMessage(8, W::kPeer, body.data(), 600);  // three packets wait for the peer's ack
       const uint16_t id = W::Sent().at(0).id;
       // The peer claims 65535 bits but sends one byte of them: packet 0 held.
       Bytes request = W::U16(id);
       for (uint8_t b : W::U16(65535)) request.push_back(b);
       request.push_back(0x01);
       W::FromPeer(W::Piece(W::Message(kNetMessageResendRequest, request), 300, 0));
       std::vector<uint16_t> resent;
       for (const SentPacket& s : W::Sent())
         if (s.id == id) resent.push_back(s.index);
       EXPECT_EQ(resent, (std::vector<uint16_t>{1, 2}));
     },
     0, nullptr, 1},
    {"a peer that never acknowledges",
     [] {
       for (uint32_t i = 0; i <= kNetPendingPerDestination; ++i) NetSendMessage(8, W::kPeer, "batch", 5);
       EXPECT_EQ(NetFindPlayer(W::kPeer), nullptr) << "it counts as gone";
       EXPECT_EQ(NetLayer().PendingCount(), 0u);
       W::Sent();
     },
     0, nullptr, 0},
    {"resends in one pass",
     [] {
       for (int i = 0; i < 500; ++i) NetSendMessage(8, W::kPeer, "batch", 5);
       W::Sent();
       NullBackendSetTicks(BackendGetTicks() + 3500);
       NetMaintenance();
       EXPECT_EQ(W::Sent().size(), kNetResendsPerPass);
       NullBackendSetTicks(BackendGetTicks() + 1000);
       NetMaintenance();
       EXPECT_EQ(W::Sent().size(), kNetResendsPerPass) << "the next pass takes the next ones";
     },
     0, nullptr, 0},
};

TEST_P(HostilePackets, RefusedOrBoundedAndTheMachineGoesOn) {
  const Hostile& row = GetParam();
  testing::internal::CaptureStdout();
  row.play();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(NetGetStats().bad_received, row.bad);
  if (row.text) {
    EXPECT_NE(out.find(row.text), std::string::npos) << out;
    EXPECT_NE(out.find("Bad packet...\n"), std::string::npos) << out;
  }
  EXPECT_EQ(Delivered(), row.delivered);
}

INSTANTIATE_TEST_SUITE_P(Table, HostilePackets, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Hostile>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
}  // namespace cdv_test

// Messages in packets and their reliable delivery: this machine against a
// peer played by hand, and two machines joined by a link.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/net/net_packet_world.h"
#include "tests/support/net_link.h"

namespace cdv_test {
namespace {

using NetPackets = NetPacketWorld;

// Each packet is an 8-byte header plus at most 247 bytes of the message, whose own 4-byte header
// comes before the body. A body of 243 makes 243 + 4 = 247 and fills one packet of 255 bytes; one
// byte more spills into a second packet of 8 + 1 = 9.
TEST_F(NetPackets, MessagesTakeWhole247BytePiecesOfHeaderAndBody) {
  struct Row {
    uint32_t body;
    std::vector<size_t> sizes;
  } const rows[] = {{0, {12}}, {243, {255}}, {244, {255, 9}}, {490, {255, 255}}, {491, {255, 255, 9}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.body);
    const Bytes body(r.body, 0x5A);
    NetSendMessage(4, kPeer, body.data(), r.body);
    const std::vector<SentPacket> sent = Sent();
    ASSERT_EQ(sent.size(), r.sizes.size());
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i].bytes.size(), r.sizes[i]);
      EXPECT_EQ(sent[i].index, i);
      EXPECT_EQ(sent[i].id, sent[0].id);
      EXPECT_EQ(sent[i].destination, kPeer);
    }
    // The packet count sits in bytes 2 and 3 of the message header, so it is read from the payload
    // of packet 0.
    EXPECT_EQ(cdv::ReadLE16(&sent[0].payload[2]), r.sizes.size());
  }
  EXPECT_EQ(NetGetStats().messages_sent, 5u);
  // The rows add up to 1 + 1 + 2 + 2 + 3 packets.
  EXPECT_EQ(NetGetStats().packets_sent, 9u);
}

TEST_F(NetPackets, NothingGoesToAnAddressOfNoPlayer) {
  NetSendMessage(4, 0x30003, "x", 1);
  EXPECT_TRUE(Sent().empty());
  // A broadcast needs no matching player record and leaves as a single packet.
  NetSendMessage(4, NetBroadcast, "x", 1);
  EXPECT_EQ(Sent().size(), 1u);
}

// A second copy means the sender may not have got the first acknowledgement. It has to be answered
// again or the resending would go on, yet the body must not reach the game twice.
TEST_F(NetPackets, AReliableMessageCompletedTwiceIsAcknowledgedTwiceAndDeliveredOnce) {
  const Bytes packet = Piece(Message(17), 500, 0);
  FromPeer(packet);
  FromPeer(packet);
  const std::vector<SentPacket> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  for (const SentPacket& s : sent) {
    EXPECT_EQ(s.destination, kPeer);
    EXPECT_EQ(s.Type(), kNetMessageAck);
    // The acknowledged id is the body of the acknowledgement, right behind its 4-byte message
    // header.
    EXPECT_EQ(cdv::ReadLE16(&s.payload[4]), 500);
  }
  EXPECT_EQ(Delivered(), 1u);
}

TEST_F(NetPackets, AReliableMessageFromAStrangerIsDroppedWithoutAck) {
  // The sender index -1 stands for an address that matches no player.
  FromPeer(Piece(Message(17), 9, 0), -1);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Delivered(), 0u);
  FromPeer(Piece(Message(5, Bytes(10, 1)), 10, 0), -1);  // an unreliable one arrives
  EXPECT_EQ(Delivered(), 1u);
}

TEST_F(NetPackets, AnUnacknowledgedOnePacketMessageIsResentEvery3To4SecondsUntilAcked) {
  NetSendMessage(17, kPeer, nullptr, 0);
  const std::vector<SentPacket> first = Sent();
  ASSERT_EQ(first.size(), 1u);
  std::vector<uint32_t> times = {BackendGetTicks()};
  // The loop covers 20 s in steps of 100 ms. With gaps of at most 4 s, that leaves room for the
  // first send and at least four resends.
  for (int step = 0; step < 200; ++step) {
    Advance(100);
    for (const SentPacket& s : Sent()) {
      // A resend repeats the first packet byte for byte, id included, which lets the receiver
      // recognise a duplicate.
      EXPECT_EQ(s.bytes, first[0].bytes);
      times.push_back(BackendGetTicks());
    }
  }
  ASSERT_GE(times.size(), 5u);
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 3000u);
    EXPECT_LE(times[i] - times[i - 1], 4000u);
  }
  // The acknowledgement names the message in its body; 77 is only the id of its own packet. The 20
  // s that follow are far longer than the longest resend gap, so silence shows that the message
  // was given up.
  FromPeer(Piece(Message(kNetMessageAck, U16(first[0].id)), 77, 0));
  Advance(20000);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(NetLayer().PendingCount(), 0u);
}

// Reliable messages wait for the peer's acknowledgement. Once the player is removed none can come,
// so its entries must go as well.
TEST_F(NetPackets, APlayerWhoLeavesTakesItsPendingMessagesAlong) {
  for (int i = 0; i < 3; ++i) NetSendMessage(8, NetBroadcast, "batch", 5);
  EXPECT_EQ(NetLayer().PendingCount(), 3u);
  NetRemovePlayer(kPeer);
  EXPECT_EQ(NetLayer().PendingCount(), 0u);
}

TEST_F(NetPackets, PacketBytesCountHeaderAndPayload) {
  NetSendMessage(4, kPeer, "x", 1);
  // One body byte and the 4-byte message header make a payload of 5, behind the 8-byte packet
  // header.
  EXPECT_EQ(NetGetStats().packet_bytes_sent, 8u + 5u);
  EXPECT_EQ(NetGetStats().raw_bytes_sent, 8u + 5u);
}

TEST_F(NetPackets, AMessageTooLongForItsPacketCountIsNotSent) {
  // The limit includes the message header, so this body is exactly one byte too long.
  const Bytes body(kNetMaxMessageBytes - kNetMessageHeaderSize + 1, 1);
  NetSendMessage(16, kPeer, body.data(), static_cast<uint32_t>(body.size()));
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(NetLayer().PendingCount(), 0u);
  // A refused message leaves the layer usable: 1000 + 4 bytes need four full pieces of 247 and a
  // fifth of 16.
  NetSendMessage(4, kPeer, body.data(), 1000);
  EXPECT_EQ(Sent().size(), 5u);
}

TEST(NetPacketLink, TheStatisticsOverlayShowsTheCountersAtMostTwiceASecond) {
  NullBackendSetTicks(500000);
  NetLink link;
  link.layerA.NetSendMessage(4, NetLink::kB, "hi", 2);
  EXPECT_TRUE(link.a.overlays.empty()) << "off unless the settings ask for it";
  link.a.levels.statistics = 1;
  link.layerA.NetSendMessage(4, NetLink::kB, "hi", 2);
  ASSERT_EQ(link.a.overlays.size(), 1u);
  // The overlay is drawn in the middle of the send: the second message is already counted, its
  // packet not yet. The search from position 0 makes this a prefix check.
  EXPECT_EQ(link.a.overlays[0].rfind("[n1][hjr]Messages Sent:2\nPackets Sent:1\n", 0), 0u) << link.a.overlays[0];
  link.layerA.NetSendMessage(4, NetLink::kB, "hi", 2);
  // The last overlay was drawn at 500000, so 499 ms later is still too early and 500 ms is the
  // first time allowed.
  NullBackendSetTicks(500499);
  link.layerA.NetShowStats();
  EXPECT_EQ(link.a.overlays.size(), 1u);
  NullBackendSetTicks(500500);
  link.layerA.NetShowStats();
  ASSERT_EQ(link.a.overlays.size(), 2u);
  const std::string& text = link.a.overlays[1];
  // Three messages of 8 + 4 + 2 = 14 bytes give 42. The link is never carried here, so nothing is
  // received.
  for (const char* line : {"Messages Sent:3\n", "Packets Sent:3\n", "Packet Bytes Sent:42\n", "Raw Bytes Sent:42\n\n",
                           "Messages Rcvd:0\n", "Bad Packets Rcvd:0\n", "Packet BPS:0\n", "Raw BPS:0"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
}

// Three packets with packet 1 lost: completed after the receiver's own
// request (its partial pass) or its answer to the sender's status query;
// only packet 1 is sent again.
TEST(NetPacketLink, ThreePacketsWithPacket1LostCompleteWithOnlyPacket1Resent) {
  struct Row {
    const char* way;
    bool senderTimers, receiverTimers;
  } const rows[] = {{"receiver's partial pass", false, true}, {"sender's status query", true, false}};
  // Only one side's timers run in each row, so the recovery can be started by that side alone.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.way);
    NullBackendSetTicks(500000);
    LibcRandomSeed(3);
    NetLink link;
    bool lostOnce = false;
    // Loses the first packet from A whose index, at bytes 6 and 7, is 1. The flag lets the resent
    // copy through, and the size check keeps the index read inside the packet.
    link.lose = [&](const NetLinkPacket& p) {
      if (p.from != NetLink::kA || lostOnce || p.bytes.size() < 8 || cdv::ReadLE16(&p.bytes[6]) != 1) return false;
      return lostOnce = true;
    };
    Bytes body(600);
    // The pattern repeats only after 256 bytes, so a 247-byte piece put in the wrong place changes
    // the body.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 13);
    link.layerA.NetSendMessage(8, NetLink::kB, body.data(), 600);
    const size_t sentAtFirst = link.a.transmitted.size();
    // 600 + 4 bytes split into 247, 247 and 110.
    ASSERT_EQ(sentAtFirst, 3u);
    const uint16_t id = cdv::ReadLE16(&link.a.transmitted[0].second[4]);
    link.Carry();
    for (int i = 0; i < 100 && link.b.received.empty(); ++i) link.Step(100, r.senderTimers, r.receiverTimers);
    ASSERT_EQ(link.b.received.size(), 1u);
    EXPECT_EQ(link.b.received[0].type, 8u);
    EXPECT_EQ(link.b.received[0].body, body);
    std::vector<uint16_t> resent;
    for (size_t i = sentAtFirst; i < link.a.transmitted.size(); ++i) {
      const Bytes& p = link.a.transmitted[i].second;
      // A may also transmit messages of its own for the recovery; the id at bytes 4 and 5 keeps
      // only packets of the original message.
      if (cdv::ReadLE16(&p[4]) == id) resent.push_back(cdv::ReadLE16(&p[6]));
    }
    EXPECT_EQ(resent, std::vector<uint16_t>{1});
    EXPECT_EQ(link.layerA.PendingCount(), 0u);
    EXPECT_EQ(link.layerB.PartialCount(), 0u);
  }
}

TEST(NetPacketLink, BodiesOfEverySizeArriveWhole) {
  NullBackendSetTicks(500000);
  NetLink link;
  // The sizes lie on both sides of the packet limits: 243 fills one packet and 490 fills two,
  // while 5000 takes 21.
  const uint32_t sizes[] = {0, 1, 242, 243, 244, 245, 490, 491, 5000};
  for (uint32_t n : sizes) {
    Bytes body(n);
    for (uint32_t i = 0; i < n; ++i) body[i] = static_cast<uint8_t>(i ^ (n * 3));
    link.layerA.NetSendMessage(16, NetLink::kB, body.data(), n);
    // No timers are stepped, so delivery and acknowledgement must both finish without any resend.
    link.Carry();
    ASSERT_FALSE(link.b.received.empty());
    EXPECT_EQ(link.b.received.back().body, body) << n;
  }
  EXPECT_EQ(link.b.received.size(), std::size(sizes));
  EXPECT_EQ(link.layerA.PendingCount(), 0u);
}

TEST(NetPacketLink, AtDamageLevel6EveryReliableMessageArrivesOnce) {
  NullBackendSetTicks(500000);
  LibcRandomSeed(1234);
  NetLink link;
  link.a.levels.damage = link.b.levels.damage = 6;
  // Bodies are counted, not just collected: a lost message would be missing from the map and a
  // repeated one would count 2. Every body has its own length within its direction, so no two
  // share a key. Arrival order is not checked.
  std::map<Bytes, int> expectA, expectB;
  for (int i = 0; i < 40; ++i) {
    Bytes body(static_cast<size_t>(i) * 97 + 1, static_cast<uint8_t>(i));
    body[0] = static_cast<uint8_t>(i);
    link.layerA.NetSendMessage(8, NetLink::kB, body.data(), static_cast<uint32_t>(body.size()));
    ++expectB[body];
    body.push_back(0xEE);
    link.layerB.NetSendMessage(7, NetLink::kA, body.data(), static_cast<uint32_t>(body.size()));
    ++expectA[body];
    link.Carry();
  }
  // Runs until neither side waits for an acknowledgement, for at most 3000 steps of 250 ms, or 750
  // s of simulated time.
  for (int i = 0; i < 3000 && (link.layerA.PendingCount() || link.layerB.PendingCount()); ++i) link.Step(250);
  EXPECT_EQ(link.layerA.PendingCount(), 0u);
  EXPECT_EQ(link.layerB.PendingCount(), 0u);
  std::map<Bytes, int> gotA, gotB;
  for (const NetLinkMessage& m : link.a.received) ++gotA[m.body];
  for (const NetLinkMessage& m : link.b.received) ++gotB[m.body];
  EXPECT_EQ(gotA, expectA);
  EXPECT_EQ(gotB, expectB);
  // The damage did happen: dropped, altered and shortened packets.
  EXPECT_GT(link.layerA.Stats().damaged_sent, 20u);
  EXPECT_GT(link.layerB.Stats().bad_received, 0u);
}

TEST(NetPacketLink, LatencyAndBandwidthPacePacketsInOrder) {
  struct Row {
    uint32_t latency, bandwidth;
    uint32_t firstAfterMin, firstAfterMax, gapMin;
  } const rows[] = {{2, 0, 150, 450, 0}, {0, 4, 0, 0, 255 * 1000 / 1500}, {3, 3, 350, 1050, 255 * 1000 / 2750}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "latency " << r.latency << " bandwidth " << r.bandwidth);
    NullBackendSetTicks(500000);
    LibcRandomSeed(5);
    NetLink link;
    link.a.levels.latency = r.latency;
    link.a.levels.bandwidth = r.bandwidth;
    const uint32_t start = BackendGetTicks();
    for (uint8_t i = 0; i < 8; ++i) {
      // 243 bytes fill one packet exactly, so each message is one 255-byte packet, and its fill
      // value tells its place in the order.
      Bytes body(243, i);
      link.layerA.NetSendMessage(4, NetLink::kB, body.data(), 243);
    }
    // Sending took no simulated time, so the gaps measured below come from the pacing, seen in
    // steps of 10 ms.
    for (int i = 0; i < 1000 && link.b.received.size() < 8; ++i) link.Step(10);
    ASSERT_EQ(link.b.received.size(), 8u);
    ASSERT_EQ(link.a.transmitted.size(), 8u);
    for (uint8_t i = 0; i < 8; ++i) EXPECT_EQ(link.b.received[i].body[0], i);
    EXPECT_GE(link.a.transmitted[0].first - start, r.firstAfterMin);
    EXPECT_LE(link.a.transmitted[0].first - start, r.firstAfterMax);
    for (size_t i = 1; i < 8; ++i)
      EXPECT_GE(link.a.transmitted[i].first - link.a.transmitted[i - 1].first, r.gapMin);
  }
}

}  // namespace
}  // namespace cdv_test

// The UDP transport's own protocol as the machines of a session see it: one
// machine under test, the others scripted peers on the in-memory wire.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/net/transport/udp_machine.h"

namespace cdv_test {
namespace {

using UdpProtocolTest = UdpMachine;

// Does no bounds check: the caller must know that four bytes follow the offset, which is why the
// tests establish the datagram's size first.
uint32_t LE32(const Bytes& d, size_t at) { return cdv::ReadLE32(&d[at]); }

TEST_F(UdpProtocolTest, HostAnswersQueriesAndJoinsUntilFullOrClosed) {
  struct Case {
    const char* name;
    // The host is a player too, so 30 extra make 31 and leave one place, while 31 extra make 32
    // and fill the session.
    int extraPlayers;  // besides the host
    bool closed;
    bool answersQuery;
    const char* joinAnswer;
  } cases[] = {
      {"open, host alone", 0, false, true, "srja/168"},
      {"open, 31 players", 30, false, true, "srja/168"},
      {"32 players", 31, false, false, "srjf/4"},
      {"closed to joins", 0, true, false, "srjf/4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host();
    // Each player gets its own id and address, the last octet rising by one on a little-endian
    // machine, so no two share a peer list entry.
    for (int i = 0; i < c.extraPlayers; ++i) AddPlayer(0x1000 + i, Ip("10.1.0.1") + (static_cast<uint32_t>(i) << 24));
    if (c.closed) UdpCloseToJoins();
    wire.ClearTraffic();
    wire.Write(kPeerA, "srvq");
    wire.Write(kPeerB, "srvj");
    UdpPoll();
    // A host that cannot take a player stays silent to searches, yet still answers a join request
    // with an explicit refusal.
    EXPECT_EQ(c.answersQuery ? std::vector<std::string>{"srvr/51"} : std::vector<std::string>{}, SentTo(kPeerA));
    EXPECT_EQ(std::vector<std::string>{c.joinAnswer}, SentTo(kPeerB));
    NetClose();
  }
}

TEST_F(UdpProtocolTest, SessionAnswerCarriesTheCurrentPlayerCountInWireOrder) {
  Host();
  const NetSessionInfo* own = NetGetSession(1);
  ASSERT_NE(nullptr, own);
  // The players are added after hosting began, so the count in the answer must come from the
  // player table and not from the session as it was created.
  AddPlayer(0x5000, kPeerB);
  AddPlayer(0x6000, kPeerC);
  wire.Write(kPeerA, "srvq");
  UdpPoll();
  const Bytes& d = wire.Received(kPeerA).at(0).bytes;
  ASSERT_EQ(51u, d.size());
  EXPECT_EQ(0, std::memcmp(d.data(), "srvr", 4));
  // The fields follow the tag at 4 (session id), 8 (host id), 12 (host address), 16 (player count)
  // and 20 (name); 20 + 31 gives the 51 bytes. Session id and address are compared as raw bytes,
  // host id and count are read as little-endian.
  EXPECT_EQ(0, std::memcmp(&d[4], own->session_id, 4));
  EXPECT_EQ(NetGetOwnPlayerId(), LE32(d, 8));
  uint32_t address;
  std::memcpy(&address, &d[12], 4);
  EXPECT_EQ(kMachine, address);
  EXPECT_EQ(3u, LE32(d, 16));
  EXPECT_STREQ("CDV_Host", reinterpret_cast<const char*>(&d[20]));
  EXPECT_NE(0u, NetIsHost());
  EXPECT_EQ(static_cast<int32_t>(NetGetOwnPlayerId()), NetGetHostId());
}

TEST_F(UdpProtocolTest, JoinAcceptanceListsEveryAddressOfTheSession) {
  Host();
  AddPlayer(0x5000, kPeerB);
  wire.Write(kPeerA, "srvj");
  UdpPoll();
  const Bytes& d = wire.Received(kPeerA).at(0).bytes;
  ASSERT_EQ(168u, d.size());
  EXPECT_EQ(0, std::memcmp(d.data(), "srja", 4));
  ASSERT_EQ(3u, LE32(d, 4));
  std::vector<uint32_t> listed(3);
  std::memcpy(listed.data(), &d[8], 12);
  // The joiner is listed before the acceptance is built, so it finds itself in the list, behind
  // the host and the existing player.
  EXPECT_EQ((std::vector<uint32_t>{kMachine, kPeerB, kPeerA}), listed);
  // Three addresses end at 8 + 3 * 4 = 20. The other 37 places must be zero, so no leftover memory
  // goes out with the datagram.
  for (size_t at = 20; at < 168; ++at) EXPECT_EQ(0, d[at]) << at;
  // The player leaves: its address leaves the list.
  NetRemovePlayer(0x5000);
  // kPeerA has asked to join but has no player record yet; another player's departure must not
  // take its entry away.
  EXPECT_EQ((std::vector<uint32_t>{kMachine, kPeerA}), PeerList());
}

TEST_F(UdpProtocolTest, JoinerLearnsEveryAddressAndItsBroadcastReachesEveryMachine) {
  Open();
  wire.AddPeer(kPeerA, [](UdpMemoryWire& w, const UdpDatagram& d) {
    // Comparing the whole datagram means a request with the wrong size or tag gets no acceptance,
    // and the join would then fail.
    if (d.bytes == Tagged("srvj")) w.Write(kPeerA, d.from, Accept({kPeerA, kPeerB, kPeerC, kMachine}));
  });
  wire.AddPeer(kPeerB);
  wire.AddPeer(kPeerC);
  NetSessionInfo session{};
  std::memcpy(session.host_address, &kPeerA, 4);
  const uint32_t start = BackendGetTicks();
  ASSERT_EQ(1, UdpJoin(&session));
  // The acceptance is there almost at once, yet the join lasts at least 3 s on the test clock. The
  // next check shows that the request is not repeated meanwhile.
  EXPECT_GE(BackendGetTicks() - start, 3000u);
  EXPECT_EQ((std::vector<std::string>{"srvj/4"}), SentTo(kPeerA));
  // The list is taken over in the host's order and includes this machine, so sending to everyone
  // has to skip its own entry.
  EXPECT_EQ((std::vector<uint32_t>{kPeerA, kPeerB, kPeerC, kMachine}), PeerList());
  // Its own record is in the table, with no flags.
  ASSERT_EQ(1, NetGetPlayerCount());
  const NetPlayer* own = reinterpret_cast<const NetPlayer*>(NetGetPlayer(1));
  EXPECT_EQ(NetGetOwnPlayerId(), uint32_t{own->id});
  EXPECT_EQ(kMachine, UdpRecordAddress(NetGetPlayer(1)));
  EXPECT_EQ(9001u, uint32_t{own->record_version});
  EXPECT_EQ(9012u, uint32_t{own->program_version});
  EXPECT_EQ(0, own->flags);

  wire.ClearTraffic();
  const uint8_t packet[9] = {1, 0, 0, 0, 0, 0, 0, 0, 42};
  UdpSendGamePacket(NetBroadcast, packet, sizeof packet);
  // The transport puts its 4-byte tag before the 9-byte packet, hence 13. The packet goes to each
  // listed machine singly, and the check after this one shows that none goes to the sender.
  for (uint32_t peer : {kPeerA, kPeerB, kPeerC}) EXPECT_EQ(std::vector<std::string>{"data/13"}, SentTo(peer));
  EXPECT_TRUE(SentTo(kMachine).empty());
}

TEST_F(UdpProtocolTest, JoinFailsOnRefusalOrSilence) {
  struct Case {
    const char* name;
    const char* answer;  // null: no answer
  } cases[] = {{"refused", "srjf"}, {"silent", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    const char* answer = c.answer;
    // A static local can be read by a lambda that captures nothing. It is set in each round before
    // UdpJoin triggers the callback.
    static const char* s_answer;
    s_answer = answer;
    wire.AddPeer(kPeerA, [](UdpMemoryWire& w, const UdpDatagram& d) {
      if (s_answer) w.Write(kPeerA, d.from, Tagged(s_answer));
    });
    NetSessionInfo session{};
    std::memcpy(session.host_address, &kPeerA, 4);
    EXPECT_EQ(0, UdpJoin(&session));
    // A failed join must not leave the machine's own record in the player table.
    EXPECT_EQ(0, NetGetPlayerCount());
    NetClose();
  }
}

// A client whose host leaves: the first remaining player in id order goes on
// hosting the session, and only that machine answers for it from then on.
TEST_F(UdpProtocolTest, MachineTakingTheSessionOverAnswersSearchesAndJoinsForIt) {
  struct Case {
    const char* name;
    // The lowest remaining id becomes host: 0x5800 comes before 0x6000 and takes over, 0x6800
    // comes after it and does not.
    uint32_t ownId;  // the host is 0x5000, the other client 0x6000
    bool started;
    bool answers;
  } cases[] = {
      {"this machine takes over", 0x5800, false, true},
      {"the other client takes over", 0x6800, false, false},
      {"takes over a started game", 0x5800, true, false},
  };
  const uint32_t session = 0x12345678;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    // The state of a joined client is put together by hand, without UdpJoin: a listed session,
    // made current by its id, then the players, then which of them is this machine.
    NetSessionInfo info{};
    std::memcpy(info.session_id, &session, 4);
    info.host_id = 0x5000;
    std::memcpy(info.host_address, &kPeerA, 4);
    std::snprintf(info.name, sizeof info.name, "%s", "Evening");
    NetAddSession(&info);
    NetSetCurrentSessionId(session);
    AddPlayer(0x5000, kPeerA);
    AddPlayer(0x6000, kPeerB);
    AddPlayer(c.ownId, kMachine);
    NetSetOwnPlayerId(c.ownId);
    if (c.started) UdpCloseToJoins();
    wire.ClearTraffic();
    wire.Write(kPeerC, "srvq");
    UdpPoll();
    // While the host is still in the table this machine is a mere client, and must leave the query
    // to the host.
    EXPECT_TRUE(SentTo(kPeerC).empty());

    // The host's "leaving" arrives.
    NetPlayerLeft(0x5000);
    ASSERT_EQ(c.ownId == 0x5800 ? static_cast<int32_t>(c.ownId) : 0x6000, NetGetHostId());
    wire.ClearTraffic();
    wire.Write(kPeerC, "srvq");
    wire.Write(kPeerC, "srvj");
    UdpPoll();
    if (!c.answers) {
      // The two silent cases differ on the join request. A client that is not the host ignores it,
      // while the new host of a started game refuses it; neither answers the search.
      EXPECT_EQ(c.started ? std::vector<std::string>{"srjf/4"} : std::vector<std::string>{}, SentTo(kPeerC));
      NetClose();
      continue;
    }
    ASSERT_EQ((std::vector<std::string>{"srvr/51", "srja/168"}), SentTo(kPeerC));
    const Bytes& d = wire.Received(kPeerC).at(0).bytes;
    EXPECT_EQ(0, std::memcmp(&d[4], &session, 4));
    // The stored session still came with host id 0x5000 and kPeerA's address. The answer has to
    // carry this machine's own id and address, or joiners would turn to the machine that left.
    EXPECT_EQ(c.ownId, LE32(d, 8));
    uint32_t address;
    std::memcpy(&address, &d[12], 4);
    EXPECT_EQ(kMachine, address);
    // Three players were added and one has left, so the answer should say 2.
    EXPECT_EQ(static_cast<uint32_t>(NetGetPlayerCount()), LE32(d, 16));
    EXPECT_STREQ("Evening", reinterpret_cast<const char*>(&d[20]));
    NetClose();
  }
}

TEST_F(UdpProtocolTest, BroadcastEnumerationTakesFiveSecondsAndKeepsArrivalOrder) {
  Open();
  // kPeerB is registered first on purpose: the wire delivers by address, so kPeerA's answer still
  // arrives first and the order of registration cannot explain the result.
  wire.AddPeer(kPeerB, [](UdpMemoryWire& w, const UdpDatagram& d) {
    if (d.bytes == Tagged("srvq")) w.Write(kPeerB, d.from, Answer(0x0B0B, 0x00020002, kPeerB, 5, "Second"));
  });
  wire.AddPeer(kPeerA, [](UdpMemoryWire& w, const UdpDatagram& d) {
    if (d.bytes == Tagged("srvq")) w.Write(kPeerA, d.from, Answer(0x0A0A, 0x00010001, kPeerA, 2, "First"));
  });
  const uint32_t start = BackendGetTicks();
  EXPECT_EQ(1, NetEnumerate());
  EXPECT_GE(BackendGetTicks() - start, 5000u);
  // The upper bound shows that answers do not lengthen a broadcast search: it ends within 100 ms
  // of its 5 s.
  EXPECT_LT(BackendGetTicks() - start, 5100u);
  EXPECT_EQ(kUdpBroadcastAddress, wire.Sent().at(0).to);
  ASSERT_EQ(2, NetGetSessionCount());
  // Answers arrive in the order the wire delivered them (peers by address).
  const NetSessionInfo first = *NetGetSession(1), second = *NetGetSession(2);
  EXPECT_STREQ("First", first.name);
  EXPECT_EQ(0x00010001u, uint32_t{first.host_id});
  EXPECT_EQ(2u, uint32_t{first.player_count});
  EXPECT_STREQ("Second", second.name);
  EXPECT_EQ(5u, uint32_t{second.player_count});
  // The busy cursor and text 456 while it searched, both gone after.
  EXPECT_EQ(1, g_UdpShown.busyDepthMax);
  EXPECT_EQ(0, g_UdpShown.busy);
  ASSERT_FALSE(g_UdpShown.status.empty());
  EXPECT_EQ("Searching", g_UdpShown.status.front().first);
  EXPECT_EQ(2, g_UdpShown.status.front().second);
  ASSERT_FALSE(g_UdpShown.cleared.empty());
  EXPECT_EQ("", g_UdpShown.cleared.back());
}

TEST_F(UdpProtocolTest, EnumerationAimedAtOneAddressEndsAtItsAnswer) {
  Open("10.0.0.2");
  EXPECT_EQ(kPeerA, UdpQueryTarget());
  wire.AddPeer(kPeerA, [](UdpMemoryWire& w, const UdpDatagram& d) {
    if (d.bytes == Tagged("srvq")) w.Write(kPeerA, d.from, Answer(0x0A0A, 7, kPeerA, 1, "Aimed"));
  });
  uint32_t start = BackendGetTicks();
  EXPECT_EQ(1, NetEnumerate());
  // A search aimed at one address waits in steps and stops once that address has answered, here
  // within the first step rather than after 5 s.
  EXPECT_LE(BackendGetTicks() - start, kUdpEnumerateStepMs);
  EXPECT_EQ(kPeerA, wire.Sent().at(0).to);
  ASSERT_EQ(1, NetGetSessionCount());
  EXPECT_STREQ("Aimed", NetGetSession(1)->name);

  // Nobody there: the whole 5 s in steps.
  NetClose();
  // The target comes from the argument of NetOpen, so a new one needs a close and a reopen. No
  // peer is registered at this address.
  Open("10.0.0.9");
  start = BackendGetTicks();
  EXPECT_EQ(1, NetEnumerate());
  EXPECT_GE(BackendGetTicks() - start, 5000u);
  // The session found before the reopening must not show up in this search.
  EXPECT_EQ(0, NetGetSessionCount());
}

TEST_F(UdpProtocolTest, QueryTargetIsADottedAddressOrBroadcast) {
  struct Case {
    const char* argument;
    uint32_t want;
  } cases[] = {
      {"", kUdpBroadcastAddress},        {"10.0.0.7", Ip("10.0.0.7")}, {"10.0.0", kUdpBroadcastAddress},
      {"host.name", kUdpBroadcastAddress}, {"10.0.0.7x", kUdpBroadcastAddress},
  };
  for (const Case& c : cases) {
    Open(c.argument);
    EXPECT_EQ(c.want, UdpQueryTarget()) << c.argument;
    NetClose();
  }
}

TEST_F(UdpProtocolTest, GamePacketsReachThePacketLayerWithTheSendersId) {
  Host();
  AddPlayer(0x5000, kPeerA);
  // Moves the clock away from the moment the player was added, so that last_heard can match the
  // current tick just by being updated on receipt.
  NullBackendSetTicks(BackendGetTicks() + 1000);
  const uint8_t message[4] = {10, 0, 1, 0};  // a ping: unreliable, empty
  uint8_t packet[12];
  NetBuildPacket(packet, message, 4, 1, 0);
  const uint32_t before = NetGetStats().packets_received;
  wire.Write(kPeerA, "data", Bytes(packet, packet + 12));
  wire.Write(kPeerB, "data", Bytes(packet, packet + 12));
  UdpPoll();
  // Both packets count as received and neither as bad: a valid packet from an address without a
  // player is no error, it merely updates nobody's record.
  EXPECT_EQ(before + 2, NetGetStats().packets_received);
  EXPECT_EQ(0u, NetGetStats().bad_received);
  // Only the player's packet counted as hearing from it.
  EXPECT_EQ(BackendGetTicks(), uint32_t{reinterpret_cast<const NetPlayer*>(NetFindPlayer(0x5000))->last_heard});
  EXPECT_EQ(0x5000, UdpPlayerByAddress(kPeerA));
  EXPECT_EQ(-1, UdpPlayerByAddress(kPeerB));
  EXPECT_EQ(kPeerA, UdpAddressOfPlayer(0x5000));
  // A packet to one player goes to its address only.
  wire.ClearTraffic();
  UdpSendGamePacket(0x5000, packet, 12);
  // The 12-byte packet plus the 4-byte tag makes 16.
  EXPECT_EQ(std::vector<std::string>{"data/16"}, SentTo(kPeerA));
  EXPECT_EQ(1u, wire.Sent().size());
}

TEST_F(UdpProtocolTest, KindsWithoutABackendFailToOpenWithTheirText) {
  struct Case {
    int32_t kind;
    const char* text;
  } cases[] = {{3, "kind three"}, {4, "kind four"}, {5, "kind five"}};
  for (const Case& c : cases) {
    // The boxes pile up across the rounds, so they are cleared to let the count of 1 speak for
    // this kind alone.
    g_UdpShown.boxes.clear();
    EXPECT_EQ(0, NetOpen(c.kind, "")) << c.kind;
    EXPECT_EQ(0u, g_NetworkActive);
    EXPECT_EQ(0, NetGetTransportKind());
    ASSERT_EQ(1u, g_UdpShown.boxes.size());
    EXPECT_EQ(c.text, g_UdpShown.boxes[0].first);
    EXPECT_EQ(1, g_UdpShown.boxes[0].second);
  }
}

TEST_F(UdpProtocolTest, SocketFailuresAtOpenShowTheirMessageAndLeaveNothingOpen) {
  struct Case {
    const char* text;
    // Each fault changes one thing on a fresh wire, so the message can be traced to a single
    // failing step of opening.
    void (*fault)(UdpMemoryWire&);
  } cases[] = {
      {"Unable to get this system's IP address", [](UdpMemoryWire& w) { w.ownAddress = kUdpNoAddress; }},
      {"Unable to create network socket", [](UdpMemoryWire& w) { w.failOpen = true; }},
      {"Unable to create network socket", [](UdpMemoryWire& w) { w.failSetUp = true; }},
      {"Unable to bind network socket", [](UdpMemoryWire& w) { w.failBind = true; }},
  };
  for (const Case& c : cases) {
    UdpMemoryWire faulty(kMachine);
    c.fault(faulty);
    UdpSetSocketApi(&faulty);
    g_UdpShown.boxes.clear();
    EXPECT_EQ(0, NetOpen(kNetTransportUdp, "")) << c.text;
    EXPECT_EQ(0u, g_NetworkActive);
    EXPECT_FALSE(UdpSocketIsOpen());
    // When set-up or binding fails the socket already exists, so the failed open has to close it
    // again before it returns.
    EXPECT_EQ(0, faulty.openSockets);
    ASSERT_EQ(1u, g_UdpShown.boxes.size());
    EXPECT_EQ(c.text, g_UdpShown.boxes[0].first);
    EXPECT_EQ(1, g_UdpShown.boxes[0].second);
    // The faulty wire ends with this round, so the transport must be pointed back at the fixture's
    // wire before the next one and before TearDown closes the session.
    UdpSetSocketApi(&wire);
  }
}

TEST_F(UdpProtocolTest, PeerListKeepsOneEntryPerAddressInOrder) {
  Open();
  for (uint32_t a : {kPeerA, kPeerB, kPeerA, kPeerC}) PeerListAdd(a);
  // The second kPeerA is dropped and the first keeps its place; it does not move to the end.
  EXPECT_EQ((std::vector<uint32_t>{kPeerA, kPeerB, kPeerC}), PeerList());
  PeerListRemove(kPeerA);
  EXPECT_EQ((std::vector<uint32_t>{kPeerB, kPeerC}), PeerList());
  // Removing an address that is no longer listed must change nothing.
  PeerListRemove(kPeerA);
  EXPECT_EQ(2, UdpPeerListCount());
  // Closing the session closes the socket and forgets the list.
  NetClose();
  EXPECT_FALSE(UdpSocketIsOpen());
  EXPECT_EQ(0, wire.openSockets);
  EXPECT_EQ(0, UdpPeerListCount());
}

}  // namespace
}  // namespace cdv_test

// Datagrams are a stranger's input. Each row is one hostile case, played
// against the machine in the role it names, with what must hold afterwards;
// a reading of the protocol that takes every datagram at its word fails each.
#include <gtest/gtest.h>

#include <functional>

#include "tests/net/transport/udp_machine.h"

namespace cdv_test {
namespace {

using UdpHostileTest = UdpMachine;

// The role decides when a row's datagrams arrive. Idle and hosting rows have them written to the
// wire and read by one UdpPoll. Joining and searching rows leave them to a scripted peer, which
// releases them when the machine's request reaches it, so they land inside the blocking call.
enum Role {
  kIdle,      // open, neither hosting nor joining nor searching
  kHosting,   // hosting a session alone
  kJoining,   // the datagrams arrive while it waits in UdpJoin for kPeerA
  kSearching  // the datagrams arrive while it waits in a broadcast enumeration
};

// The source address is set apart from the addresses inside the bytes, so a row can make the two
// disagree.
struct Datagram {
  uint32_t from;
  Bytes bytes;
};

// joined stays -1 unless the row calls UdpJoin, so an expectation of 0 or 1 cannot pass without a
// join. The checks capture nothing and reach the wire through the pointer.
struct Outcome {
  int joined = -1;
  const UdpMemoryWire* wire = nullptr;
};

struct Row {
  const char* name;
  Role role;
  std::vector<Datagram> datagrams;
  std::function<void(const Outcome&)> check;
};

// The peer callbacks capture nothing, so they read the current row's datagrams from here. The loop
// fills it before the machine opens.
std::vector<Datagram> g_Script;

// Used to drop exactly one byte: 167 of an acceptance's 168, 50 of a session answer's 51.
Bytes Cut(Bytes d, size_t size) {
  d.resize(size);
  return d;
}
// One zero byte too many leaves the tag and all the fields valid, so just an exact size check can
// refuse the result.
Bytes Longer(Bytes d) {
  d.push_back(0);
  return d;
}

TEST_F(UdpHostileTest, EachHostileDatagramIsRefused) {
  const uint32_t kMe = kMachine, kA = kPeerA, kB = kPeerB;
  const Bytes accept = Accept({kA, kMe});
  // The name starts at byte 20, after the tag and four 4-byte fields. Filling bytes 20 to 50 with
  // 'x' keeps the right size of 51 but leaves the 31 name bytes without a terminator.
  Bytes unterminated = Answer(1, 2, kB, 1, "");
  std::fill(unterminated.begin() + 20, unterminated.end(), 'x');
  const Row rows[] = {
      {"a stranger's acceptance fills no peer list", kIdle, {{kB, Accept({kB, kPeerC})}},
       [](const Outcome&) { EXPECT_EQ(0, UdpPeerListCount()); }},
      {"an acceptance from an address not asked", kJoining, {{kB, Accept({kB, kMe})}},
       [](const Outcome& o) {
         // The acceptance is well formed and even names this machine; its source alone is wrong.
         // The join must fail and neither listed address may be kept.
         EXPECT_EQ(0, o.joined);
         EXPECT_EQ(0, UdpPeerListCount());
       }},
      {"an acceptance counting 41 addresses", kJoining, {{kA, Accept({kA, kMe}, 41)}},
       [](const Outcome& o) { EXPECT_EQ(0, o.joined); }},
      {"a short acceptance", kJoining, {{kA, Cut(accept, 167)}}, [](const Outcome& o) { EXPECT_EQ(0, o.joined); }},
      {"a long acceptance", kJoining, {{kA, Longer(accept)}}, [](const Outcome& o) { EXPECT_EQ(0, o.joined); }},
      {"a stranger's refusal ends no join", kJoining, {{kA, accept}, {kB, Tagged("srjf")}},
       [](const Outcome& o) { EXPECT_EQ(1, o.joined); }},
      {"a long refusal ends no join", kJoining, {{kA, accept}, {kA, Longer(Tagged("srjf"))}},
       [](const Outcome& o) { EXPECT_EQ(1, o.joined); }},
      {"a session answer outside an enumeration", kIdle, {{kB, Answer(1, 2, kB, 1, "Stray")}},
       [](const Outcome&) { EXPECT_EQ(0, UdpAnswerCount()); }},
      {"short, long and unterminated session answers", kSearching,
       {{kA, Cut(Answer(1, 2, kA, 1, "Short"), 50)}, {kA, Longer(Answer(1, 2, kA, 1, "Long"))}, {kB, unterminated}},
       [](const Outcome&) { EXPECT_EQ(0, NetGetSessionCount()); }},
      {"long queries and join requests go unanswered", kHosting,
       {{kA, Longer(Tagged("srvq"))}, {kB, Longer(Tagged("srvj"))}},
       [](const Outcome& o) {
         // Silence alone would not show that the join request was dropped. The count of 1 is the
         // host's own address, so kPeerB was not listed either.
         EXPECT_TRUE(o.wire->Sent().empty());
         EXPECT_EQ(1, UdpPeerListCount());
       }},
      {"datagrams shorter than a tag", kHosting, {{kA, Bytes{'s', 'r', 'v'}}, {kA, Bytes{}}},
       [](const Outcome& o) { EXPECT_TRUE(o.wire->Sent().empty()); }},
      {"game packets cut short or cut at the buffer", kHosting,
       {{kA, Tagged("data")}, {kA, Tagged("data", Bytes{3, 0, 0})}, {kA, Tagged("data", Bytes(2000, 0xF7))}},
       [](const Outcome&) {
         // The three bodies hold 0, 3 and 2000 bytes. Each must be counted as received and as bad;
         // no baseline is taken, so both counters have to stand at zero when the row starts.
         EXPECT_EQ(3u, NetGetStats().packets_received);
         EXPECT_EQ(3u, NetGetStats().bad_received);
       }},
      {"its own query and join request come back to it", kHosting,
       {{kMe, Tagged("srvq")}, {kMe, Tagged("srvj")}},
       [](const Outcome& o) {
         EXPECT_TRUE(o.wire->Sent().empty());
         EXPECT_EQ(1, UdpPeerListCount());
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_Script = row.datagrams;
    Outcome o;
    o.wire = &wire;
    if (row.role == kHosting) {
      Host();
    } else {
      Open();
    }
    // Drops whatever opening or hosting put on the wire, so that Sent() shows just the reaction to
    // the row's datagrams.
    wire.ClearTraffic();
    if (row.role == kJoining) {
      // Answers the join request alone, and with each datagram's own source, so a stranger's
      // datagram can arrive while the machine waits for kPeerA.
      wire.AddPeer(kA, [](UdpMemoryWire& w, const UdpDatagram& d) {
        if (d.bytes != Tagged("srvj")) return;
        for (const Datagram& s : g_Script) w.Write(s.from, d.from, s.bytes);
      });
      NetSessionInfo session{};
      std::memcpy(session.host_address, &kA, 4);
      o.joined = UdpJoin(&session);
    } else if (row.role == kSearching) {
      wire.AddPeer(kA, [](UdpMemoryWire& w, const UdpDatagram& d) {
        if (d.bytes != Tagged("srvq")) return;
        for (const Datagram& s : g_Script) w.Write(s.from, d.from, s.bytes);
      });
      NetEnumerate();
    } else {
      for (const Datagram& d : row.datagrams) wire.Write(d.from, kMe, d.bytes);
      UdpPoll();
    }
    row.check(o);
    NetClose();
    // Assigning into the same object keeps the pointer given to UdpSetSocketApi valid while peers
    // and undelivered datagrams go. NetClose comes first so the socket is closed on the wire that
    // opened it.
    wire = UdpMemoryWire(kMe);
  }
}

TEST_F(UdpHostileTest, StrangersCannotKeepThePeerListFull) {
  Host();
  // The host's own address and 39 strangers fill the 40 places.
  std::vector<uint32_t> strangers;
  for (uint32_t i = 0; i < 40; ++i) strangers.push_back(Ip("10.2.0.1") + (i << 24));
  for (uint32_t s : strangers) wire.Write(s, "srvj");
  UdpPoll();
  EXPECT_EQ(40, UdpPeerListCount());
  for (size_t i = 0; i < 39; ++i) EXPECT_EQ(std::vector<std::string>{"srja/168"}, SentTo(strangers[i])) << i;
  EXPECT_EQ(std::vector<std::string>{"srjf/4"}, SentTo(strangers[39]));
  // One of them becomes a player; after 45 s the others have left the list.
  AddPlayer(0x7000, strangers[3]);
  // The clock moves by the expiry time with no margin, so an entry that has just reached the limit
  // must already go.
  NullBackendSetTicks(BackendGetTicks() + kUdpUnjoinedExpiryMs);
  wire.ClearTraffic();
  wire.Write(kPeerA, "srvj");
  UdpPoll();
  EXPECT_EQ(std::vector<std::string>{"srja/168"}, SentTo(kPeerA));
  // The host and the stranger with a player record outlive the expiry, and the newcomer goes
  // behind them.
  EXPECT_EQ((std::vector<uint32_t>{kMachine, strangers[3], kPeerA}), PeerList());
}

TEST_F(UdpHostileTest, AFloodWaitsForLaterPolls) {
  Host();
  for (int i = 0; i < 100000; ++i) wire.Write(kPeerA, "srjf");
  UdpPoll();
  // One poll must take its full quota and no more, which bounds the time a flood can hold up the
  // caller.
  EXPECT_EQ(100000u - kUdpDatagramsPerPoll, wire.Pending());
  // The cap turns a stuck queue into a failure instead of an endless loop. It suffices from 100
  // datagrams a poll: 99900 left after the first, cleared in 999 more.
  for (int polls = 0; polls < 1000 && wire.Pending(); ++polls) UdpPoll();
  EXPECT_EQ(0u, wire.Pending());
}

TEST_F(UdpHostileTest, AFailedBroadcastIsReportedOnceAndFindsNothing) {
  wire.failBroadcast = true;
  Open();
  // This peer answers whatever reaches it, so a session count of 0 shows that the query never got
  // out.
  wire.AddPeer(kPeerA, [](UdpMemoryWire& w, const UdpDatagram& d) {
    w.Write(kPeerA, d.from, Answer(1, 2, kPeerA, 1, "Unreached"));
  });
  testing::internal::CaptureStdout();
  const uint32_t start = BackendGetTicks();
  EXPECT_EQ(1, NetEnumerate());
  EXPECT_EQ(1, NetEnumerate());
  const std::string out = testing::internal::GetCapturedStdout();
  // Both searches together must end at once; waiting for answers to a query that was not sent
  // would cost 5 s each.
  EXPECT_LT(BackendGetTicks() - start, 100u);
  EXPECT_EQ(0, NetGetSessionCount());
  EXPECT_EQ(1u, std::count(out.begin(), out.end(), '\n')) << out;
}

}  // namespace
}  // namespace cdv_test

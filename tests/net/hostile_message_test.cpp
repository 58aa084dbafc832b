// A message is a stranger's input. Each row plays peers that send what no
// sound machine sends, and checks that this machine keeps its table, its
// host and its word: the body lengths, the ids and addresses of join
// requests, join replies nobody asked for, and host changes nobody may make.
#include <gtest/gtest.h>

#include <functional>

#include "tests/net/net_session_world.h"

namespace cdv_test {
namespace {

constexpr uint32_t kHost = 0x30003;
constexpr uint32_t kOther = 0x20002;
constexpr uint32_t kLate = 0x40004;
constexpr uint32_t kJoiner = 0x50005;
// Used as an address, not as a player id: the scripts pass it where ScriptedPeer and PlayerBytes
// take the address.
constexpr uint32_t kStranger = 0x0B0B0B0B;

// One row of the table. play opens its own session and sends the bad input; check then looks at
// what is left. Both run in one test body, so check sees the state play left behind.
struct Hostile {
  const char* name;
  std::function<void()> play;   // from a session opened by the row's setup
  std::function<void()> check;
};

// Adds nothing to NetSessionWorld but the row. The rows' lambdas are not members of the fixture,
// so they reach the world through its static functions, as W::Open or W::Take.
class HostileMessages : public NetSessionWorld, public ::testing::WithParamInterface<Hostile> {};

using W = NetSessionWorld;
using Ids = std::vector<uint32_t>;

// This machine hosts kOther.
void Hosting() { W::Open(W::kOwn, {kOther}); }
// This machine is a client of kHost, with kLate too.
void Client() { W::Open(kHost, {kHost, kLate}); }

// Compares whole vectors, so the order counts too: this machine first, then the others in the
// order they came in.
void ExpectTable(const Ids& ids) { EXPECT_EQ(W::Ids(), ids); }
// Looks at what was sent since the last Take. A row whose setup draws join replies of its own must
// empty them first, or they are counted here.
void ExpectNoReply() { EXPECT_TRUE(W::Of(W::Take(), kNetMessageJoinReply).empty()); }

// Cuts the body or pads it with zeros. A sound player record is 327 bytes, so 326 and 328 miss it
// by one on either side.
Bytes WithLength(Bytes b, size_t n) {
  b.resize(n, 0);
  return b;
}

// A joining machine; the host of the offered session is played by the
// script, which answers each join request with the next of its replies, each
// from the address given with it.
struct JoinPlay {
  // The address each reply comes from, and its body. Static, like the rest of the script's state,
  // because Poll is handed to the transport as a plain function with no object behind it.
  static std::vector<std::pair<uint32_t, Bytes>> replies;
  // Index of the next reply to give, and so also the number already given.
  static size_t next;
  static bool otherJoinerFirst;  // kJoiner's broadcast request comes before the reply
  // Gives one reply for each join request it finds, so the script only moves on when the joining
  // machine asks again after a refusal. Once the replies run out, further requests stay
  // unanswered.
  static void Poll() {
    for (const Sent& s : W::Take())
      if (s.type == kNetMessageJoinRequest && next < replies.size()) {
        if (otherJoinerFirst) ScriptedPeer(kJoiner).Send(kNetMessageJoinRequest, PlayerBytes(kJoiner, AddressOf(kJoiner)));
        otherJoinerFirst = false;
        const auto& r = replies[next++];
        ScriptedPeer(0, r.first).Send(kNetMessageJoinReply, r.second);
      }
  }
  // Joins with these replies; the sound one last.
  static int32_t Join(std::vector<std::pair<uint32_t, Bytes>> bad) {
    // The statics outlive a row, so replies and next are set afresh for each join.
    // otherJoinerFirst is not: a row sets it before calling Join, and Poll clears it after one
    // use.
    replies = std::move(bad);
    replies.push_back({AddressOf(kHost), Sound()});
    next = 0;
    NetTestTransportSetPeer(Poll);
    EXPECT_EQ(NetOpen(kNetTransportTest, ""), 1);
    // The session must be on offer before NetEnumerate looks for it, and its number must be the
    // one NetJoin asks for below.
    NetTestTransportOffer(*reinterpret_cast<const NetSessionInfo*>(Session().data()));
    NetEnumerate();
    return NetJoin(0x7777);
  }
  // Only the host's id can be changed; the address stays that of kHost. A row can thus offer a
  // session whose host is missing from the player list.
  static Bytes Session(uint32_t host = kHost) { return SessionBytes(0x7777, host, AddressOf(kHost)); }
  static Bytes Sound() {
    return JoinReplyBytes(3, Session(), {PlayerBytes(kHost, AddressOf(kHost)), PlayerBytes(kLate, AddressOf(kLate))});
  }
  // After the join: the table is the sound reply's, so every bad one was
  // refused (each would have been taken as the host's table).
  static void ExpectSoundTable() {
    // This machine, kHost and kLate. The count stops the check early if the join took some other
    // table.
    ASSERT_EQ(NetGetPlayerCount(), 3);
    EXPECT_NE(NetFindPlayer(kHost), nullptr);
    EXPECT_NE(NetFindPlayer(kLate), nullptr);
    EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(kHost));
    // Every scripted reply was really played. With three bad ones, next must reach 4: three
    // refusals, then the sound reply.
    EXPECT_EQ(next, replies.size());
  }
};
std::vector<std::pair<uint32_t, Bytes>> JoinPlay::replies;
size_t JoinPlay::next = 0;
bool JoinPlay::otherJoinerFirst = false;

// n records of distinct ids, the host among them.
std::vector<Bytes> ManyPlayers(uint32_t n) {
  std::vector<Bytes> out = {PlayerBytes(kHost, AddressOf(kHost))};
  // For n = 32 these are 0x600001 to 0x60001F, 31 players beside the host. With this machine the
  // table would need 33 places, one more than it holds.
  for (uint32_t k = 1; k < n; ++k) out.push_back(PlayerBytes(0x600000 + k, AddressOf(0x600000 + k)));
  return out;
}

const Hostile kRows[] = {
    {"join request one byte short",
     [] {
       Hosting();
       ScriptedPeer(kJoiner).Send(kNetMessageJoinRequest, WithLength(PlayerBytes(kJoiner, 0), 326));
     },
     [] { ExpectTable({W::kOwn, kOther}); ExpectNoReply(); }},
    {"join request one byte long",
     [] {
       Hosting();
       ScriptedPeer(kJoiner).Send(kNetMessageJoinRequest, WithLength(PlayerBytes(kJoiner, 0), 328));
     },
     [] { ExpectTable({W::kOwn, kOther}); ExpectNoReply(); }},
    {"join request for id 0, -1, the broadcast id or this machine's",
     [] {
       Hosting();
       uint32_t from = 0x0C000001;
       // Each id comes from a fresh address, 0x0C000001 to 0x0C000004, so no request can be
       // refused merely because of the one before it.
       for (uint32_t id : {0u, 0xFFFFFFFFu, NetBroadcast, W::kOwn})
         ScriptedPeer(0, from++).Send(kNetMessageJoinRequest, PlayerBytes(id, 0));
     },
     [] { ExpectTable({W::kOwn, kOther}); ExpectNoReply(); }},
    {"join request for an id another address holds",
     [] {
       Hosting();
       ScriptedPeer(0, kStranger).Send(kNetMessageJoinRequest, PlayerBytes(kOther, kStranger));
     },
     [] {
       ExpectTable({W::kOwn, kOther});
       // The record must still hold the first owner's address; a table with the right ids alone
       // would not show that.
       const uint32_t held = AddressOf(kOther);
       EXPECT_EQ(std::memcmp(NetPlayerById(kOther)->address, &held, 4), 0);
       ExpectNoReply();
     }},
    {"a second player from a player's address",
     [] {
       Hosting();
       ScriptedPeer(kOther).Send(kNetMessageJoinRequest, PlayerBytes(kJoiner, 0));
     },
     [] { ExpectTable({W::kOwn, kOther}); ExpectNoReply(); }},
    {"ids with the top bit set, then two sound ones, from one stranger's address",
     [] {
       Hosting();
       ScriptedPeer stranger(0, kStranger);
       // The first two fall to their top bit. kJoiner is then taken, which shows that the refusals
       // did not shut out the address, and kLate is refused because the address now has its
       // player. Hence one new id and one reply.
       for (uint32_t id : {0x80060006u, 0xFFFE0001u, kJoiner, kLate})
         stranger.Send(kNetMessageJoinRequest, PlayerBytes(id, kStranger));
     },
     [] {
       ExpectTable({W::kOwn, kOther, kJoiner});
       EXPECT_EQ(W::Of(W::Take(), kNetMessageJoinReply).size(), 1u);
     }},
    {"a thirty-third player",
     [] {
       Hosting();
       // This machine and kOther fill two places, so the first 30 requests bring the table to 32
       // and the thirty-first already finds it full.
       for (uint32_t k = 0; k < 31; ++k) ScriptedPeer(0x700000 + k).Send(kNetMessageJoinRequest, PlayerBytes(0x700000 + k, 0));
       // Drops the replies to those who got in, so that the check counts only what kJoiner's
       // request draws.
       W::Take();
     },
     [] {
       ASSERT_EQ(NetGetPlayerCount(), 32);
       ScriptedPeer(kJoiner).Send(kNetMessageJoinRequest, PlayerBytes(kJoiner, 0));
       EXPECT_EQ(NetGetPlayerCount(), 32);
       EXPECT_EQ(NetFindPlayer(kJoiner), nullptr);
       ExpectNoReply();
     }},
    {"a join request naming a third machine's address",
     [] {
       Client();
       // The body claims kLate's address while the packet comes from kJoiner's. The address the
       // packet came from must win, or traffic for the new player would go to kLate.
       ScriptedPeer(kJoiner).Send(kNetMessageJoinRequest, PlayerBytes(kJoiner, AddressOf(kLate)));
     },
     [] {
       ASSERT_NE(NetPlayerById(kJoiner), nullptr);
       const uint32_t from = AddressOf(kJoiner);
       EXPECT_EQ(std::memcmp(NetPlayerById(kJoiner)->address, &from, 4), 0);
     }},
    {"a join reply nobody asked for",
     [] {
       W::Open(W::kOwn, {});
       // The body is the very one a joining machine accepts in the rows below, so only the lack of
       // a request can be the ground for refusing it.
       ScriptedPeer(kHost).Send(kNetMessageJoinReply, JoinPlay::Sound());
     },
     [] { ExpectTable({W::kOwn}); }},
    {"a join reply from another machine than the host asked",
     [] {
       // The reply agrees with itself: its session names kJoiner as host and its list holds
       // kJoiner at the sender's address. Only the sender is not the machine that was asked.
       EXPECT_EQ(JoinPlay::Join({{kStranger, JoinReplyBytes(3, JoinPlay::Session(kJoiner),
                                                            {PlayerBytes(kJoiner, kStranger)})}}),
                 1);
     },
     JoinPlay::ExpectSoundTable},
    {"join replies of a wrong length",
     [] {
       const Bytes sound = JoinPlay::Sound();
       // One byte too many, one whole player record too few, and a body cut to 54 bytes.
       EXPECT_EQ(JoinPlay::Join({{AddressOf(kHost), WithLength(sound, sound.size() + 1)},
                                 {AddressOf(kHost), WithLength(sound, sound.size() - 327)},
                                 {AddressOf(kHost), WithLength(sound, 54)}}),
                 1);
     },
     JoinPlay::ExpectSoundTable},
    {"a join reply of 32 other players",
     [] {
       EXPECT_EQ(JoinPlay::Join({{AddressOf(kHost), JoinReplyBytes(3, JoinPlay::Session(), ManyPlayers(32))}}), 1);
     },
     JoinPlay::ExpectSoundTable},
    // Two machines joining at once: the other's broadcast request, heard
    // before the host's reply, does not make this machine refuse that reply.
    {"another joiner's request before the reply",
     [] {
       JoinPlay::otherJoinerFirst = true;
       EXPECT_EQ(JoinPlay::Join({}), 1);
     },
     [] {
       EXPECT_EQ(JoinPlay::next, 1u);
       // This machine, the two players of the reply, and kJoiner: taking over the host's table
       // must not lose a joiner heard before it.
       EXPECT_EQ(NetGetPlayerCount(), 4);
       for (uint32_t id : {kHost, kLate, kJoiner}) EXPECT_NE(NetFindPlayer(id), nullptr) << id;
     }},
    {"join replies listing a player twice, id 0, or no host",
     [] {
       const Bytes h = PlayerBytes(kHost, AddressOf(kHost));
       // In turn: the host listed twice, a record with id 0 beside the host, and a session whose
       // host kJoiner is not in the list.
       EXPECT_EQ(JoinPlay::Join({{AddressOf(kHost), JoinReplyBytes(3, JoinPlay::Session(), {h, h})},
                                 {AddressOf(kHost), JoinReplyBytes(3, JoinPlay::Session(), {h, PlayerBytes(0, 0)})},
                                 {AddressOf(kHost), JoinReplyBytes(3, JoinPlay::Session(kJoiner), {h})}}),
                 1);
     },
     JoinPlay::ExpectSoundTable},
    {"a client naming itself host",
     [] {
       Client();
       ScriptedPeer(kLate).Send(kNetMessageNewHost, U32Body(kLate));
     },
     [] { EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(kHost)); EXPECT_EQ(NetIsHost(), 0u); }},
    {"a client naming the successor while the host is heard",
     [] {
       Client();
       // The keep-alive falls in the middle of the 40 seconds, so the host has been silent for
       // only 20 when kLate names a new one.
       W::Advance(20000);
       ScriptedPeer(kHost).Send(kNetMessageKeepAlive);
       W::Advance(20000);
       ScriptedPeer(kLate).Send(kNetMessageNewHost, U32Body(W::kOwn));
     },
     [] { EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(kHost)); EXPECT_EQ(NetIsHost(), 0u); }},
    {"a client deposing this machine, the host, after half a minute",
     [] {
       W::Open(W::kOwn, {kOther, kLate});
       W::Advance(30000);
       ScriptedPeer(kOther).Send(kNetMessageNewHost, U32Body(kOther));
     },
     [] { EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(W::kOwn)); EXPECT_NE(NetIsHost(), 0u); }},
    {"a stranger naming a host",
     [] {
       Client();
       W::Advance(30000);
       ScriptedPeer(0, kStranger).Send(kNetMessageNewHost, U32Body(W::kOwn));
     },
     [] { EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(kHost)); }},
    {"a new host message of the wrong length",
     [] {
       Client();
       // Sender and id are sound here, the host naming a listed player; only the fifth byte is
       // wrong.
       Bytes body = U32Body(W::kOwn);
       body.push_back(0);
       ScriptedPeer(kHost).Send(kNetMessageNewHost, body);
     },
     [] { EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(kHost)); }},
    {"an ack and a status query of the wrong length",
     [] {
       Hosting();
       // Leaves one message waiting for kOther's acknowledgement. The three-byte ack below must
       // not clear it.
       NetSendMessage(kNetMessageNewHost, kOther, U32Body(1).data(), 4);
       ASSERT_EQ(NetLayer().PendingCount(), 1u);
       W::Silent();
       ScriptedPeer peer(kOther);
       peer.Send(kNetMessageAck, Bytes{1, 0, 0});
       peer.Send(kNetMessageStatusQuery, Bytes{1});
     },
     [] {
       EXPECT_EQ(NetLayer().PendingCount(), 1u);
       // No answer to the query either.
       for (const Sent& s : W::Silent()) EXPECT_GT(s.type, kNetMessageStatusQuery);
     }},
    {"a leaving player takes its pending messages and held packets",
     [] {
       Hosting();
       NetSendMessage(kNetMessageNewHost, kOther, U32Body(1).data(), 4);
       ScriptedPeer peer(kOther);
       // The chat text needs more than one packet, so delivering the first alone leaves a partial
       // message held for kOther.
       peer.Deliver(peer.Packets(kNetMessageChat, Bytes(400, 'a'))[0]);
       ASSERT_EQ(NetLayer().PendingCount(), 1u);
       ASSERT_EQ(NetLayer().PartialCount(), 1u);
       peer.Send(kNetMessageLeaving);
     },
     [] {
       ExpectTable({W::kOwn});
       EXPECT_EQ(NetLayer().PendingCount(), 0u);
       EXPECT_EQ(NetLayer().PartialCount(), 0u);
     }},
    {"two strangers' pieces under one message id",
     [] {
       Client();
       ScriptedPeer a(kJoiner), b(0x60006);
       const std::vector<Bytes> pa = a.Packets(kNetMessageJoinRequest, PlayerBytes(kJoiner, 0));
       const std::vector<Bytes> pb = b.Packets(kNetMessageJoinRequest, PlayerBytes(0x60006, 0));
       // A join request spans two packets, which the interleaving below depends on.
       ASSERT_EQ(pa.size(), 2u);
       // Pieces matched by message id alone would mix the two requests. Both players entering the
       // table shows that the sender counts as well.
       a.Deliver(pa[0]), b.Deliver(pb[0]), a.Deliver(pa[1]), b.Deliver(pb[1]);
     },
     [] { ExpectTable({W::kOwn, kHost, kLate, kJoiner, 0x60006}); }},
};

TEST_P(HostileMessages, AreRefusedAndTheSessionGoesOn) {
  // A failed ASSERT inside play returns from that lambda only, so check still runs after it.
  GetParam().play();
  GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(Table, HostileMessages, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Hostile>& info) {
                           // Test names may hold only letters, digits and underscores and must
                           // differ, so two rows must not be alike once spaces and punctuation are
                           // dropped.
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
}  // namespace cdv_test

// The message types as the machines of a session use them: joins and their
// replies, pings, keep-alives and leaving; the types left to the set-up
// and the unknown ones change nothing.
#include <gtest/gtest.h>

#include "sim/commands/command_queue.h"
#include "tests/net/net_session_world.h"

namespace cdv_test {
namespace {

using Messages = NetSessionWorld;
// kJoiner is never passed to Open, so it is a stranger to the session until its join request
// arrives.
constexpr uint32_t kHost = 0x30003;
constexpr uint32_t kOther = 0x20002;
constexpr uint32_t kJoiner = 0x50005;

// The ids a join reply lists, read by the peer's own decoder.
std::vector<uint32_t> ReplyIds(const Bytes& body) {
  // The count stands at byte 51, after 4 bytes and a 47-byte session block. Players follow from
  // byte 55, 327 bytes apiece with the id first, so the second id is at 382.
  std::vector<uint32_t> ids;
  const uint32_t n = Get32(body, 4 + 47);
  for (uint32_t k = 0; k < n; ++k) ids.push_back(Get32(body, 4 + 47 + 4 + 327 * k));
  return ids;
}

// The reply leaves out the machine that asked: kOther is listed, yet only kOwn comes back. The
// second attempt shows that an earlier answer does not stop a new one.
TEST_F(Messages, AJoinRequestOfAListedMachineAddsNothingButIsAnsweredAfresh) {
  Open(kOwn, {kOther});
  // Empties the transport of whatever opening the session sent, so the first Take in the loop sees
  // only what the request caused.
  Take();
  ScriptedPeer peer(kOther);
  for (int attempt = 0; attempt < 2; ++attempt) {
    peer.Send(kNetMessageJoinRequest, PlayerBytes(kOther, 0));
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{kOwn, kOther}));
    const std::vector<Sent> replies = Of(Take(), kNetMessageJoinReply);
    ASSERT_EQ(replies.size(), 1u) << attempt;
    EXPECT_EQ(replies[0].destination, kOther);
    EXPECT_EQ(replies[0].body.size(), 4u + 47u + 4u + 327u);
    EXPECT_EQ(ReplyIds(replies[0].body), std::vector<uint32_t>{kOwn});
  }
}

TEST_F(Messages, EveryMachineAddsTheJoinerAndOnlyTheHostReplies) {
  // The same request is played to this machine first as host, then as a mere member.
  for (bool hosting : {true, false}) {
    Open(hosting ? kOwn : kHost, {kHost, kOther});
    Take();
    // The joiner's address is no player's yet.
    ScriptedPeer joiner(kJoiner);
    joiner.Send(kNetMessageJoinRequest, PlayerBytes(kJoiner, 0x01020304, 9012, "Ada"));
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{kOwn, kOther, kHost, kJoiner})) << hosting;
    const NetPlayer* added = NetPlayerById(kJoiner);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(std::memcmp(added->address, &joiner.address, 4), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(added->identity), "Ada");
    EXPECT_EQ(told.lobbyJoined, 4);
    const std::vector<Sent> replies = Of(Take(), kNetMessageJoinReply);
    if (!hosting) {
      EXPECT_TRUE(replies.empty());
      // The continue skips the close at the end of the loop, so this branch closes the session
      // itself.
      NetClose();
      continue;
    }
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].destination, kJoiner);
    EXPECT_EQ(ReplyIds(replies[0].body), (std::vector<uint32_t>{kOwn, kOther, kHost}));
    // The session as the host holds it: this machine hosts.
    EXPECT_EQ(Get32(replies[0].body, 4 + 4), kOwn);
    NetClose();
    // Cleared so that the next pass can meet its check for 4 only through its own join.
    told.lobbyJoined = 0;
  }
}

TEST_F(Messages, AJoinRequestWhileAGameRunsIsIgnored) {
  Open(kOwn, {kOther});
  Take();
  // Set only once the session is open; the kind of request that adds a player in the lobby now has
  // no effect.
  InGameFlag = 1;
  ScriptedPeer(kJoiner).Send(kNetMessageJoinRequest, PlayerBytes(kJoiner, 0));
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{kOwn, kOther}));
  EXPECT_TRUE(Of(Take(), kNetMessageJoinReply).empty());
}

TEST_F(Messages, PingsAndAreYouThereAreAnsweredKeepAliveAndUnknownTypesAreNot) {
  struct Case {
    uint8_t type;
    int32_t answer;  // the type sent back to the peer, -1 none
  };
  const Case cases[] = {{kNetMessagePing, kNetMessagePingAnswer},
                        {kNetMessageAreYouThere, kNetMessageKeepAlive},
                        {kNetMessageKeepAlive, -1},
                        {kNetMessagePingAnswer, -1},
                        {kNetMessageSynchRecord, -1},
                        {kNetMessageBarrierQuery, -1},
                        {kNetMessageFileReceived, -1},
                        {0, -1},
                        {20, -1},
                        {255, -1}};
  Open(kOwn, {kOther});
  ScriptedPeer peer(kOther);
  for (const Case& c : cases) {
    Take();
    // The synch record goes out with 30 bytes, the length of its layout (last field at 26, 4
    // wide); the other types have an empty body.
    peer.Send(c.type, c.type == kNetMessageSynchRecord ? Bytes(30, 1) : Bytes{});
    std::vector<Sent> sent = Take();
    // Batches may turn up alongside an answer and are not counted as one.
    sent.erase(std::remove_if(sent.begin(), sent.end(), [](const Sent& s) { return s.type == kNetMessageBatch; }),
               sent.end());
    if (c.answer < 0) {
      // The int makes the type print as a number; a uint8_t would be streamed as a character.
      EXPECT_TRUE(sent.empty()) << int{c.type};
    } else {
      ASSERT_EQ(sent.size(), 1u) << int{c.type};
      EXPECT_EQ(sent[0].type, static_cast<uint32_t>(c.answer));
      EXPECT_EQ(sent[0].destination, kOther);
    }
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{kOwn, kOther}));
  }
  // Leaving, with two players: at once.
  peer.Send(kNetMessageLeaving);
  // Leaving is tried last, since every row above needs kOther still in the session.
  EXPECT_EQ(Ids(), std::vector<uint32_t>{kOwn});
}

TEST_F(Messages, TheHostHandsOverWhenItSaysSo) {
  Open(kHost, {kHost, kOther});
  // This machine starts as a member; the body of the host's message names it as the new host.
  ScriptedPeer(kHost).Send(kNetMessageNewHost, U32Body(kOwn));
  EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(kOwn));
  EXPECT_NE(NetIsHost(), 0u);
  // Naming the present host changes nothing.
  ScriptedPeer(kOther).Send(kNetMessageNewHost, U32Body(kOwn));
  EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(kOwn));
}

}  // namespace
}  // namespace cdv_test

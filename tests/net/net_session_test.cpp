// Sessions and players: opening and closing, hosting and joining, the
// liveness timers, a player leaving and the hand-over of hosting.
#include <gtest/gtest.h>

#include "economy/player.h"
#include "net/lobby.h"
#include "net/net_version.h"
#include "net/session_record.h"
#include "platform/core/language.h"
#include "scenario/settings.h"
#include "world/state/game_messages.h"
#include "sim/commands/command_record.h"
#include "tests/net/net_session_world.h"

namespace cdv_test {
namespace {

using Session = NetSessionWorld;
constexpr uint32_t kHost = 0x30003;
constexpr uint32_t kOther = 0x20002;
constexpr uint32_t kLate = 0x40004;

TEST_F(Session, OpenSetsTheNetworkFlagAndTheChatWindowAndCloseSaysFarewell) {
  ASSERT_EQ(NetOpen(kNetTransportTest, ""), 1);
  EXPECT_EQ(g_NetworkActive, 1u);
  EXPECT_EQ(NetGetTransportKind(), kNetTransportTest);
  EXPECT_EQ(told.chatOpened, 1);
  // The same kind again keeps the session.
  EXPECT_EQ(NetOpen(kNetTransportTest, ""), 1);
  EXPECT_EQ(told.chatOpened, 1);
  ASSERT_EQ(NetHost("CDV_Host"), 1);
  AddPeerRecord(kOther);
  Take();
  NetClose();
  EXPECT_EQ(g_NetworkActive, 0u);
  EXPECT_EQ(told.chatClosed, 1);
  EXPECT_EQ(NetGetTransportKind(), kNetTransportNone);
  EXPECT_EQ(NetGetPlayerCount(), 0);
  EXPECT_EQ(NetGetSessionCount(), 0);
  EXPECT_EQ(NetIsHost(), 0u);
  EXPECT_EQ(NetGetHostId(), -1);
  const std::vector<Sent> sent = Take();
  ASSERT_FALSE(Of(sent, kNetMessageLeaving).empty());
  EXPECT_EQ(Of(sent, kNetMessageLeaving)[0].destination, NetBroadcast);
}

TEST_F(Session, KindsWithoutABackendOrNoneOpenNothing) {
  for (int32_t kind : {0, 3, 4, 5, 9}) {
    EXPECT_EQ(NetOpen(kind, ""), 0) << kind;
    EXPECT_EQ(g_NetworkActive, 0u) << kind;
    EXPECT_EQ(NetGetTransportKind(), kNetTransportNone) << kind;
  }
  EXPECT_EQ(told.chatOpened, 0);
}

TEST_F(Session, HostingMakesTheOwnRecordAndTheSession) {
  ASSERT_EQ(NetOpen(kNetTransportTest, ""), 1);
  ASSERT_EQ(NetHost("CDV_Host"), 1);
  ASSERT_EQ(NetGetPlayerCount(), 1);
  const NetPlayer* own = NetPlayerRecord(1);
  EXPECT_EQ(+own->id, NetGetOwnPlayerId());
  EXPECT_EQ(+own->flags, 0x60);
  EXPECT_EQ(+own->record_version, 9001u);
  EXPECT_EQ(+own->program_version, 9012u);
  EXPECT_NE(NetIsHost(), 0u);
  EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(NetGetOwnPlayerId()));
  ASSERT_EQ(NetGetSessionCount(), 1);
  EXPECT_STREQ(NetGetSession(1)->name, "CDV_Host");
  EXPECT_EQ(NetGetSession(2), nullptr);
  EXPECT_EQ(NetGetSession(0), nullptr);
  // Ids are two draws 1..32000.
  for (uint32_t id : {NetGetOwnPlayerId(), uint32_t{NetGetSession(1)->host_id}}) {
    EXPECT_GE(id >> 16, 1u);
    EXPECT_LE(id >> 16, 32000u);
    EXPECT_GE(id & 0xFFFF, 1u);
    EXPECT_LE(id & 0xFFFF, 32000u);
  }
  NetStopHosting();
  EXPECT_EQ(NetIsHost(), 0u);
}

// Every peer reads a player's portrait as byte 32 of the record's identity
// (the settings' character, high byte first), whatever the sender's order.
TEST_F(Session, TheOwnRecordCarriesTheSettingsPortraitAfterTheName) {
  GameSettings settings{};
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&settings);
  std::memcpy(bytes + kSettingsPlayerName, "Ada", 4);
  GameSettings* kept = g_GameSettings;
  g_GameSettings = &settings;
  for (uint16_t character : {1, 17, 40}) {
    std::memcpy(bytes + kSettingsPlayerCharacter, &character, 2);
    NetPlayer own;
    NetFillOwnPlayer(&own, kHost, 0, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(own.identity), "Ada");
    EXPECT_EQ(own.identity[31], 0) << character;
    EXPECT_EQ(own.identity[32], character) << character;
  }
  g_GameSettings = kept;
}

TEST_F(Session, EnumerationListsWhatTheTransportFoundInOrder) {
  ASSERT_EQ(NetOpen(kNetTransportTest, ""), 1);
  NetSessionInfo a{}, b{};
  a.session_id[0] = 1, b.session_id[0] = 2;
  NetTestTransportOffer(a);
  NetTestTransportOffer(b);
  EXPECT_EQ(NetEnumerate(), 1);
  EXPECT_EQ(NetEnumerate(), 1);  // a second search starts the list again
  ASSERT_EQ(NetGetSessionCount(), 2);
  EXPECT_EQ(NetGetSession(1)->session_id[0], 1);
  EXPECT_EQ(NetGetSession(2)->session_id[0], 2);
}

TEST_F(Session, TheTableIsSortedByIdWhateverTheJoinOrder) {
  const std::vector<std::vector<uint32_t>> orders = {
      {0x50005, 0x20002, 0x40004}, {0x20002, 0x40004, 0x50005}, {0x40004, 0x50005, 0x20002}};
  for (const auto& order : orders) {
    Open(kOwn, {});
    for (uint32_t id : order) ScriptedPeer(id).Send(kNetMessageJoinRequest, PlayerBytes(id, 0));
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{kOwn, 0x20002, 0x40004, 0x50005}));
    NetClose();
  }
}

TEST_F(Session, CommonVersionIsOwnWithOneHumanElseTheOldest) {
  struct Case {
    std::vector<uint32_t> versions;  // of the records besides this machine's
    int expected;
  };
  const Case cases[] = {{{}, 9012}, {{9012}, 9012}, {{9005}, 9005}, {{9009, 9004}, 9004}};
  for (const Case& c : cases) {
    Open(kOwn, {});
    uint32_t id = 0x20002;
    for (uint32_t v : c.versions) AddPeerRecord(id++, v);
    EXPECT_EQ(NetGetCommonVersion(), c.expected) << c.versions.size();
    NetClose();
  }
  // One human: an older program listed alone decides nothing.
  ASSERT_TRUE(NetOpenLoopback(kOwn, kOwn));
  AddPeerRecord(kOther, 9004);
  EXPECT_EQ(NetGetCommonVersion(), 9012);
  EXPECT_EQ(NetGetCommonVersion(), kNetOwnVersion);
}

// Liveness from a client: keep-alive after 10 s of sending nothing, probe
// after 23 s of silence and then every 5 s, drop after 90 s.
TEST_F(Session, AClientKeepsAliveProbesAndDropsASilentHost) {
  Open(kHost, {kHost, kOther});
  Take();
  Advance(10100);
  std::vector<Sent> sent = Take();
  // Only the host is watched by a client.
  ASSERT_EQ(Of(sent, kNetMessageKeepAlive).size(), 1u);
  EXPECT_EQ(Of(sent, kNetMessageKeepAlive)[0].destination, kHost);
  EXPECT_TRUE(Of(sent, kNetMessageAreYouThere).empty());
  Advance(13000);  // 23.1 s
  sent = Take();
  ASSERT_EQ(Of(sent, kNetMessageAreYouThere).size(), 1u);
  EXPECT_EQ(Of(sent, kNetMessageAreYouThere)[0].destination, kHost);
  Advance(5100);
  EXPECT_EQ(Of(Take(), kNetMessageAreYouThere).size(), 1u);
  Advance(90000 - 28200);
  EXPECT_NE(NetFindPlayer(kHost), nullptr);
  EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(kHost));
  Advance(200);
  // Three players: the departure goes through game command 1, from the new
  // host (this machine, the first in id order).
  EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(kOwn));
  EXPECT_NE(NetIsHost(), 0u);
  sent = Take();
  ASSERT_EQ(Of(sent, kNetMessageNewHost).size(), 1u);
  EXPECT_EQ(Get32(Of(sent, kNetMessageNewHost)[0].body, 0), kOwn);
  EXPECT_EQ(Of(sent, kNetMessageNewHost)[0].destination, NetBroadcast);
  EXPECT_EQ(NetFindPlayer(kHost), nullptr);
  bool batchRemoves = false;
  for (const Sent& b : Of(sent, kNetMessageBatch))
    for (size_t at = 12, n; at + 7 <= b.body.size() && (n = b.body[at + 1] | b.body[at + 2] << 8) != 0; at += n)
      batchRemoves = batchRemoves || (b.body[at] == kCmdPlayerLeft && Get32(b.body, at + 3) == kHost);
  EXPECT_TRUE(batchRemoves);
}

TEST_F(Session, ASilentHostOfTwoGoesAtOnceAndTheClientHostsOnTheSetupScreen) {
  told.screen = kSetupScreen;
  Open(kHost, {kHost});
  Advance(90200);
  EXPECT_EQ(NetFindPlayer(kHost), nullptr);
  EXPECT_EQ(NetGetPlayerCount(), 1);
  EXPECT_NE(NetIsHost(), 0u);
  EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(kOwn));
  // The start control of the set-up screen is enabled.
  EXPECT_NE(std::find(told.posts.begin(), told.posts.end(), std::vector<int32_t>{101, 3151, 1, 0}), told.posts.end());
  EXPECT_EQ(told.lobbyLeft, 1);
}

// The successor heard the host leave first: its new-host message and its
// first batches (the departure in them) come before the host's own leaving
// message. They run here once this machine takes the same successor as host,
// and its later batches follow in order.
TEST_F(Session, TheSuccessorsBatchesBeforeTheHostsLeavingRunOnceItHosts) {
  constexpr uint32_t kFirst = 0x8008, kHeir = 0xC00C;  // both below this machine's id
  for (bool leavingFirst : {false, true}) {
    SCOPED_TRACE(leavingFirst ? "leaving first" : "successor first");
    Open(kFirst, {kFirst, kHeir});
    g_LobbySlotState = 0;  // the set-up is valid: a player may become ready
    ScriptedPeer first(kFirst), heir(kHeir);
    // Batch 1 removes the departed host, batch 2 marks this machine ready.
    auto batch = [](uint32_t sequence, uint8_t type, uint32_t player) {
      Bytes b(12 + 7, 0);
      Put32(b, 0, sequence);
      b[12] = type;
      Put16(b, 13, 7);
      Put32(b, 15, player);
      return b;
    };
    if (leavingFirst) first.Send(kNetMessageLeaving);
    heir.Send(kNetMessageNewHost, U32Body(kHeir));
    heir.Send(kNetMessageBatch, batch(1, kCmdPlayerLeft, kFirst));
    if (!leavingFirst) first.Send(kNetMessageLeaving);
    EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(kHeir));
    heir.Send(kNetMessageBatch, batch(2, kCmdLobbyReady, kOwn));
    CommandPumpQueue();
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{kHeir, kOwn}));
    EXPECT_EQ(NetPlayerById(kOwn)->flags & 0x80, 0x80);
    NetClose();
  }
}

TEST_F(Session, TheHostWatchesEveryClientAndAKeptPeerIsNeverDropped) {
  struct Case {
    bool keep;
    uint32_t wait;
    size_t players;
  };
  for (const Case& c : {Case{false, 89000, 3}, Case{false, 90200, 1}, Case{true, 300000, 3}}) {
    g_EngineSettings->word[kEngineSettingKeepSilentPeers] = c.keep;
    Open(kOwn, {kOther, kLate});
    Advance(c.wait, 200);
    EXPECT_EQ(NetGetPlayerCount(), static_cast<int32_t>(c.players)) << c.wait;
    const std::vector<Sent> probes = Of(Take(), kNetMessageAreYouThere);
    EXPECT_TRUE(std::any_of(probes.begin(), probes.end(), [](const Sent& s) { return s.destination == kOther; }));
    EXPECT_TRUE(std::any_of(probes.begin(), probes.end(), [](const Sent& s) { return s.destination == kLate; }));
    NetClose();
  }
}

TEST_F(Session, APeerThatSpeaksIsNeitherProbedNorDropped) {
  Open(kOwn, {kOther});
  ScriptedPeer peer(kOther);
  for (int i = 0; i < 40; ++i) {
    Advance(5000);
    peer.Send(kNetMessageKeepAlive);
  }
  EXPECT_NE(NetFindPlayer(kOther), nullptr);
  EXPECT_TRUE(Of(Take(), kNetMessageAreYouThere).empty());
}

TEST_F(Session, GraceGivesFortyFiveSeconds) {
  Open(kOwn, {kOther});
  NetGracePeers();
  EXPECT_EQ(+NetPlayerById(kOther)->last_heard, BackendGetTicks() + 45000);
  EXPECT_EQ(+NetPlayerById(kOwn)->last_heard, BackendGetTicks());
  Silent();
  Advance(45000 + 23000 - 200);
  EXPECT_TRUE(Of(Silent(), kNetMessageAreYouThere).empty());
  Advance(400);
  EXPECT_EQ(Of(Silent(), kNetMessageAreYouThere).size(), 1u);
  Advance(90000 - 23000 - 400);
  EXPECT_NE(NetFindPlayer(kOther), nullptr);
  Advance(400);
  EXPECT_EQ(NetFindPlayer(kOther), nullptr);
}

TEST_F(Session, LeavingGoesAtOnceWithTwoAndThroughCommandOneWithThree) {
  for (size_t others : {1u, 2u}) {
    std::vector<uint32_t> peers = {kOther};
    if (others == 2) peers.push_back(kLate);
    InGameFlag = 1;
    Open(kOwn, peers);
    static std::vector<uint32_t> submitted;
    submitted.clear();
    g_CommandSubmitObserver = [](const GameCommand* c) { submitted.push_back(c->type); };
    ScriptedPeer(kOther).Send(kNetMessageLeaving);
    g_CommandSubmitObserver = nullptr;
    if (others == 1) {
      EXPECT_EQ(NetFindPlayer(kOther), nullptr);
      EXPECT_TRUE(submitted.empty());
    } else {
      // In a game the record waits for the minute of the batch.
      EXPECT_NE(NetFindPlayer(kOther), nullptr);
      EXPECT_EQ(submitted, std::vector<uint32_t>{kCmdPlayerLeft});
      // The poll finds it silent again later: the command is not sent twice.
      submitted.clear();
      g_CommandSubmitObserver = [](const GameCommand* c) { submitted.push_back(c->type); };
      NetPlayerLeft(kOther);
      g_CommandSubmitObserver = nullptr;
      EXPECT_TRUE(submitted.empty());
    }
    NetClose();
    InGameFlag = 0;
  }
}

TEST_F(Session, ARemovedHumanIsTakenOverByTheComputerWithAMessage) {
  WorldPoolsCreate();
  InGameFlag = 1;
  Open(kOwn, {kOther});
  Player human{};
  human.human = 1;
  human.session_player = static_cast<int32_t>(kOther);
  human.next_decision_minute = 500;
  human.character_row = 7;
  Player mine = human;
  mine.session_player = static_cast<int32_t>(kOwn);
  const uint32_t a = PoolAlloc(g_PlayerPool, &human);
  const uint32_t b = PoolAlloc(g_PlayerPool, &mine);
  NetRemovePlayer(kOther);
  EXPECT_EQ(+GetPlayer(a)->human, 0u);
  EXPECT_EQ(+GetPlayer(a)->next_decision_minute, 0u);
  EXPECT_EQ(+GetPlayer(a)->character_row, 0);
  EXPECT_EQ(+GetPlayer(b)->human, 1u);
  EXPECT_EQ(+GetPlayer(b)->character_row, 7);
  // Told as a game message.
  ASSERT_NE(g_GameMessageHead, nullptr);
  EXPECT_EQ(g_GameMessageHead->kind, 0u);
  GameMessagesFreeAll();
  NetClose();
  WorldPoolsDestroy();
}

TEST_F(Session, PingsGoEveryFiveSecondsAndAnswersSetTheRoundTrip) {
  Open(kOwn, {kOther});
  NetPingAll();
  Take();
  NullBackendSetTicks(BackendGetTicks() + 5000);
  NetPingAll();
  NetPingAll();
  const uint32_t sentAt = BackendGetTicks();
  std::vector<Sent> sent = Of(Take(), kNetMessagePing);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].destination, NetBroadcast);
  EXPECT_EQ(+NetPlayerById(kOwn)->ping_sent, sentAt);
  NullBackendSetTicks(sentAt + 37);
  ScriptedPeer(kOther).Send(kNetMessagePingAnswer);
  EXPECT_EQ(+NetPlayerById(kOther)->round_trip, 37u);
  EXPECT_NE(std::find(told.posts.begin(), told.posts.end(), std::vector<int32_t>{150, 3216, 0, 0}), told.posts.end());
}

// A program that crashed in the lobby runs again on its machine and joins
// from the same address under a new id. Each row plays that program's join
// requests at the given times after the old player last spoke (which, when
// `oldSpeaks`, speaks again just before each); the old player is replaced
// only in the lobby, only once silent for 10 s on the host (5 s elsewhere),
// never when it is the host, and its replacement enters every table only
// when the old record is gone. A refused request never counts as hearing
// the old player, nor is it taken for a repeat of one of the old player's
// messages.
TEST_F(Session, AJoinFromASilentPlayersAddressReplacesItInTheLobbyOnly) {
  constexpr uint32_t kJoiner = 0x50005;
  struct Case {
    const char* name;
    bool hosting;
    std::vector<uint32_t> peers;  // beside this machine
    uint32_t from;                // whose address the new program has
    std::vector<uint32_t> tries;  // ms after the old player's last message
    bool oldSpeaks;
    bool inGame;
    size_t leaveCommands;  // command 1 submitted for the old player
    bool hostRemoves;      // this client waits for the host's command 1
    bool admitted;
  };
  const std::vector<Case> cases = {
      {"host of two, tries every 5 s", true, {kOther}, kOther, {3000, 8000, 13000}, false, false, 0, false, true},
      {"host of two, the old player alive", true, {kOther}, kOther, {3000, 8000, 13000, 18000}, true, false, 0, false, false},
      {"host of two, in a game", true, {kOther}, kOther, {13000}, false, true, 0, false, false},
      {"host of three", true, {kOther, kLate}, kOther, {11000}, false, false, 1, false, true},
      {"client, silent 6 s", false, {kHost, kOther}, kOther, {6000}, false, false, 0, true, true},
      // Refused: a later removal of the old player admits nothing.
      {"client, silent 4 s", false, {kHost, kOther}, kOther, {4000}, false, false, 0, true, false},
      {"client, the host's address", false, {kHost, kOther}, kHost, {11000}, false, false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.hosting ? kOwn : kHost, c.peers);
    InGameFlag = c.inGame;
    ScriptedPeer old(c.from);
    // The old program's message 1 was delivered; the new one counts from 1 too.
    old.Send(kNetMessageKeepAlive);
    ScriptedPeer fresh(kJoiner, old.address);
    static size_t leaves;
    leaves = 0;
    g_CommandSubmitObserver = [](const GameCommand* cmd) { leaves += cmd->type == kCmdPlayerLeft; };
    uint32_t at = 0;
    for (uint32_t t : c.tries) {
      Advance(t - at - (c.oldSpeaks ? 100 : 0));
      if (c.oldSpeaks) {
        old.Send(kNetMessageKeepAlive);
        Advance(100);
      }
      at = t;
      // Every other player speaks.
      for (uint32_t id : c.peers)
        if (id != c.from) ScriptedPeer(id, AddressOf(id)).Send(kNetMessageKeepAlive);
      const NetPlayer* p = NetPlayerById(c.from);
      const uint32_t heard = p ? uint32_t{p->last_heard} : 0;
      fresh.Send(kNetMessageJoinRequest, PlayerBytes(kJoiner, 0));
      if ((p = NetPlayerById(c.from)) != nullptr) {
        EXPECT_EQ(+p->last_heard, heard) << t;
      }
    }
    g_CommandSubmitObserver = nullptr;
    EXPECT_EQ(leaves, c.leaveCommands);
    // On the host of three the poll's batch runs command 1, which admits;
    // the host answers at the next poll.
    NetPoll();
    NetPoll();
    if (c.hostRemoves) {
      EXPECT_NE(NetFindPlayer(c.from), nullptr);
      EXPECT_EQ(NetFindPlayer(kJoiner), nullptr);
      // What the host's command 1 does here when it runs: the new player
      // comes in at that same point, not at a later poll.
      NetRemovePlayer(c.from);
      EXPECT_EQ(NetFindPlayer(kJoiner) != nullptr, c.admitted);
      NetPoll();
    }
    const std::vector<Sent> sent = Take();
    const std::vector<Sent> replies = Of(sent, kNetMessageJoinReply);
    if (c.admitted) {
      EXPECT_EQ(NetFindPlayer(c.from), nullptr);
      ASSERT_NE(NetPlayerById(kJoiner), nullptr);
      const uint32_t address = AddressOf(c.from);
      EXPECT_EQ(std::memcmp(NetPlayerById(kJoiner)->address, &address, 4), 0);
      EXPECT_EQ(NetPlayerByAddress(address), static_cast<int32_t>(kJoiner));
      // The host answers it as any joiner; the others only add it.
      ASSERT_EQ(replies.size(), c.hosting ? 1u : 0u);
      if (c.hosting) {
        EXPECT_EQ(replies[0].destination, kJoiner);
      }
    } else {
      EXPECT_EQ(NetFindPlayer(kJoiner), nullptr);
      if (!c.hostRemoves) {
        EXPECT_NE(NetFindPlayer(c.from), nullptr);
      }
      EXPECT_TRUE(replies.empty());
    }
    NetClose();
    InGameFlag = 0;
  }
}

// A machine alone in its table (still joining) pings no one.
TEST_F(Session, AMachineAloneSendsNoPing) {
  Open(kOwn, {});
  NullBackendSetTicks(BackendGetTicks() + 5000);
  NetPingAll();
  EXPECT_TRUE(Of(Take(), kNetMessagePing).empty());
}

// A record that arrives carries its sender's ticks and round trip: an
// answer to a ping sent before it was added measures from the time it was
// added, never from the other machine's clock.
TEST_F(Session, ARecordFromAnotherMachineStartsItsPingTimesHere) {
  Open(kOwn, {});
  NullBackendSetTicks(1000);
  NetPlayer p{};
  p.id = kOther;
  const uint32_t address = AddressOf(kOther);
  std::memcpy(p.address, &address, 4);
  p.ping_sent = 900000;  // the other machine's clock
  p.round_trip = 4242;
  NetAddPlayer(reinterpret_cast<const uint8_t*>(&p));
  EXPECT_EQ(+NetPlayerById(kOther)->round_trip, 0u);
  NullBackendSetTicks(1012);
  ScriptedPeer(kOther).Send(kNetMessagePingAnswer);
  EXPECT_EQ(+NetPlayerById(kOther)->round_trip, 12u);
}

TEST_F(Session, TheOwnAddressIsDottedTextWithinTheBuffer) {
  char text[16];
  NetGetOwnAddressText(text, sizeof text);
  EXPECT_EQ(std::count(text, text + std::strlen(text), '.'), 3);
  char small[5];
  NetGetOwnAddressText(small, sizeof small);
  EXPECT_EQ(std::strlen(small), 4u);
  EXPECT_EQ(std::string(text).substr(0, 4), small);
}

TEST_F(Session, StatusTextIsStickyAtPriority999) {
  NetShowStatus("Joining");
  ASSERT_EQ(told.status.size(), 1u);
  EXPECT_EQ(told.status[0].first, "Joining");
  EXPECT_EQ(told.status[0].second, 999);
}

// The joining machine's side, the host played by a scripted peer that
// answers on the transport's poll.
struct JoinScript {
  static ScriptedPeer* host;
  static bool answer;
  static std::vector<Sent> requests;
  static void Poll() {
    for (const Sent& s : NetSessionWorld::Take()) {
      if (s.type != kNetMessageJoinRequest) continue;
      requests.push_back(s);
      if (!answer) continue;
      const uint32_t joiner = Get32(s.body, 0);
      (void)joiner;
      host->Send(kNetMessageJoinReply,
                 JoinReplyBytes(41, SessionBytes(0x7777, kHost, host->address, "Rails"),
                                {PlayerBytes(kLate, AddressOf(kLate)), PlayerBytes(kHost, host->address)}));
    }
  }
};
ScriptedPeer* JoinScript::host = nullptr;
bool JoinScript::answer = false;
std::vector<Sent> JoinScript::requests;

// A host that leaves its session and hosts again from the same set-up screen
// numbers its batches from 1 again; it must still run its own lobby messages.
TEST_F(Session, AHostThatHostsAgainRunsItsOwnLobbyMessages) {
  for (uint8_t preset : {2, 3}) {
    ASSERT_EQ(NetOpen(kNetTransportTest, ""), 1);
    ASSERT_EQ(NetHost("CDV_Host"), 1);
    AddPeerRecord(kOther);
    CmdLobbyPreset c{};
    CommandInit(&c, kCmdLobbyPreset);
    c.preset = preset;
    CommandSubmit(&c.header);
    CommandPumpQueue();
    EXPECT_EQ(g_SessionRecord.preset, preset);
    Take();
    NetClose();
  }
}

TEST_F(Session, JoiningTakesTheHostsTable) {
  ScriptedPeer host(kHost);
  JoinScript::host = &host;
  JoinScript::answer = true;
  JoinScript::requests.clear();
  NetTestTransportSetPeer(JoinScript::Poll);
  ASSERT_EQ(NetOpen(kNetTransportTest, ""), 1);
  NetTestTransportOffer(*reinterpret_cast<const NetSessionInfo*>(SessionBytes(0x7777, kHost, host.address).data()));
  ASSERT_EQ(NetEnumerate(), 1);
  ASSERT_EQ(NetJoin(0x7777), 1);
  ASSERT_EQ(JoinScript::requests.size(), 1u);
  EXPECT_EQ(JoinScript::requests[0].destination, NetBroadcast);
  EXPECT_EQ(JoinScript::requests[0].body.size(), 327u);
  EXPECT_EQ(Get32(JoinScript::requests[0].body, 0), NetGetOwnPlayerId());
  EXPECT_EQ(Get32(JoinScript::requests[0].body, 12), 9012u);
  ASSERT_EQ(NetGetPlayerCount(), 3);
  std::vector<uint32_t> ids = Ids();
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_EQ(NetGetHostId(), static_cast<int32_t>(kHost));
  EXPECT_EQ(NetIsHost(), 0u);
  EXPECT_STREQ(NetGetSession(1)->name, "Rails");
  EXPECT_TRUE(told.boxes.empty());
}

TEST_F(Session, JoiningGivesUpAfterSevenTriesWithText381) {
  ScriptedPeer host(kHost);
  JoinScript::host = &host;
  JoinScript::answer = false;
  JoinScript::requests.clear();
  NetTestTransportSetPeer(JoinScript::Poll);
  ASSERT_EQ(NetOpen(kNetTransportTest, ""), 1);
  NetTestTransportOffer(*reinterpret_cast<const NetSessionInfo*>(SessionBytes(0x7777, kHost, host.address).data()));
  NetEnumerate();
  const uint32_t start = BackendGetTicks();
  EXPECT_EQ(NetJoin(0x7777), 0);
  EXPECT_EQ(JoinScript::requests.size(), 7u);
  EXPECT_GE(BackendGetTicks() - start, 7u * 5000u);
  EXPECT_LT(BackendGetTicks() - start, 7u * 5000u + 500u);
  ASSERT_EQ(told.boxes.size(), 1u);
  EXPECT_EQ(told.boxes[0], 1);
  EXPECT_EQ(told.boxTexts[0], GetText(381));
  // A session not listed, or a transport that refuses, fails at once.
  EXPECT_EQ(NetJoin(0x1234), 0);
  NetTestTransportRefuseJoin(true);
  EXPECT_EQ(NetJoin(0x7777), 0);
  EXPECT_EQ(JoinScript::requests.size(), 7u);
  // The failed join left no record behind: a retry that is answered joins.
  EXPECT_EQ(NetGetPlayerCount(), 0);
  NetTestTransportRefuseJoin(false);
  JoinScript::answer = true;
  EXPECT_EQ(NetJoin(0x7777), 1);
  EXPECT_EQ(NetGetPlayerCount(), 3);
}

}  // namespace
}  // namespace cdv_test

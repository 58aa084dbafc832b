// The synchronisation check on the host: digests of one minute compared,
// differences printed, shown and answered by a new seed; the history keeps
// the newest records; forged records from peers count for nothing.
#include "net/net_synch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/net_byteorder.h"
#include "platform/core/engine_settings.h"
#include "platform/core/language.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_queue.h"
#include "tests/net/net_session_world.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"

using namespace cdv_test;

namespace {

// These tests drive the synch check through a one-peer loopback session opened by the fixture, in
// which this machine is the host. Records enter either by direct calls to NetSynchCheck or as peer
// messages over the test transport. The results are read from captured stdout, from two vectors
// that the fixture's hooks fill, and from the synch history. The hooks, the settings word and the
// game state are globals, so the fixture puts them back after each test.
constexpr uint32_t kPeer = 0x20002;

// At file scope because the hooks that fill them are lambdas without captures. They outlive a
// test, hence the clearing in SetUp.
std::vector<uint32_t> g_Submitted;
std::vector<std::string> g_Centre;

class NetSynch : public NetSessionWorld {
 protected:
  void SetUp() override {
    // Must run first: it saves g_ViewNotify before the centre-message hook below replaces a
    // member, and its TearDown restores that copy. It also calls InitSettings before word 11 is
    // read here.
    NetSessionWorld::SetUp();
    g_Submitted.clear();
    g_Centre.clear();
    g_CommandSubmitObserver = [](const GameCommand* c) { g_Submitted.push_back(c->type); };
    g_ViewNotify.UiShowCentreMessage = [](const char* text, int, int32_t) { g_Centre.push_back(text); };
    savedDaily_ = g_EngineSettings->word[11];
    g_EngineSettings->word[11] = 0;
    savedState_ = g_GameState;
    Open(kOwn, {kPeer});
  }
  void TearDown() override {
    g_CommandSubmitObserver = nullptr;
    g_EngineSettings->word[11] = savedDaily_;
    g_GameState = savedState_;
    NetSessionWorld::TearDown();
  }
  // Both sides start from these same values, so a difference between two records of one minute
  // comes only from what a case spoils.
  static SynchRecord Record(uint32_t minute) {
    SynchRecord r{};
    r.minute = minute;
    r.seed = 0x1234;
    r.company_money = 1000.0;
    r.player_money = 250.5;
    r.train_value = 77;
    r.building_value = 99;
    return r;
  }
  uint32_t savedDaily_ = 0;
  GameState savedState_{};
};

TEST_F(NetSynch, DifferencesAndWhatTheyCause) {
  struct Case {
    const char* what;
    void (*spoil)(SynchRecord&);
    const char* printed;  // "" nothing
    int mask;             // 0: nothing shown, no resynch
  };
  // A difference may be printed and still have mask 0: 0.05 of company money prints "Synch Error!"
  // but shows no message and submits no command. The last case spoils two values, and one mask,
  // 18, reports both.
  const Case cases[] = {
      {"equal", [](SynchRecord&) {}, "", 0},
      {"company money 0.05 apart", [](SynchRecord& r) { r.company_money += 0.05; }, "Synch Error!", 0},
      {"the seed, word 11 clear", [](SynchRecord& r) { r.seed ^= 1; }, "Synch Error!", 0},
      {"trains", [](SynchRecord& r) { r.train_value += 1; }, "allTrainSynchValues", 8},
      {"players' money", [](SynchRecord& r) { r.player_money += 1; }, "allPlayerMoney", 4},
      {"buildings and company money", [](SynchRecord& r) { r.building_value += 1, r.company_money -= 5; }, "allBuildingSynchValues", 18},
  };
  uint32_t minute = 40320;
  for (const Case& c : cases) {
    g_Submitted.clear();
    g_Centre.clear();
    // A fresh minute for each case, 80640 for the first, keeps a record from meeting those of an
    // earlier case.
    minute += 40320;
    testing::internal::CaptureStdout();
    NetSynchCheck(kOwn, Record(minute));
    SynchRecord theirs = Record(minute);
    c.spoil(theirs);
    // The second record of the minute is the one that finds a partner to be compared with.
    NetSynchCheck(kPeer, theirs);
    const std::string out = testing::internal::GetCapturedStdout();
    if (*c.printed)
      EXPECT_NE(out.find(c.printed), std::string::npos) << c.what << ": " << out;
    else
      EXPECT_EQ(out, "") << c.what;
    if (c.mask) {
      ASSERT_EQ(g_Centre.size(), 1u) << c.what;
      EXPECT_EQ(g_Centre[0], std::string(GetText(2320)) + " - " + std::to_string(c.mask)) << c.what;
      EXPECT_EQ(g_Submitted, std::vector<uint32_t>{kCmdResynchSeed}) << c.what;
      // After a resynch the stored records no longer count.
      EXPECT_EQ(g_NetSynchHistoryValid, 0) << c.what;
    } else {
      EXPECT_TRUE(g_Centre.empty()) << c.what;
      EXPECT_TRUE(g_Submitted.empty()) << c.what;
    }
  }
}

TEST_F(NetSynch, TheHistoryKeepsTheNewestHundred) {
  for (uint32_t k = 0; k < kSynchHistoryEntries; ++k) NetSynchCheck(kOwn, Record(1000 + k));
  // One record more than the history holds, so minute 1000, the oldest, has to give way.
  NetSynchCheck(kOwn, Record(5000));
  bool oldest = false, newest = false;
  for (int k = 0; k < kSynchHistoryEntries; ++k) {
    const SynchHistoryEntry& e = NetSynchHistory()[k];
    EXPECT_TRUE(e.used);
    oldest = oldest || e.minute == 1000;
    newest = newest || e.minute == 5000;
  }
  EXPECT_FALSE(oldest);
  EXPECT_TRUE(newest);
}

// Records are made on day 1 of each month, or every day with word 11.
TEST_F(NetSynch, RecordsOnlyOnTheirDays) {
  NetClose();
  Open(kPeer, {kPeer});  // a client of kPeer
  struct Case {
    int day;
    uint32_t daily;
    bool sent;
  } const cases[] = {{1, 0, true}, {2, 0, false}, {15, 0, false}, {2, 1, true}};
  for (const Case& c : cases) {
    // Drops what opening the session or the case before left unread, so that only this call's
    // record is counted.
    Take();
    g_GameState.date.day = static_cast<uint8_t>(c.day);
    g_EngineSettings->word[11] = c.daily;
    NetSendSynchRecord();
    const std::vector<Sent> sent = Of(Take(), kNetMessageSynchRecord);
    EXPECT_EQ(sent.size(), c.sent ? 1u : 0u) << c.day << " " << c.daily;
    if (!sent.empty()) {
      EXPECT_EQ(sent[0].destination, kPeer);
      EXPECT_EQ(sent[0].body.size(), 30u);
    }
  }
}

// Records from peers: only from a player, 30 bytes, at a record point not
// past the horizon, once per player and minute.
TEST_F(NetSynch, ForgedRecordsCountForNothing) {
  // Day 1 of a month at the clock.
  g_GameState.clock = 80640;
  SetDateRecord(&g_GameState.date, 1850, 3, 1, 0, 0);
  ScriptedPeer peer(kPeer);
  ScriptedPeer stranger(0x7777);
  auto wire = [](const SynchRecord& r) {
    SynchRecord w;
    SwapSynchRecord(&w, &r);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&w);
    return Bytes(b, b + sizeof w);
  };
  auto entries = [] {
    int n = 0;
    // Entries may still be marked used in a history that is not valid, so they count as none.
    if (g_NetSynchHistoryValid)
      for (int k = 0; k < kSynchHistoryEntries; ++k) n += NetSynchHistory()[k].used;
    return n;
  };
  struct Case {
    const char* what;
    ScriptedPeer* from;
    Bytes body;
    int added;
  };
  SynchRecord good = Record(80640);
  // Minute 84960 is three days past the record point at 80640; the next record, at 282240, is five
  // 28-day months past it.
  SynchRecord midMonth = Record(80640 + 1440 * 3);
  SynchRecord ahead = Record(80640 + 40320 * 5);
  Bytes shortBody = wire(good);
  shortBody.pop_back();
  Bytes longBody = wire(good);
  longBody.push_back(0);
  // The order matters: the refused bodies for minute 80640 come before the sound record, or they
  // could be refused merely as repeats. The last case needs the sound record already stored.
  const Case cases[] = {
      {"from a stranger", &stranger, wire(good), 0},
      {"29 bytes", &peer, shortBody, 0},
      {"31 bytes", &peer, longBody, 0},
      {"a minute mid-month", &peer, wire(midMonth), 0},
      {"past the horizon", &peer, wire(ahead), 0},
      {"a sound record", &peer, wire(good), 1},
      {"the same minute again", &peer, wire(good), 0},
  };
  // The sound record is for the clock's own minute, so the horizon must not lie behind it. The
  // signed cast turns a horizon of 80639 into -1.
  ASSERT_GE(static_cast<int32_t>(CommandGetTickHorizon() - 80640), 0);
  for (const Case& c : cases) {
    const int before = entries();
    // Each Send takes a new message id, so the repeated minute arrives as a new message and not as
    // a repeated packet. The count is read with no poll between.
    c.from->Send(kNetMessageSynchRecord, c.body);
    EXPECT_EQ(entries() - before, c.added) << c.what;
  }
}

}  // namespace

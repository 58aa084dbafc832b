// Chat lines and typed commands: the last six lines and their expiry, the
// received message 4 as a stranger's text (bounded by the message, no NUL
// needed, cut at 900 characters, senders of the player table only, markup
// shown as written), the lobby's lines, and every command word of a game
// alone with the switches that count only then.
#include "net/chat.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "economy/company_accounts.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "scenario/end/scenario_end.h"
#include "scenario/events/event_firing.h"
#include "sim/commands/command_record.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_speed.h"
#include "sim/trains/train_unit.h"
#include "tests/net/net_session_world.h"
#include "tests/support/command_input.h"
#include "tools/lib/datagen.h"
#include "tools/lib/lng_writer.h"
#include "world/buildings/building_production.h"
#include "world/state/game_state.h"
#include "world/towns/city_growth.h"
#include "world/towns/territory.h"

namespace {

using cdv_test::Bytes;
using cdv_test::ScriptedPeer;

constexpr uint32_t kBen = 0x20002, kStranger = 0x90009;

struct Post {
  int32_t code, id;
  std::string text;
};
std::vector<Post>& Posts() {
  static std::vector<Post> p;
  return p;
}

// What the chat area shows now.
std::string Area() {
  for (auto p = Posts().rbegin(); p != Posts().rend(); ++p)
    if (p->code == 113 && p->id == kChatAreaId) return p->text;
  return "";
}
std::vector<std::string> LobbyRows() {
  std::vector<std::string> rows;
  for (const Post& p : Posts())
    if (p.code == 146 && p.id == kLobbyChatListId) rows.push_back(p.text);
  return rows;
}

class Chat : public cdv_test::NetSessionWorld {
 protected:
  void SetUp() override {
    NetSessionWorld::SetUp();
    cdv_test::UseKitTexts();
    Posts().clear();
    g_ViewNotify.UiPostTextMessage = [](int32_t code, int32_t id, const char* text) {
      Posts().push_back({code, id, text ? text : ""});
      return 1;
    };
    g_ViewNotify.UiUpdateScreen = [](int, int) {};
  }
  void TearDown() override {
    ChatClear();
    FreeLanguage();
    NetSessionWorld::TearDown();
  }
  // A session of this machine ("Ann") and Ben.
  static void TwoPlayers(const char* benName = "Ben") {
    Open(kOwn, {});
    std::memcpy(NetPlayerRecord(1)->identity, "Ann", 4);
    NetPlayer ben{};
    ben.id = kBen;
    const uint32_t address = cdv_test::AddressOf(kBen);
    std::memcpy(ben.address, &address, 4);
    std::snprintf(reinterpret_cast<char*>(ben.identity), 32, "%s", benName);
    NetAddPlayer(reinterpret_cast<const uint8_t*>(&ben));
  }
};

TEST_F(Chat, ASeventhLinePushesOutTheOldest) {
  for (int i = 1; i <= 7; ++i) ChatAddLine(("line " + std::to_string(i)).c_str());
  ASSERT_EQ(ChatLines.count, 6);
  EXPECT_STREQ(ChatLines.line[0].text, "line 2");
  EXPECT_EQ(Area(), "line 2\nline 3\nline 4\nline 5\nline 6\nline 7\n");
}

TEST_F(Chat, FourteenSecondsWithoutNewLinesEmptyTheArea) {
  ChatAddLine("first");
  NullBackendSetTicks(BackendGetTicks() + 5000);
  ChatAddLine("second");
  NullBackendSetTicks(BackendGetTicks() + kChatLineLifeMs - 5000);
  ChatExpireLines(1);
  EXPECT_EQ(Area(), "first\nsecond\n");  // 14 s exactly: still there
  NullBackendSetTicks(BackendGetTicks() + 1);
  ChatExpireLines(1);
  EXPECT_EQ(Area(), "second\n");
  NullBackendSetTicks(BackendGetTicks() + 5000);
  ChatExpireLines(1);
  EXPECT_EQ(ChatLines.count, 0);
  EXPECT_EQ(Area(), "");
}

// Message 4 as it arrives from the wire: each case the body a peer sends and
// the line shown (none: nothing shown).
TEST_F(Chat, ReceivedLinesAreStrangersTexts) {
  struct Case {
    const char* name;
    uint32_t from;
    const char* peerName;
    Bytes body;
    std::string shown;
  };
  const std::string cut(kChatTextLimit, 'a');
  auto text = [](const std::string& s, bool nul) {
    Bytes b(s.begin(), s.end());
    if (nul) b.push_back(0);
    return b;
  };
  const std::vector<Case> cases = {
      {"ended by a NUL", kBen, "Ben", text("hello", true), "{[HJL]Ben:  hello}"},
      {"without a NUL", kBen, "Ben", text("hello", false), "{[HJL]Ben:  hello}"},
      {"1,000 characters, cut after 900", kBen, "Ben", text(std::string(1000, 'a'), true), "{[HJL]Ben:  " + cut + "}"},
      {"10,000 bytes without a NUL", kBen, "Ben", text(std::string(10000, 'a'), false), "{[HJL]Ben:  " + cut + "}"},
      {"from a machine not in the player table", kStranger, "Ben", text("hello", true), ""},
      {"markup in the name and the text", kBen, "[c2]Ben{", text("{[HJR]x}(USEFONT1)", true),
       "{[HJL](c2)Ben(:  ((HJR)x)<USEFONT1)}"},
      {"empty", kBen, "Ben", {}, "{[HJL]Ben:  }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoPlayers(c.peerName);
    Posts().clear();
    ScriptedPeer(c.from).Send(kNetMessageChat, c.body);
    NetPoll();
    EXPECT_EQ(Area(), c.shown.empty() ? "" : c.shown + "\n");
    EXPECT_EQ(ChatLines.count, c.shown.empty() ? 0 : 1);
    ChatClear();
    NetClose();
  }
}


// A flood of lobby lines from a peer keeps the list at its newest rows: the
// oldest goes before each line past the limit, and a new list starts empty.
TEST_F(Chat, TheLobbyListKeepsItsNewestRows) {
  TwoPlayers();
  told.screen = kSetupScreen;
  g_ViewNotify.UiPostMessage = [](int32_t code, int32_t id, int32_t, int32_t) {
    Posts().push_back({code, id, ""});
    return 1;
  };
  LobbyChatListMade();
  int rows = 0, most = 0;
  for (int i = 0; i < kLobbyChatMaxRows + 50; ++i) {
    const std::string line = "line " + std::to_string(i);
    LobbyShowChatLine(static_cast<int32_t>(kBen), line.c_str(), line.size());
  }
  int removed = 0;
  for (const Post& p : Posts()) {
    if (p.id != kLobbyChatListId) continue;
    if (p.code == 146) ++rows;
    if (p.code == 148) --rows, ++removed;
    most = std::max(most, rows);
  }
  EXPECT_EQ(most, kLobbyChatMaxRows);
  EXPECT_EQ(rows, kLobbyChatMaxRows);
  EXPECT_EQ(removed, 50);
  Posts().clear();
  LobbyChatListMade();
  LobbyShowChatLine(static_cast<int32_t>(kBen), "again", 5);
  ASSERT_EQ(Posts().size(), 1u);
  EXPECT_EQ(Posts()[0].code, 146);
}

// On the set-up screen a peer's line goes into the lobby list; this
// machine's own lobby line goes only to the others. In a game the own line
// shows at once.
TEST_F(Chat, LobbyAndGameLines) {
  TwoPlayers();
  told.screen = kSetupScreen;
  ScriptedPeer(kBen).Send(kNetMessageChat, Bytes{'h', 'i', 0});
  NetPoll();
  LobbySendChat("hello all");
  LobbySendChat("   ");  // blank: not sent
  const std::vector<cdv_test::Sent> sent = Of(Take(), kNetMessageChat);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::string(sent[0].body.begin(), sent[0].body.end()), std::string("hello all", 10));
  EXPECT_EQ(LobbyRows(), std::vector<std::string>{"{[HJL]Ben:  hi}"});
  EXPECT_EQ(ChatLines.count, 0);

  told.screen = 1;
  NetSendChat(NetBroadcast, "on my way");
  EXPECT_EQ(Area(), "{[HJL]Ann:  on my way}\n");
  EXPECT_EQ(Of(Take(), kNetMessageChat).size(), 1u);
}

// The switches a player alone typed do not follow into a network game: the
// session clears them, and with two players none counts.
TEST_F(Chat, TypedSwitchesCountOnlyAlone) {
  g_FastTrains = g_FastProduction = g_CityGrowthBoost = g_WrecksOff = g_AllEnginesOffered = 1;
  EXPECT_TRUE(TypedSwitchOn(g_FastTrains));
  TwoPlayers();
  for (int32_t s : {g_FastTrains, g_FastProduction, g_CityGrowthBoost, g_WrecksOff, g_AllEnginesOffered})
    EXPECT_EQ(s, 0);
  g_FastTrains = 1;  // set under the session all the same
  EXPECT_FALSE(TypedSwitchOn(g_FastTrains));
  TypedSwitchesClear();
}

// The typed commands on a world of two companies (the first current), each
// with a train, and one territory.
class TypedCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_ViewNotify;
    g_ViewNotify.UiUpdateScreen = [](int, int) {};
    cdv_test::UseKitTexts();
    CommandPoolsCreate();
    cdv_test::MakeCommandInputWorld();
    InGameFlag = 1;
    territory_ = AddTerritory();
    ScenarioResult() = 0;
    g_ScenarioEndText.clear();
  }
  void TearDown() override {
    TypedSwitchesClear();
    ScenarioResult() = 0;
    g_ScenarioEndText.clear();
    cdv_test::ReleaseCommandInputWorld();
    CommandPoolsDestroy();
    FreeLanguage();
    g_ViewNotify = saved_;
  }
  // Types the line and lets the commands it submitted run.
  static void Type(const std::string& line) {
    ChatCommand(line.c_str());
    CommandPumpQueue();
  }
  static double PlayerCash() { return GetPlayer(1)->cash; }
  static double CompanyCash() { return CompanyBalanceItem(GetCompany(1), kBalanceCash); }
  static bool OwnTrainHasModel39() {
    const Train* t = GetTrain(1);
    return TrainUnitIsLive(t->lead_unit) &&
           GetTrainUnit(t->lead_unit)->vehicle_type == g_EngineModels[39].engineVehicleType;
  }
  uint32_t territory_ = 0;

 private:
  ViewNotify saved_{};
};

TEST_F(TypedCommands, EveryWordAloneAndNothingWithTwoPlayers) {
  struct Case {
    int32_t text;  // 0: the fixed word
    std::function<bool()> done;
  };
  auto ended = [](uint8_t result, int32_t text) {
    return [=] { return ScenarioResult() == result && g_ScenarioEndText == GetText(text); };
  };
  const double player = PlayerCash(), company = CompanyCash();
  const std::vector<Case> cases = {
      {2722, ended(3, 2720)},
      {2723, ended(2, 2720)},
      {2724, ended(1, 2720)},
      {2725, ended(3, 2720)},
      {2726, ended(kScenarioLost, 2721)},
      {2727, [=] { return PlayerCash() == player + 100000000.0; }},
      {2728, [=] { return PlayerCash() == player + 1000000.0; }},
      {2729, [=] { return CompanyCash() == company + 100000000.0; }},
      {2730, [=] { return CompanyCash() == company + 1000000.0; }},
      {0, [] { return g_WrecksOff == 1; }},
      {2731, [this] { return GetCompany(1)->territories[territory_].access == 15; }},
      {2732, [] { return g_FastTrains == 1; }},
      {2733, [] { return OwnTrainHasModel39(); }},
      {2734, [] { return GetTrain(2)->crashed != 0 && GetTrain(1)->crashed == 0; }},
      {2735, [] { return g_AllEnginesOffered == 1; }},
      {2736, [] { return g_FastProduction == 1; }},
      {2737, [] { return g_CityGrowthBoost == 1; }},
  };
  for (bool alone : {false, true}) {
    for (const Case& c : cases) {
      const std::string word = c.text ? GetText(c.text) : "tumblex";
      SCOPED_TRACE(word + (alone ? " alone" : " with two players"));
      ASSERT_FALSE(word.empty());
      ASSERT_FALSE(c.done());
      if (!alone) cdv_test::OpenTestSession(cdv_test::kInputHostId);
      // Any case, anywhere in the line.
      std::string upper = word;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      Type("well, " + upper + " then");
      EXPECT_EQ(c.done(), alone);
      // The next word on a fresh world.
      NetClose();
      TearDown();
      SetUp();
    }
  }
}

TEST_F(TypedCommands, AWordTwiceActsOnceAndTwoWordsBoth) {
  const double cash = PlayerCash();
  const std::string rich = GetText(2727), pocket = GetText(2728);
  Type(rich + " " + rich);
  EXPECT_EQ(PlayerCash(), cash + 100000000.0);
  Type(rich + pocket);
  EXPECT_EQ(PlayerCash(), cash + 200000000.0 + 1000000.0);
}

}  // namespace

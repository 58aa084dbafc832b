// The set-up of a session as every machine runs it: presets, the computer
// count, the ready flags, the players' file states, the slots and the
// characters, and session records from a peer checked before use.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "net/lobby.h"
#include "net/session_record.h"
#include "sim/commands/command_record.h"
#include "tests/net/net_session_world.h"

using namespace cdv_test;

namespace {

constexpr uint32_t kPeer = 0x20002;
constexpr uint32_t kChecksum = 0xC0FFEE11;

template <typename T>
T Command(uint32_t type) {
  T c{};
  CommandInit(&c, type);
  return c;
}

void UseLimits(const uint8_t (&limits)[6]) {
  std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
  std::snprintf(g_SessionRecord.title, sizeof g_SessionRecord.title, "%s", "Valley");
  g_SessionRecord.file_checksum = kChecksum;
  g_SessionRecord.seed = 4242;
  std::memcpy(g_SessionRecord.player_limits, limits, 6);
  g_LobbyStartTable = LobbyStartTable();
  LobbySetPreset(1);
  RebuildLobbySlots(1);
}

void AllReady() {
  for (int32_t n = 1; n <= NetGetPlayerCount(); ++n) NetPlayerRecord(n)->flags |= kLobbyReady;
}

bool AnyReady() {
  for (int32_t n = 1; n <= NetGetPlayerCount(); ++n)
    if (NetPlayerRecord(n)->flags & kLobbyReady) return true;
  return false;
}

class LobbySetup : public NetSessionWorld {};

TEST(LobbyPresets, PresetsAndDifficulty) {
  const uint8_t limits[6] = {1, 4, 1, 4, 0, 3};
  UseLimits(limits);
  LobbySetPreset(3);
  EXPECT_EQ(g_SessionRecord.options & 0x3F, 18);
  EXPECT_EQ(g_SessionRecord.handicap_a, 1);
  EXPECT_EQ(g_SessionRecord.handicap_b, 9);
  LobbyPresetCheck();
  EXPECT_EQ(g_SessionRecord.preset, 3);
  g_SessionRecord.handicap_b = 8;
  LobbyPresetCheck();
  EXPECT_EQ(g_SessionRecord.preset, 4);

  LobbySetPreset(0);
  g_SessionRecord.computer_opponents = 0;
  EXPECT_EQ(ComputeLobbyDifficulty(), 6);
  LobbySetPreset(1);
  g_SessionRecord.computer_opponents = 3;
  EXPECT_EQ(ComputeLobbyDifficulty(), 83);
}

// Each message that changes the options, the preset, the computer count or
// the map clears every ready flag; one out of its limits changes nothing.
TEST_F(LobbySetup, EveryLobbyMessageAsARow) {
  struct Case {
    const char* what;
    std::function<void()> run;
    bool readyCleared;
    bool changes;
  };
  const std::vector<Case> cases = {
      {"options", [] {
         auto c = Command<CmdLobbyOptions>(kCmdLobbyOptions);
         c.level_a = 2, c.level_b = 1, c.handicap_a = 4, c.handicap_b = 6;
         LobbyRunMessage(&c.header);
       }, true, true},
      {"preset", [] {
         auto c = Command<CmdLobbyPreset>(kCmdLobbyPreset);
         c.preset = 2;
         LobbyRunMessage(&c.header);
       }, true, true},
      {"one computer more", [] {
         auto c = Command<CmdLobbyAiCount>(kCmdLobbyAiCount);
         c.change = 1;
         LobbyRunMessage(&c.header);
       }, true, true},
      {"one computer less than none", [] {
         auto c = Command<CmdLobbyAiCount>(kCmdLobbyAiCount);
         c.change = -1;
         LobbyRunMessage(&c.header);
       }, false, false},
      {"map choice", [] {
         auto c = Command<CmdLobbyMapChoice>(kCmdLobbyMapChoice);
         std::memcpy(c.choice, &g_SessionRecord.title, 44);
         c.choice[34] ^= 1;  // another checksum
         LobbyRunMessage(&c.header);
       }, true, true},
      {"a player state for this file", [] {
         auto c = Command<CmdLobbyPlayerState>(kCmdLobbyPlayerState);
         c.player = kPeer, c.file_checksum = kChecksum, c.bits = 2;
         LobbyRunMessage(&c.header);
       }, false, true},
      {"a player state for another file", [] {
         auto c = Command<CmdLobbyPlayerState>(kCmdLobbyPlayerState);
         c.player = kPeer, c.file_checksum = kChecksum + 1, c.bits = 2;
         LobbyRunMessage(&c.header);
       }, false, false},
      {"a player state for a saved game of the map's checksum", [] {
         auto c = Command<CmdLobbyPlayerState>(kCmdLobbyPlayerState);
         c.player = kPeer, c.file_checksum = kChecksum, c.bits = 3;
         LobbyRunMessage(&c.header);
       }, false, false},
      {"a ready toggle", [] {
         auto c = Command<CmdLobbyReady>(kCmdLobbyReady);
         c.player = kPeer;
         LobbyRunMessage(&c.header);
       }, false, true},
  };
  for (const Case& c : cases) {
    NetClose();
    Open(kOwn, {kPeer});
    const uint8_t limits[6] = {1, 4, 1, 4, 0, 2};
    UseLimits(limits);
    AllReady();
    const SessionRecord before = g_SessionRecord;
    const uint8_t peerFlags = NetPlayerById(kPeer)->flags;
    const uint32_t changes = g_LobbyChangeCount;
    c.run();
    EXPECT_EQ(AnyReady(), !c.readyCleared) << c.what;
    const bool changed = g_LobbyChangeCount != changes;
    EXPECT_EQ(changed, c.changes) << c.what;
    if (!c.changes) {
      EXPECT_EQ(std::memcmp(&before, &g_SessionRecord, sizeof before), 0) << c.what;
      EXPECT_EQ(NetPlayerById(kPeer)->flags, peerFlags) << c.what;
    }
  }
  // The state for this file marks the peer as holding it.
  NetClose();
  Open(kOwn, {kPeer});
  const uint8_t limits[6] = {1, 4, 1, 4, 0, 2};
  UseLimits(limits);
  auto c = Command<CmdLobbyPlayerState>(kCmdLobbyPlayerState);
  c.player = kPeer, c.file_checksum = kChecksum, c.bits = 2;
  LobbyRunMessage(&c.header);
  EXPECT_EQ(NetPlayerById(kPeer)->flags & (kLobbyStateKnown | kLobbyHasFile), kLobbyStateKnown | kLobbyHasFile);
}

TEST_F(LobbySetup, ThirtyOneHumansTakeNoComputer) {
  std::vector<uint32_t> peers;
  for (uint32_t k = 0; k < 30; ++k) peers.push_back(0x30000 + k);
  Open(kOwn, peers);
  ASSERT_EQ(NetGetPlayerCount(), 31);
  const uint8_t limits[6] = {1, 32, 1, 32, 0, 31};
  UseLimits(limits);
  EXPECT_EQ(g_LobbySlotState, 0);
  auto c = Command<CmdLobbyAiCount>(kCmdLobbyAiCount);
  c.change = 1;
  LobbyRunMessage(&c.header);
  EXPECT_EQ(g_SessionRecord.computer_opponents, 0);
  LobbyAddAi();
  EXPECT_EQ(g_SessionRecord.computer_opponents, 0);
}

// A session record from a peer is taken whole or not at all.
TEST_F(LobbySetup, BadSessionRecordsAreRefused) {
  Open(kOwn, {kPeer});
  const uint8_t limits[6] = {1, 4, 1, 4, 0, 2};
  struct Case {
    const char* what;
    std::function<void(SessionRecord&)> spoil;
  };
  const std::vector<Case> cases = {
      {"a human index past the players", [](SessionRecord& r) {
         r.slots[3].human_index = 5;
         r.slots[3].flags = kSessionSlotOccupied;
       }},
      {"a computer index past the computers", [](SessionRecord& r) {
         r.slots[4].computer_index = 9;
         r.slots[4].flags = kSessionSlotOccupied;
       }},
      {"a character row past 40", [](SessionRecord& r) { r.slots[0].character_row = 41; }},
      {"a handicap of 10", [](SessionRecord& r) { r.handicap_a = 10; }},
      {"a handicap of 0", [](SessionRecord& r) { r.handicap_b = 0; }},
      {"a difficulty field of 3", [](SessionRecord& r) { r.options = static_cast<uint8_t>((r.options & ~7) | 3); }},
      {"a title that is a path", [](SessionRecord& r) { std::snprintf(r.title, sizeof r.title, "%s", "../x"); }},
      {"a title without its end", [](SessionRecord& r) { std::memset(r.title, 'a', sizeof r.title); }},
      {"limits upside down", [](SessionRecord& r) { r.player_limits[2] = 5, r.player_limits[3] = 1; }},
  };
  for (const Case& c : cases) {
    UseLimits(limits);
    const SessionRecord before = g_SessionRecord;
    SessionRecord r = g_SessionRecord;
    r.computer_opponents = 1;
    c.spoil(r);
    auto m = Command<CmdLobbySession>(kCmdLobbySession);
    std::memcpy(m.session, &r, sizeof r);
    LobbyRunMessage(&m.header);
    EXPECT_EQ(std::memcmp(&before, &g_SessionRecord, sizeof before), 0) << c.what;
  }
  // A sound one is taken.
  UseLimits(limits);
  SessionRecord r = g_SessionRecord;
  r.computer_opponents = 1;
  r.seed = 99;
  auto m = Command<CmdLobbySession>(kCmdLobbySession);
  std::memcpy(m.session, &r, sizeof r);
  LobbyRunMessage(&m.header);
  EXPECT_EQ(uint32_t{g_SessionRecord.seed}, 99u);
  EXPECT_EQ(g_SessionRecord.computer_opponents, 1);
  // So is the host's set-up before any map was chosen: its slots never
  // placed, all zeros; a client refusing it would start with a seed of its
  // own.
  SessionRecord fresh{};
  fresh.seed = 4711;
  fresh.handicap_a = fresh.handicap_b = 5;
  m = Command<CmdLobbySession>(kCmdLobbySession);
  std::memcpy(m.session, &fresh, sizeof fresh);
  LobbyRunMessage(&m.header);
  EXPECT_EQ(uint32_t{g_SessionRecord.seed}, 4711u);
}

// Network slots: humans first, then computers, characters by slot.
TEST_F(LobbySetup, NetworkSlotsInOrder) {
  Open(kOwn, {kPeer});
  const uint8_t limits[6] = {3, 4, 1, 4, 0, 2};
  UseLimits(limits);
  EXPECT_EQ(g_SessionRecord.computer_opponents, 1);  // raised to the least total
  for (int i = 0; i < 4; ++i) {
    const SessionSlot& s = g_SessionRecord.slots[i];
    EXPECT_EQ(s.flags, i < 3 ? kSessionSlotOccupied : 0) << i;
    EXPECT_EQ(s.human_index, i < 2 ? i : -1) << i;
    EXPECT_EQ(s.computer_index, i == 2 ? 0 : -1) << i;
    if (i < 3) {
      EXPECT_EQ(s.character_row, i + 1) << i;
    }
  }
  // Humans outside the map's range: invalid, nobody may toggle ready.
  const uint8_t alone[6] = {1, 1, 1, 1, 0, 0};
  UseLimits(alone);
  EXPECT_EQ(g_LobbySlotState, 3);
  auto c = Command<CmdLobbyReady>(kCmdLobbyReady);
  c.player = kPeer;
  LobbyRunMessage(&c.header);
  EXPECT_FALSE(LobbyPlayerReady(kPeer));
}

// Single player: each player goes to the first position the start table
// means for its kind; characters come from the map, else from the seed.
TEST(LobbySinglePlayer, PlacementAndCharacters) {
  const uint8_t limits[6] = {1, 4, 1, 1, 0, 3};
  std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
  std::memcpy(g_SessionRecord.player_limits, limits, 6);
  g_SessionRecord.seed = 4242;
  g_SessionRecord.computer_opponents = 2;
  LobbyStartTable t;
  t.known = true;
  for (int i = 0; i < 4; ++i) t.enabled[i] = 1;
  t.forComputer[0] = t.forComputer[1] = 1;  // the first two for computers
  t.forHuman[2] = 1;                         // the third for the human
  t.character[1] = 17;                       // the map names one character
  for (int r = 1; r <= 40; ++r) t.allowed[r] = r >= 30;
  g_LobbyStartTable = t;
  RebuildLobbySlots(1);
  EXPECT_EQ(g_LobbySlotState, 0);
  const SessionSlot* s = g_SessionRecord.slots;
  EXPECT_EQ(s[2].human_index, 0);
  EXPECT_EQ(s[0].computer_index, 0);
  EXPECT_EQ(s[1].computer_index, 1);
  EXPECT_EQ(s[3].flags, 0);
  EXPECT_EQ(s[1].character_row, 17);
  for (int i : {0, 2}) {
    EXPECT_GE(s[i].character_row, 30) << i;
    EXPECT_NE(s[i].character_row, 17) << i;
  }
  EXPECT_NE(s[0].character_row, s[2].character_row);

  // The same seed picks the same character; the pick skips rows in use.
  const uint8_t first = LobbyPickCharacter();
  EXPECT_EQ(LobbyPickCharacter(), first);
  EXPECT_GE(first, 30);
  EXPECT_NE(first, s[0].character_row);
  EXPECT_NE(first, s[2].character_row);

  // Positions that cannot take everyone leave the slots invalid.
  for (int i = 1; i < 4; ++i) g_LobbyStartTable.enabled[i] = 0;
  RebuildLobbySlots(1);
  EXPECT_EQ(g_LobbySlotState, 3);
}

}  // namespace

// Lobby messages as every machine runs them: each is checked when it runs,
// so a peer's message out of its range changes nothing of the set-up.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "net/net_pending.h"
#include "net/session_record.h"
#include "sim/commands/command_record.h"

namespace {

// Runs hand-built lobby commands through LobbyRunPendingMessage and looks at what they did to the
// globals g_SessionRecord and g_LobbyChangeCount. Command gives a zeroed command set up by
// CommandInit for its type; a test fills in the fields it cares about and passes the header. Since
// the globals outlive a run, ValidSetup must come first each time. The table test then compares
// the state before and after, while the last test reads the slot a new computer got.
template <typename T>
T Command(uint32_t type) {
  T c{};
  CommandInit(&c, type);
  return c;
}

// A valid set-up: a map of one to four players, the normal preset.
void ValidSetup() {
  // Clearing the whole record first drops what an earlier case left, the computer count included.
  // The preset is set last, as this memset would wipe it.
  std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
  std::snprintf(g_SessionRecord.title, sizeof g_SessionRecord.title, "%s", "Valley");
  const uint8_t limits[6] = {1, 4, 1, 4, 0, 3};
  std::memcpy(g_SessionRecord.player_limits, limits, 6);
  LobbySetPreset(1);
}

TEST(LobbyMessages, OutOfRangeMessagesChangeNothing) {
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Case> cases = {
      {"a preset past custom", [] {
         auto c = Command<CmdLobbyPreset>(kCmdLobbyPreset);
         c.preset = 5;
         LobbyRunPendingMessage(&c.header);
       }},
      {"a computer count step of two", [] {
         auto c = Command<CmdLobbyAiCount>(kCmdLobbyAiCount);
         c.change = 2;
         LobbyRunPendingMessage(&c.header);
       }},
      {"one computer less than none", [] {
         auto c = Command<CmdLobbyAiCount>(kCmdLobbyAiCount);
         // The cleared record holds no computers, so this step would lead to a count of -1.
         c.change = -1;
         LobbyRunPendingMessage(&c.header);
       }},
      {"a map title that is a path", [] {
         auto c = Command<CmdLobbyMapChoice>(kCmdLobbyMapChoice);
         std::memcpy(c.choice, "../../etc/x", 11);
         LobbyRunPendingMessage(&c.header);
       }},
      {"a map title without its end", [] {
         auto c = Command<CmdLobbyMapChoice>(kCmdLobbyMapChoice);
         std::memset(c.choice, 'a', sizeof c.choice);
         // Byte 31 is not zero either, so the field holds no terminator at all.
         c.choice[31] = 7;
         LobbyRunPendingMessage(&c.header);
       }},
      {"a difficulty field of 3", [] {
         auto c = Command<CmdLobbyOptions>(kCmdLobbyOptions);
         c.level_a = 3;
         // Both handicaps are in range here, which leaves level_a as the one value to refuse.
         c.handicap_a = c.handicap_b = 5;
         LobbyRunPendingMessage(&c.header);
       }},
      {"a handicap of 0", [] {
         auto c = Command<CmdLobbyOptions>(kCmdLobbyOptions);
         c.handicap_a = 0;
         c.handicap_b = 5;
         LobbyRunPendingMessage(&c.header);
       }},
      {"a session record with a path for its title", [] {
         auto c = Command<CmdLobbySession>(kCmdLobbySession);
         // Copied when the case runs, after ValidSetup, so the title is all that differs from the
         // present record.
         SessionRecord r = g_SessionRecord;
         std::snprintf(r.title, sizeof r.title, "%s", "a/b");
         std::memcpy(c.session, &r, sizeof r);
         LobbyRunPendingMessage(&c.header);
       }},
      {"a ready toggle of a player not in the session", [] {
         auto c = Command<CmdLobbyReady>(kCmdLobbyReady);
         c.player = 77;
         LobbyRunPendingMessage(&c.header);
       }},
  };
  for (const Case& c : cases) {
    ValidSetup();
    const SessionRecord before = g_SessionRecord;
    const uint32_t changes = g_LobbyChangeCount;
    c.run();
    EXPECT_EQ(std::memcmp(&before, &g_SessionRecord, sizeof before), 0) << c.what;
    EXPECT_EQ(g_LobbyChangeCount, changes) << c.what;
    EXPECT_FALSE(LobbyPlayerReady(77)) << c.what;
  }
}

// Within range they run: a computer added gets a slot and a character.
TEST(LobbyMessages, AComputerAddedTakesTheNextSlot) {
  ValidSetup();
  auto c = Command<CmdLobbyAiCount>(kCmdLobbyAiCount);
  c.change = 1;
  LobbyRunPendingMessage(&c.header);
  EXPECT_EQ(g_SessionRecord.computer_opponents, 1);
  EXPECT_EQ(g_LobbySlotState, 0);
  // The memset in ValidSetup leaves human_index and character_row at 0, so the -1 and the row
  // above 0 must have been written since.
  const SessionSlot& s = g_SessionRecord.slots[1];
  EXPECT_EQ(s.flags, kSessionSlotOccupied);
  EXPECT_EQ(s.computer_index, 0);
  EXPECT_EQ(s.human_index, -1);
  EXPECT_GT(s.character_row, 0);
}

}  // namespace

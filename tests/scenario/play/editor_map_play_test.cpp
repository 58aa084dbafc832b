// A map that went through the map editor plays like the map it came from:
// the editor makes every player of its map human while it edits, but a game
// started on the saved map gives the computer slots to the computer, whose
// investors then found companies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "economy/ai/ai_players.h"
#include "economy/company.h"
#include "economy/player.h"
#include "net/session_record.h"
#include "platform/core/file_slot.h"
#include "platform/core/random.h"
#include "platform/port/jorv_config.h"
#include "scenario/files/game_file.h"
#include "scenario/files/saving.h"
#include "tests/support/ai_world.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

using cdv_test::AiWorld;

constexpr uint32_t kSeed = 52011;
constexpr int32_t kInvestors = 6;
// Every investor's first decision falls within the first 400 days.
constexpr uint32_t kDays = 2 * 336;

// The editor's view of the world while it is open, as the main screen answers.
class EditorOpen {
 public:
  EditorOpen() : kept_(g_ViewNotify.MapEditorActive) {
    g_MapEditorFlag = 1;
    g_ViewNotify.MapEditorActive = [] { return g_MapEditorFlag != 0; };
  }
  ~EditorOpen() {
    g_MapEditorFlag = 0;
    g_ViewNotify.MapEditorActive = kept_;
  }

 private:
  bool (*kept_)();
};

// The set-up's session for the map: the first player the human, the others
// computer investors with their own characters.
void ChooseSlots(const uint8_t (&rows)[32], uint32_t players) {
  g_SessionRecord = SessionRecord{};
  g_SessionRecord.options = (1 << 3) | 1;
  g_SessionRecord.computer_opponents = static_cast<uint8_t>(players - 1);
  for (uint32_t n = 0; n < players && n < 32; ++n) {
    SessionSlot& slot = g_SessionRecord.slots[n];
    slot.flags = kSessionSlotOccupied;
    slot.character_row = rows[n];
    slot.human_index = static_cast<int8_t>(n == 0 ? 0 : -1);
    slot.computer_index = static_cast<int8_t>(static_cast<int>(n) - 1);
  }
}

struct Started {
  uint32_t computerPlayers = 0, humanPlayers = 0, computerCompanies = 0;
};

// Starts the scenario of the map with the chosen slots and plays it.
Started StartAndPlay(const char* map, const uint8_t (&rows)[32], uint32_t players) {
  Started s;
  ChooseSlots(rows, players);
  if (!StartScenario(map)) {
    ADD_FAILURE() << map << ": " << GameFileLastError();
    return s;
  }
  SetRandomSeed(kSeed);
  for (uint32_t n = 0; n < ActivePlayerCount(); ++n) ++(ActivePlayerNth(n)->human ? s.humanPlayers : s.computerPlayers);
  AiWorld::PlayDays(kDays);
  for (uint32_t n = 0; n < ActiveCompanyCount(); ++n) {
    const Player* chair = AiChairmanOf(ActiveCompanyNth(n));
    if (chair && !chair->human) ++s.computerCompanies;
  }
  return s;
}

}  // namespace

TEST(EditorMapPlay, ComputerInvestorsFoundCompaniesOnAnEditedMap) {
  jorv_insertconfig("compress", "0");
  std::memset(&g_GameOptions, 0, sizeof g_GameOptions);
  std::memset(&g_GameFileHeader, 0, sizeof g_GameFileHeader);
  AiWorld world(kSeed, 96);
  ASSERT_TRUE(world.Setup(kInvestors)) << world.failure;
  const uint32_t players = ActivePlayerCount();
  ASSERT_EQ(players, static_cast<uint32_t>(kInvestors) + 1);
  uint8_t rows[32] = {};
  for (uint32_t n = 0; n < players; ++n) rows[n] = static_cast<uint8_t>(ActivePlayerNth(n)->character_row);
  ASSERT_TRUE(SaveMap("plain"));
  {
    // Opened in the editor and saved under a new name: every player is a
    // human there, and the file keeps it.
    EditorOpen editor;
    ASSERT_TRUE(LoadMap("plain")) << GameFileLastError();
    for (uint32_t n = 0; n < ActivePlayerCount(); ++n) EXPECT_EQ(+ActivePlayerNth(n)->human, 1u);
    ASSERT_TRUE(SaveMap("edited"));
  }
  for (const char* map : {"plain", "edited", "plain"}) {
    SCOPED_TRACE(map);
    const Started s = StartAndPlay(map, rows, players);
    EXPECT_EQ(s.humanPlayers, 1u);
    EXPECT_EQ(s.computerPlayers, players - 1);
    EXPECT_GT(s.computerCompanies, 0u);
  }
  FileSlotsCloseAll();
  jorv_remove_config("compress");
}

/*
 * Exercises the life of a player record: creation with its defaults and cut strings, retirement,
 * and the table of character rows that players draw from. The tests work on the global pools and
 * tables behind the shared fixture and expect ids to count up from 1, so the order of creation in
 * a test decides ids, default names and who is human. Retirement must undo what creation and play
 * set up, and the free-character search reads the rows held by active players.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "economy/character_table.h"
#include "economy/company.h"
#include "economy/player.h"
#include "tests/economy/economy_world.h"
#include "world/state/rosters.h"

namespace {

using Players = EconomyWorld;

TEST_F(Players, CreationSetsTheRecordUp) {
  uint32_t first = PlayerCreate(4, "Ada", "Engineer", 4);
  uint32_t second = PlayerCreate(5, "", nullptr, -1);
  uint32_t third = PlayerCreate(6, nullptr, nullptr, -1);
  const Player* a = GetPlayer(first);
  const Player* b = GetPlayer(second);
  EXPECT_STREQ(a->name, "Ada");
  EXPECT_STREQ(a->biography, "Engineer");
  EXPECT_STREQ(b->name, "Tycoon 2");
  EXPECT_STREQ(GetPlayer(third)->name, "Tycoon 3");
  EXPECT_EQ(+a->human, 1u);  // the human flag follows id 1
  EXPECT_EQ(+b->human, 0u);
  EXPECT_EQ(+a->cash, 100000.0);
  EXPECT_EQ(+a->portrait, 4);
  EXPECT_EQ(+a->character_row, 4);
  EXPECT_EQ(+b->character_row, -1);
  // Only the first player, the human one, starts with switches 0 and 1 off; later players have all
  // four on.
  const uint8_t firstSwitches[4] = {0, 0, 1, 1};
  const uint8_t laterSwitches[4] = {1, 1, 1, 1};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(a->slot_switches[k], firstSwitches[k]);
    EXPECT_EQ(b->slot_switches[k], laterSwitches[k]);
  }
  // The decision time is in minutes and must fall on a day boundary: 1440 minutes make a day, so
  // the remainder is 0.
  uint32_t days = a->next_decision_minute / 1440;
  EXPECT_EQ(a->next_decision_minute % 1440, 0u);
  EXPECT_GE(days, 60u);
  EXPECT_LE(days, 450u);
  EXPECT_EQ(ActivePlayerCount(), 3u);
  EXPECT_EQ(PlayerListIndex(b), 1);
  // Three rows are in use although two players were created with row -1: a creation takes a row
  // even when the player's own character_row stays -1.
  int inUse = 0;
  for (const CharacterRow& r : g_CharacterTable) inUse += r.in_use;
  EXPECT_EQ(inUse, 3);
}

TEST_F(Players, LongNamesAreCut) {
  std::string longName(40, 'n');
  std::string longBio(300, 'b');
  const Player* p = GetPlayer(PlayerCreate(0, longName.c_str(), longBio.c_str(), 0));
  EXPECT_EQ(std::string(p->name), std::string(30, 'n'));
  EXPECT_EQ(std::string(p->biography), std::string(250, 'b'));
}

// Founding with the player's id makes that player the chairman, so retirement has links on both
// records to clear.
TEST_F(Players, RetiringAChairmanLeavesTheCompanyWithoutOne) {
  uint32_t pid = PlayerCreate(0, "Chair", nullptr, 0);
  uint32_t cid = CompanyCreate(static_cast<int32_t>(pid), 0, "A", -1);
  Player* p = GetPlayer(pid);
  p->holdings[0] = 500;
  PlayerRetire(p);
  EXPECT_EQ(+GetCompany(cid)->chairman, 0u);
  EXPECT_EQ(+p->chaired_company, 0u);
  EXPECT_EQ(+p->holdings[0], 0);
  EXPECT_EQ(+p->active, 0u);
  EXPECT_EQ(PlayerListIndex(p), -1);
  // A retired player is left as it is.
  p->holdings[1] = 7;
  PlayerRetire(p);
  EXPECT_EQ(+p->holdings[1], 7);
}

TEST_F(Players, CharacterRowsRunOutAfterFortyOne) {
  for (int i = 0; i < kCharacterCount; ++i) EXPECT_GE(PlayerReserveCharacterRow(), 0);
  EXPECT_EQ(PlayerReserveCharacterRow(), -1);
}

TEST_F(Players, FreeCharacterSearch) {
  // Rows 1..40 taken by active players (the roster holds 32; the others are
  // records as a file may hold them): only row 0 is left.
  for (int r = 1; r < kCharacterCount; ++r) {
    // Past id 32 PlayerCreate would fail, so the record comes straight from the pool and is zeroed
    // below before use.
    uint32_t id = r <= 32 ? PlayerCreate(0, "P", nullptr, static_cast<int8_t>(r)) : PoolAlloc(g_PlayerPool, nullptr);
    ASSERT_EQ(id, static_cast<uint32_t>(r));
    if (r > 32) std::memset(GetPlayer(id), 0, sizeof(Player));
    GetPlayer(id)->active = 1;
    GetPlayer(id)->character_row = static_cast<int8_t>(r);
  }
  EXPECT_EQ(PlayerCreate(0, "Extra", nullptr, 0), 0u);  // the roster is full
  // A result of 0 is ambiguous: here row 0 is free but not allowed, so 0 means nothing was found;
  // with the last argument 1 it is a real row.
  EXPECT_EQ(PlayerFindFreeCharacter(-1, 1, 0), 0);  // none free
  EXPECT_EQ(PlayerFindFreeCharacter(5, 1, 1), 0);   // row 0 allowed
  // Retiring the player of row 9 frees it; the search steps either way.
  PlayerRetire(GetPlayer(9));
  EXPECT_EQ(PlayerFindFreeCharacter(5, 1, 0), 9);
  EXPECT_EQ(PlayerFindFreeCharacter(20, -1, 0), 9);
  EXPECT_EQ(PlayerFindFreeCharacter(-1, 1, 0), 9);
  EXPECT_EQ(PlayerFindFreeCharacter(40, 1, 1), 0);  // wraps to row 0
}

}  // namespace

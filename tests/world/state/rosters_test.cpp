/*
 * Checks the lists of companies and players in play, and what is worked out from them: idle
 * players, share fractions, the header's player summary, and the current player and company. The
 * fixture makes new pools, game state and selections before each of its tests, and the pools go
 * again afterwards. Its helpers put zeroed records into the pools but on no roster, so a test
 * decides itself which ids are in play. The network player test uses no fixture and swaps in its
 * own settings record.
 */
#include "world/state/rosters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/net_session.h"
#include "scenario/settings.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

class Rosters : public ::testing::Test {
 protected:
  void SetUp() override {
    WorldPoolsCreate();
    GameStateReset();
    SelectionsReset();
  }
  void TearDown() override { WorldPoolsDestroy(); }

  // The pool keeps its own copy, so the temporary can be deleted at once and the id is written to
  // the pool's record. Companies() reads that id back, and would list zeros without it.
  uint32_t NewCompany(int32_t shares) {
    Company* c = new Company;
    std::memset(c, 0, sizeof *c);
    uint32_t id = PoolAlloc(g_CompanyPool, c);
    delete c;
    GetCompany(id)->id = id;
    GetCompany(id)->shares_outstanding = shares;
    return id;
  }
  // The active argument sets just the flag in the record. Being listed by ActivePlayerNth takes a
  // separate ActivePlayerAdd.
  uint32_t NewPlayer(uint32_t active) {
    Player p;
    std::memset(&p, 0, sizeof p);
    uint32_t id = PoolAlloc(g_PlayerPool, &p);
    GetPlayer(id)->id = id;
    GetPlayer(id)->active = active;
    return id;
  }
  std::vector<uint32_t> Companies() {
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < ActiveCompanyCount(); ++i) ids.push_back(static_cast<uint32_t>(ActiveCompanyNth(i)->id));
    return ids;
  }
};

}  // namespace

TEST_F(Rosters, RemovingMovesLaterEntriesForward) {
  uint32_t a = NewCompany(1), b = NewCompany(1), c = NewCompany(1);
  EXPECT_TRUE(ActiveCompanyAdd(a));
  EXPECT_TRUE(ActiveCompanyAdd(b));
  EXPECT_TRUE(ActiveCompanyAdd(c));
  // No company 99 was added; removing an unknown id must leave both order and count alone.
  ActiveCompanyRemove(99);
  EXPECT_EQ(Companies(), (std::vector<uint32_t>{a, b, c}));
  ActiveCompanyRemove(a);
  EXPECT_EQ(Companies(), (std::vector<uint32_t>{b, c}));
  // Once b and c have moved to positions 0 and 1, the vacated last slot must read 0. The unary
  // plus makes a temporary, so the macro's reference parameter doesn't bind to the field itself.
  EXPECT_EQ(+g_GameState.company_ids[2], 0);
}

TEST_F(Rosters, FullRostersRefuseAndWriteNothing) {
  // No records exist for these ids: adding takes the bare number, so a roster can be filled
  // without filling its pool.
  for (uint32_t i = 1; i <= kMaxCompaniesInPlay; ++i) EXPECT_TRUE(ActiveCompanyAdd(i));
  EXPECT_FALSE(ActiveCompanyAdd(37));
  EXPECT_EQ(ActiveCompanyCount(), 36u);
  // The refused 37th company must not have spilled into the player count.
  EXPECT_EQ(+g_GameState.player_count, 0u);
  for (uint32_t i = 1; i <= kMaxPlayersInPlay; ++i) EXPECT_TRUE(ActivePlayerAdd(i));
  EXPECT_FALSE(ActivePlayerAdd(33));
  EXPECT_EQ(ActivePlayerCount(), 32u);
  EXPECT_EQ(+g_GameState.player_ids[31], 32);
  // Ids 2 to 32 shift down to positions 0 to 30, which leaves position 31 empty.
  ActivePlayerRemove(1);
  EXPECT_EQ(+g_GameState.player_ids[0], 2);
  EXPECT_EQ(+g_GameState.player_ids[31], 0);
  EXPECT_EQ(ActivePlayerCount(), 31u);
}

TEST_F(Rosters, IdlePlayersAreThoseNotActive) {
  uint32_t p1 = NewPlayer(1), p2 = NewPlayer(0), p3 = NewPlayer(1), p4 = NewPlayer(0);
  ActivePlayerAdd(p1);
  ActivePlayerAdd(p3);
  EXPECT_EQ(IdlePlayerCount(), 2u);
  EXPECT_EQ(IdlePlayerNth(0), GetPlayer(p2));
  EXPECT_EQ(IdlePlayerNth(1), GetPlayer(p4));
  EXPECT_EQ(IdlePlayerNth(2), nullptr);
  EXPECT_EQ(ActivePlayerNth(1), GetPlayer(p3));
}

TEST_F(Rosters, ShareOfCompanyUsesTheRosterPosition) {
  uint32_t a = NewCompany(1000), b = NewCompany(3000);
  ActiveCompanyAdd(a);
  ActiveCompanyAdd(b);
  uint32_t p = NewPlayer(1);
  // Holdings are indexed by roster position, not by company id: b stands at position 1, so 1000 of
  // its 3000 shares give 1/3. The -100 at position 0 belongs to a, and gives -100 / 1000 = -0.1.
  GetPlayer(p)->holdings[1] = 1000;
  GetPlayer(p)->holdings[0] = -100;
  EXPECT_FLOAT_EQ(static_cast<float>(PlayerShareOfCompany(GetCompany(b), GetPlayer(p))), 1.0f / 3.0f);
  EXPECT_DOUBLE_EQ(PlayerShareOfCompany(GetCompany(a), GetPlayer(p)), -0.1f);
  // After the first company leaves, the second's holding is at position 0.
  ActiveCompanyRemove(a);
  GetPlayer(p)->holdings[0] = 1500;
  EXPECT_DOUBLE_EQ(PlayerShareOfCompany(GetCompany(b), GetPlayer(p)), 0.5);
}

TEST_F(Rosters, HeaderPlayerSummaryCountsTheSlotSwitches) {
  const uint8_t switches[3][4] = {{0, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    uint32_t p = NewPlayer(1);
    std::memcpy(GetPlayer(p)->slot_switches, switches[i], 4);
    GetPlayer(p)->character_row = static_cast<int8_t>(i == 2 ? -1 : 5 + i);
    ActivePlayerAdd(p);
  }
  // The 0xCC filling shows which bytes the summary writes: a zero found later was put there, and a
  // remaining 0xCC was left alone.
  std::vector<uint8_t> header(35214, 0xCC);
  HeaderPlayerSummary(header.data());
  const uint32_t counts[6] = {2, 3, 1, 2, 1, 2};
  for (int i = 0; i < 6; ++i) {
    uint32_t word;
    std::memcpy(&word, &header[336 + 4 * i], 4);
    EXPECT_EQ(word, counts[i]) << i;
  }
  // An entry is the character row followed by the four switches. Row -1 reads back as the byte
  // 0xFF, and the entry after the last player is all zero.
  const uint8_t entries[4][5] = {{5, 0, 0, 1, 1}, {6, 1, 1, 1, 1}, {0xFF, 0, 1, 0, 0}, {0, 0, 0, 0, 0}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 5; ++k) EXPECT_EQ(header[360 + 5 * i + k], entries[i][k]) << i << "," << k;
  // Entries of 5 bytes from 360 on, one for each of 32 possible players, end at 360 + 160 = 520,
  // so 519 is the last byte cleared and 520 stays untouched.
  EXPECT_EQ(header[519], 0);
  EXPECT_EQ(header[520], 0xCC);
}

TEST(NetPlayers, OutsideNetworkPlay) {
  EXPECT_EQ(NetPlayerCount(), 1);
  EXPECT_EQ(NetLocalPlayerIndex(), 0);
  GameSettings settings{};
  std::memcpy(reinterpret_cast<uint8_t*>(&settings) + 128, "Ada Lovelace", 13);
  reinterpret_cast<uint8_t*>(&settings)[128 + 32] = 7;  // portrait
  GameSettings* saved = g_GameSettings;
  g_GameSettings = &settings;
  // Outside network play the number doesn't matter: even 0 and -3 give the name block inside the
  // installed settings, not a copy of it.
  for (int32_t n : {1, 2, 16, 0, -3}) {
    const uint8_t* block = NetPlayerName(n);
    ASSERT_EQ(block, reinterpret_cast<const uint8_t*>(&settings) + 128) << n;
    EXPECT_STREQ(reinterpret_cast<const char*>(block), "Ada Lovelace");
    EXPECT_EQ(block[32], 7);
  }
  g_GameSettings = saved;
}

TEST_F(Rosters, CurrentSelectionsOfANewWorldAreNone) {
  EXPECT_EQ(g_CurrentPlayerId, -1);
  EXPECT_EQ(g_CurrentCompanyId, -1);
  EXPECT_EQ(CurrentPlayer(), nullptr);
  EXPECT_EQ(CurrentCompany(), nullptr);
  EXPECT_EQ(SelectedStation(), nullptr);
  EXPECT_EQ(SelectedTrain(), nullptr);
  EXPECT_EQ(SelectedCompany(), nullptr);
  EXPECT_EQ(SelectedPlayer(), nullptr);
  // 0 differs from -1, so it still switches: to no player and no company.
  g_GameState.InfoPanelLock = 12;
  // Any real switch clears InfoPanelLock, here from 12 to 0, so the later tests use that field to
  // tell whether a switch took place.
  SetCurrentPlayer(0);
  EXPECT_EQ(g_CurrentPlayerId, 0);
  EXPECT_EQ(g_CurrentCompanyId, 0);
  EXPECT_EQ(+g_GameState.InfoPanelLock, 0u);
}

TEST_F(Rosters, CurrentPlayerBringsTheCompanyItChairs) {
  uint32_t c = NewCompany(1);
  uint32_t chair = NewPlayer(1);
  uint32_t investor = NewPlayer(1);
  GetPlayer(chair)->chaired_company = c;
  SetCurrentPlayer(static_cast<int32_t>(chair));
  EXPECT_EQ(CurrentPlayer(), GetPlayer(chair));
  EXPECT_EQ(CurrentCompany(), GetCompany(c));
  g_GameState.InfoPanelLock = 5;
  SetCurrentPlayer(static_cast<int32_t>(chair));  // already current: nothing happens
  EXPECT_EQ(+g_GameState.InfoPanelLock, 5u);
  SetCurrentPlayer(static_cast<int32_t>(investor));
  EXPECT_EQ(CurrentCompany(), nullptr);
  EXPECT_EQ(g_CurrentCompanyId, 0);
  EXPECT_EQ(+g_GameState.InfoPanelLock, 0u);
  // An id from a file that names no player takes no company.
  SetCurrentCompany(static_cast<int32_t>(c));
  // The unknown id is stored as it is, but the company set just before must not survive the
  // switch.
  SetCurrentPlayer(4000);
  EXPECT_EQ(g_CurrentPlayerId, 4000);
  EXPECT_EQ(g_CurrentCompanyId, 0);
}

// The side panel's company list is filled again when another player becomes
// current: whether it offers a founding depends on that player (a loaded
// network game makes its own player current after the list was filled).
TEST_F(Rosters, AnotherCurrentPlayerRefillsTheCompanyList) {
  // Static storage lets the captureless lambda below change the counter. It is set to 0 again on
  // each run because a static keeps its value when the test is repeated.
  static int fills = 0;
  fills = 0;
  const auto kept = g_ViewNotify.SidePanelFillCompanies;
  g_ViewNotify.SidePanelFillCompanies = [] { ++fills; };
  const uint32_t a = NewPlayer(1), b = NewPlayer(1);
  SetCurrentPlayer(static_cast<int32_t>(a));
  EXPECT_EQ(fills, 1);
  SetCurrentPlayer(static_cast<int32_t>(a));  // already current
  EXPECT_EQ(fills, 1);
  SetCurrentPlayer(static_cast<int32_t>(b));
  EXPECT_EQ(fills, 2);
  g_ViewNotify.SidePanelFillCompanies = kept;
}

TEST_F(Rosters, IdlePlayersFollowThePoolsLinkedOrder) {
  // The second player allocated here comes first in the expected order, since p1 is freed and
  // joins again at the end.
  uint32_t p1 = NewPlayer(0), p2 = NewPlayer(0);
  NewPlayer(1);
  PoolFree(g_PlayerPool, p1);
  g_NetworkActive = 1;
  uint32_t again = NewPlayer(0);  // takes the lowest free slot, but joins the order last
  g_NetworkActive = 0;
  ASSERT_EQ(again, p1);
  // The player made with active 1 lies between these two in the order and is on no roster, yet it
  // is skipped: the flag decides who is idle.
  EXPECT_EQ(IdlePlayerNth(0), GetPlayer(p2));
  EXPECT_EQ(IdlePlayerNth(1), GetPlayer(again));
}

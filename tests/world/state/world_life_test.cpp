/*
 * Checks the life of a world: making it from a seed, its default header and state, clearing it,
 * and starting a game on it. Whole worlds are compared by hash, so a leftover from an earlier
 * world or a change made by a refused call shows up without naming the field. The game start tests
 * first create players, then fill the session record's slots, and then call GameStartOnWorld,
 * which matches slots to players by position. Network tests also fill the list of network players
 * before the start and empty it afterwards.
 */
#include "world/state/world_life.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "economy/character_table.h"
#include "economy/company.h"
#include "economy/player.h"
#include "net/net_players.h"
#include "net/net_records.h"
#include "net/net_session.h"
#include "net/session_record.h"
#include "platform/core/random.h"
#include "scenario/game_file_header.h"
#include "tests/support/bare_station.h"
#include "tests/support/world_hash.h"
#include "tests/world/world_test_fixture.h"
#include "world/state/calendar.h"
#include "world/map/cell_object.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/terrain/terrain_class.h"
#include "screens/tools/build_tools.h"

TEST_F(NewWorld, HeaderDefaults) {
  const GameFileHeader& h = g_GameFileHeader;
  // Character row 0 is the one row not allowed by default; rows 1 to 40 are.
  EXPECT_EQ(+h.characters_allowed[0], 0);
  for (int row = 1; row < 41; ++row) EXPECT_EQ(+h.characters_allowed[row], 1) << row;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(+h.levels[k], 1);
  EXPECT_EQ(+h.start_year, 1830);
  EXPECT_EQ(+h.earliest_year, 0);
  EXPECT_EQ(+h.price_percent, 100u);
  // Compared with a float literal on purpose: the double 0.005 is a different number and would
  // never be equal.
  EXPECT_EQ(+h.price_rate, 0.005f);
  for (const ProductionSlot& s : h.kind28_row.slots) {
    EXPECT_EQ(+s.firstYear, 1800);
    EXPECT_EQ(+s.lastYear, 9999);
    EXPECT_EQ(+s.primary, 1);
    EXPECT_EQ(+s.output, 127);
    EXPECT_EQ(+s.inputs[0].cargo, 127);
    EXPECT_EQ(+s.inputs[1].cargo, 127);
  }
  for (int k = 0; k < 53; ++k) {
    // Types 0 to 48 are in, and the last four, 49 to 52, are excluded.
    EXPECT_EQ(+h.industry_types[k].excluded, k >= 49 ? 1 : 0) << k;
    EXPECT_EQ(+h.industry_types[k].rate, 100u);
    EXPECT_EQ(+h.industry_types[k].third, 2u);
  }
}

TEST_F(NewWorld, StateOfANewWorld) {
  const GameState& g = g_GameState;
  EXPECT_EQ(+g.date.year, 1830);
  EXPECT_EQ(+g.date.month, 1);
  EXPECT_EQ(+g.date.day, 1);
  // The clock holds the same moment as the date, counted in minutes at 0:00 of that day.
  EXPECT_EQ(+g.clock, DateToMinutes(1830, 1, 1, 0, 0));
  EXPECT_EQ(std::memcmp(&g.start_date, &g.date, sizeof g.date), 0);
  EXPECT_EQ(+g.prime_rate, 0.08f);
  EXPECT_EQ(+g.economy_state, 2u);
  EXPECT_EQ(+g.price_level, 1.0f);
  EXPECT_EQ(g_CurrentPlayerId, -1);
  EXPECT_EQ(g_CurrentCompanyId, -1);
  EXPECT_EQ(CurrentPlayer(), nullptr);
  EXPECT_EQ(CurrentCompany(), nullptr);
  ASSERT_NE(g_MapCells, nullptr);
  // Every cell a plain class-6 type, about one in 80 from the rare group,
  // chosen by position.
  int rare = 0;
  for (int32_t i = 0; i < 50 * 50; ++i) {
    const int type = MapCellTerrain(g_MapCells[i]);
    ASSERT_EQ(TerrainClassOfType(type), 6) << i;
    // The rare group is the half-open range from groupStart[1] up to, but not including,
    // groupStart[2].
    rare += type >= g_TerrainClasses[6].groupStart[1] && type < g_TerrainClasses[6].groupStart[2];
    EXPECT_EQ(g_MapCells[i].territory, 1);
  }
  // One in 80 of 2500 cells is about 31, so these bounds leave room on both sides while still
  // catching a group that is missing or far too common.
  EXPECT_GT(rare, 10);
  EXPECT_LT(rare, 60);
}

namespace {
// A new world from the seed, with the blocks a new world does not reset
// started from nothing, whatever ran before.
bool SeededWorld(uint32_t seed, int32_t w, int32_t h) {
  StaticTablesForWorld();
  std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
  std::memset(&g_GameOptions, 0, sizeof g_GameOptions);
  // Seeded last, directly before the world is made, so that the world's random choices start from
  // a known point.
  SetRandomSeed(seed);
  return WorldNew(w, h);
}
}  // namespace

TEST(WorldLife, SameSeedAndSizeGiveTheSameWorldOnEveryHost) {
  ASSERT_TRUE(SeededWorld(12345, 50, 60));
  const uint64_t full = cdv_test::WorldFullHash();
  const uint64_t content = cdv_test::WorldContentHash();
  // Golden values: the big-endian build must give them too.
  EXPECT_EQ(full, 0x594aa2855bbdb0c1ull);
  EXPECT_EQ(content, 0x5bb4c3b71c1ceed4ull);
  // The second world is made over the first without clearing it, and must still hash the same.
  SetRandomSeed(12345);
  ASSERT_TRUE(WorldNew(50, 60));
  EXPECT_EQ(cdv_test::WorldFullHash(), full);
  // Another seed has to change the hash, or the equality above would prove nothing.
  SetRandomSeed(54321);
  ASSERT_TRUE(WorldNew(50, 60));
  EXPECT_NE(cdv_test::WorldFullHash(), full);
  WorldClear();
}

// Clearing leaves the stations' nodes in the cell lists it frees anyway: the
// next world must not see them.
TEST(WorldLife, ClearingAWorldWithStationsLeavesNothingForTheNextWorld) {
  ASSERT_TRUE(SeededWorld(777, 80, 70));
  const uint64_t fresh = cdv_test::WorldFullHash();
  // 23 rows of 20 make 460 stations, hence the check for more than 400 below. The mirrored cell
  // stays on the 80 by 70 map: station (1, 1) is also named at (78, 68).
  for (int32_t y = 1; y < 69; y += 3)
    for (int32_t x = 1; x < 79; x += 4) {
      const uint32_t id = AddBareStation(x, y);
      MapCellAt(x, y)->b6 |= kCellStation;
      // A station named on a second cell, far from its own.
      CellObjectInsert(*MapCellAt(79 - x, 69 - y), kCellObjectStation, id);
    }
  ASSERT_GT(PoolUsedCount(g_StationPool), 400u);
  WorldClear();
  for (const cdv_test::PoolHashRow& row : cdv_test::WorldHashPools()) EXPECT_EQ(*row.pool, nullptr);
  EXPECT_EQ(g_MapCells, nullptr);
  ASSERT_TRUE(SeededWorld(777, 80, 70));
  // The same seed must give the hash taken before any station existed; a stale list node or pool
  // slot would change it.
  EXPECT_EQ(cdv_test::WorldFullHash(), fresh);
  WorldClear();
}

TEST_F(NewWorld, RefusedSizeKeepsTheWorld) {
  const uint64_t before = cdv_test::WorldFullHash();
  // In each pair one side is the accepted 50 and the other is out of range: 49, 501 or -1. The
  // size has to be checked before the old world is freed, or the hash would differ.
  for (auto size : {std::pair<int, int>{49, 50}, {50, 501}, {-1, 50}}) {
    EXPECT_FALSE(WorldNew(size.first, size.second));
    EXPECT_EQ(cdv_test::WorldFullHash(), before);
  }
}

TEST_F(NewWorld, ClearDestroysEveryWorldPoolAndLeavesTheCommandPools) {
  CommandPoolsCreate();
  for (RecordPool* pool : {g_QueuedCommandPool, g_HeldBatchPool}) {
    // A zeroed block of the pool's own record size lets one loop fill pools of different record
    // types.
    std::vector<uint8_t> blank(pool->recordSize, 0);
    PoolAlloc(pool, blank.data());
  }
  for (const cdv_test::PoolHashRow& row : cdv_test::WorldHashPools()) {
    RecordPool* pool = *row.pool;
    ASSERT_NE(pool, nullptr);
    std::vector<uint8_t> blank(pool->recordSize, 0);
    for (int k = 0; k < 3; ++k) PoolAlloc(pool, blank.data());
  }
  WorldClear();
  for (const cdv_test::PoolHashRow& row : cdv_test::WorldHashPools()) EXPECT_EQ(*row.pool, nullptr);
  EXPECT_EQ(g_MapCells, nullptr);
  EXPECT_EQ(g_VertexHeights, nullptr);
  ASSERT_NE(g_QueuedCommandPool, nullptr);
  // The queued command outlives WorldClear. FreeCommandQueues then empties the command pools but
  // leaves them standing, and only CommandPoolsDestroy is left to remove them.
  EXPECT_EQ(+g_QueuedCommandPool->usedCount, 1u);
  FreeCommandQueues();
  EXPECT_EQ(+g_QueuedCommandPool->usedCount, 0u);
  EXPECT_EQ(+g_HeldBatchPool->usedCount, 0u);
  CommandPoolsDestroy();
  WorldClear();  // a second release finds nothing to do
}

TEST_F(NewWorld, EditorStartKeepsTheStartYearInRange) {
  g_MapEditorFlag = 1;
  // Years 1800 and 2100 are themselves allowed. A year outside goes back to 1830, not to the
  // nearest bound, unlike in ApplyScenarioOptions, where 1700 becomes 1800.
  const int32_t cases[][2] = {{1799, 1830}, {1800, 1800}, {2100, 2100}, {2101, 1830}};
  for (auto& c : cases) {
    // The start runs four times on the same world, yet a single player is expected after the loop:
    // starting again must not add another.
    g_GameFileHeader.start_year = c[0];
    GameStartOnWorld();
    EXPECT_EQ(+g_GameFileHeader.start_year, c[1]);
    EXPECT_EQ(+g_GameState.date.year, c[1]);
    EXPECT_EQ(+g_GameState.date.hour, 1);
    EXPECT_EQ(+g_GameState.date.minute, 1);
  }
  // One player was made from character row 0, human and current.
  ASSERT_EQ(ActivePlayerCount(), 1u);
  EXPECT_EQ(ActivePlayerNth(0)->human, 1u);
  EXPECT_EQ(ActivePlayerNth(0)->character_row, 0);
  EXPECT_EQ(CurrentPlayer(), ActivePlayerNth(0));
  g_MapEditorFlag = 0;
}

TEST_F(NewWorld, GameStartFillsOccupiedSlotsAndRetiresTheRest) {
  for (int k = 0; k < 4; ++k) PlayerCreate(0, "p", "b", 0);
  std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
  // Slots 0 and 2 occupied (a human at index 0, a computer), 1 and 3 empty.
  g_SessionRecord.slots[0] = {7, 0, -1, kSessionSlotOccupied};
  g_SessionRecord.slots[2] = {12, -1, 0, kSessionSlotOccupied};
  // The ids are noted before the start because the roster closes up: afterwards position 1 holds
  // the player who was at position 2.
  const uint32_t ids[4] = {ActivePlayerNth(0)->id, ActivePlayerNth(1)->id, ActivePlayerNth(2)->id,
                           ActivePlayerNth(3)->id};
  // A value left from before, which the start must set back to 0 for a player who stays.
  GetPlayer(ids[0])->variables[2] = 5;
  GameStartOnWorld();
  ASSERT_EQ(ActivePlayerCount(), 2u);
  const Player* human = GetPlayer(ids[0]);
  const Player* computer = GetPlayer(ids[2]);
  EXPECT_EQ(ActivePlayerNth(0), human);
  EXPECT_EQ(ActivePlayerNth(1), computer);
  EXPECT_EQ(+human->human, 1u);
  EXPECT_EQ(+human->session_player, 0);
  EXPECT_EQ(+human->character_row, 7);
  EXPECT_EQ(+human->portrait, g_CharacterTable[7].portrait);
  EXPECT_EQ(+human->variables[2], 0);
  EXPECT_EQ(+computer->session_player, -1);
  EXPECT_EQ(+computer->character_row, 12);
  EXPECT_EQ(g_CurrentPlayerId, static_cast<int32_t>(ids[0]));
  // Retired players keep their records and can still be looked up by id; they are just marked
  // inactive and gone from the roster.
  EXPECT_EQ(GetPlayer(ids[1])->active, 0u);
  EXPECT_EQ(GetPlayer(ids[3])->active, 0u);
}

// In network play a human takes the name, portrait and biography of the
// identity that peer chose (the settings' block: the name, the portrait as a
// u16, the biography), not the figure of nobody, whatever the machine's
// byte order.
TEST_F(NewWorld, NetworkHumansTakeThePortraitOfTheirIdentity) {
  for (int k = 0; k < 2; ++k) PlayerCreate(0, "p", "b", 0);
  std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
  // The second value is the position in the network player list, so slot 0 takes Ada's identity
  // and slot 1 takes Ben's.
  g_SessionRecord.slots[0] = {7, 0, -1, kSessionSlotOccupied};
  g_SessionRecord.slots[1] = {12, 1, -1, kSessionSlotOccupied};
  const struct {
    uint32_t id;
    const char* name;
    uint16_t portrait;
    const char* biography;
  } peers[] = {{501, "Ada", 23, "Builds bridges."}, {502, "Ben", 40, "Runs freight."}};
  for (const auto& peer : peers) {
    NetPlayer r{};
    r.id = peer.id;
    // The identity block holds the name in bytes 0 to 30 with its end mark, the portrait in bytes
    // 31 and 32, and the biography from byte 33. Portrait 23 is therefore stored as 0, 23.
    std::snprintf(reinterpret_cast<char*>(r.identity), 31, "%s", peer.name);
    // The portrait goes out as every machine sends it: its u16 high byte
    // first, so the byte after the name's is the face on every machine.
    r.identity[31] = static_cast<uint8_t>(peer.portrait >> 8);
    r.identity[32] = static_cast<uint8_t>(peer.portrait & 0xFF);
    std::snprintf(reinterpret_cast<char*>(r.identity + 33), 251, "%s", peer.biography);
    ASSERT_EQ(NetAddPlayer(reinterpret_cast<const uint8_t*>(&r)), 1);
  }
  const uint32_t ids[2] = {ActivePlayerNth(0)->id, ActivePlayerNth(1)->id};
  GameStartOnWorld();
  // The list is emptied before the checks, so the names and portraits must by now be in the player
  // records.
  NetClearPlayers();
  for (int k = 0; k < 2; ++k) {
    const Player* p = GetPlayer(ids[k]);
    EXPECT_STREQ(p->name, peers[k].name);
    EXPECT_STREQ(p->biography, peers[k].biography);
    EXPECT_EQ(+p->portrait, +peers[k].portrait);
  }
}

// A network game with free editing gives each human a company, and every
// machine makes the same ones whichever of the humans is its own.
TEST_F(NewWorld, FreeEditingGivesEveryHumanTheSameCompanyOnEveryMachine) {
  std::vector<std::vector<uint32_t>> seen;
  for (const uint32_t own : {501u, 502u}) {
    SCOPED_TRACE(own);
    // Each pass builds the world again from the same seed with the same slots and peers, so a
    // difference between the two results can come only from which id is the machine's own.
    WorldClear();
    SetRandomSeed(12345);
    ASSERT_TRUE(WorldNew(50, 50));
    g_GameState.free_edit = 1;
    for (int k = 0; k < 3; ++k) PlayerCreate(0, "p", "b", 0);
    std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
    // Two humans and a computer player.
    g_SessionRecord.slots[0] = {7, 0, -1, kSessionSlotOccupied};
    g_SessionRecord.slots[1] = {12, 1, -1, kSessionSlotOccupied};
    g_SessionRecord.slots[2] = {3, -1, 0, kSessionSlotOccupied};
    for (const uint32_t id : {501u, 502u}) {
      NetPlayer r{};
      r.id = id;
      ASSERT_EQ(NetAddPlayer(reinterpret_cast<const uint8_t*>(&r)), 1);
    }
    NetSetOwnPlayerId(own);
    GameStartOnWorld();
    const Player* mine = CurrentPlayer();
    ASSERT_NE(mine, nullptr);
    // In network play the start replaces the slot's index, 0 or 1, by the network id at that
    // place, 501 or 502.
    EXPECT_EQ(+mine->session_player, static_cast<int32_t>(own));
    ASSERT_NE(CurrentCompany(), nullptr);
    EXPECT_EQ(+CurrentCompany()->chairman, +mine->id);
    std::vector<uint32_t> world;
    for (uint32_t n = 0; n < ActivePlayerCount(); ++n) {
      const Player* p = ActivePlayerNth(n);
      world.push_back(+p->chaired_company);
      // A company goes to each human and to no computer player, so the two conditions must agree
      // for everyone.
      EXPECT_EQ(p->chaired_company != 0, p->human != 0) << "player " << n;
    }
    for (uint32_t n = 0; n < ActiveCompanyCount(); ++n) world.push_back(+ActiveCompanyNth(n)->chairman);
    // The random state is compared as well: if one machine drew more numbers than the other, the
    // two would part later even with equal companies.
    world.push_back(static_cast<uint32_t>(GetRandomSeed()));
    seen.push_back(world);
    NetClearPlayers();
    NetSetOwnPlayerId(0);
    g_GameState.free_edit = 0;
  }
  EXPECT_EQ(seen[0], seen[1]);
}

TEST_F(NewWorld, ScenarioOptions) {
  struct Case {
    // The low three bits are A and the next three B: 0x12 is 010 010 in binary, so both are 2. The
    // level follows A, while share buying is on in the cases where B is 1 or 2. A start year of 0
    // leaves the world at 1830.
    uint8_t options;
    int16_t startYear;
    uint8_t level, delivery, margin, buying, production;
    int32_t year;
  };
  const Case cases[] = {
      {0x00, 0, 0, 0, 0, 0, 1, 1830},     // A 0, B 0
      {0x12, 1900, 2, 1, 1, 1, 0, 1900},  // A 2, B 2
      {0x09, 1700, 1, 0, 0, 1, 0, 1800},  // A 1, B 1; a start year from a peer held to the range
      {0x01, 3000, 1, 0, 0, 0, 0, 2100},
  };
  for (const Case& c : cases) {
    for (int k = 0; k < 3; ++k) PlayerCreate(0, "p", "b", static_cast<int8_t>(k * 3));
    std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
    g_SessionRecord.options = c.options;
    g_SessionRecord.start_year = c.startYear;
    g_GameState.game_speed = 2;
    // The yearly level takes the low 16 bits of the target, so 0x12345 gives 0x2345.
    g_GameState.yearly_level_target = 0x12345;
    std::strcpy(g_GameState.gangs[0].name, "ab");
    std::strcpy(g_GameState.gangs[1].name, "a");
    // Set beforehand to show that the flags are replaced: the gang with the one-letter name ends
    // at 0, the two-letter one at 2.
    g_GameState.gangs[1].flags = 1;
    ApplyScenarioOptions();
    const GameState& g = g_GameState;
    EXPECT_EQ(+g.game_speed, 3u);
    EXPECT_EQ(+g.option_level, +c.level);
    EXPECT_EQ(+g.cargo_delivery, +c.delivery);
    EXPECT_EQ(+g.margin_checks, +c.margin);
    EXPECT_EQ(+g.share_selling, +c.margin);
    EXPECT_EQ(+g.share_buying, +c.buying);
    EXPECT_EQ(+g.company_year_end, +c.buying);
    EXPECT_EQ(+g.production_option, +c.production);
    EXPECT_EQ(+g.yearly_level, 0x2345);
    EXPECT_EQ(+g.date.year, +c.year);
    EXPECT_EQ(+g.gangs[0].flags, 2u);
    EXPECT_EQ(+g.gangs[1].flags, 0u);
    const int a = c.options & 7, b = (c.options >> 3) & 7;
    for (uint32_t n = 0; Player* p = PlayerNth(n); ++n) {
      // Higher options bring the first decision forward by 80 minutes a step. With A and B both 0
      // the range starts at 72320; with both 2 the 320 is used up and it starts at 72000.
      EXPECT_GE(+p->next_decision_minute, 72000u + 320 - (a + b) * 80);
      EXPECT_LE(+p->next_decision_minute, 576000u + 320 - (a + b) * 80);
      EXPECT_EQ(+p->last_founding_minute, 0u);
    }
    // A new world drops this case's three players and settings before the next case creates its
    // own.
    WorldNew(50, 50);
  }
}

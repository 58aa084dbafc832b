// A scenario played from its map file to its end with computer companies and
// investors: the game really plays, ends the same on every build, and a save
// and reload at a midpoint changes nothing of its end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "economy/ai/ai_players.h"
#include "economy/character_table.h"
#include "economy/company.h"
#include "scenario/end/scenario_end.h"
#include "scenario/files/game_file.h"
#include "scenario/files/saving.h"
#include "scenario/hiscore/hiscore.h"
#include "tests/support/scripted_scenario.h"
#include "tests/support/world_hash.h"
#include "world/state/rosters.h"

namespace {

using cdv_test::ScriptedScenario;

constexpr uint32_t kSeed = 52001;
// The world at the end and the file written at the first midpoint, the same
// on the little-endian host and the big-endian build. A change to the game
// changes them: re-set them to the values the failing test prints once both
// builds print the same.
constexpr uint64_t kEndWorldHash = 0x01a8507505f23ec0ull;
constexpr uint32_t kMidpointFileHash = 0x48a8091fu;

// The moments a run writes the game, each the first of its kind: a month's
// start (its end just handled), mid-month right after a computer company laid
// track, and a temporary effect waiting for its reversal.
enum Midpoint { kMonthEnd, kAfterTrack, kPendingReversal, kMidpoints };
const char* const kMidpointNames[kMidpoints] = {"month end", "after track", "pending reversal"};

// What the computer companies did, taken at the end.
struct Tally {
  uint32_t computerCompanies = 0, stations = 0, trackPieces = 0;
  double income[2] = {};
};
struct PlayedRun {
  uint64_t endHash = 0;
  uint8_t result = 0;
  uint32_t days = 0;
  uint32_t midpointDays[kMidpoints] = {};
  uint32_t fileHashes[kMidpoints] = {};
  Tally stats;
  std::string differing;  // the parts of the world the reload changed
  bool hiscoreEntered = false, dividendPaid = false, reversalFired = false;
  uint64_t reloadedHash = 0, hashBeforeReload = 0;
};

Tally TallyNow() {
  Tally t;
  for (uint32_t n = 0; n < ActiveCompanyCount(); ++n) {
    const Company* c = ActiveCompanyNth(n);
    const Player* chair = AiChairmanOf(c);
    if (chair && chair->human) continue;
    ++t.computerCompanies;
    t.stations += c->station_count;
    t.income[0] += c->income_lifetime[0];
    t.income[1] += c->income_lifetime[1];
  }
  t.trackPieces = PoolUsedCount(g_TrackPiecePool);
  return t;
}

bool ReversalPending() {
  for (uint32_t n = 0; const EventRecord* e = EventNth(n); ++n)
    if (e->revert_at_date && !e->has_fired) return true;
  return false;
}
bool ReversalFired() {
  for (uint32_t n = 0; const EventRecord* e = EventNth(n); ++n)
    if (e->revert_at_date && e->has_fired) return true;
  return false;
}
bool AnyDividend() {
  for (uint32_t n = 0; n < ActiveCompanyCount(); ++n)
    if (ActiveCompanyNth(n)->dividends_paid_this_year > 0.0f) return true;
  return false;
}

// Every form of the file at a midpoint: in memory, then on disk plain and
// compressed. Every run writes all of them at every midpoint, so the header
// fields a save sets are the same in every run.
// The world just after each form was written (its header names that form):
// gzip, plain, memory, in the order of the midpoints that read them back.
bool WriteForms(uint32_t* memoryHash, uint64_t written[kMidpoints]) {
  if (!SaveGame("midpoint", 1)) return false;
  *memoryHash = GameFileLastHash();
  written[kPendingReversal] = cdv_test::WorldFullHash();
  jorv_insertconfig("compress", "0");
  if (!SaveGame("midplain", 0)) return false;
  written[kAfterTrack] = cdv_test::WorldFullHash();
  jorv_insertconfig("compress", "1");
  const bool gz = SaveGame("midgzip", 0);
  jorv_insertconfig("compress", "0");
  written[kMonthEnd] = cdv_test::WorldFullHash();
  return gz;
}

// Plays the scenario to its end; with reloadAt < kMidpoints the file written
// at that midpoint is read back there (from disk compressed, disk plain or
// memory) and the game plays on from it.
void Play(int reloadAt, PlayedRun* run) {
  using ::testing::Test;
  ScriptedScenario game(kSeed);
  ASSERT_TRUE(game.Start()) << game.failure;
  uint32_t tracks = PoolUsedCount(g_TrackPiecePool);
  bool written[kMidpoints] = {};
  game.beforeFinish = [run] {
    run->endHash = cdv_test::WorldFullHash();
    run->reversalFired = ReversalFired();
    run->stats = TallyNow();
  };
  // Writes the forms at a midpoint, and reads the chosen one back there.
  auto midpoint = [&](int m) {
    if (written[m]) return;
    written[m] = true;
    run->midpointDays[m] = game.day;
    uint64_t formHashes[kMidpoints];
    ASSERT_TRUE(WriteForms(&run->fileHashes[m], formHashes)) << kMidpointNames[m];
    if (m != reloadAt) return;
    run->hashBeforeReload = formHashes[m];
    const auto parts = cdv_test::WorldFullHashParts();
    const char* names[kMidpoints] = {"midgzip", "midplain", "midpoint"};
    ASSERT_TRUE(LoadGame(names[m], m == kPendingReversal ? 1 : 0)) << GameFileLastError();
    run->reloadedHash = cdv_test::WorldFullHash();
    const auto after = cdv_test::WorldFullHashParts();
    for (size_t i = 0; i < parts.size() && i < after.size(); ++i)
      if (parts[i].second != after[i].second) run->differing += " " + parts[i].first;
  };
  // Right after a computer company laid track: the frame that added it,
  // wherever in the day that falls.
  auto afterFrame = [&] {
    const uint32_t now = PoolUsedCount(g_TrackPiecePool);
    if (game.day >= 100 && now > tracks && !ScenarioResult()) midpoint(kAfterTrack);
    tracks = now;
  };
  bool more = true;
  while (more) {
    more = game.PlayDay(afterFrame);
    if (Test::HasFatalFailure()) return;
    run->dividendPaid = run->dividendPaid || AnyDividend();
    if (!more) break;
    if (game.day >= 90 && g_GameState.date.day == 1) midpoint(kMonthEnd);
    if (game.day >= 45 && ReversalPending()) midpoint(kPendingReversal);
    if (Test::HasFatalFailure()) return;
  }
  run->days = game.day;
  // The high score table of the game's own data directory.
  HiscoreFile table;
  HiscoreLoad(&table);
  for (const HiscoreEntry& e : table.entry[kHiscoreScenarioTable])
    if (std::string(e.name) == "Tester" && std::string(e.detail) == "frontier") run->hiscoreEntered = true;
  run->result = ScenarioResult();
  for (int m = 0; m < kMidpoints; ++m) EXPECT_NE(run->midpointDays[m], 0u) << kMidpointNames[m];
  std::printf("days %u, midpoints %u %u %u\n", run->days, run->midpointDays[0], run->midpointDays[1],
              run->midpointDays[2]);
}

TEST(ScenarioPlay, PlaysFromItsFileToItsEnd) {
  PlayedRun run;
  ASSERT_NO_FATAL_FAILURE(Play(kMidpoints, &run));
  EXPECT_GE(run.stats.computerCompanies, 2u);
  EXPECT_GT(run.stats.stations, 0u);
  EXPECT_GT(run.stats.trackPieces, 0u);
  EXPECT_GT(run.stats.income[0], 0.0);
  EXPECT_GT(run.stats.income[1], 0.0);
  EXPECT_TRUE(run.dividendPaid);
  EXPECT_TRUE(run.reversalFired);
  EXPECT_EQ(run.result, cdv_test::kScenarioWinGrade);
  EXPECT_TRUE(run.hiscoreEntered);
  EXPECT_EQ(run.endHash, kEndWorldHash) << std::hex << "0x" << run.endHash;
  EXPECT_EQ(run.fileHashes[kMonthEnd], kMidpointFileHash) << std::hex << "0x" << run.fileHashes[kMonthEnd];
}

// A full roster, 31 investors beside the human player, keeps a character
// for everyone: its map saves and the scenario starts from the file with
// all 32 players, each of its own character.
TEST(ScenarioPlay, AFullRosterStartsFromItsFile) {
  ScriptedScenario game(kSeed, 64, 31, 18);
  ASSERT_TRUE(game.Start()) << game.failure;
  EXPECT_EQ(ActivePlayerCount(), kMaxPlayersInPlay);
  uint64_t seen = 0;
  for (uint32_t n = 0; n < ActivePlayerCount(); ++n) {
    const int row = ActivePlayerNth(n)->character_row;
    ASSERT_TRUE(row >= 0 && row < kCharacterCount) << row;
    EXPECT_EQ(seen >> row & 1, 0u) << "row " << row << " twice";
    seen |= uint64_t{1} << row;
  }
}

class ScenarioReload : public ::testing::TestWithParam<int> {};

TEST_P(ScenarioReload, EndsAsTheGameNeverReloaded) {
  const int m = GetParam();
  PlayedRun run;
  ASSERT_NO_FATAL_FAILURE(Play(m, &run));
  EXPECT_EQ(run.reloadedHash, run.hashBeforeReload) << "the file read back is not the world written:" << run.differing;
  EXPECT_EQ(run.result, cdv_test::kScenarioWinGrade);
  EXPECT_EQ(run.endHash, kEndWorldHash) << std::hex << "0x" << run.endHash;
  EXPECT_EQ(run.fileHashes[kMonthEnd], kMidpointFileHash);
}

std::string MidpointName(const ::testing::TestParamInfo<int>& info) {
  static const char* const kNames[kMidpoints] = {"MonthEnd", "AfterTrack", "PendingReversal"};
  return kNames[info.param];
}
INSTANTIATE_TEST_SUITE_P(Midpoints, ScenarioReload, ::testing::Values(kMonthEnd, kAfterTrack, kPendingReversal),
                         MidpointName);

}  // namespace

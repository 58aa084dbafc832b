// Files of older versions, made by the legacy writer from a played game, read
// in their own layouts.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "economy/company.h"
#include "scenario/files/game_file.h"
#include "scenario/game_file_header.h"
#include "sim/stations/station.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/route_stop.h"
#include "sim/trains/train.h"
#include "sim/trains/train_path.h"
#include "sim/trains/train_route.h"
#include "tests/scenario/files/saved_game.h"
#include "tests/scenario/legacy/legacy_writer.h"
#include "tests/support/world_hash.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/world_life.h"
#include "world/terrain/terrain_autotile.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_variants.h"
#include "world/towns/city.h"

using namespace cdv_test;

namespace {

// Turns one played game into files of older versions and checks that the reader brings them up to
// the current form. The fixture saves the game once and keeps its bytes; the legacy writer recasts
// those bytes for a chosen version, and the result goes through a memory file into the global
// world. Since a successful read replaces that world, whatever a test compares against must be
// copied first. One test damages the old bytes and expects a refusal, and another writes small old
// files to disk as seeds.
constexpr char kCurrent[] = "games/Current.gm2";
constexpr char kOld[] = "games/Old.gm2";

class OlderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(saved_.ok) << saved_.game.failure;
    ASSERT_TRUE(WriteGameFile(kCurrent, 1));
    current_ = MemoryFileBytes(kCurrent);
    w_ = g_MapWidth;
    h_ = g_MapHeight;
    for (uint32_t n = 0; Station* s = StationNth(n); ++n) stations_.push_back(s->name);
    for (uint32_t n = 0; City* c = CityNth(n); ++n) cities_.push_back(c->name);
    for (uint32_t n = 0; Company* c = CompanyNth(n); ++n) companies_.push_back(c->name);
  }
  // Starts from current_ for every version, so what one old layout drops is not missing from the
  // next.
  bool Read(uint32_t version, LegacyFile* file = nullptr) {
    LegacyFile f = WriteLegacyFile(current_, version, w_, h_);
    PutMemoryFile(kOld, f.bytes);
    if (file) *file = f;
    return ReadGameFile(kOld, 1);
  }
  void ExpectNamesKept(uint32_t version) {
    std::vector<std::string> s, c, k;
    for (uint32_t n = 0; Station* x = StationNth(n); ++n) s.push_back(x->name);
    for (uint32_t n = 0; City* x = CityNth(n); ++n) c.push_back(x->name);
    for (uint32_t n = 0; Company* x = CompanyNth(n); ++n) k.push_back(x->name);
    EXPECT_EQ(s, stations_) << version;
    EXPECT_EQ(c, cities_) << version;
    EXPECT_EQ(k, companies_) << version;
  }

  SavedGame saved_{20};
  std::vector<uint8_t> current_;
  int32_t w_ = 0, h_ = 0;
  std::vector<std::string> stations_, cities_, companies_;
};

}  // namespace

TEST_F(OlderFiles, EveryOldLayoutReads) {
  // The list has the version just below each limit the writer tests, so each old form is made at
  // least once: 9012 leaves out the options, 9021 has 923-byte stations, 9027 has 17-byte cargo
  // lots and 9031 has the one-byte fifth ring array.
  for (uint32_t version : {9031u, 9030u, 9029u, 9027u, 9025u, 9024u, 9022u, 9021u, 9020u, 9016u, 9013u, 9012u,
                           9011u, 9003u, 0u}) {
    ASSERT_TRUE(Read(version)) << version << ": " << GameFileLastError();
    EXPECT_EQ(g_MapWidth, w_);
    ExpectNamesKept(version);
    // The reader raises the version in memory to the current one, even for a file marked 0.
    EXPECT_EQ(uint32_t{g_GameFileHeader.version}, 9032u) << version;
    EXPECT_EQ(uint16_t{g_EngineModels[3].firstYear}, 1955) << version;
  }
}

// A 9024 header keeps industry types 0-37 and gives 38-52 {1, 100, 2}.
TEST_F(OlderFiles, IndustryTypesOfA9024Header) {
  IndustryTypeSetting before[53];
  std::memcpy(before, g_GameFileHeader.industry_types, sizeof before);
  ASSERT_TRUE(Read(9024)) << GameFileLastError();
  for (int k = 0; k < 38; ++k) {
    EXPECT_EQ(g_GameFileHeader.industry_types[k].excluded, k >= 49 ? 1 : before[k].excluded) << k;
    EXPECT_EQ(uint32_t{g_GameFileHeader.industry_types[k].third}, uint32_t{before[k].third}) << k;
  }
  // The writer fits 38 records of 9 bytes, 342 in all, into the old header, so these 15 settings
  // can't come from the file and must be the reader's own.
  for (int k = 38; k < 53; ++k) {
    EXPECT_EQ(g_GameFileHeader.industry_types[k].excluded, 1) << k;
    EXPECT_EQ(uint32_t{g_GameFileHeader.industry_types[k].third}, 2u) << k;
  }
}

// 9030 route stops: ten bytes each, back with no waypoint bit and no
// waypoint coordinates.
TEST_F(OlderFiles, RouteStopsOf9030) {
  std::vector<RouteStop> before;
  for (uint32_t n = 0; Train* t = TrainNth(n); ++n)
    for (uint8_t s = 0; s < t->stop_count; ++s) before.push_back(static_cast<RouteStop*>(TrainStopArray(t->id))[s]);
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(Read(9030)) << GameFileLastError();
  size_t i = 0;
  for (uint32_t n = 0; Train* t = TrainNth(n); ++n)
    for (uint8_t s = 0; s < t->stop_count; ++s, ++i) {
      const RouteStop stop = static_cast<RouteStop*>(TrainStopArray(t->id))[s];
      // i runs on across trains, so this stops a read past the end of before if too many stops
      // come back; the check after the loops catches too few.
      ASSERT_LT(i, before.size());
      EXPECT_EQ(uint16_t{stop.station}, uint16_t{before[i].station});
      // The writer cuts a stop to ten bytes but clears no bit in them, so a waypoint bit set in
      // the current file has to be dropped by the reader.
      EXPECT_EQ(stop.flags & 0x08, 0);
      EXPECT_EQ(uint16_t{stop.waypoint_x}, 0);
      EXPECT_EQ(uint16_t{stop.waypoint_y}, 0);
      EXPECT_EQ(std::memcmp(stop.car_list, before[i].car_list, 6), 0);
    }
  EXPECT_EQ(i, before.size());
}

// A 9031 file's fifth path array is rebuilt by the route check, not taken
// from the file: the same as clearing the current file's and checking.
TEST_F(OlderFiles, FifthPathArrayOf9031IsRebuilt) {
  ASSERT_TRUE(ReadGameFile(kCurrent, 1));
  std::vector<uint16_t> expected;
  for (uint32_t n = 0; Train* t = TrainNth(n); ++n) {
    if (!t->ring_allocated) continue;
    RouteSearch* ring = TrainRing(t);
    // Each entry is 16 bits, so a capacity of 100 clears 200 bytes. This must come before
    // TrainValidateRoute, whose result is kept for the comparison.
    std::memset(ring->flags, 0, 2u * ring->capacity);
    TrainValidateRoute(t);
    expected.insert(expected.end(), ring->flags, ring->flags + ring->capacity);
  }
  ASSERT_FALSE(expected.empty());
  ASSERT_TRUE(Read(9031)) << GameFileLastError();
  std::vector<uint16_t> got;
  for (uint32_t n = 0; Train* t = TrainNth(n); ++n) {
    if (!t->ring_allocated) continue;
    RouteSearch* ring = TrainRing(t);
    got.insert(got.end(), ring->flags, ring->flags + ring->capacity);
  }
  EXPECT_EQ(got, expected);
  // The writer fills the array with 0xEE bytes, and two of them taken as one entry would read
  // 0xEEEE.
  for (uint16_t f : got) EXPECT_NE(f, 0xEEEE);
}

// Old files cut or corrupted at each block are refused and the world in
// play stays whole.
TEST_F(OlderFiles, DamagedOldFilesAreRefused) {
  const uint64_t full = WorldFullHash();
  for (uint32_t version : {9020u, 9030u}) {
    const LegacyFile f = WriteLegacyFile(current_, version, w_, h_);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    for (size_t start : f.starts) {
      if (start == 0 || start >= f.bytes.size()) continue;
      // The cut falls one byte before a block starts, so the block ahead of it lacks its last
      // byte: a 9020 header of 34707 bytes keeps 34706.
      cases.push_back({"cut at " + std::to_string(start), {f.bytes.begin(), f.bytes.begin() + static_cast<long>(start) - 1}});
    }
    // Pool record sizes of the wrong layout.
    for (size_t b = 7; b < 7 + 15 && b < f.starts.size(); ++b) {
      std::vector<uint8_t> bad = f.bytes;
      cdv::WriteLE32(&bad[f.starts[b] + 4], cdv::ReadLE32(&bad[f.starts[b] + 4]) + 1);
      cases.push_back({"pool size at " + std::to_string(f.starts[b]), bad});
    }
    std::vector<uint8_t> invalid = f.bytes;
    // One offset serves both versions: the shorter 9020 header keeps its first 34707 bytes in
    // place, and the industry types laid over them end at 34538.
    invalid[34557] = 0;
    cases.push_back({"header not valid", invalid});
    for (const auto& c : cases) {
      PutMemoryFile(kOld, c.second);
      EXPECT_FALSE(ReadGameFile(kOld, 1)) << version << " " << c.first;
      ASSERT_EQ(WorldFullHash(), full) << version << " " << c.first;
    }
  }
}

// With CDV_GAME_FILE_SEEDS set, writes compressed old files as seeds of the
// game-file fuzz target.
TEST_F(OlderFiles, WritesOldFuzzSeedsOnRequest) {
  const char* folder = std::getenv("CDV_GAME_FILE_SEEDS");
  if (!folder) GTEST_SKIP() << "CDV_GAME_FILE_SEEDS not set";
  ASSERT_TRUE(WorldNew(50, 50));
  ASSERT_TRUE(WriteGameFile(kCurrent, 1));
  const std::vector<uint8_t> blank = MemoryFileBytes(kCurrent);
  for (uint32_t version : {9011u, 9024u, 9030u}) {
    const LegacyFile f = WriteLegacyFile(blank, version, 50, 50);
    const std::string path = std::string(folder) + "/blank_50_" + std::to_string(version) + ".gm2";
    gzFile out = gzopen(path.c_str(), "wb9");
    ASSERT_NE(out, nullptr);
    // gzwrite returns the count of uncompressed bytes taken, or 0 on an error, so it is compared
    // with the full size.
    ASSERT_EQ(gzwrite(out, f.bytes.data(), static_cast<unsigned>(f.bytes.size())), static_cast<int>(f.bytes.size()));
    gzclose(out);
  }
}

// Files before 9027 get new terrain variants while their cells are read,
// before the transitions are worked out: a world with a lake read from a
// 9026 file is the world auto-tiling makes of it, as one read from 9027 is.
TEST_F(OlderFiles, NewTerrainVariantsComeBeforeTheAutoTiling) {
  int32_t placed = 0;
  // Looks for a 5 x 5 square with a border of one cell, all without track or object. Starting at 2
  // and stopping at x + 6 < w_ keeps the border, x - 1 to x + 5, on the map.
  for (int32_t y = 2; y + 6 < h_ && !placed; ++y)
    for (int32_t x = 2; x + 6 < w_ && !placed; ++x) {
      bool clear = true;
      for (int32_t dy = -1; dy < 6; ++dy)
        for (int32_t dx = -1; dx < 6; ++dx)
          clear &= !MapCellAt(x + dx, y + dy)->track_piece && !MapCellAt(x + dx, y + dy)->object_head;
      if (!clear) continue;
      RandomizeTerrainVariants(x, y, 5, 5, kTerrainWater, 1, 0, 1, 1, 1);
      placed = 1;
    }
  ASSERT_EQ(placed, 1);
  ASSERT_TRUE(WriteGameFile(kCurrent, 1));
  current_ = MemoryFileBytes(kCurrent);
  auto cells = [] {
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < g_MapWidth * g_MapHeight; ++i) {
      const uint8_t* c = reinterpret_cast<const uint8_t*>(&g_MapCells[i]);
      bytes.insert(bytes.end(), c, c + 10);
    }
    return bytes;
  };
  // The writer has no limit between these two versions, so the files differ just in the version
  // number they carry.
  for (uint32_t version : {9026u, 9027u}) {
    ASSERT_TRUE(Read(version)) << version << ": " << GameFileLastError();
    const std::vector<uint8_t> read = cells();
    // Tiling the whole map again must change nothing. If variants were drawn after the
    // transitions, cells by the lake could come out different here.
    AutoTileTerrainRect(0, 0, g_MapWidth, g_MapHeight);
    const std::vector<uint8_t> retiled = cells();
    size_t differing = 0;
    for (size_t i = 0; i < read.size(); i += 10) differing += std::memcmp(&read[i], &retiled[i], 10) != 0;
    EXPECT_EQ(differing, 0u) << version;
  }
}

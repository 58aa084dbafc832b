// Game and map files: the layout a file has, the world it brings back, and
// damaged files that must leave the world in play as it was.
#include "scenario/files/game_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

#include "platform/core/byteorder.h"
#include "platform/core/image_list.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "scenario/events/event_texts.h"
#include "scenario/files/saving.h"
#include "sim/stations/cargo_lot.h"
#include "sim/stations/station.h"
#include "sim/trains/track_train_entry.h"
#include "sim/trains/train_unit.h"
#include "world/buildings/building.h"
#include "world/buildings/service_link.h"
#include "world/map/cell_object.h"
#include "world/map/map_cell.h"
#include "world/state/shared_images.h"
#include "world/state/world_life.h"
#include "world/towns/city.h"
#include "world/track/track.h"
#include "scenario/game_file_header.h"
#include "sim/trains/train_path.h"
#include "sim/trains/train_units.h"
#include "tests/scenario/files/saved_game.h"
#include "tests/support/world_hash.h"
#include "world/map/map_grid.h"
#include "world/map/tile_overlay.h"
#include "world/terrain/rivers.h"
#include "world/buildings/station_networks.h"

using namespace cdv_test;

namespace {

constexpr char kMemoryName[] = "games/Test.gm2";
constexpr size_t kHeaderBytes = 35214;
constexpr size_t kCellsAt = 35214 + 134 + 64 + 14964 + 182;

// The hash of the file the scripted game writes after its weeks of play,
// the same on the little-endian host and the big-endian build. A change of
// the simulation or of the file changes it: re-set it to the value the
// failing test prints, once both builds print the same.
constexpr uint32_t kSavedGameFileHash = 0xead333e6;

// Where each block and pool of a written file begins, and where the pools end.
struct Layout {
  std::vector<size_t> starts;  // blocks 1..7, then each pool
  size_t poolsEnd = 0;
};
Layout LayoutOf(const std::vector<uint8_t>& f, int32_t w, int32_t h) {
  Layout l;
  size_t at = 0;
  for (size_t size : {kHeaderBytes, size_t{134}, size_t{64}, size_t{14964}, size_t{182},
                      static_cast<size_t>(w) * h * 10, static_cast<size_t>(w + 1) * (h + 1) * 2}) {
    l.starts.push_back(at);
    at += size;
  }
  for (int p = 0; p < 15; ++p) {
    l.starts.push_back(at);
    const uint32_t capacity = cdv::ReadLE32(&f[at]), size = cdv::ReadLE32(&f[at + 4]);
    const uint32_t linked = cdv::ReadLE32(&f[at + 8]), used = cdv::ReadLE32(&f[at + 24]);
    at += 36 + (capacity + 8) / 8 + static_cast<size_t>(used) * size + (linked ? 4u * capacity : 0);
  }
  l.poolsEnd = at;
  return l;
}

// Bytes of the train arrays the world should write: stops, and rings.
size_t TrainArrayBytes() {
  size_t bytes = 0;
  for (uint32_t n = 0; Train* t = TrainNth(n); ++n) {
    bytes += t->stop_count * 14u;
    if (t->ring_capacity && t->ring_allocated) bytes += t->ring_capacity * 8u;
  }
  return bytes;
}

// The parts of the full hash that differ from those taken before.
std::string PartsDiffering(const std::vector<std::pair<std::string, uint64_t>>& before) {
  std::string differing;
  const auto after = WorldFullHashParts();
  for (size_t i = 0; i < before.size() && i < after.size(); ++i)
    if (before[i].second != after[i].second) differing += " " + before[i].first;
  return differing;
}

}  // namespace

// A played world written to memory and read back is the same world, byte
// for byte as the hash sees it; the file's hash is its own Hash32 with the
// field at 0.
TEST(GameFile, PlayedWorldRoundTripsThroughMemory) {
  SavedGame saved;
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  const uint64_t full = WorldFullHash(), content = WorldContentHash();
  const auto parts = WorldFullHashParts();
  const std::vector<uint8_t> file = MemoryFileBytes(kMemoryName);
  ASSERT_GT(file.size(), kCellsAt);
  EXPECT_EQ(cdv::ReadLE32(&file[0]), 9032u);
  EXPECT_EQ(file[34557], 1);
  EXPECT_EQ(cdv::ReadLE32(&file[kGameFileHashOffset]), GameFileStreamHash(file.data(), file.size()));
  EXPECT_EQ(GameFileLastHash(), GameFileStreamHash(file.data(), file.size()));
  // The file holds what the world holds, in the order of its blocks.
  const Layout layout = LayoutOf(file, g_MapWidth, g_MapHeight);
  EXPECT_EQ(file.size(), layout.poolsEnd + TrainArrayBytes() + 4);

  ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << GameFileLastError();
  EXPECT_EQ(WorldFullHash(), full) << "differing:" << PartsDiffering(parts);
  EXPECT_EQ(WorldContentHash(), content);
  // Saved again, the same bytes.
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  EXPECT_EQ(MemoryFileBytes(kMemoryName), file);
}

// The written file is the same on every host: its hash is fixed.
TEST(GameFile, WrittenFileHasAFixedHash) {
  SavedGame saved;
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  const uint32_t hash = GameFileLastHash();
  EXPECT_EQ(hash, kSavedGameFileHash) << std::hex << "file hash 0x" << hash;
}

// A reloaded game plays on as the game that was never saved: the same world
// after further weeks, the unit serial going on, the networks kept.
TEST(GameFile, ReloadedGamePlaysOnAsIfNeverSaved) {
  SavedGame saved;
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  const uint32_t seed = GetRandomSeed();
  const uint16_t serial = g_TrainUnitSerial;
  LibcRandomSeed(7);
  ScriptedGame::PlayDays(30);
  const uint64_t played = WorldFullHash();

  ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << GameFileLastError();
  EXPECT_EQ(g_TrainUnitSerial, serial);
  EXPECT_EQ(g_StationNetworksUpdateRequest, 0);
  SetRandomSeed(seed);
  LibcRandomSeed(7);
  ScriptedGame::PlayDays(30);
  EXPECT_EQ(WorldFullHash(), played);
}

// A smoke image set whose animations all run 100 frames, in place of the
// one the headless tests lack, so that the trains' puffs stay listed on
// their cells.
class LongSmoke {
 public:
  LongSmoke() {
    for (int i = 0; i < kImages; ++i) {
      sequences_[i].length = 100;
      images_[i] = Image{};
      images_[i].sequences = &sequences_[i];
      images_[i].sequenceCount = 1;
    }
    set_.imageCount = kImages;
    set_.images = images_;
    saved_ = g_SharedImages[1].images;
    g_SharedImages[1].images = &set_;
  }
  ~LongSmoke() { g_SharedImages[1].images = saved_; }
  LongSmoke(const LongSmoke&) = delete;
  LongSmoke& operator=(const LongSmoke&) = delete;

 private:
  static constexpr int kImages = 32;
  ImageSequence sequences_[kImages] = {};
  Image images_[kImages];
  ImageList set_{};
  ImageList* saved_ = nullptr;
};

// The most particles one cell lists.
size_t LongestParticleList() {
  size_t longest = 0;
  for (int32_t i = 0; i < g_MapWidth * g_MapHeight; ++i) {
    size_t n = 0;
    for (uint16_t id = g_MapCells[i].object_head; id; id = GetCellObject(id)->next)
      n += GetCellObject(id)->kind == kCellObjectParticle;
    longest = std::max(longest, n);
  }
  return longest;
}

// A game whose cells list long runs of smoke plays on after a reload as the
// game never saved does, and a world made again from the start plays as the
// first did: the lists' changes go where walks from their heads would put
// them, whatever the world before held.
TEST(GameFile, ASmokyGameReloadedPlaysOnAsIfNeverSaved) {
  uint64_t playedFromTheStart[2] = {};
  for (uint64_t& fromTheStart : playedFromTheStart) {
    SavedGame saved(0);
    ASSERT_TRUE(saved.ok) << saved.game.failure;
    LongSmoke smoke;
    ScriptedGame::PlayDays(20);
    ASSERT_GE(LongestParticleList(), 8u);
    ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
    const uint32_t seed = GetRandomSeed();
    LibcRandomSeed(7);
    ScriptedGame::PlayDays(10);
    fromTheStart = WorldFullHash();

    ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << GameFileLastError();
    SetRandomSeed(seed);
    LibcRandomSeed(7);
    ScriptedGame::PlayDays(10);
    EXPECT_EQ(WorldFullHash(), fromTheStart);
  }
  EXPECT_EQ(playedFromTheStart[0], playedFromTheStart[1]);
}

// Every cell's overlays, in list order: layer, frame, image set, turn and
// shade, cell by cell.
std::vector<int> OverlaysOfEveryCell() {
  std::vector<int> all;
  for (int32_t y = 0; y < g_MapHeight; ++y)
    for (int32_t x = 0; x < g_MapWidth; ++x) {
      for (TileOverlay* o = TileOverlayFirst(x, y); o; o = o->next)
        all.insert(all.end(), {TileOverlayLayerOf(*o), TileOverlayFrame(*o), TileOverlayImageSet(*o), o->b2, o->shade});
      all.push_back(-1);
    }
  return all;
}

// The overlays are not saved: those a load rebuilds from the cells are the
// ones the world had before it was saved, in every layer (terrain, rivers,
// ground flags, track).
TEST(GameFile, ReloadedWorldHasTheOverlaysOfTheWorldNeverSaved) {
  SavedGame saved;
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  // A river and a marked patch of ground, away from the track and towns.
  int32_t placed = 0;
  for (int32_t y = 2; y < g_MapHeight - 2 && placed < 12; ++y) {
    bool clear = true;
    for (int32_t x = 2; x < 9; ++x) clear &= !MapCellAt(x, y)->track_piece && !MapCellAt(x, y)->object_head;
    if (!clear) continue;
    SetTileRiver(3, y, 1, 1);
    for (int32_t x = 5; x < 8; ++x) SetTileGroundFlag(x, y, 1);
    ++placed;
  }
  const std::vector<int> before = OverlaysOfEveryCell();
  int layers = 0;
  for (int32_t y = 0; y < g_MapHeight; ++y)
    for (int32_t x = 0; x < g_MapWidth; ++x)
      for (TileOverlay* o = TileOverlayFirst(x, y); o; o = o->next) layers |= 1 << TileOverlayLayerOf(*o);
  EXPECT_EQ(layers & 0x1D, 0x1D) << "terrain, rivers, ground flags and track";
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << GameFileLastError();
  EXPECT_TRUE(OverlaysOfEveryCell() == before);
}

// Through a file on disk, plain and gzip: the same world, and one hash for
// both forms.
TEST(GameFile, PlainAndGzipFilesCarryOneHash) {
  SavedGame saved;
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  uint32_t hashes[2] = {};
  for (bool gzip : {false, true}) {
    SetCompress(gzip);
    ASSERT_TRUE(SaveGame("disk", 0));
    hashes[gzip] = GameFileLastHash();
    const uint64_t full = WorldFullHash();
    const std::string bytes = saved.dirs.dir().Read("home/.jorv/cdv_demo/games/disk.gm2");
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]) == 0x1F && static_cast<uint8_t>(bytes[1]) == 0x8B, gzip);
    ASSERT_TRUE(LoadGame("disk", 0)) << GameFileLastError();
    EXPECT_EQ(WorldFullHash(), full) << (gzip ? "gzip" : "plain");
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

// A world the reader would refuse is not written: a player without a
// character (row -1, or one past the table) gives the reader's reason, and
// the file on disk and the memory file keep what they held.
TEST(GameFile, WorldTheReaderWouldRefuseIsNotWritten) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(SaveGame("kept", 0));
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  const std::string onDisk = saved.dirs.dir().Read("home/.jorv/cdv_demo/games/kept.gm2");
  const std::vector<uint8_t> inMemory = MemoryFileBytes(kMemoryName);
  Player* p = GetPlayer(AddTestPlayer());
  for (int8_t row : {int8_t{-1}, int8_t{41}}) {
    p->character_row = row;
    EXPECT_FALSE(SaveGame("kept", 0)) << int{row};
    EXPECT_EQ(GameFileLastError(), "a player's character is out of range") << int{row};
    EXPECT_FALSE(WriteGameFile(kMemoryName, 1)) << int{row};
    EXPECT_EQ(saved.dirs.dir().Read("home/.jorv/cdv_demo/games/kept.gm2"), onDisk) << int{row};
    EXPECT_EQ(MemoryFileBytes(kMemoryName), inMemory) << int{row};
  }
  p->character_row = 40;
  EXPECT_TRUE(WriteGameFile(kMemoryName, 1));
  EXPECT_EQ(GameFileLastError(), "");
  ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << GameFileLastError();
}

// Saving a game of three players, one of them human, stores the limits the
// lobby checks: 3, 3, 1, 1, 2, 2.
TEST(GameFile, SavedGameStoresItsPlayerLimits) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  for (int i = 0; i < 2; ++i) GetPlayer(AddTestPlayer())->human = 0;
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  const std::vector<uint8_t> file = MemoryFileBytes(kMemoryName);
  const uint32_t expected[6] = {3, 3, 1, 1, 2, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cdv::ReadLE32(&file[336 + 4 * i]), expected[i]) << i;
}

// Year bounds outside 1800..2100, or on the wrong side of the start year,
// read back as none.
TEST(GameFile, YearBoundsOutOfRangeReadBackAsNone) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  struct Case {
    int32_t earliest, latest, wantEarliest, wantLatest;
  } const cases[] = {{1799, 2101, 0, 0}, {1800, 2100, 1800, 2100}, {1831, 1829, 0, 0}, {1830, 1830, 1830, 1830}};
  for (const Case& c : cases) {
    g_GameFileHeader.start_year = 1830;
    g_GameFileHeader.earliest_year = c.earliest;
    g_GameFileHeader.latest_year = c.latest;
    ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
    ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << GameFileLastError();
    EXPECT_EQ(int32_t{g_GameFileHeader.earliest_year}, c.wantEarliest) << c.earliest;
    EXPECT_EQ(int32_t{g_GameFileHeader.latest_year}, c.wantLatest) << c.latest;
  }
}

// A train without stops writes no stop bytes and reads back without a stop
// array; one without a path ring writes no path arrays.
TEST(GameFile, TrainWithoutStopsOrPathWritesNoArrays) {
  SavedGame saved;
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  Train* train = GetTrain(saved.game.train);
  ASSERT_TRUE(train->stop_count > 0 && train->ring_allocated);
  train->stop_count = 0;
  TrainRingFree(train);
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  const std::vector<uint8_t> file = MemoryFileBytes(kMemoryName);
  EXPECT_EQ(file.size(), LayoutOf(file, g_MapWidth, g_MapHeight).poolsEnd + TrainArrayBytes() + 4);
  EXPECT_EQ(TrainArrayBytes(), 0u);
  ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << GameFileLastError();
  EXPECT_EQ(TrainStopArray(saved.game.train), nullptr);
}

// Events keep their condition, tokens and texts through a file.
TEST(GameFile, EventsKeepTheirTextsAndTokens) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  EventRecord record{};
  record.trigger_type = 6;
  record.token_count = 2;
  const uint32_t id = PoolAlloc(g_EventPool, &record);
  EventTexts& t = *EventTextsOf(id);
  t.condition = "Year >= 1850";
  t.tokenKinds = {17, 90};
  t.tokenValues = {0, 1850};
  t.texts[0] = "The railway age begins.";
  t.texts[3] = "note";
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  const uint64_t full = WorldFullHash();
  ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << GameFileLastError();
  EXPECT_EQ(WorldFullHash(), full);
  ASSERT_NE(EventNth(0), nullptr);
  EXPECT_EQ(EventTextsOfRecord(EventNth(0))->texts[0], "The railway age begins.");
  EXPECT_EQ(EventTextsOfRecord(EventNth(0))->tokenValues[1], 1850);
}

// Damaged files: cut at every block, counts, lengths and ids out of range,
// other versions, a lying gzip trailer. Each is refused with a reason and
// the world in play stays whole.
TEST(GameFile, DamagedFilesAreRefusedAndTheWorldStays) {
  SavedGame saved(20);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  const std::vector<uint8_t> good = MemoryFileBytes(kMemoryName);
  const uint64_t full = WorldFullHash();
  const int32_t w = g_MapWidth, h = g_MapHeight;
  const Layout layout = LayoutOf(good, w, h);

  struct Damage {
    std::string what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Damage> cases;
  auto cut = [&](size_t at) { cases.push_back({"cut at " + std::to_string(at), {good.begin(), good.begin() + at}}); };
  for (size_t start : layout.starts) {
    cut(start);
    cut(start + 1);
  }
  cut(layout.poolsEnd);
  cut(good.size() - 1);
  auto patch32 = [&](const std::string& what, size_t at, uint32_t value) {
    Damage d{what, good};
    cdv::WriteLE32(&d.bytes[at], value);
    cases.push_back(d);
  };
  auto patch8 = [&](const std::string& what, size_t at, uint8_t value) {
    Damage d{what, good};
    d.bytes[at] = value;
    cases.push_back(d);
  };
  // An older version is read in its own layout; one cut in its train paths
  // is refused.
  {
    Damage d{"version 9031 cut in the train paths", {good.begin(), good.begin() + layout.poolsEnd + 20}};
    cdv::WriteLE32(&d.bytes[0], 9031);
    cases.push_back(d);
  }
  patch32("version 9033", 0, 9033);
  patch8("header not valid", 34557, 0);
  patch32("map width 49", 35214 + 134 + 7 * 4, 49);
  patch32("map height 501", 35214 + 134 + 8 * 4, 501);
  patch32("map width unlike the header", 35214 + 134 + 7 * 4, static_cast<uint32_t>(w + 1));
  const size_t state = 35214 + 134 + 64;
  patch32("37 companies", state + 577, 37);
  patch32("33 players", state + 653, 33);
  Damage roster{"roster names no company", good};
  cdv::WriteLE16(&roster.bytes[state + 581], 999);
  cases.push_back(roster);
  patch8("cell territory 32", kCellsAt + 9, 32);
  Damage terrain{"terrain type past the table", good};
  cdv::WriteLE16(&terrain.bytes[kCellsAt], 0xFFFF);
  cases.push_back(terrain);
  Damage track{"cell names missing track", good};
  cdv::WriteLE16(&track.bytes[kCellsAt + 7], 60000);
  cases.push_back(track);
  for (int p = 0; p < 15; ++p) {
    const size_t at = layout.starts[7 + p];
    patch32("pool " + std::to_string(p) + " used count", at + 24, cdv::ReadLE32(&good[at + 24]) + 1);
    patch32("pool " + std::to_string(p) + " record size", at + 4, cdv::ReadLE32(&good[at + 4]) + 1);
    patch32("pool " + std::to_string(p) + " linked", at + 8, cdv::ReadLE32(&good[at + 8]) ^ 1);
  }
  patch32("event count", layout.poolsEnd + TrainArrayBytes(), 5);
  patch32("event count huge", layout.poolsEnd + TrainArrayBytes(), 0xFFFFFFFF);
  // A train record's lead unit out of range: the first train is the only one.
  const size_t trains = layout.starts[7 + 11];
  const uint32_t capacity = cdv::ReadLE32(&good[trains]);
  const size_t firstRecord = trains + 36 + (capacity + 8) / 8;
  patch32("train lead unit", firstRecord + 0, 4000);
  patch32("train id", firstRecord + 61, 77);
  patch8("train stop count", firstRecord + 59, 200);
  patch32("train path length", firstRecord + 89, 31);

  for (const Damage& d : cases) {
    PutMemoryFile(kMemoryName, d.bytes);
    EXPECT_FALSE(ReadGameFile(kMemoryName, 1)) << d.what;
    EXPECT_FALSE(GameFileLastError().empty()) << d.what;
    // Told to the player in words, not in the program's record names.
    if (d.what.rfind("pool ", 0) == 0) {
      EXPECT_EQ(GameFileLastError().find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos)
          << d.what << ": " << GameFileLastError();
    }
    ASSERT_EQ(WorldFullHash(), full) << d.what;
  }

  // A gzip file whose trailer lies about its size, or one cut short, is
  // refused.
  std::vector<uint8_t> gz(compressBound(good.size()) + 64);
  z_stream z{};
  ASSERT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
  z.next_in = const_cast<uint8_t*>(good.data());
  z.avail_in = static_cast<uInt>(good.size());
  z.next_out = gz.data();
  z.avail_out = static_cast<uInt>(gz.size());
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  gz.resize(z.total_out);
  deflateEnd(&z);
  cdv::WriteLE32(&gz[gz.size() - 4], 16);
  saved.dirs.dir().Write("home/.jorv/cdv_demo/games/lying.gm2", std::string(gz.begin(), gz.end()));
  EXPECT_FALSE(ReadGameFile("games/lying.gm2", 0));
  gz.resize(gz.size() / 2);
  saved.dirs.dir().Write("home/.jorv/cdv_demo/games/cut.gm2", std::string(gz.begin(), gz.end()));
  EXPECT_FALSE(ReadGameFile("games/cut.gm2", 0));
  EXPECT_FALSE(ReadGameFile("games/missing.gm2", 0));
  EXPECT_FALSE(ReadGameFile("games/NotInMemory.gm2", 1));
  EXPECT_EQ(WorldFullHash(), full);
}

// Writes the fuzz target's seed files (small saves, compressed) into the
// folder named by CDV_GAME_FILE_SEEDS; nothing without it.
TEST(GameFile, WritesFuzzSeedsOnRequest) {
  const char* folder = std::getenv("CDV_GAME_FILE_SEEDS");
  if (!folder) GTEST_SKIP() << "CDV_GAME_FILE_SEEDS not set";
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  SetCompress(true);
  auto copyOut = [&](const char* name, const std::string& seed) {
    const std::string bytes = saved.dirs.dir().Read(std::string("home/.jorv/cdv_demo/games/") + name + ".gm2");
    FILE* f = std::fopen((std::string(folder) + "/" + seed).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  ASSERT_TRUE(SaveGame("seed", 0));
  copyOut("seed", "scripted_start.gm2");
  ScriptedGame::PlayDays(20);
  ASSERT_TRUE(SaveGame("seed", 0));
  copyOut("seed", "scripted_20_days.gm2");
  ASSERT_TRUE(WorldNew(50, 50));
  ASSERT_TRUE(SaveGame("seed", 0));
  copyOut("seed", "blank_50.gm2");
}

// One event's save form through a file slot: a cleared record takes 891
// bytes, and reads back whole; a form cut short is refused.
TEST(GameFile, EventSaveFormThroughASlot) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  EventRecord record{};
  record.trigger_type = 2;
  const uint32_t id = PoolAlloc(g_EventPool, &record);
  int slot = FileSlotOpen("games/Event.gm2", kFileSlotNewMemory, 1024, 0);
  EventWrite(GetEvent(id), slot);
  FileSlotClose(slot, 0);
  std::vector<uint8_t> form = MemoryFileBytes("games/Event.gm2");
  EXPECT_EQ(form.size(), 891u);
  EventTextsOf(id)->texts[0] = "changed";
  slot = FileSlotOpen("games/Event.gm2", kFileSlotReopenMemory, 0, 0);
  EXPECT_TRUE(EventRead(GetEvent(id), slot));
  FileSlotClose(slot, 0);
  EXPECT_EQ(EventTextsOf(id)->texts[0], "");
  form.resize(890);
  PutMemoryFile("games/Event.gm2", form);
  slot = FileSlotOpen("games/Event.gm2", kFileSlotReopenMemory, 0, 0);
  EXPECT_FALSE(EventRead(GetEvent(id), slot));
  FileSlotClose(slot, 0);
}

namespace {

// Where the record in slot id of file pool p lies in a written file.
size_t RecordOffset(const std::vector<uint8_t>& f, const Layout& l, int p, uint32_t id) {
  const size_t at = l.starts[7 + p];
  const uint32_t capacity = cdv::ReadLE32(&f[at]), size = cdv::ReadLE32(&f[at + 4]);
  const uint8_t* freeBits = &f[at + 36];
  size_t index = 0;
  for (uint32_t i = 0; i < id; ++i) index += !((freeBits[i >> 3] >> (i & 7)) & 1);
  return at + 36 + (capacity + 8) / 8 + index * size;
}

// A slot of the pool that holds no record.
uint32_t FreeSlot(const RecordPool* pool) {
  for (uint32_t id = 1; id < pool->capacity; ++id)
    if (PoolSlotIsEmpty(pool, id)) return id;
  return pool->capacity;
}

// The first live record of the pool for which pick holds, or 0.
template <class T, class Pick>
uint32_t FirstWhere(const RecordPool* pool, Pick pick) {
  for (uint32_t id = 1; id < pool->capacity; ++id)
    if (!PoolSlotIsEmpty(pool, id) && pick(*static_cast<const T*>(PoolGet(pool, id)))) return id;
  return 0;
}

struct ListDamage {
  std::string what;
  size_t at;  // in the file
  int width;  // 1, 2 or 4 bytes
  uint32_t value;
};

}  // namespace

// Every list the records of a file make through one another, damaged the
// ways two changed bytes can: a node pointing back at itself, at a free
// slot, into another owner's list, or naming another owner. Each file is
// refused with the world in play whole, and a good file loads after it;
// freeing the world a damaged list would have reached stays sound.
TEST(GameFile, DamagedListsAreRefusedAndTheNextLoadIsFine) {
  SavedGame saved;
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  const std::vector<uint8_t> good = MemoryFileBytes(kMemoryName);
  const uint64_t full = WorldFullHash();
  const Layout layout = LayoutOf(good, g_MapWidth, g_MapHeight);
  std::vector<ListDamage> cases;
  auto field = [&](const std::string& what, int pool, uint32_t id, size_t offset, int width, uint32_t value) {
    ASSERT_NE(id, 0u) << what << ": the played world holds no such record";
    cases.push_back({what, RecordOffset(good, layout, pool, id) + offset, width, value});
  };
  enum { kObjects = 0, kStations = 1, kUnits = 4, kBuildings = 5, kLinks = 7, kLots = 8, kEntries = 9, kPieces = 10,
         kTrains = 11, kCities = 12, kTiles = 14 };

  // Service links, from both sides.
  const uint32_t station = FirstWhere<Station>(g_StationPool, [](const Station& s) { return s.link_head != 0; });
  ASSERT_NE(station, 0u);
  const uint32_t link = GetStation(station)->link_head;
  const uint32_t otherStation =
      FirstWhere<Station>(g_StationPool, [station](const Station& s) { return s.link_head && s.id != station; });
  field("station link in a ring", kLinks, link, offsetof(ServiceLink, next_of_station), 4, link);
  field("station link to a free slot", kLinks, link, offsetof(ServiceLink, next_of_station), 4,
        FreeSlot(g_ServiceLinkPool));
  field("station head to a free slot", kStations, station, offsetof(Station, link_head), 4,
        FreeSlot(g_ServiceLinkPool));
  field("link names another station", kLinks, link, offsetof(ServiceLink, station), 2, otherStation);
  field("station head skips its first link", kStations, station, offsetof(Station, link_head), 4,
        GetServiceLink(link)->next_of_station);
  const uint32_t building = GetServiceLink(link)->building;
  const uint32_t buildingLink = GetBuilding(building)->link_head;
  const uint32_t otherBuilding = FirstWhere<Building>(
      g_BuildingPool, [building](const Building& b) { return b.link_head && b.id != building; });
  field("building link in a ring", kLinks, buildingLink, offsetof(ServiceLink, next_of_building), 4, buildingLink);
  field("building head into another building's list", kBuildings, otherBuilding, offsetof(Building, link_head), 4,
        buildingLink);
  field("link names another building", kLinks, buildingLink, offsetof(ServiceLink, building), 2, otherBuilding);

  // A cell's objects.
  uint32_t cell = 0;
  while (cell < static_cast<uint32_t>(g_MapWidth * g_MapHeight) && !g_MapCells[cell].object_head) ++cell;
  ASSERT_LT(cell, static_cast<uint32_t>(g_MapWidth * g_MapHeight));
  const uint32_t object = g_MapCells[cell].object_head;
  field("cell object in a ring", kObjects, object, offsetof(CellObject, next), 2, object);
  field("cell object names a free slot", kObjects, object, offsetof(CellObject, ref), 4,
        FreeSlot(*std::vector<RecordPool**>{nullptr, &g_EffectParticlePool, &g_TrainUnitPool, &g_BuildingPool,
                                            &g_StationPool, &g_CityPool}[GetCellObject(object)->kind]));
  field("cell object of no kind", kObjects, object, offsetof(CellObject, kind), 1, 9);
  cases.push_back({"two cells share one list", kCellsAt + 10 * ((cell + 1) % (g_MapWidth * g_MapHeight)) + 4, 2,
                   object});

  // Cargo lots: a building's made lots and a station's waiting ones.
  const uint32_t source = FirstWhere<Building>(g_BuildingPool, [](const Building& b) { return b.lot_head != 0; });
  ASSERT_NE(source, 0u);
  const uint32_t lot = GetBuilding(source)->lot_head;
  field("made lot in a ring", kLots, lot, offsetof(CargoLot, next_of_source), 2, lot);
  field("made lot names another source", kLots, lot, offsetof(CargoLot, source), 2,
        FirstWhere<Building>(g_BuildingPool, [source](const Building& b) { return b.id != source; }));
  const uint32_t waitingAt = FirstWhere<Station>(g_StationPool, [](const Station& s) { return s.lot_head != 0; });
  if (waitingAt) {
    const uint32_t waiting = GetStation(waitingAt)->lot_head;
    field("waiting lot in a ring", kLots, waiting, offsetof(CargoLot, next_waiting), 2, waiting);
    if (GetCargoLot(lot)->waiting_at != waitingAt)
      field("station head to a lot waiting elsewhere", kStations, waitingAt, offsetof(Station, lot_head), 2, lot);
  }

  // A city's buildings.
  const uint32_t city = FirstWhere<City>(g_CityPool, [](const City& c) { return c.building_head != 0; });
  if (city) {
    const uint32_t resident = GetCity(city)->building_head;
    field("city building in a ring", kBuildings, resident, offsetof(Building, next_in_city), 2, resident);
    field("city head to a free slot", kCities, city, offsetof(City, building_head), 2, FreeSlot(g_BuildingPool));
  } else {
    // The played world's towns hold no industry: a city's list made here.
    const uint32_t someCity = FirstWhere<City>(g_CityPool, [](const City&) { return true; });
    ASSERT_NE(someCity, 0u);
    field("city head to a building of no city", kCities, someCity, offsetof(City, building_head), 2, source);
  }

  // Saved ground under a building.
  const uint32_t covering = FirstWhere<Building>(g_BuildingPool, [](const Building& b) { return b.saved_tiles != 0; });
  if (covering) {
    const uint32_t tile = GetBuilding(covering)->saved_tiles;
    field("saved ground in a ring", kTiles, tile, offsetof(SavedTileState, next), 2, tile);
    field("saved ground to a free slot", kBuildings, covering, offsetof(Building, saved_tiles), 2,
          FreeSlot(g_SavedTileStatePool));
  }

  // Trains on track pieces, and a train's units.
  const uint32_t piece = FirstWhere<TrackPiece>(g_TrackPiecePool, [](const TrackPiece& p) { return p.train_list != 0; });
  ASSERT_NE(piece, 0u);
  const uint32_t entry = GetTrackPiece(piece)->train_list;
  field("track train entry in a ring", kEntries, entry, offsetof(TrackTrainEntry, next), 2, entry);
  field("track train entry names a free train", kEntries, entry, offsetof(TrackTrainEntry, train), 2,
        FreeSlot(g_TrainPool));
  field("track piece list to a free slot", kPieces, piece, offsetof(TrackPiece, train_list), 2,
        FreeSlot(g_TrackTrainEntryPool));
  const Train* train = GetTrain(saved.game.train);
  const uint32_t lead = train->lead_unit, last = train->last_unit;
  ASSERT_NE(lead, last);
  field("train unit in a ring", kUnits, lead, offsetof(TrainUnit, next), 2, lead);
  field("train unit's back link wrong", kUnits, last, offsetof(TrainUnit, prev), 2, last);
  field("train's last unit not its end", kTrains, saved.game.train, offsetof(Train, last_unit), 4, lead);

  for (const ListDamage& d : cases) {
    std::vector<uint8_t> bytes = good;
    if (d.width == 1)
      bytes[d.at] = static_cast<uint8_t>(d.value);
    else if (d.width == 2)
      cdv::WriteLE16(&bytes[d.at], static_cast<uint16_t>(d.value));
    else
      cdv::WriteLE32(&bytes[d.at], d.value);
    ASSERT_NE(bytes, good) << d.what;
    PutMemoryFile(kMemoryName, bytes);
    EXPECT_FALSE(ReadGameFile(kMemoryName, 1)) << d.what;
    EXPECT_FALSE(GameFileLastError().empty()) << d.what;
    ASSERT_EQ(WorldFullHash(), full) << d.what;
    PutMemoryFile(kMemoryName, good);
    ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << d.what << ": " << GameFileLastError();
    ASSERT_EQ(WorldFullHash(), full) << d.what;
  }
  // A world in play whose list is damaged is not written: the old file stays.
  ServiceLink* first = GetServiceLink(GetStation(station)->link_head);
  const uint32_t next = first->next_of_station;
  first->next_of_station = GetStation(station)->link_head;
  EXPECT_FALSE(WriteGameFile(kMemoryName, 1));
  EXPECT_EQ(GameFileLastError(), "a station's service links are damaged");
  EXPECT_EQ(MemoryFileBytes(kMemoryName), good);
  first->next_of_station = next;
  // The world loaded last is released whole.
  ASSERT_TRUE(WorldNew(50, 50));
}

// A program that ends with a loaded world loses no memory: the stops and
// path rings the reader gave its trains are freed with the tables holding
// them (the leak checker of a sanitizer build fails the child otherwise).
TEST(GameFileDeathTest, WorldLoadedTwiceLeftAtExitLosesNoMemory) {
  SavedGame saved;
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  const Train* train = GetTrain(saved.game.train);
  ASSERT_TRUE(train->stop_count > 0 && train->ring_allocated);
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  EXPECT_EXIT(
      {
        const bool loaded = ReadGameFile(kMemoryName, 1) && ReadGameFile(kMemoryName, 1);
        std::exit(loaded ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// What the event reader refuses is never written: a text or condition of
// 65,536 characters, more than 16,384 tokens, a token that is no keyword.
// The save is refused with the reader's reason and the old files, on disk
// and in memory, keep what they held; at the limits the world is written
// and read back.
TEST(GameFile, EventsPastTheReadersLimitsAreNotWritten) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  EventRecord record{};
  record.trigger_type = 6;
  const uint32_t id = PoolAlloc(g_EventPool, &record);
  ASSERT_TRUE(SaveGame("kept", 0));
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  const std::string onDisk = saved.dirs.dir().Read("home/.jorv/cdv_demo/games/kept.gm2");
  const std::vector<uint8_t> inMemory = MemoryFileBytes(kMemoryName);
  const std::string tooLong(kEventTextMaxBytes, 'x');
  struct Case {
    const char* what;
    void (*damage)(EventTexts&, EventRecord&, const std::string&);
    const char* why;
  } const cases[] = {
      {"message", [](EventTexts& t, EventRecord&, const std::string& s) { t.texts[0] = s; },
       "an event's text is longer than 65,535 characters"},
      {"note", [](EventTexts& t, EventRecord&, const std::string& s) { t.texts[3] = s; },
       "an event's text is longer than 65,535 characters"},
      {"condition", [](EventTexts& t, EventRecord&, const std::string& s) { t.condition = s; },
       "an event's condition is longer than 65,535 characters"},
      {"tokens",
       [](EventTexts& t, EventRecord& r, const std::string&) {
         r.token_count = kEventTokenMax + 1;
         t.tokenKinds.assign(kEventTokenMax + 1, 90);
         t.tokenValues.assign(kEventTokenMax + 1, 1);
       },
       "an event's condition has more than 16,384 tokens"},
      {"keyword",
       [](EventTexts& t, EventRecord& r, const std::string&) {
         r.token_count = 1;
         t.tokenKinds.assign(1, 60000);
         t.tokenValues.assign(1, 0);
       },
       "an event's condition holds a token that is no keyword"},
  };
  for (const Case& c : cases) {
    EventTexts& texts = *EventTextsOf(id);
    c.damage(texts, *GetEvent(id), tooLong);
    EXPECT_FALSE(SaveGame("kept", 0)) << c.what;
    EXPECT_EQ(GameFileLastError(), c.why) << c.what;
    EXPECT_FALSE(WriteGameFile(kMemoryName, 1)) << c.what;
    EXPECT_EQ(saved.dirs.dir().Read("home/.jorv/cdv_demo/games/kept.gm2"), onDisk) << c.what;
    EXPECT_EQ(MemoryFileBytes(kMemoryName), inMemory) << c.what;
    texts = EventTexts();
    GetEvent(id)->token_count = 0;
  }
  // At the limits: 65,535 characters and 16,384 tokens.
  EventTexts& texts = *EventTextsOf(id);
  texts.texts[0] = tooLong.substr(1);
  GetEvent(id)->token_count = kEventTokenMax;
  texts.tokenKinds.assign(kEventTokenMax, 90);
  texts.tokenValues.assign(kEventTokenMax, 1);
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1)) << GameFileLastError();
  const uint64_t full = WorldFullHash();
  ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << GameFileLastError();
  EXPECT_EQ(WorldFullHash(), full);
  EXPECT_EQ(EventTextsOfRecord(EventNth(0))->texts[0].size(), kEventTextMaxBytes - 1);
}

// A save and load leave the world as it was from the first round trip on,
// also when the world changed since its last file (an event with a long text
// added): the hash of the file last written or read is not part of the world.
TEST(GameFile, RoundTripsKeepTheWorldFromTheFirst) {
  SavedGame saved;
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << GameFileLastError();
  EventRecord record{};
  record.trigger_type = 6;
  const uint32_t id = PoolAlloc(g_EventPool, &record);
  EventTextsOf(id)->texts[0] = std::string(60000, 'x');
  for (int trip = 0; trip < 2; ++trip) {
    const uint64_t full = WorldFullHash();
    const auto parts = WorldFullHashParts();
    ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
    const std::vector<uint8_t> file = MemoryFileBytes(kMemoryName);
    EXPECT_EQ(GameFileLastHash(), GameFileStreamHash(file.data(), file.size())) << trip;
    ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << GameFileLastError();
    EXPECT_EQ(WorldFullHash(), full) << "trip " << trip << " moved:" << PartsDiffering(parts);
    EXPECT_EQ(GameFileLastHash(), GameFileStreamHash(file.data(), file.size())) << trip;
  }
}

// A sub-territory whose parent is not below the number of territories (the
// last one, or one past them) reads back with parent 1; a parent below it
// is kept, and a main territory is its own parent.
TEST(GameFile, SubTerritoryParentsNotBelowTheCountBecomeOne) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  while (PoolUsedCount(g_TerritoryPool) < 4) AddTerritory();
  const uint32_t count = PoolUsedCount(g_TerritoryPool);
  Territory* sub = TerritoryNth(count - 1);
  ASSERT_NE(sub, nullptr);
  const uint32_t subId = sub->id;
  struct Case {
    uint32_t parent, read;
  } const cases[] = {{count, 1}, {count + 1, 1}, {count - 1, count - 1}, {2, 2}, {0, 1}};
  for (const Case& c : cases) {
    GetTerritory(subId)->main = 0;
    GetTerritory(subId)->parent = static_cast<uint8_t>(c.parent);
    ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
    ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << GameFileLastError();
    EXPECT_EQ(GetTerritory(subId)->parent, c.read) << c.parent;
    EXPECT_EQ(GetTerritory(1)->parent, 1);
  }
}

namespace {
// The bytes compressed as one gzip stream.
std::vector<uint8_t> Gzip(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> gz(compressBound(static_cast<uLong>(bytes.size())) + 64);
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
  z.next_in = const_cast<uint8_t*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = gz.data();
  z.avail_out = static_cast<uInt>(gz.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  gz.resize(z.total_out);
  deflateEnd(&z);
  return gz;
}

// A gzip stream of the game file followed by zeros until it inflates to
// one byte more than any game file, made a megabyte at a time.
std::vector<uint8_t> GzipBomb(const std::vector<uint8_t>& start) {
  std::vector<uint8_t> gz;
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<uint8_t> out(1u << 16);
  const std::vector<uint8_t> zeros(1u << 20, 0);
  uint64_t left = uint64_t{kGameFileMaxBytes} + 1;
  auto put = [&](const uint8_t* data, size_t n, int flush) {
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = static_cast<uInt>(n);
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      gz.insert(gz.end(), out.data(), out.data() + (out.size() - z.avail_out));
    } while (z.avail_out == 0);
  };
  put(start.data(), start.size(), Z_NO_FLUSH);
  left -= start.size();
  while (left > 0) {
    const size_t n = left < zeros.size() ? static_cast<size_t>(left) : zeros.size();
    left -= n;
    put(zeros.data(), n, left ? Z_NO_FLUSH : Z_FINISH);
  }
  deflateEnd(&z);
  return gz;
}

std::string LoadMessage(const char* path, int fromMemory) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ReadGameFile(path, fromMemory)) << path;
  return testing::internal::GetCapturedStderr();
}
}  // namespace

// A refused file is named, then what is wrong with it: a file with bytes
// after its end, a gzip whose trailer lies about its length, and one that
// inflates past the largest game file (inflation stops there) are damaged;
// the world in play stays as it was.
TEST(GameFile, RefusalsNameTheFileThenTheReason) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(WriteGameFile(kMemoryName, 1));
  const std::vector<uint8_t> good = MemoryFileBytes(kMemoryName);
  const uint64_t full = WorldFullHash();

  std::vector<uint8_t> junk = good;
  junk.resize(good.size() + 100000, 0x5A);
  PutMemoryFile(kMemoryName, junk);
  EXPECT_EQ(LoadMessage(kMemoryName, 1),
            "Could not open file 'games/Test.gm2': it has 100000 bytes after its end\n");
  EXPECT_EQ(WorldFullHash(), full);

  std::vector<uint8_t> lying = Gzip(good);
  cdv::WriteLE32(&lying[lying.size() - 4], 16);
  const char* games = "home/.jorv/cdv_demo/games/";
  saved.dirs.dir().Write(std::string(games) + "lying.gm2", std::string(lying.begin(), lying.end()));
  EXPECT_EQ(LoadMessage("games/lying.gm2", 0), "Could not open file 'games/lying.gm2': it is damaged\n");

  const std::vector<uint8_t> bomb = GzipBomb(good);
  saved.dirs.dir().Write(std::string(games) + "bomb.gm2", std::string(bomb.begin(), bomb.end()));
  EXPECT_EQ(LoadMessage("games/bomb.gm2", 0),
            "Could not open file 'games/bomb.gm2': it is damaged: larger than any game file\n");

  EXPECT_EQ(LoadMessage("games/missing.gm2", 0), "Could not open file 'games/missing.gm2': it is missing\n");
  EXPECT_EQ(LoadMessage("games/Gone.gm2", 1), "Could not open file 'games/Gone.gm2': it is not in memory\n");
  EXPECT_EQ(WorldFullHash(), full);
  PutMemoryFile(kMemoryName, good);
  ASSERT_TRUE(ReadGameFile(kMemoryName, 1)) << GameFileLastError();
}

/*
 * Checks how the settings file is built, read, repaired and written back. SavedFile makes a
 * complete valid image in memory; the tests that need a file keep or damage that image, write it
 * under a temporary GameDirs root, call LoadSettings and then look at the global blocks and the
 * bytes on disk. Three tests use no file and check only defaults and detail presets. The blocks
 * are global to the process, so each test frees them before it ends, and also between SavedFile
 * and LoadSettings so that loaded values cannot be leftovers.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "platform/backend/backend_null.h"
#include "platform/core/engine_settings.h"
#include "platform/core/option_blocks.h"
#include "scenario/settings.h"
#include "scenario/settings/detail_presets.h"
#include "tests/support/game_dirs.h"

namespace {

constexpr char kFile[] = "home/.jorv/cdv_demo/cdv_tsc.cfg";

// Copies instead of casting a pointer, since offsets in the file need not be aligned: the engine
// block starts at the odd offset 647. Both helpers use the host's byte order.
uint32_t U32At(const std::string& s, size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
void PutU32(std::string* s, size_t at, uint32_t v) { std::memcpy(&(*s)[at], &v, 4); }

// A whole settings file as this host writes it: defaults for a 300 MHz
// machine, and blocks of the UI and the rasterizer with values of their own.
std::string SavedFile(uint32_t music = 0xFFFFFFFFu) {
  SettingsReset();
  SettingsDefaultsFor(300, 64);
  // The default 0xFFFFFFFF means unset: LoadSettings then replaces it with the mixer's CD volume,
  // so a test that needs identical bytes must pass a real volume.
  g_EngineSettings->word[kEngineSettingMusicVolume] = music;
  g_UiOptions->word[kUiOptionSoftwareCursor] = 1;
  g_UiOptions->word[3] = 0xabcdef01;
  g_RasterSettings->reserved = 0x5a5a1234;
  g_GameSettings->words[31] = 7;  // a switch nothing else reads; 1 by default
  unsigned char image[kSettingsFileSize];
  EXPECT_TRUE(SettingsFileImage(image));
  return std::string(reinterpret_cast<char*>(image), sizeof image);
}

// Every block the settings make, the engine's too: a game saved later in the
// process would otherwise carry this installation's id.
void FreeAll() {
  FreeSettings();
  FreeOptionBlocks();
  std::free(g_EngineSettings);
  // Cleared so that no later test in the process reaches the freed block through the global.
  g_EngineSettings = nullptr;
}

TEST(SettingsFile, PresetByProcessorSpeed) {
  // Speeds on both sides of each threshold: 219 MHz still gets preset 3, 220 MHz gets preset 4.
  struct Case { int mhz; uint32_t preset; } cases[] = {
      {69, 1}, {70, 2}, {119, 2}, {120, 3}, {219, 3}, {220, 4}, {349, 4}, {350, 5}};
  // Words 2..13 of each preset.
  const uint32_t rows[5][12] = {{2, 1, 0, 1, 3, 4, 3, 1, 0, 4, 0, 5}, {3, 2, 1, 2, 3, 4, 4, 2, 0, 4, 0, 5},
                                {3, 2, 2, 3, 3, 5, 4, 2, 0, 4, 0, 5}, {3, 3, 2, 3, 3, 5, 4, 2, 0, 4, 0, 5},
                                {4, 3, 3, 3, 3, 5, 4, 2, 0, 4, 0, 5}};
  SettingsReset();
  for (const Case& c : cases) {
    SettingsDefaultsFor(c.mhz, 64);
    EXPECT_EQ(g_GameSettings->words[1], c.preset) << c.mhz;
    // Presets count from 1 and the detail words from 2, hence the two offsets: word 5 of preset 3
    // is rows[2][3].
    for (int w = 2; w <= 13; ++w) EXPECT_EQ(g_GameSettings->words[w], rows[c.preset - 1][w - 2]) << c.mhz << " w" << w;
  }
  FreeAll();
}

TEST(SettingsFile, DefaultsOfTheMachine) {
  struct Case { int mhz, memoryMb; uint32_t slow, animation; } cases[] = {{179, 27, 1, 0}, {180, 28, 0, 1}};
  SettingsReset();
  for (const Case& c : cases) {
    SettingsDefaultsFor(c.mhz, c.memoryMb);
    // A byte copy of the block, so that fields without a member of their own can be read by
    // offset.
    const std::string s(reinterpret_cast<const char*>(g_GameSettings), sizeof(GameSettings));
    EXPECT_EQ(U32At(s, kSettingsCpuSpeed), static_cast<uint32_t>(c.mhz));
    EXPECT_EQ(U32At(s, kSettingsSlowMachine), c.slow);
    EXPECT_EQ(g_GameSettings->words[14], c.animation);
    EXPECT_EQ(g_GameSettings->words[28], c.animation);
    EXPECT_EQ(U32At(s, kSettingsLastLogo), 0xffffffffu);
    uint16_t character;
    std::memcpy(&character, s.data() + kSettingsPlayerCharacter, 2);
    // Only the range is checked here, because the default character is not a fixed value this test
    // can name.
    EXPECT_GE(character, 1);
    EXPECT_LE(character, 40);
    EXPECT_EQ(g_GameSettings->edgeScroll, 1);
  }
  FreeAll();
}

TEST(SettingsFile, PresetsOutsideOneToFiveKeepTheDetailWords) {
  SettingsReset();
  SettingsDefaultsFor(300, 64);
  for (uint32_t preset : {0u, 6u}) {
    // Each word gets a value found in no preset row, so a preset that wrote even one of them would
    // show. Word 1 still records the number asked for.
    for (int w = 2; w <= 13; ++w) g_GameSettings->words[w] = 100 + w;
    SettingsApplyDetailPreset(preset);
    EXPECT_EQ(g_GameSettings->words[1], preset);
    for (int w = 2; w <= 13; ++w) EXPECT_EQ(g_GameSettings->words[w], 100u + w) << preset << " w" << w;
  }
  FreeAll();
}

// What a start does with the file found: whether the defaults are used, and
// whether the file is written again.
TEST(SettingsFile, StartWithMissingForeignShortOrGoodFile) {
  const std::string good = SavedFile();
  FreeAll();
  std::string foreign = good;
  // The magic is 9071, or 0x0000236f; with its four bytes reversed it reads 0x6f230000.
  PutU32(&foreign, 0, 0x6f230000);  // the magic as the other byte order writes it
  std::string unset = good;
  PutU32(&unset, 4, 0);  // the game block's valid word
  // Size decides whether a refused file is replaced. With the right size but a wrong magic or
  // valid word it is overwritten with defaults; a shorter or longer file also yields defaults but
  // stays on disk untouched.
  struct Case { const char* name; std::string bytes; bool present, readsFile, rewritten; } cases[] = {
      {"missing", "", false, false, true},
      {"good", good, true, true, false},
      {"foreign", foreign, true, false, true},
      {"not valid", unset, true, false, true},
      {"short", good.substr(0, 700), true, false, false},
      {"long", good + "x", true, false, false},
  };
  for (const Case& c : cases) {
    cdv_test::GameDirs dirs;
    if (c.present) dirs.dir().Write(kFile, c.bytes);
    LoadSettings();
    ASSERT_NE(g_GameSettings, nullptr);
    // SavedFile put 7 in word 31, whose default is 1, so 7 can only have come from the file.
    const bool fromFile = g_GameSettings->words[31] == 7;
    EXPECT_EQ(fromFile, c.readsFile) << c.name;
    EXPECT_EQ(g_GameSettings->words[0], 1u) << c.name;
    ASSERT_TRUE(dirs.dir().Exists(kFile)) << c.name;
    const std::string after = dirs.dir().Read(kFile);
    if (c.rewritten) {
      ASSERT_EQ(after.size(), kSettingsFileSize) << c.name;
      EXPECT_EQ(U32At(after, 0), kSettingsMagic) << c.name;
      EXPECT_EQ(U32At(after, 4), 1u) << c.name;
    } else {
      EXPECT_EQ(after, c.bytes) << c.name;
    }
    FreeAll();
  }
}

TEST(SettingsFile, UnsetMusicVolumeTakesTheMixersCdVolume) {
  const int cases[][3] = {{1, 42, 42}, {0, 42, 0}};  // mixer present, its CD volume, the music volume
  for (const auto& c : cases) {
    const std::string file = SavedFile();
    FreeAll();
    cdv_test::GameDirs dirs;
    dirs.dir().Write(kFile, file);
    // Set before LoadSettings, which is where the unset volume gets filled in. Without a mixer the
    // result is 0, even though a CD volume of 42 is given.
    NullBackendSetMixer(c[0], c[1]);
    LoadSettings();
    EXPECT_EQ(g_EngineSettings->word[kEngineSettingMusicVolume], static_cast<uint32_t>(c[2]));
    // The backend outlives the test, so a mixer is put back for the tests that follow.
    NullBackendSetMixer(1, 75);
    FreeAll();
  }
}

TEST(SettingsFile, RoundTripsByteForByte) {
  const std::string good = SavedFile(60);  // an unset music volume would take the mixer's
  FreeAll();
  cdv_test::GameDirs dirs;
  dirs.dir().Write(kFile, good);
  LoadSettings();
  SaveSettings();
  EXPECT_EQ(dirs.dir().Read(kFile), good);
  struct stat st;
  ASSERT_EQ(stat(dirs.dir().File(kFile).c_str(), &st), 0);
  // Saving leaves the file readable and writable by its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  FreeAll();
}

TEST(SettingsFile, GradeLabelsOffAfterEveryStart) {
  std::string labelsOn = SavedFile();
  FreeAll();
  // The first 4 skips the magic; the game block follows it. The file asks for labels on, and the
  // start must still turn them off.
  PutU32(&labelsOn, 4 + 4 * kSettingsWordGradeLabels, 1);
  for (bool present : {false, true}) {
    cdv_test::GameDirs dirs;
    if (present) dirs.dir().Write(kFile, labelsOn);
    LoadSettings();
    EXPECT_EQ(g_GameSettings->words[kSettingsWordGradeLabels], 0u) << present;
    FreeAll();
  }
}

TEST(SettingsFile, OutOfRangeWordsFallBackAndTextsEnd) {
  std::string bad = SavedFile();
  FreeAll();
  const size_t game = 4;
  // Each number here lies outside its range, such as preset 6 of 1 to 5 and character 41 of 1 to
  // 40. Loading must replace these words one by one and keep the rest of the file.
  PutU32(&bad, game + 4 * kSettingsWordDetailPreset, 6);
  PutU32(&bad, game + 4 * kSettingsWordViewSize, 5);
  const uint16_t character = 41;
  std::memcpy(&bad[game + kSettingsPlayerCharacter], &character, 2);
  // The engine block is the last 64 bytes of the 711-byte file.
  PutU32(&bad, 711 - 64 + 4 * kEngineSettingDisplayMode, 4);
  // Fills each text field to its last byte, leaving no terminating zero. Loading must put one in
  // the last byte, so 31 letters come back as a text of 30.
  std::memset(&bad[game + kSettingsPlayerName], 'A', 31);
  std::memset(&bad[game + kSettingsPlayerText], 'B', 251);
  std::memset(&bad[game + kSettingsThirdText], 'C', 32);
  std::memset(&bad[game + kSettingsLastCompanyName], 'D', 31);
  cdv_test::GameDirs dirs;
  dirs.dir().Write(kFile, bad);
  LoadSettings();
  const char* bytes = reinterpret_cast<const char*>(g_GameSettings);
  EXPECT_EQ(g_GameSettings->words[kSettingsWordDetailPreset], 4u);  // by the 300 MHz kept in the file
  EXPECT_EQ(g_GameSettings->words[kSettingsWordViewSize], 0u);
  uint16_t read;
  std::memcpy(&read, bytes + kSettingsPlayerCharacter, 2);
  EXPECT_GE(read, 1);
  EXPECT_LE(read, 40);
  EXPECT_EQ(g_EngineSettings->word[kEngineSettingDisplayMode], 1u);
  EXPECT_EQ(std::strlen(bytes + kSettingsPlayerName), 30u);
  EXPECT_EQ(std::strlen(bytes + kSettingsPlayerText), 250u);
  EXPECT_EQ(std::strlen(bytes + kSettingsThirdText), 31u);
  EXPECT_EQ(std::strlen(bytes + kSettingsLastCompanyName), 30u);
  FreeAll();
}

TEST(SettingsFile, UnmakeableDirectoryIsReported) {
  cdv_test::GameDirs dirs;
  const std::string jorv = dirs.dir().File("home/.jorv");
  std::string rm = "rm -rf '" + jorv + "'";
  // The folder has to go first, so that a plain file can take its name and block the creation of
  // the directory.
  ASSERT_EQ(std::system(rm.c_str()), 0);
  dirs.dir().Write("home/.jorv", "a file where the folder should be");
  testing::internal::CaptureStderr();
  LoadSettings();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Warning: Unable to create directory!\n"), std::string::npos) << err;
  // The failure is only a warning: valid settings are still in memory afterwards.
  EXPECT_EQ(g_GameSettings->words[0], 1u);
  FreeAll();
}

TEST(SettingsFile, FailedSaveKeepsTheOldFile) {
  const std::string good = SavedFile();
  FreeAll();
  cdv_test::GameDirs dirs;
  dirs.dir().Write(kFile, good);
  LoadSettings();
  g_GameSettings->words[31] = 0;  // a change that cannot be saved
  // Files may not grow past 100 bytes while saving: the write fails.
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
  // without privileges.
  small.rlim_cur = 100;
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write return an error that SaveSettings can handle.
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  SaveSettings();
  // The limit holds for the whole process, so it is lifted before anything else writes a file.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(dirs.dir().Read(kFile), good);
  FreeAll();
}

}  // namespace

#include "scenario/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "platform/core/engine_settings.h"
#include "platform/core/option_blocks.h"
#include "tests/support/game_dirs.h"

namespace {

// A settings file whose game block carries `marker` in word 31.
std::string SettingsFile(uint32_t marker) {
  GameSettings game{};
  game.words[0] = 1;
  game.words[31] = marker;
  std::string s(4 + sizeof game + 24 + 8 + sizeof(EngineSettings), '\0');
  const uint32_t magic = 9071;
  std::memcpy(&s[0], &magic, 4);
  std::memcpy(&s[4], &game, sizeof game);
  return s;
}

// The first file found among the preferences, installation and CD directories
// is the one read; a foreign first file leaves the defaults (marker 1, the
// default of word 31).
TEST(Settings, FirstFileFoundInTheThreeDirectories) {
  // Markers of the file in each directory: 0 none, 1 a short foreign file.
  struct Case { uint32_t prefs, data, cd; bool cdSet; uint32_t read; } cases[] = {
      {11, 22, 33, true, 11}, {0, 22, 33, true, 22}, {0, 0, 33, true, 33}, {0, 0, 33, false, 1}, {1, 22, 0, false, 1}};
  for (const Case& c : cases) {
    cdv_test::GameDirs dirs(c.cdSet);
    const std::pair<uint32_t, const char*> files[3] = {
        {c.prefs, "home/.jorv/cdv_demo/cdv_tsc.cfg"}, {c.data, "data/cdv_tsc.cfg"}, {c.cd, "cd/cdv_tsc.cfg"}};
    for (const auto& f : files)
      if (f.first) dirs.dir().Write(f.second, f.first == 1 ? std::string("short") : SettingsFile(f.first));
    LoadSettings();
    ASSERT_NE(g_GameSettings, nullptr);
    EXPECT_EQ(g_GameSettings->words[31], c.read) << c.prefs << " " << c.data << " " << c.cd << " " << c.cdSet;
    FreeSettings();
  }
  // Loading made the other blocks too: a game saved later in the process
  // would carry this installation's id.
  FreeOptionBlocks();
  std::free(g_EngineSettings);
  g_EngineSettings = nullptr;
}

}  // namespace

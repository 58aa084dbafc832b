// Least form of the settings: defaults, then the blocks of a settings file with
// the right magic word when one is found; nothing is written yet.
#include "scenario/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/engine.h"
#include "platform/jorv_paths.h"

GameSettings* g_GameSettings = nullptr;

namespace {
constexpr uint32_t kSettingsMagic = 9071;
constexpr size_t kUiOptionsSize = 24;
constexpr size_t kRasterSettingsSize = 8;
constexpr size_t kFileSize = 4 + sizeof(GameSettings) + kUiOptionsSize + kRasterSettingsSize + sizeof(EngineSettings);

// Reads the whole file when it has exactly the expected size; 0 otherwise.
int ReadSettingsFile(const char* dir, unsigned char* buf) {
  char path[4200];
  std::snprintf(path, sizeof path, "%s/%s", dir, "cdv_tsc.cfg");
  FILE* f = std::fopen(path, "rb");
  if (!f) return -1;
  size_t n = std::fread(buf, 1, kFileSize + 1, f);
  std::fclose(f);
  return n == kFileSize ? 1 : 0;
}
}  // namespace

void LoadSettings() {
  InitSettings();
  if (!g_GameSettings) g_GameSettings = static_cast<GameSettings*>(std::calloc(1, sizeof(GameSettings)));
  if (!g_GameSettings) return;
  std::memset(g_GameSettings, 0, sizeof(GameSettings));
  g_GameSettings->words[0] = 1;
  g_GameSettings->edgeScroll = 1;

  const char* dirs[3] = {jorv_prefs_dir(), jorv_data_dir(), jorv_has_cd_dir() ? jorv_cd_dir() : nullptr};
  unsigned char buf[kFileSize + 1];
  for (const char* dir : dirs) {
    if (!dir) continue;
    int r = ReadSettingsFile(dir, buf);
    if (r < 0) continue;
    uint32_t magic;
    std::memcpy(&magic, buf, 4);
    if (r == 1 && magic == kSettingsMagic) {
      GameSettings game;
      std::memcpy(&game, buf + 4, sizeof game);
      if (game.words[0] != 0) {
        *g_GameSettings = game;
        std::memcpy(g_EngineSettings, buf + kFileSize - sizeof(EngineSettings), sizeof(EngineSettings));
      }
    }
    break;
  }
}

void FreeSettings() {
  std::free(g_GameSettings);
  g_GameSettings = nullptr;
}

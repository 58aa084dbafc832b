// The settings: defaults, then the blocks of a settings file with the right
// magic word when one is found. Writing the file comes with saving.
#include "scenario/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/port/jorv_paths.h"
#include "platform/startup/engine.h"

GameSettings* g_GameSettings = nullptr;

namespace {
constexpr uint32_t kSettingsMagic = 9071;
constexpr size_t kUiOptionsSize = 24;
constexpr size_t kRasterSettingsSize = 8;
constexpr size_t kFileSize = 4 + sizeof(GameSettings) + kUiOptionsSize + kRasterSettingsSize + sizeof(EngineSettings);

// The first settings file found in the preferences, installation or CD directory.
FILE* OpenSettingsFile() {
  char path[JORV_PATH_MAX];
  FILE* f = std::fopen(jorv_prefs_file("cdv_tsc.cfg", path, sizeof path), "rb");
  return f ? f : std::fopen(jorv_find_data_file("cdv_tsc.cfg", path, sizeof path), "rb");
}
}  // namespace

void LoadSettings() {
  InitSettings();
  if (!g_GameSettings) g_GameSettings = static_cast<GameSettings*>(std::calloc(1, sizeof(GameSettings)));
  if (!g_GameSettings) return;
  std::memset(g_GameSettings, 0, sizeof(GameSettings));
  g_GameSettings->words[0] = 1;
  g_GameSettings->edgeScroll = 1;

  FILE* f = OpenSettingsFile();
  if (!f) return;
  unsigned char buf[kFileSize + 1];
  size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  if (n != kFileSize) return;
  uint32_t magic;
  std::memcpy(&magic, buf, 4);
  if (magic != kSettingsMagic) return;
  GameSettings game;
  std::memcpy(&game, buf + 4, sizeof game);
  if (game.words[0] == 0) return;
  *g_GameSettings = game;
  std::memcpy(g_EngineSettings, buf + kFileSize - sizeof(EngineSettings), sizeof(EngineSettings));
}

void FreeSettings() {
  std::free(g_GameSettings);
  g_GameSettings = nullptr;
}

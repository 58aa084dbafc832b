// The settings: defaults, then the blocks of a settings file with the right
// magic word when one is found. Writing the file comes with saving.
#include "scenario/settings.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/files.h"
#include "platform/core/engine_settings.h"
#include "platform/core/file_slot.h"

GameSettings* g_GameSettings = nullptr;

namespace {
constexpr char kSettingsFileName[] = "cdv_tsc.cfg";
constexpr uint32_t kSettingsMagic = 9071;
constexpr size_t kUiOptionsSize = 24;
constexpr size_t kRasterSettingsSize = 8;
constexpr size_t kFileSize = 4 + sizeof(GameSettings) + kUiOptionsSize + kRasterSettingsSize + sizeof(EngineSettings);

// The first settings file found in the preferences, installation or CD
// directory. One that is there but cannot be used (not a regular file,
// unreadable) is named on standard error, and the defaults stay.
cdv::UniqueFd OpenSettingsFile() {
  FileSearch found;
  cdv::UniqueFd fd(OpenAlongSearchPath(kSettingsFileName, &found));
  if (!fd && found.error != ENOENT)
    std::fprintf(stderr, "Settings file %s is %s; the default settings are used.\n", found.path.c_str(),
                 cdv::FileProblemText(found.error));
  return fd;
}
}  // namespace

void LoadSettings() {
  InitSettings();
  if (!g_GameSettings) g_GameSettings = static_cast<GameSettings*>(std::calloc(1, sizeof(GameSettings)));
  if (!g_GameSettings) return;
  std::memset(g_GameSettings, 0, sizeof(GameSettings));
  g_GameSettings->words[0] = 1;
  g_GameSettings->edgeScroll = 1;

  cdv::UniqueFd fd = OpenSettingsFile();
  if (!fd) return;
  unsigned char buf[kFileSize + 1];
  size_t n = 0;
  while (n < sizeof buf) {
    ssize_t got = read(fd.Get(), buf + n, sizeof buf - n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    n += static_cast<size_t>(got);
  }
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

// Nothing is written until the settings file writer exists.
void SaveSettings() {}

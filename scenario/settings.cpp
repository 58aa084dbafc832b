// The settings: the game's block and the blocks of the UI, the rasterizer and
// the engine, kept whole in memory and in the settings file "cdv_tsc.cfg".
#include "scenario/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files.h"
#include "platform/core/engine_settings.h"
#include "platform/core/file_slot.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "platform/port/jorv_paths.h"
#include "platform/core/option_blocks.h"
#include "scenario/settings/detail_presets.h"
#include "world/state/view_notify.h"

GameSettings* g_GameSettings = nullptr;

namespace {
constexpr char kSettingsFileName[] = "cdv_tsc.cfg";
constexpr size_t kGameBlockAt = 4;
constexpr size_t kUiBlockAt = kGameBlockAt + sizeof(GameSettings);
constexpr size_t kRasterBlockAt = kUiBlockAt + sizeof(UiOptions);
constexpr size_t kEngineBlockAt = kRasterBlockAt + sizeof(RasterSettings);
static_assert(kEngineBlockAt + sizeof(EngineSettings) == kSettingsFileSize, "settings file layout");
constexpr uint32_t kMaxViewSize = 4;
constexpr uint32_t kMaxDisplayMode = 3;
constexpr uint32_t kEngineDefaultDisplayMode = 1;

unsigned char* GameBytes() { return reinterpret_cast<unsigned char*>(g_GameSettings); }

void PutU32(size_t at, uint32_t v) { std::memcpy(GameBytes() + at, &v, 4); }

void PutText(size_t at, size_t size, const char* text) {
  std::memset(GameBytes() + at, 0, size);
  if (text) std::strncpy(reinterpret_cast<char*>(GameBytes() + at), text, size - 1);
}

uint16_t RandomCharacter() { return static_cast<uint16_t>(RandomRangeLibc(0, kSettingsCharacterCount - 1) + 1); }

// The first settings file found in the preferences, installation or CD
// directory. One that is there but cannot be used (not a regular file,
// unreadable) is named on standard error; *missing tells whether none exists.
cdv::UniqueFd OpenSettingsFile(bool* missing) {
  FileSearch found;
  cdv::UniqueFd fd(OpenAlongSearchPath(kSettingsFileName, &found));
  *missing = !fd && found.error == ENOENT;
  if (!fd && !*missing)
    std::fprintf(stderr, "Settings file %s is %s; the default settings are used.\n", found.path.c_str(),
                 cdv::FileProblemText(found.error));
  return fd;
}

// Up to size + 1 bytes of fd, so that a longer file shows as longer.
size_t ReadUpTo(int fd, unsigned char* buf, size_t size) {
  size_t n = 0;
  while (n < size) {
    ssize_t got = read(fd, buf + n, size - n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    n += static_cast<size_t>(got);
  }
  return n;
}
}  // namespace

void SettingsReset() {
  UiAllocState();
  RasterSettingsInit();
  InitSettings();
  if (!g_GameSettings) g_GameSettings = static_cast<GameSettings*>(std::calloc(1, sizeof(GameSettings)));
  if (g_GameSettings) g_GameSettings->words[kSettingsWordValid] = 0;
}

void SettingsDefaultsFor(int mhz, int memoryMb) {
  if (!g_GameSettings) return;
  std::memset(g_GameSettings, 0, sizeof(GameSettings));
  uint32_t* w = g_GameSettings->words;
  w[kSettingsWordValid] = 1;
  SettingsApplyDetailPreset(static_cast<uint32_t>(DetailPresetForSpeed(mhz)));
  const uint32_t bigMemory = memoryMb >= 28 ? 1 : 0;
  w[kSettingsWordAnimation] = bigMemory;
  w[21] = 1;  // redraw the whole map's track after company track changes
  w[22] = 1;  // company flags on stations
  w[26] = 1;  // info-panel movies
  w[27] = 1;  // undo in the map editor
  w[kSettingsWordBuildingAnimation] = bigMemory;
  w[31] = 1;
  PutText(kSettingsPlayerName, 31, GetText(51));
  const uint16_t character = RandomCharacter();
  std::memcpy(GameBytes() + kSettingsPlayerCharacter, &character, 2);
  PutText(kSettingsPlayerText, 251, GetText(52));
  PutText(kSettingsThirdText, 32, GetText(53));
  PutU32(kSettingsTipOfTheDay, 1);
  PutU32(kSettingsTutorialHints, 1);
  PutU32(kSettingsLastLogo, static_cast<uint32_t>(-1));
  PutU32(kSettingsCpuSpeed, static_cast<uint32_t>(mhz));
  PutU32(kSettingsSlowMachine, mhz < 180 ? 1 : 0);
  g_GameSettings->edgeScroll = 1;
}

void SettingsDefaults() {
  int mhz = 0, memoryMb = 0;
  GetCpuSpeed(&mhz, &memoryMb);
  SettingsDefaultsFor(mhz, memoryMb);
}

bool SettingsReadImage(const unsigned char* bytes, size_t size) {
  if (!bytes || size != kSettingsFileSize || !g_GameSettings || !g_UiOptions || !g_RasterSettings ||
      !g_EngineSettings)
    return false;
  uint32_t magic;
  std::memcpy(&magic, bytes, 4);
  if (magic != kSettingsMagic) return false;
  std::memcpy(g_GameSettings, bytes + kGameBlockAt, sizeof(GameSettings));
  std::memcpy(g_UiOptions, bytes + kUiBlockAt, sizeof(UiOptions));
  std::memcpy(g_RasterSettings, bytes + kRasterBlockAt, sizeof(RasterSettings));
  std::memcpy(g_EngineSettings, bytes + kEngineBlockAt, sizeof(EngineSettings));

  // Texts end inside their fields, whatever the file holds.
  GameBytes()[kSettingsPlayerName + 30] = 0;
  GameBytes()[kSettingsPlayerText + 250] = 0;
  GameBytes()[kSettingsThirdText + 31] = 0;
  GameBytes()[kSettingsLastCompanyName + 30] = 0;
  // Words that index tables fall back to their defaults when out of range.
  uint16_t character;
  std::memcpy(&character, GameBytes() + kSettingsPlayerCharacter, 2);
  if (character < 1 || character > kSettingsCharacterCount) {
    character = RandomCharacter();
    std::memcpy(GameBytes() + kSettingsPlayerCharacter, &character, 2);
  }
  uint32_t* w = g_GameSettings->words;
  if (w[kSettingsWordDetailPreset] > static_cast<uint32_t>(kDetailPresetCount)) {
    uint32_t speed;
    std::memcpy(&speed, GameBytes() + kSettingsCpuSpeed, 4);
    w[kSettingsWordDetailPreset] = static_cast<uint32_t>(DetailPresetForSpeed(static_cast<int>(speed & 0x7fffffff)));
  }
  if (w[kSettingsWordViewSize] > kMaxViewSize) w[kSettingsWordViewSize] = 0;
  if (g_EngineSettings->word[kEngineSettingDisplayMode] > kMaxDisplayMode)
    g_EngineSettings->word[kEngineSettingDisplayMode] = kEngineDefaultDisplayMode;
  // A block of another owner marked not valid gets that owner's defaults, so
  // that the settings can still be saved.
  if (g_UiOptions->word[0] == 0) UiOptionsDefaults();
  if (g_RasterSettings->valid == 0) RasterSettingsDefaults();
  return true;
}

void LoadSettings() {
  SettingsReset();
  if (!g_GameSettings || !g_UiOptions || !g_RasterSettings || !g_EngineSettings) return;
  bool missing = false;
  cdv::UniqueFd fd = OpenSettingsFile(&missing);
  if (!fd) {
    SettingsDefaults();
    // An unusable file is left as it is; only a missing one is written.
    if (missing) SaveSettings();
  } else {
    unsigned char buf[kSettingsFileSize + 1];
    const size_t n = ReadUpTo(fd.Get(), buf, sizeof buf);
    fd.Reset();
    uint32_t magic = 0;
    if (n >= 4) std::memcpy(&magic, buf, 4);
    if (n != kSettingsFileSize) {
      // Never half read: the game runs on the defaults and the file (with its
      // installation id) stays until the settings are next saved.
      SettingsDefaults();
    } else if (!SettingsReadImage(buf, n)) {
      SettingsDefaults();
      SaveSettings();
    } else if (g_GameSettings->words[kSettingsWordValid] == 0) {
      SettingsDefaults();
      SaveSettings();
    }
  }
  int32_t music = static_cast<int32_t>(g_EngineSettings->word[kEngineSettingMusicVolume]);
  if (music < 0) {
    g_EngineSettings->word[kEngineSettingMusicVolume] = static_cast<uint32_t>(g_ViewNotify.MixerGetCdVolume());
  }
  g_GameSettings->words[kSettingsWordGradeLabels] = 0;
}

bool SettingsFileImage(unsigned char* out) {
  if (!g_GameSettings || !g_UiOptions || !g_RasterSettings || !g_EngineSettings) return false;
  if (!g_GameSettings->words[kSettingsWordValid] || !g_UiOptions->word[0] || !g_RasterSettings->valid ||
      !g_EngineSettings->word[0])
    return false;
  const uint32_t magic = kSettingsMagic;
  std::memcpy(out, &magic, 4);
  std::memcpy(out + kGameBlockAt, g_GameSettings, sizeof(GameSettings));
  std::memcpy(out + kUiBlockAt, g_UiOptions, sizeof(UiOptions));
  std::memcpy(out + kRasterBlockAt, g_RasterSettings, sizeof(RasterSettings));
  std::memcpy(out + kEngineBlockAt, g_EngineSettings, sizeof(EngineSettings));
  return true;
}

void SaveSettings() {
  unsigned char image[kSettingsFileSize];
  if (!SettingsFileImage(image)) return;
  const std::string path = std::string(jorv_prefs_dir()) + "/" + kSettingsFileName;
  if (!cdv::MakeParentDirs(path.c_str())) return;
  // The new file replaces the old only once whole; the settings are the
  // user's own, so only the user may read them.
  cdv::PendingFile file;
  if (!file.Open(path)) return;
  fchmod(file.Fd(), 0600);
  if (!cdv::WriteAll(file.Fd(), image, sizeof image)) return;
  file.Commit();
}

void FreeSettings() {
  std::free(g_GameSettings);
  g_GameSettings = nullptr;
}

uint32_t SettingsU32(size_t offset) {
  uint32_t v = 0;
  if (g_GameSettings && offset + 4 <= sizeof(GameSettings))
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(g_GameSettings) + offset, 4);
  return v;
}
void SetSettingsU32(size_t offset, uint32_t value) {
  if (g_GameSettings && offset + 4 <= sizeof(GameSettings))
    std::memcpy(reinterpret_cast<uint8_t*>(g_GameSettings) + offset, &value, 4);
}
const char* SettingsText(size_t offset) {
  return g_GameSettings && offset < sizeof(GameSettings) ? reinterpret_cast<const char*>(GameBytes() + offset) : "";
}
void SetSettingsText(size_t offset, size_t size, const char* text) {
  if (g_GameSettings && size > 0 && offset + size <= sizeof(GameSettings)) PutText(offset, size, text);
}
uint8_t SettingsU8(size_t offset) {
  return g_GameSettings && offset < sizeof(GameSettings) ? reinterpret_cast<const uint8_t*>(g_GameSettings)[offset] : 0;
}
void SetSettingsU8(size_t offset, uint8_t value) {
  if (g_GameSettings && offset < sizeof(GameSettings)) reinterpret_cast<uint8_t*>(g_GameSettings)[offset] = value;
}

// The engine settings record and its defaults.
#include "platform/core/engine_settings.h"

#include <cstdlib>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/core/random.h"
#include "platform/core/textformat.h"

// Owns the single settings block and its defaults. InitSettings allocates it once and refills the
// same block on later calls, so pointers to it stay good; if memory runs out it stays null, which
// MoneyShownInFull reads as false.
EngineSettings* g_EngineSettings = nullptr;

void SwapRecord(EngineSettings& r) { CDV_SWAP(r, word); }

bool MoneyShownInFull() { return g_EngineSettings && g_EngineSettings->word[kEngineSettingExtendedDetail]; }

void InitSettings() {
  if (!g_EngineSettings) g_EngineSettings = static_cast<EngineSettings*>(std::malloc(sizeof(EngineSettings)));
  if (!g_EngineSettings) return;
  uint32_t* w = g_EngineSettings->word;
  std::memset(w, 0, sizeof(EngineSettings));
  w[0] = 1;
  w[1] = 1;
  w[2] = 10;
  w[3] = 10;
  w[kEngineSettingWindowWidth] = 1024;
  w[kEngineSettingWindowHeight] = 768;
  w[kEngineSettingDisplayMode] = 1;
  w[kEngineSettingMusicVolume] = static_cast<uint32_t>(-1);
  w[kEngineSettingSfxVolume] = 50;
  LibcRandomSeed(ProfileSeedOr(BackendGetTicks()));
  // Zero means "no id" in the records that carry it, so draw until it is not.
  uint32_t id;
  do {
    // Each draw fits 16 bits, so the halves do not overlap: 3 and 5 give 196613. Adding the ticks
    // can wrap to zero, hence the loop.
    id = (static_cast<uint32_t>(RandomRangeLibc(1, 32000)) << 16) | static_cast<uint32_t>(RandomRangeLibc(1, 32000));
    id += BackendGetTicks();
  } while (id == 0);
  w[kEngineSettingInstallationId] = id;
}

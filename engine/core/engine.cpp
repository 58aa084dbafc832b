// Engine start and stop, and the polling waits.
#include "engine/core/engine.h"

#include <cstdio>
#include <cstdlib>

#include "engine/music/cd_music.h"
#include "engine/resource_kinds.h"
#include "engine/sound/sfx.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/core/file_slot.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/pack.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"

EngineHook EngineIdleHook = nullptr;
EngineHook EngineEventPumpHook = nullptr;
int CdDriveIndex = -1;
int DisplayModeSizes[4][2] = {{640, 480}, {1024, 768}, {800, 600}, {640, 480}};
int ColourDepthIndex = 0;

namespace {
int g_EngineRefCount = 0;
}

int EngineRefCount() { return g_EngineRefCount; }

// Only the call that finds the count at 0 does the work; later ones just add to it, so each needs
// its own EngineShutdown. Settings come before InitDisplayMode, which reads the window size and
// colour depth from them, and settings already loaded are kept.
void EngineInit() {
  if (g_EngineRefCount == 0) {
    if (!g_EngineSettings) InitSettings();
    InstallResourceKinds();
    PackOpenAll();
    LogStart();
    VideoLogInfo();
    InitDisplayMode();
    EngineShutdownHook = EngineShutdown;
    // Set before CdMusicOpen so that the drive found by the probe is in place when the music
    // opens.
    CdMusicDrive = CdDriveIndex;
    CdMusicOpen();
    SfxOpen();
  }
  ++g_EngineRefCount;
}

// A call without a matching EngineInit is ignored. With a count of 2 the first call only lowers it
// to 1; the second reaches 0 and closes everything. The count is already 0 during the teardown, so
// a nested call returns at once.
void EngineShutdown() {
  if (g_EngineRefCount <= 0) return;
  if (--g_EngineRefCount > 0) return;
  VideoShutdown();
  CdMusicClose();
  SfxClose();
  PackCloseAll();
  std::free(g_EngineSettings);
  // Cleared so that a later EngineInit loads the settings again instead of using freed memory.
  g_EngineSettings = nullptr;
  FileSlotsCloseAll();
  ShutdownSDL();
}

void InitDisplayMode() {
  g_ScreenPixels = nullptr;
  if (g_EngineSettings) {
    const uint32_t* w = g_EngineSettings->word;
    DisplayModeSizes[0][0] = static_cast<int>(w[kEngineSettingWindowWidth]);
    DisplayModeSizes[0][1] = static_cast<int>(w[kEngineSettingWindowHeight]);
    // The word comes from the settings file; anything but 1 means 16-bit.
    ColourDepthIndex = w[kEngineSettingColourDepth] == 1 ? 1 : 0;
  }
  VideoInit(1);
}

void ShutdownSDL() { BackendQuit(); }

int WaitUntil(uint32_t tick) {
  for (;;) {
    uint32_t now = BackendGetTicks();
    // The clock is tested before the hooks run, so a tick already reached, as with Delay(0),
    // returns without calling either hook.
    if (now >= tick) return static_cast<int>(now);
    if (EngineIdleHook) EngineIdleHook();
    if (EngineEventPumpHook) EngineEventPumpHook();
  }
}

int Delay(int ms) { return WaitUntil(BackendGetTicks() + static_cast<uint32_t>(ms)); }

namespace {
constexpr size_t kMessageSize = 768;
constexpr int kMaxWarnings = 5;
int g_WarningCount = 0;
bool g_ReportingWarning = false;
}  // namespace

void ReportWarning(int suppress, const char* text, int number) {
  // The reporting flag drops a warning raised while another is being formatted or logged, which
  // would otherwise recurse. Dropped warnings do not use up the limit.
  if (suppress || g_WarningCount >= kMaxWarnings || ShuttingDown || g_ReportingWarning) return;
  g_ReportingWarning = true;
  ++g_WarningCount;
  char num[32];
  FormatNumber(num, sizeof num, 1, 31, 0, number);
  char line[kMessageSize];
  FormatText(line, sizeof line, GetText(kTextWarning), text, num);
  LogPrint(line);
  std::printf("%.*s: %s\n", static_cast<int>(kMessageSize - 1), GetText(kTextWarningTitle), line);
  g_ReportingWarning = false;
}

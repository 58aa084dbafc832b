// Engine start and stop, the settings block, and the polling waits.
#include "platform/startup/engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/cd_music.h"
#include "engine/sfx.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/core/file_slot.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/pack.h"
#include "platform/core/random.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"
#include "platform/startup/startup.h"

// Allocated by InitSettings, and freed and set back to null by the last EngineShutdown, so readers
// check it before use.
EngineSettings* g_EngineSettings = nullptr;
EngineHook EngineIdleHook = nullptr;
EngineHook EngineShutdownHook = nullptr;
// Entry 0 is overwritten with the window size from the settings by InitDisplayMode.
int DisplayModeSizes[4][2] = {{640, 480}, {1024, 768}, {800, 600}, {640, 480}};
int ColourDepthIndex = 0;

// Set on the first entry to ShutDown and not cleared here; it also silences ReportWarning.
bool ShuttingDown = false;

namespace {
// Counts nested EngineInit calls; only the first starts the subsystems and only the matching last
// EngineShutdown stops them.
int g_EngineRefCount = 0;
}

void SwapRecord(EngineSettings& r) { CDV_SWAP(r, word); }

int EngineRefCount() { return g_EngineRefCount; }

bool MoneyShownInFull() { return g_EngineSettings && g_EngineSettings->word[kEngineSettingExtendedDetail]; }

// Resets an existing block in place, so pointers to it stay valid. If the allocation fails,
// g_EngineSettings stays null.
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
  // In glibc this also seeds random(), which RandomRangeLibc draws from.
  std::srand(BackendGetTicks());
  // Zero means "no id" in the records that carry it, so draw until it is not.
  uint32_t id;
  do {
    // Each half is 1 to 32000, so the combined value is not zero by itself: 1 and 2 give 65538.
    // Adding the ticks can wrap round to zero, which is what the loop catches.
    id = (static_cast<uint32_t>(RandomRangeLibc(1, 32000)) << 16) | static_cast<uint32_t>(RandomRangeLibc(1, 32000));
    id += BackendGetTicks();
  } while (id == 0);
  w[kEngineSettingInstallationId] = id;
}

void EngineInit() {
  if (g_EngineRefCount == 0) {
    // A block that already exists is kept. This comes before InitDisplayMode, which takes the
    // window size and colour depth from it.
    if (!g_EngineSettings) InitSettings();
    PackOpenAll();
    LogStart();
    VideoLogInfo();
    InitDisplayMode();
    EngineShutdownHook = EngineShutdown;
    CdMusicOpen();
    SfxOpen();
  }
  ++g_EngineRefCount;
}

// Calls beyond the number of starts are ignored, so the teardown cannot run twice for one start.
void EngineShutdown() {
  if (g_EngineRefCount <= 0) return;
  if (--g_EngineRefCount > 0) return;
  VideoShutdown();
  CdMusicClose();
  SfxClose();
  PackCloseAll();
  std::free(g_EngineSettings);
  g_EngineSettings = nullptr;
  FileSlotsCloseAll();
  ShutdownSDL();
}

// Without a settings block the sizes and the colour depth keep their earlier values.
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

// Polls without sleeping, running the idle hook and the event pump on each turn. A tick that has
// already passed returns at once without either. The result is the time actually reached, which
// may be later than the tick asked for.
int WaitUntil(uint32_t tick) {
  for (;;) {
    uint32_t now = BackendGetTicks();
    if (now >= tick) return static_cast<int>(now);
    if (EngineIdleHook) EngineIdleHook();
    PumpSDLEvents();
  }
}

int Delay(int ms) { return WaitUntil(BackendGetTicks() + static_cast<uint32_t>(ms)); }

namespace {
constexpr size_t kMessageSize = 768;
constexpr int kMaxWarnings = 5;
int g_WarningCount = 0;
// Stops a warning raised while another is being formatted or logged from entering ReportWarning
// again.
bool g_ReportingWarning = false;

// Leaves a window mode on offer whatever the display start found.
void RepairWindowMode() {
  if (ModeAvailability[0][0].available || ModeAvailability[1][0].available) return;
  // A 16-bit screen gets the entry in row 1, an 8-bit screen the one in row 0.
  if (g_ScreenInfoBpp > 15)
    ModeAvailability[1][0].available = 1;
  else
    ModeAvailability[0][0].available = 1;
}
}  // namespace

// Ends the process on the first call only. A call made during the shutdown, for example from the
// hook, returns to its caller, so code after ShutDown or the FatalFile functions can still run in
// that case.
void ShutDown(const char* message) {
  if (ShuttingDown) return;
  ShuttingDown = true;
  RepairWindowMode();
  if (message) {
    char copy[kMessageSize];
    std::snprintf(copy, sizeof copy, "%s", message);
    LogPrint(copy);
    std::printf("%.*s: %s\n", static_cast<int>(kMessageSize - 1), GetText(kTextFatalTitle), copy);
  } else {
    LogPrint("ShutDown (No Message)");
  }
  if (EngineShutdownHook) EngineShutdownHook();
  // The exit status is 1 when a message was given and 0 for a plain stop.
  std::exit(message ? 1 : 0);
}

void FatalFileError(const char* name) {
  char text[kMessageSize];
  FormatText(text, sizeof text, GetText(kTextCannotOpenFile), name);
  ShutDown(text);
}

void FatalFileProblem(const char* name, const char* problem) {
  char text[kMessageSize];
  FormatText(text, sizeof text, GetText(kTextCannotOpenFile), name);
  size_t used = std::strlen(text);
  // Appends behind the formatted text in whatever room is left; a longer problem text is cut.
  std::snprintf(text + used, sizeof text - used, ": %s", problem);
  ShutDown(text);
}

void ReportWarning(int suppress, const char* text, int number) {
  // Suppressed warnings do not use up the limit; after five reported ones the rest are dropped.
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

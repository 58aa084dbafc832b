// The engine core: its settings block, its reference-counted start and stop,
// its hook slots, and the tick-based waits.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"
#include "platform/core/fatal_stop.h"

// Display, sound and option words kept for the whole run (word n at byte 4n).
// Saved raw (host order) as the fourth block of the settings file, so the
// layout is a file format. Words 0 to 3 are stored and read by nothing.
struct EngineSettings {
  uint32_t word[16];
};
CDV_RECORD_SIZE(EngineSettings, 64);

constexpr int kEngineSettingWindowWidth = 4;    // size of display mode 0 (the window)
constexpr int kEngineSettingWindowHeight = 5;
constexpr int kEngineSettingDisplayMode = 6;    // 0 window, 1 full 1024x768, 2 800x600, 3 640x480
constexpr int kEngineSettingColourDepth = 7;    // preferred depth: 0 16-bit, 1 8-bit
constexpr int kEngineSettingShowMemoryStats = 8;
constexpr int kEngineSettingTextBoxOption = 9;
constexpr int kEngineSettingKeepSilentPeers = 10;
constexpr int kEngineSettingExtendedDetail = 11;  // money shown in full, extra network texts
constexpr int kEngineSettingMusicVolume = 12;   // 0..100; -1 (all bits set) until set
constexpr int kEngineSettingSfxVolume = 13;     // 0..100; 0 closes the audio device
constexpr int kEngineSettingPixelFormat = 14;   // 16-bit pixel format override
constexpr int kEngineSettingInstallationId = 15;  // non-zero, drawn with the defaults

void SwapRecord(EngineSettings& r);

// The block; null until the settings loader or the engine start makes it, and
// again after the engine stops.
extern EngineSettings* g_EngineSettings;

using EngineHook = void (*)();
// Called by WaitUntil and by the UI's waiting loops (the game installs its idle pump).
extern EngineHook EngineIdleHook;
// The one stop that ShutDown calls; each module start stores its own.
extern EngineHook EngineShutdownHook;

// (width, height) per display mode; mode 0 takes the window size from the settings.
extern int DisplayModeSizes[4][2];
// Colour depth in use: 0 16-bit, 1 8-bit.
extern int ColourDepthIndex;

// Number of EngineInit calls not yet matched by EngineShutdown.
int EngineRefCount();

void InitSettings();
void EngineInit();
void EngineShutdown();
void InitDisplayMode();
void ShutdownSDL();

// Counts, logs and prints a warning (language texts 2940 and 2941); at most 5.
void ReportWarning(int suppress, const char* text, int number);

// Polling waits: input and the idle hook keep running; the only sleeps are the
// event pump's. Both return the tick count reached.
int Delay(int ms);
int WaitUntil(uint32_t tick);

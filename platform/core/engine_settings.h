// The engine settings record: display, sound and option words kept for the
// whole run. Settings are state the whole game reads (the model formats money
// by one of them), so the record lives below every subsystem.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

// Word n at byte 4n. Saved raw (host order) as the fourth block of the
// settings file, so the layout is a file format. Words 0 to 3 are stored and
// read by nothing.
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

// Makes the block if there is none and fills it with the defaults, drawing a
// new installation id.
void InitSettings();

// Engine settings (the block of 16 words kept for the whole run and stored as a
// raw host-order image in the settings file) and the fatal stop.
#pragma once
#include <cstdint>

#include "platform/byteorder.h"

struct EngineSettings {
  uint32_t word[16];
};
CDV_RECORD_SIZE(EngineSettings, 64);

// Word 11: extended detail (money shown in full, extra network texts).
constexpr int kEngineSettingExtendedDetail = 11;

// Null until the settings are first made.
extern EngineSettings* g_EngineSettings;

// Colour depth in use: 0 16-bit, 1 8-bit.
extern int ColourDepthIndex;

// Set once by the first ShutDown and never cleared.
extern int ShuttingDown;

// Ends the process; message may be null (an orderly quit). Only the first call
// does anything: a later one (say, a fatal error raised while shutting down)
// returns at once, so callers must cope with it returning.
void ShutDown(const char* message);
// ShutDown with language text 2939 naming the file.
void FatalFileError(const char* name);

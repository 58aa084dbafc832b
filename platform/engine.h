// Engine settings: the block of 16 words kept for the whole run and stored as a
// raw host-order image in the settings file.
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

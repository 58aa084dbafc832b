// The five detail presets: map-drawing thresholds (settings words 2 to 13)
// chosen by the machine's processor speed when no settings are kept.
#pragma once
#include <cstdint>

constexpr int kDetailPresetCount = 5;
constexpr int kDetailPresetFirstWord = 2;
constexpr int kDetailPresetWords = 12;  // words 2..13

// Words 2..13 of presets 1..5 (row 0 is preset 1).
extern const uint32_t kDetailPresets[kDetailPresetCount][kDetailPresetWords];

// The preset for a processor speed in MHz: up to 69 preset 1, 70-119 2,
// 120-219 3, 220-349 4, from 350 preset 5.
int DetailPresetForSpeed(int mhz);

// Sets words 2..13 for preset 1..5 (any other number changes none of them),
// stores the number in word 1, redraws the game views and re-applies the main
// view layout when its size word changed. Does nothing before the settings
// exist.
void SettingsApplyDetailPreset(uint32_t preset);

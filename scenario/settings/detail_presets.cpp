/*
 * Picks a row of map-drawing thresholds from a processor speed, copies it into the settings words
 * and refreshes the game views.
 */
#include "scenario/settings/detail_presets.h"

#include "scenario/settings.h"
#include "world/state/view_notify.h"

const uint32_t kDetailPresets[kDetailPresetCount][kDetailPresetWords] = {
    {2, 1, 0, 1, 3, 4, 3, 1, 0, 4, 0, 5},
    {3, 2, 1, 2, 3, 4, 4, 2, 0, 4, 0, 5},
    {3, 2, 2, 3, 3, 5, 4, 2, 0, 4, 0, 5},
    {3, 3, 2, 3, 3, 5, 4, 2, 0, 4, 0, 5},
    {4, 3, 3, 3, 3, 5, 4, 2, 0, 4, 0, 5},
};

int DetailPresetForSpeed(int mhz) {
  if (mhz < 70) return 1;
  if (mhz < 120) return 2;
  if (mhz < 220) return 3;
  if (mhz < 350) return 4;
  return 5;
}

void SettingsApplyDetailPreset(uint32_t preset) {
  if (!g_GameSettings) return;
  uint32_t* w = g_GameSettings->words;
  // Read before the copy, so the comparison below can tell whether the view size changed.
  const uint32_t oldViewSize = w[kSettingsWordViewSize];
  // Presets count from 1 and rows from 0: preset 3 copies row 2, so word 2 becomes 3.
  if (preset >= 1 && preset <= kDetailPresetCount)
    for (int i = 0; i < kDetailPresetWords; ++i) w[kDetailPresetFirstWord + i] = kDetailPresets[preset - 1][i];
  w[kSettingsWordDetailPreset] = preset;
  g_ViewNotify.UiRedrawControlsOfType(kGameViewControls, -1, -1, -1, -1);
  if (w[kSettingsWordViewSize] != oldViewSize) g_ViewNotify.ApplyMainViewLayout();
  g_ViewNotify.UiUpdateScreen(1, 0);
}

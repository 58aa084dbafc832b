/*
 * Makes, resets and frees two heap blocks held in globals, which stay null until first set up or
 * when allocation fails.
 */
#include "platform/core/option_blocks.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/engine_settings.h"

UiOptions* g_UiOptions = nullptr;
RasterSettings* g_RasterSettings = nullptr;

void UiOptionsDefaults() {
  // An existing block is reset in place, so pointers to it stay valid.
  if (!g_UiOptions) g_UiOptions = static_cast<UiOptions*>(std::malloc(sizeof(UiOptions)));
  if (!g_UiOptions) return;
  std::memset(g_UiOptions, 0, sizeof(UiOptions));
  g_UiOptions->word[0] = 1;
}

void RasterSettingsDefaults() {
  if (!g_RasterSettings) g_RasterSettings = static_cast<RasterSettings*>(std::malloc(sizeof(RasterSettings)));
  if (!g_RasterSettings) return;
  std::memset(g_RasterSettings, 0, sizeof(RasterSettings));
  g_RasterSettings->valid = 1;
}

void UiAllocState() {
  // Settings already loaded (start-up reads the settings file before the UI
  // starts) are kept.
  if (!g_EngineSettings) InitSettings();
  UiOptionsDefaults();
}

void RasterSettingsInit() {
  // Unlike UiAllocState, this runs InitSettings even when engine settings are already loaded.
  InitSettings();
  RasterSettingsDefaults();
}

void FreeOptionBlocks() {
  // Nulling the pointers afterwards allows a second call and a later fresh allocation.
  std::free(g_UiOptions);
  g_UiOptions = nullptr;
  std::free(g_RasterSettings);
  g_RasterSettings = nullptr;
}

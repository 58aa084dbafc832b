// The UI's options block and the rasterizer's settings block. Both are kept
// in the settings file beside the engine's block, so they live down here,
// where the settings file can keep them even with no UI or renderer running.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

// Word 0 valid (1); word 1 control-type mask of debug outlines; word 2
// outline the dirty rectangles presented; word 5 software cursor.
struct UiOptions {
  uint32_t word[6];
};
CDV_RECORD_SIZE(UiOptions, 24);

constexpr int kUiOptionDebugOutlines = 1;
constexpr int kUiOptionOutlineDirty = 2;
constexpr int kUiOptionSoftwareCursor = 5;

struct RasterSettings {
  uint32_t valid;
  uint32_t reserved;
};
CDV_RECORD_SIZE(RasterSettings, 8);

// Null until UiAllocState / RasterSettingsInit make them.
extern UiOptions* g_UiOptions;
extern RasterSettings* g_RasterSettings;

// Allocates the UI's options block when missing and gives it its defaults
// (valid word 1, everything else off); the engine's defaults first. The rest
// of the UI's state joins this when the window manager keeps any.
void UiAllocState();
// Allocates the rasterizer's settings block when missing and gives it its
// defaults; the engine's defaults first.
void RasterSettingsInit();
// The blocks alone made (when missing) and given their defaults, the
// engine's block left as it is.
void UiOptionsDefaults();
void RasterSettingsDefaults();
// Frees both blocks (shutdown and tests).
void FreeOptionBlocks();

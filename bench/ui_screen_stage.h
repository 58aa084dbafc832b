// The screen and UI state that the toolkit's benchmarks draw on: a 16-bit
// 1024 x 768 screen bitmap, cleared, with the UI started and nothing held.
#pragma once
#include <cstring>

#include "engine/core/engine.h"
#include "engine/draw/bitmap.h"
#include "engine/video.h"
#include "platform/core/engine_settings.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"

struct UiScreenStage {
  UiScreenStage() {
    InitSettings();
    VideoInit(1);
    BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
    std::memset(ScreenBitmap.pixels, 0, 1024 * 768 * 2);
    UiAllocState();
    UiStarted = 1;
    RepaintHoldCount = 0;
  }
  ~UiScreenStage() {
    UiStarted = 0;
    UiFreeDirtyRects();
    BitmapFreePixels(&ScreenBitmap);
    VideoShutdown();
  }
  UiScreenStage(const UiScreenStage&) = delete;
  UiScreenStage& operator=(const UiScreenStage&) = delete;
};

#include "engine/display/mode_table.h"

#include <initializer_list>

#include "engine/core/engine.h"
#include "engine/display/pixel_format.h"
#include "engine/video.h"
#include "platform/backend/backend_video.h"

namespace {

// The depth the lists being classified are for (0 16-bit, 1 8-bit).
int g_ListDepth = 0;

// The window's size comes from the settings file: one no display could take
// (not positive, or past what a window system draws) is never offered to the
// display, which might fail on it with an error of its own.
constexpr int kMaxWindowSide = 8192;
bool SizeUsable(int w, int h) { return w > 0 && h > 0 && w <= kMaxWindowSide && h <= kMaxWindowSide; }

bool Available(int depth, int mode) { return ModeAvailability[depth][mode].available != 0; }

}  // namespace

void ModeTableSet(int mode, int depth, uint32_t formatCode, uint16_t redMask, uint16_t greenMask, uint16_t blueMask) {
  if (mode < 0 || mode > 3 || depth < 0 || depth > 1) return;
  ModeAvailability[depth][mode] = DisplayModeEntry{1, formatCode, redMask, greenMask, blueMask};
}

void ModeTableAddSdlMode(int width, int height, int windowFlag) {
  const int depth = g_ListDepth;
  // The engine's 16-bit surfaces are RGB565; the display converts.
  const uint16_t r = depth == 1 ? 0 : 0xF800, g = depth == 1 ? 0 : 0x7E0, b = depth == 1 ? 0 : 0x1F;
  const uint32_t code = depth == 1 ? kFormatPalette : PixelFormatCode(r, g, b);
  if (windowFlag) {
    ModeTableSet(0, depth, code, r, g, b);
    return;
  }
  if (width >= 640 && height >= 480) ModeTableSet(3, depth, code, r, g, b);
  if (width >= 800 && height >= 600) ModeTableSet(2, depth, code, r, g, b);
  if (width >= 1024 && height >= 768) ModeTableSet(1, depth, code, r, g, b);
}

void ModeTableBuild() {
  for (auto& depth : ModeAvailability)
    for (DisplayModeEntry& e : depth) e.available = 0;
  int screenW = 0, screenH = 0, screenBpp = 0;
  BackendGetDisplayInfo(&screenW, &screenH, &screenBpp);
  // The display's own depth lists its sizes.
  const int native = screenBpp == 8 ? 1 : 0;
  const int nativeBpp = screenBpp > 0 ? screenBpp : 16;
  g_ListDepth = native;
  for (uint32_t flags : {0u, static_cast<uint32_t>(kBackendVideoFullscreen)}) {
    BackendModeList list{};
    BackendListModes(nativeBpp, flags, &list);
    if (list.anySize) {
      if (flags) {
        // A display that takes every size takes the game's own.
        ModeTableAddSdlMode(1024, 768, 0);
      } else {
        if (screenW >= 800 && screenH >= 600) ModeTableAddSdlMode(800, 600, 1);
        if (screenW >= 640 && screenH >= 480) ModeTableAddSdlMode(640, 480, 1);
      }
      continue;
    }
    for (int i = 0; i < list.count && i < 32; ++i) ModeTableAddSdlMode(list.modes[i].w, list.modes[i].h, 0);
  }
  // The backend shows other depths through a surface of their own: each
  // depth offers what the backend says it can open for it.
  const bool windows = Available(native, 0);
  for (int depth = 0; depth < 2; ++depth) {
    g_ListDepth = depth;
    const int bpp = depth == 1 ? 8 : 16;
    for (int mode = 1; mode < 4; ++mode)
      if (!Available(depth, mode) &&
          BackendVideoModeOk(DisplayModeSizes[mode][0], DisplayModeSizes[mode][1], bpp, kBackendVideoFullscreen))
        ModeTableAddSdlMode(DisplayModeSizes[mode][0], DisplayModeSizes[mode][1], 0);
    if (windows && !Available(depth, 0) && SizeUsable(DisplayModeSizes[0][0], DisplayModeSizes[0][1]) &&
        BackendVideoModeOk(DisplayModeSizes[0][0], DisplayModeSizes[0][1], bpp, 0))
      ModeTableAddSdlMode(DisplayModeSizes[0][0], DisplayModeSizes[0][1], 1);
  }
  g_ListDepth = 0;
  if (!SizeUsable(DisplayModeSizes[0][0], DisplayModeSizes[0][1]))
    ModeAvailability[0][0].available = ModeAvailability[1][0].available = 0;
}

int ModeTableSettle(int* depth, int* mode) {
  const int modes[4] = {*mode, *mode == 0 ? 1 : 0, 1, 2};
  const int depths[2] = {*depth, 1 - *depth};
  for (int m : modes)
    for (int d : depths)
      if (Available(d, m)) {
        *depth = d;
        *mode = m;
        return 1;
      }
  return 0;
}

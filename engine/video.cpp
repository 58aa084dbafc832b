// The display: the mode table from what the backend offers and one surface of
// the mode's size. Palettes and pixel formats are still to come.
#include "engine/video.h"

#include <cstring>

#include "platform/backend/backend_video.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/text_ids.h"
#include "platform/port/jorv_config.h"
#include "platform/startup/engine.h"

DisplayModeEntry ModeAvailability[2][4];
void* g_ScreenPixels = nullptr;
int g_ScreenInfoWidth = 0, g_ScreenInfoHeight = 0, g_ScreenInfoBpp = 0;
void (*g_VideoFormatChangeHook)() = nullptr;
void (*g_VideoResizeHook)() = nullptr;
int g_VideoShrink = 0;
int g_VideoMouseX = 0, g_VideoMouseY = 0;
int32_t DisplayChanging = 0;

namespace {
BackendSurface* g_Surface = nullptr;

int BitsOfDepth(int depth) { return depth == 1 ? 8 : 16; }

int Available(int depth, int mode) { return ModeAvailability[depth][mode].available != 0; }

// The window's size comes from the settings file: one no display could take
// (not positive, or past what a window system draws) is never offered to the
// display, which might fail on it with an error of its own.
constexpr int kMaxWindowSide = 8192;
bool SizeUsable(int w, int h) { return w > 0 && h > 0 && w <= kMaxWindowSide && h <= kMaxWindowSide; }

void BuildModeTable() {
  std::memset(ModeAvailability, 0, sizeof ModeAvailability);
  for (int depth = 0; depth < 2; ++depth)
    for (int mode = 0; mode < 4; ++mode) {
      if (!SizeUsable(DisplayModeSizes[mode][0], DisplayModeSizes[mode][1])) continue;
      uint32_t flags = mode == 0 ? 0u : static_cast<uint32_t>(kBackendVideoFullscreen);
      if (BackendVideoModeOk(DisplayModeSizes[mode][0], DisplayModeSizes[mode][1], BitsOfDepth(depth), flags))
        ModeAvailability[depth][mode].available = 1;
    }
}

// The first available of the alternatives for (depth, mode), in the order the
// display code prefers them: the mode asked, the window (mode 1 when the window
// was asked), then modes 1 and 2; each in the depth asked before the other.
int SettleMode(int* depth, int* mode) {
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

// Leaves a window mode on offer whatever the display start found.
void RepairWindowMode() {
  if (ModeAvailability[0][0].available || ModeAvailability[1][0].available) return;
  if (g_ScreenInfoBpp > 15)
    ModeAvailability[1][0].available = 1;
  else
    ModeAvailability[0][0].available = 1;
}

// Every stop of a program that has the mode table repairs it first.
const bool g_RepairInstalled = (ShutDownDisplayHook = RepairWindowMode, true);
}  // namespace

void VideoInit(int openNow) {
  if (!g_EngineSettings) return;
  BuildModeTable();
  // The "windowed" option asks for the window; else the settings' mode stands.
  uint32_t wanted = g_EngineSettings->word[kEngineSettingDisplayMode];
  int mode = jorv_get_config_bool("windowed") ? 0 : (wanted <= 3 ? static_cast<int>(wanted) : 1);
  int depth = ColourDepthIndex;
  if (!SettleMode(&depth, &mode)) {
    ShutDown(GetText(kTextNoDisplayMode));
    return;
  }
  g_EngineSettings->word[kEngineSettingDisplayMode] = static_cast<uint32_t>(mode);
  ColourDepthIndex = depth;
  if (!openNow) return;
  uint32_t flags = kBackendVideoHwPalette | (mode == 0 ? 0u : static_cast<uint32_t>(kBackendVideoFullscreen));
  BackendSetCaption("Cindervale - Opal Edition", "CDV");
  g_Surface = BackendSetVideoMode(DisplayModeSizes[mode][0], DisplayModeSizes[mode][1], BitsOfDepth(depth), flags);
  if (!g_Surface) {
    ShutDown(GetText(kTextDisplayFailed));
    return;
  }
  g_ScreenPixels = g_Surface->pixels;
}

void VideoShutdown() {
  if (g_Surface) BackendCloseVideo();
  g_Surface = nullptr;
  g_ScreenPixels = nullptr;
}

void VideoLogInfo() {
  BackendGetDisplayInfo(&g_ScreenInfoWidth, &g_ScreenInfoHeight, &g_ScreenInfoBpp);
  LogPrint("ColorDepth", g_ScreenInfoBpp);
  LogPrint("Screen width", g_ScreenInfoWidth);
  LogPrint("Screen height", g_ScreenInfoHeight);
}

void UpdateScreenRect(int x, int y, int w, int h) {
  if (!g_Surface || w <= 0 || h <= 0) return;
  BackendRect r{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
  BackendUpdateRects(g_Surface, 1, &r);
}

int GetViewOffset(int* x, int* y) {
  // trunc(v * 0.33334): a third, rounded down, for every display position.
  const int ox = static_cast<int>(static_cast<int64_t>(g_VideoMouseX) * 33334 / 100000);
  const int oy = static_cast<int>(static_cast<int64_t>(g_VideoMouseY) * 33334 / 100000);
  *x = ox < 0 ? 0 : ox > 223 ? 223 : ox;
  *y = oy < 0 ? 0 : oy > 167 ? 167 : oy;
  return 0;
}

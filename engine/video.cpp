// The display: the mode table from what the backend offers, one surface of
// the mode's size, and the logical screen in a buffer of the engine's own.
#include "engine/video.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/display/pixel_format.h"
#include "engine/draw/bitmap.h"
#include "platform/backend/backend_video.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/text_ids.h"
#include "platform/port/jorv_config.h"
#include "platform/port/jorv_paths.h"
#include "engine/loose_files.h"
#include "scenario/settings.h"
#include "engine/display/mode_table.h"

// Drawing lands in ScreenBitmap, and UpdateScreenRect carries rectangles of it to the backend
// surface g_Surface, through Present or, on a shrunk display, through ShrinkRect. OpenDisplay sets
// up both and CloseDisplay drops both; while g_Surface is null, UpdateScreenRect, ShrinkRect and
// SetSdlPalette return at once. VideoInit builds the mode table that SetDisplayMode checks
// requests against, so it has to come first. The current mode is kept in the engine settings and
// the current depth in ColourDepthIndex, and both are stored before OpenDisplay runs.
DisplayModeEntry ModeAvailability[2][4];
void* g_ScreenPixels = nullptr;
int g_ScreenInfoWidth = 0, g_ScreenInfoHeight = 0, g_ScreenInfoBpp = 0;
int g_DisplayForceReopen = 0;
int g_LastScreenWidth = -999, g_LastScreenHeight = -999;
int g_VideoShrink = 0;
int g_VideoPan = 0;
int g_VideoMouseX = 0, g_VideoMouseY = 0;
void (*g_VideoFormatChangeHook)() = nullptr;
void (*g_VideoResizeHook)() = nullptr;
// A nesting count, not a flag: SetDisplayMode holds it while ScreenResize raises and lowers it
// again, so it must be stepped, never set to 0 or 1.
int32_t DisplayChanging = 0;

namespace {
BackendSurface* g_Surface = nullptr;
// Display column (and row) i shows logical column trunc(i * 1.28).
int g_ShrinkTable[800];
bool g_ShrinkTableBuilt = false;

int BitsOfDepth(int depth) { return depth == 1 ? 8 : 16; }

int Available(int depth, int mode) { return ModeAvailability[depth][mode].available != 0; }

// The settings' 800x600 and pan flags (the pan flag counts only with the other).
bool SmallDisplayFlag() { return g_GameSettings && g_GameSettings->smallDisplay; }
bool PanFlag() { return g_GameSettings && g_GameSettings->panMode; }

// Leaves a window mode on offer whatever the display start found.
void RepairWindowMode() {
  // A window entry in either depth is enough; the table is then left as it is.
  if (ModeAvailability[0][0].available || ModeAvailability[1][0].available) return;
  if (g_ScreenInfoBpp > 15)
    ModeAvailability[1][0].available = 1;
  else
    ModeAvailability[0][0].available = 1;
}

// Every stop of a program that has the mode table repairs it first.
const bool g_RepairInstalled = (ShutDownDisplayHook = RepairWindowMode, true);

void BuildShrinkTable() {
  if (g_ShrinkTableBuilt) return;
  // 1.28 is 1024 / 800 and also 768 / 600, so one table serves both axes. The last column 799
  // gives 1022 and the last row 599 gives 766, both inside the logical screen.
  for (int i = 0; i < 800; ++i) g_ShrinkTable[i] = static_cast<int>(i * 1.28);
  g_ShrinkTableBuilt = true;
}

void FreeScreenBuffer() {
  BitmapFreePixels(&ScreenBitmap);
  ScreenBitmap.width = ScreenBitmap.height = 0;
  // This pointer is an alias of ScreenBitmap.pixels, so it is cleared here and not freed on its
  // own.
  g_ScreenPixels = nullptr;
}

void OpenDisplay(int depth, int mode) {
  if (depth == 1) PaletteLoad(g_WantedPalette);
  const uint32_t flags = kBackendVideoHwPalette | (mode == 0 ? 0u : static_cast<uint32_t>(kBackendVideoFullscreen));
  BackendSetCaption("Cindervale - Opal Edition", "CDV");
  // Without the picture the window simply has no icon.
  char icon[4096];
  if (jorv_find_data_file(kWindowIconFileName, icon, sizeof icon)) BackendSetWindowIcon(icon);
  g_Surface = BackendSetVideoMode(DisplayModeSizes[mode][0], DisplayModeSizes[mode][1], BitsOfDepth(depth), flags);
  if (!g_Surface) {
    ShutDown(GetText(kTextDisplayFailed));
    return;
  }
  // The surface is locked only while the game copies into it: a surface
  // left locked refuses every blit, the splash picture's among them.
  // An 800x600 display shows the 1024x768 screen shrunk, or a window of it
  // that follows the pointer.
  const bool small = mode == 2;
  // At most one of the two is set, and both are 0 for the other modes. They keep the choice made
  // at opening, even if the settings' pan flag changes later.
  g_VideoPan = small && PanFlag();
  g_VideoShrink = small && !PanFlag();
  if (g_VideoShrink) BuildShrinkTable();
  const uint32_t w = small ? 1024u : static_cast<uint32_t>(g_Surface->w);
  const uint32_t h = small ? 768u : static_cast<uint32_t>(g_Surface->h);
  BitmapCreate(&ScreenBitmap, kEncodingPlain, w, h, depth == 1);
  std::memset(ScreenBitmap.pixels, 0, static_cast<size_t>(w) * h * (depth == 1 ? 1 : 2));
  g_ScreenPixels = ScreenBitmap.pixels;
  // Needs g_Surface and, for 8-bit, ColourDepthIndex already at 1; otherwise the call returns
  // without handing over the palette.
  SetSdlPalette(g_Palette);
  // The backend's surfaces are RGB565 at 16 bits.
  if (depth == 1)
    BuildColourTables(0, 0, 0);
  else
    BuildColourTables(0xF800, 0x7E0, 0x1F);
}

template <class P>
void CopyRows(const BackendSurface* s, int sx, int sy, int dx, int dy, int w, int h) {
  for (int r = 0; r < h; ++r) {
    // ScreenBitmap rows are width pixels apart, while surface rows are pitch bytes apart and may
    // be padded. That is why the target is stepped in bytes before the cast, and why rows are
    // copied singly.
    const P* from = static_cast<const P*>(ScreenBitmap.pixels) + static_cast<size_t>(sy + r) * ScreenBitmap.width + sx;
    P* to = reinterpret_cast<P*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(dy + r) * s->pitch) + dx;
    std::memcpy(to, from, static_cast<size_t>(w) * sizeof(P));
  }
}

template <class P>
void ShrinkRows(const BackendSurface* s, int x0, int y0, int x1, int y1) {
  for (int y = y1; y >= y0; --y) {
    const P* from = static_cast<const P*>(ScreenBitmap.pixels) + static_cast<size_t>(g_ShrinkTable[y]) * ScreenBitmap.width;
    P* to = reinterpret_cast<P*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    // Each display pixel takes one logical pixel with no blending, which also works for 8-bit
    // palette indices. Column 100 shows logical column 128.
    for (int x = x0; x <= x1; ++x) to[x] = from[g_ShrinkTable[x]];
  }
}

// Copies logical (lx, ly, w, h) to display (dx, dy), cut to both.
void Present(int lx, int ly, int dx, int dy, int w, int h) {
  // A negative start on one side moves the other side by the same amount, so pixels keep their
  // place. Panned by 223, logical x 200 arrives as dx -23: w loses 23, lx becomes 223 and dx 0.
  if (lx < 0) w += lx, dx -= lx, lx = 0;
  if (ly < 0) h += ly, dy -= ly, ly = 0;
  if (dx < 0) w += dx, lx -= dx, dx = 0;
  if (dy < 0) h += dy, ly -= dy, dy = 0;
  // With the starts no longer negative, the right and bottom edges are cut to the smaller of the
  // two areas. From lx 1000 on a 1024 wide screen at most 24 columns remain.
  w = std::min(w, std::min(static_cast<int>(ScreenBitmap.width) - lx, g_Surface->w - dx));
  h = std::min(h, std::min(static_cast<int>(ScreenBitmap.height) - ly, g_Surface->h - dy));
  if (w <= 0 || h <= 0) return;
  if (BackendLockSurface(g_Surface) < 0) return;
  if (BitmapIs8Bit(&ScreenBitmap))
    CopyRows<uint8_t>(g_Surface, lx, ly, dx, dy, w, h);
  else
    CopyRows<uint16_t>(g_Surface, lx, ly, dx, dy, w, h);
  BackendUnlockSurface(g_Surface);
  BackendRect r{static_cast<int16_t>(dx), static_cast<int16_t>(dy), static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
  BackendUpdateRects(g_Surface, 1, &r);
}
}  // namespace

void VideoInit(int openNow) {
  if (!g_EngineSettings) return;
  ModeTableBuild();
  // The "windowed" option asks for the window; else the settings' mode stands.
  uint32_t wanted = g_EngineSettings->word[kEngineSettingDisplayMode];
  // A stored value above 3 would index past the four modes, so it falls back to mode 1; 7 becomes
  // 1, for example.
  int mode = jorv_get_config_bool("windowed") ? 0 : (wanted <= 3 ? static_cast<int>(wanted) : 1);
  int depth = ColourDepthIndex;
  if (!ModeTableSettle(&depth, &mode)) {
    ShutDown(GetText(kTextNoDisplayMode));
    return;
  }
  // ModeTableSettle may have changed mode and depth, so its results are stored. A window forced by
  // the option is therefore written to the settings as mode 0.
  g_EngineSettings->word[kEngineSettingDisplayMode] = static_cast<uint32_t>(mode);
  ColourDepthIndex = depth;
  if (!openNow) return;
  OpenDisplay(depth, mode);
}

void VideoShutdown() { CloseDisplay(); }

void CloseDisplay() {
  if (g_Surface) BackendCloseVideo();
  g_Surface = nullptr;
  g_VideoShrink = g_VideoPan = 0;
  FreeScreenBuffer();
  PaletteFree();
}

namespace {
// The depth offers the display size the settings ask for (800x600 or
// 1024x768), the window when the window is asked, and the mode itself.
bool Accepted(int depth, int mode) {
  // The 800x600 or 1024x768 entry must exist even when another mode is asked for. With the small
  // display flag set, a window request needs entries 2 and 0 in the same depth.
  if (!Available(depth, SmallDisplayFlag() ? 2 : 1)) return false;
  if (mode == 0 && !Available(depth, 0)) return false;
  return Available(depth, mode);
}
}  // namespace

int SetDisplayMode(int depth, int mode, int tryOther) {
  if (!g_EngineSettings) return 0;
  const int oldMode = static_cast<int>(g_EngineSettings->word[kEngineSettingDisplayMode] & 3);
  if (depth < 0) depth = ColourDepthIndex;
  if (mode < 0) mode = oldMode;
  if (depth > 1 || mode > 3) return 0;
  // Nothing to do when the combination is already showing. After VideoInit(0) the mode and depth
  // match but g_Surface is null, so the call goes on and opens the display.
  if (depth == ColourDepthIndex && mode == oldMode && !g_DisplayForceReopen && g_Surface) return 1;
  // Tested before anything is closed or stored, so a refused request leaves the running display
  // untouched.
  if (!Accepted(depth, mode)) {
    if (!tryOther || !Accepted(1 - depth, mode)) return 0;
    depth = 1 - depth;
  }
  ++DisplayChanging;
  CloseDisplay();
  g_EngineSettings->word[kEngineSettingDisplayMode] = static_cast<uint32_t>(mode);
  // A depth chosen where both were possible becomes the preference.
  if (Accepted(1 - depth, mode)) g_EngineSettings->word[kEngineSettingColourDepth] = static_cast<uint32_t>(depth);
  ColourDepthIndex = depth;
  OpenDisplay(depth, mode);
  if (DisplayModeSizes[mode][0] != DisplayModeSizes[oldMode][0] ||
      DisplayModeSizes[mode][1] != DisplayModeSizes[oldMode][1])
    ScreenResize(DisplayModeSizes[mode][0], DisplayModeSizes[mode][1]);
  --DisplayChanging;
  // When the size changed, ScreenResize has already called the hook, but with DisplayChanging
  // still raised. This call comes after this function's own step has been taken back.
  if (g_VideoResizeHook) g_VideoResizeHook();
  return 1;
}

// With tryOther 0 a depth that is not offered yields 0 instead of quietly selecting the other one.
int SetColourDepth(int depth) { return SetDisplayMode(depth, -1, 0); }

int SetScreenMode(int mode) {
  if (!g_EngineSettings) return 0;
  return SetDisplayMode(g_EngineSettings->word[kEngineSettingColourDepth] == 1 ? 1 : 0, mode, 1);
}

void ScreenResize(int width, int height) {
  if (!g_EngineSettings) return;
  const uint32_t* w = g_EngineSettings->word;
  const int mode = static_cast<int>(w[kEngineSettingDisplayMode] & 3);
  if (mode != 0 && (DisplayModeSizes[mode][0] != width || DisplayModeSizes[mode][1] != height))
    LogPrint("Process Resize", mode, static_cast<int32_t>(w[kEngineSettingColourDepth]),
             static_cast<int32_t>(w[kEngineSettingPixelFormat]), static_cast<int32_t>(w[1]), width, height);
  ++DisplayChanging;
  // The window entry alone follows the size; full-screen entries stay fixed, and a differing size
  // there is just logged above.
  if (mode == 0) {
    DisplayModeSizes[0][0] = width;
    DisplayModeSizes[0][1] = height;
  }
  g_LastScreenWidth = width;
  g_LastScreenHeight = height;
  --DisplayChanging;
  if (g_VideoResizeHook) g_VideoResizeHook();
  if (mode == 0) {
    g_EngineSettings->word[kEngineSettingWindowWidth] = static_cast<uint32_t>(width);
    g_EngineSettings->word[kEngineSettingWindowHeight] = static_cast<uint32_t>(height);
  }
}

void VideoLogInfo() {
  BackendGetDisplayInfo(&g_ScreenInfoWidth, &g_ScreenInfoHeight, &g_ScreenInfoBpp);
  LogPrint("ColorDepth", g_ScreenInfoBpp);
  LogPrint("Screen width", g_ScreenInfoWidth);
  LogPrint("Screen height", g_ScreenInfoHeight);
}

void UpdateScreenRect(int x, int y, int w, int h) {
  if (!g_Surface || !g_Surface->pixels || !ScreenBitmap.pixels || w <= 0 || h <= 0) return;
  if (g_VideoShrink) {
    // 0.78125 is 800 / 1024. The rectangle grows by a pixel or so per side to cover rounding: x
    // 100, w 10 gives columns 77 to 86, which read logical columns 98 to 110.
    const int sx = std::max(0, static_cast<int>(x * 0.78125) - 1);
    const int sy = std::max(0, static_cast<int>(y * 0.78125) - 1);
    const int sw = std::min(static_cast<int>(w * 0.78125) + 3, 800 - sx);
    const int sh = std::min(static_cast<int>(h * 0.78125) + 3, 600 - sy);
    if (sw <= 0 || sh <= 0) return;
    ShrinkRect(sx, sy, sx + sw - 1, sy + sh - 1);
    BackendRect r{static_cast<int16_t>(sx), static_cast<int16_t>(sy), static_cast<uint16_t>(sw), static_cast<uint16_t>(sh)};
    BackendUpdateRects(g_Surface, 1, &r);
    return;
  }
  if (g_VideoPan) {
    int ox, oy;
    GetViewOffset(&ox, &oy);
    // The display shows logical (ox, oy) at its corner.
    Present(x, y, x - ox, y - oy, w, h);
    return;
  }
  Present(x, y, x, y, w, h);
}

void ShrinkRect(int x0, int y0, int x1, int y1) {
  if (!g_Surface || !g_Surface->pixels || !ScreenBitmap.pixels) return;
  // The table may not exist yet, since OpenDisplay builds it just for a shrinking display and this
  // function can be called in other modes.
  BuildShrinkTable();
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min({x1, 799, g_Surface->w - 1}), y1 = std::min({y1, 599, g_Surface->h - 1});
  // The table reaches column 1022 and row 766, so a smaller bitmap would be read past its end.
  if (x1 < x0 || y1 < y0 || ScreenBitmap.width < 1024 || ScreenBitmap.height < 768) return;
  if (BackendLockSurface(g_Surface) < 0) return;
  if (BitmapIs8Bit(&ScreenBitmap))
    ShrinkRows<uint8_t>(g_Surface, x0, y0, x1, y1);
  else
    ShrinkRows<uint16_t>(g_Surface, x0, y0, x1, y1);
  // Pixels are written but not shown yet; UpdateScreenRect follows up with BackendUpdateRects.
  BackendUnlockSurface(g_Surface);
}

// The limits keep the 800x600 view inside the screen: 223 + 800 is 1023 and 167 + 600 is 767. They
// are reached at pointer 669, 501. The factor lies just above a third so that 300 gives 100 and
// not 99.
void ViewOffsetFor(int mouseX, int mouseY, int* x, int* y) {
  *x = std::min(223, std::max(0, static_cast<int>(mouseX * 0.33334)));
  *y = std::min(167, std::max(0, static_cast<int>(mouseY * 0.33334)));
}

int GetViewOffset(int* x, int* y) {
  ViewOffsetFor(g_VideoMouseX, g_VideoMouseY, x, y);
  return 0;
}

void SetSdlPalette(const uint8_t* palette) {
  if (!g_Surface || ColourDepthIndex != 1 || !palette) return;
  BackendSetPalette(g_Surface, palette, 0, 256);
}


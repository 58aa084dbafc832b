// A memory surface stands in for the display.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend/backend_null.h"
#include "platform/backend/backend_video.h"

namespace {
// Full-screen sizes per depth (16-bit, 8-bit); a window of any size, as an X
// server offers.
BackendModeList g_Modes[2] = {{2, 0, {{1024, 768}, {800, 600}}}, {2, 0, {{1024, 768}, {800, 600}}}};
BackendModeList g_WindowModes = {0, 1, {}};
// The one surface there is: its address stays the same over every mode change, but its pixels
// pointer may not.
BackendSurface g_Surface{};
std::vector<uint8_t> g_Pixels;
bool g_Open = false;
bool g_ToggleAllowed = true;
int g_ScreenW = 1024, g_ScreenH = 768, g_ScreenBpp = 16;
}  // namespace

void NullBackendSetModes(const BackendModeList& modes) { g_Modes[0] = g_Modes[1] = modes; }
// Only depth 8 has a list of its own; any other depth uses the 16-bit one.
void NullBackendSetDepthModes(int bpp, const BackendModeList& modes) { g_Modes[bpp == 8 ? 1 : 0] = modes; }
void NullBackendSetWindowModes(const BackendModeList& modes) { g_WindowModes = modes; }

void BackendListModes(int bpp, uint32_t flags, BackendModeList* out) {
  *out = (flags & kBackendVideoFullscreen) ? g_Modes[bpp == 8 ? 1 : 0] : g_WindowModes;
}

// Answers with the depth asked for, or 0. With the default full-screen list 640x480 passes because
// 1024x768 holds it, while 1280x1024 gives 0.
int BackendVideoModeOk(int w, int h, int bpp, uint32_t flags) {
  BackendModeList list;
  BackendListModes(bpp, flags, &list);
  if (list.anySize) return bpp;
  // A smaller picture is shown centred in a larger mode.
  for (int i = 0; i < list.count; ++i)
    if (list.modes[i].w >= w && list.modes[i].h >= h) return bpp;
  return 0;
}

BackendSurface* BackendSetVideoMode(int w, int h, int bpp, uint32_t flags) {
  // Refused before anything is touched, so an earlier mode stays open with its pixels.
  if (w <= 0 || h <= 0 || (bpp != 8 && bpp != 16)) return nullptr;
  g_Surface.w = w;
  g_Surface.h = h;
  g_Surface.bpp = bpp;
  // Bytes per row with no padding: 640 pixels at 16 bits give 1280.
  g_Surface.pitch = w * (bpp / 8);
  g_Surface.flags = flags;
  // Each mode set starts with zeroed pixels. The storage may move, so the pointer is taken only
  // afterwards, and one kept from before may be stale.
  g_Pixels.assign(static_cast<size_t>(g_Surface.pitch) * h, 0);
  g_Surface.pixels = g_Pixels.data();
  g_Open = true;
  char note[64];
  std::snprintf(note, sizeof note, "video %dx%dx%d%s", w, h, bpp, (flags & kBackendVideoFullscreen) ? " full" : "");
  NullBackendNote(note);
  return &g_Surface;
}

BackendSurface* BackendGetVideoSurface() { return g_Open ? &g_Surface : nullptr; }
int BackendLockSurface(BackendSurface*) { return 0; }
void BackendUnlockSurface(BackendSurface*) {}
void BackendUpdateRects(BackendSurface*, int n, const BackendRect* rects) {
  for (int i = 0; i < n; ++i) {
    char note[64];
    std::snprintf(note, sizeof note, "update %d,%d %ux%u", rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    NullBackendNote(note);
  }
}
int BackendSetPalette(BackendSurface*, const uint8_t*, int, int) { return 1; }
void BackendSetCaption(const char*, const char*) {}
int BackendSetWindowIcon(const char*) { return 0; }
void BackendCloseVideo() {
  // Noted only when a mode was open, so a repeated close adds no second entry.
  if (g_Open) NullBackendNote("close-video");
  g_Open = false;
  g_Pixels.clear();
  // Also drops the pixels pointer, which g_Pixels no longer backs.
  g_Surface = BackendSurface{};
}

int BackendIconifyWindow() {
  NullBackendNote("iconify");
  return 1;
}
int BackendToggleFullScreen(BackendSurface* s) {
  // Fails for a foreign surface, with no mode open, or while a test forbids toggling.
  if (!g_Open || s != &g_Surface || !g_ToggleAllowed) return 0;
  // Only the flag flips; size and pixels stay.
  g_Surface.flags ^= kBackendVideoFullscreen;
  NullBackendNote((g_Surface.flags & kBackendVideoFullscreen) ? "fullscreen" : "windowed");
  return 1;
}
void NullBackendAllowFullScreenToggle(int allow) { g_ToggleAllowed = allow != 0; }

void BackendGetDisplayInfo(int* screenW, int* screenH, int* bpp) {
  *screenW = g_ScreenW;
  *screenH = g_ScreenH;
  *bpp = g_ScreenBpp;
}
void NullBackendSetDisplayInfo(int w, int h, int bpp) {
  g_ScreenW = w;
  g_ScreenH = h;
  g_ScreenBpp = bpp;
}

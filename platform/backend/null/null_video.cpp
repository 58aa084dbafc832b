// A memory surface stands in for the display.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend/backend_null.h"
#include "platform/backend/backend_video.h"

namespace {
BackendModeList g_modes = {2, 0, {{1024, 768}, {800, 600}}};
BackendSurface g_surface{};
std::vector<uint8_t> g_pixels;
bool g_open = false;
int g_screenW = 1024, g_screenH = 768, g_screenBpp = 16;
}  // namespace

void NullBackendSetModes(const BackendModeList& modes) { g_modes = modes; }

void BackendListModes(int, uint32_t, BackendModeList* out) { *out = g_modes; }

int BackendVideoModeOk(int w, int h, int bpp, uint32_t) {
  if (g_modes.anySize) return bpp;
  for (int i = 0; i < g_modes.count; ++i)
    if (g_modes.modes[i].w == w && g_modes.modes[i].h == h) return bpp;
  return 0;
}

BackendSurface* BackendSetVideoMode(int w, int h, int bpp, uint32_t flags) {
  if (w <= 0 || h <= 0 || (bpp != 8 && bpp != 16)) return nullptr;
  g_surface.w = w;
  g_surface.h = h;
  g_surface.bpp = bpp;
  g_surface.pitch = w * (bpp / 8);
  g_surface.flags = flags;
  g_pixels.assign(static_cast<size_t>(g_surface.pitch) * h, 0);
  g_surface.pixels = g_pixels.data();
  g_open = true;
  char note[64];
  std::snprintf(note, sizeof note, "video %dx%dx%d%s", w, h, bpp, (flags & kBackendVideoFullscreen) ? " full" : "");
  NullBackendNote(note);
  return &g_surface;
}

BackendSurface* BackendGetVideoSurface() { return g_open ? &g_surface : nullptr; }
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
void BackendCloseVideo() {
  if (g_open) NullBackendNote("close-video");
  g_open = false;
  g_pixels.clear();
  g_surface = BackendSurface{};
}

void BackendGetDisplayInfo(int* screenW, int* screenH, int* bpp) {
  *screenW = g_screenW;
  *screenH = g_screenH;
  *bpp = g_screenBpp;
}
void NullBackendSetDisplayInfo(int w, int h, int bpp) {
  g_screenW = w;
  g_screenH = h;
  g_screenBpp = bpp;
}

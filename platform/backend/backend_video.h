// Display surface through the backend: mode set, palette, rectangle updates.
#pragma once
#include <cstdint>

struct BackendRect {
  int16_t x, y;
  uint16_t w, h;
};

struct BackendSurface {
  int w, h;
  int bpp;        // bits per pixel: 8 or 16
  int pitch;      // bytes per row
  void* pixels;   // valid between BackendLockSurface and BackendUnlockSurface
  uint32_t flags; // kBackendVideo* flags in effect
};

enum BackendVideoFlags : uint32_t {
  kBackendVideoFullscreen = 1u << 0,
  kBackendVideoHwPalette = 1u << 1,
  kBackendVideoOpenGl = 1u << 2,
};

// A mode list entry; the list ends with {0, 0}. anySize is set when the display
// accepts every size (then the list is empty).
struct BackendModeList {
  int count;
  int anySize;
  struct { uint16_t w, h; } modes[32];
};

void BackendListModes(int bpp, uint32_t flags, BackendModeList* out);
// Best bits per pixel the display offers for a mode, 0 when none.
int BackendVideoModeOk(int w, int h, int bpp, uint32_t flags);
BackendSurface* BackendSetVideoMode(int w, int h, int bpp, uint32_t flags);
BackendSurface* BackendGetVideoSurface();
int BackendLockSurface(BackendSurface* s);
void BackendUnlockSurface(BackendSurface* s);
void BackendUpdateRects(BackendSurface* s, int n, const BackendRect* rects);
// Sets palette entries first..first+n-1 from r,g,b triples; returns 1 on success.
int BackendSetPalette(BackendSurface* s, const uint8_t* rgb, int first, int n);
// The window's title and icon title, kept for every window the display makes.
void BackendSetCaption(const char* title, const char* icon);
// The BMP picture at bmpPath becomes the icon of the windows made from now
// on; 0 (and the icon as it was) when it cannot be read.
int BackendSetWindowIcon(const char* bmpPath);
void BackendCloseVideo();
// Asks the window system to iconify the program's window; 1 when asked.
int BackendIconifyWindow();
// Switches the open display between window and full screen; 1 when it
// switched (the surface's flags then tell which it is now), 0 when it failed.
int BackendToggleFullScreen(BackendSurface* s);
// Size of the screen the display runs on and the depth the backend reports for
// it (SDL's video info before a mode is set); 0 where unknown.
void BackendGetDisplayInfo(int* screenW, int* screenH, int* bpp);

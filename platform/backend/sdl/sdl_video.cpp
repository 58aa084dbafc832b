#include <SDL/SDL.h>

#include <string>

#include "platform/backend/backend_video.h"

// sdl_events.cpp: the key translation asked for, put into force again.
void SdlApplyUnicode();
// sdl_cursor.cpp: the cursors let go before the video stops, made again after.
void SdlReleaseCursors();
void SdlRestoreCursors();

namespace {
BackendSurface g_Surface{};
SDL_Surface* g_Sdl = nullptr;
// SDL forgets the caption and the icon when its video stops, and drops a
// caption given while it is stopped: both are kept here and handed over at
// every start, before the window is made (the only time an icon is sure to
// take).
std::string g_Title, g_IconTitle;
SDL_Surface* g_Icon = nullptr;
bool g_HaveCaption = false;

void ApplyWindowLooks() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (g_HaveCaption) SDL_WM_SetCaption(g_Title.c_str(), g_IconTitle.c_str());
  if (g_Icon) SDL_WM_SetIcon(g_Icon, nullptr);
}

Uint32 ToSdlFlags(uint32_t flags) {
  Uint32 f = SDL_SWSURFACE;
  if (flags & kBackendVideoFullscreen) f |= SDL_FULLSCREEN;
  if (flags & kBackendVideoHwPalette) f |= SDL_HWPALETTE;
  if (flags & kBackendVideoOpenGl) f |= SDL_OPENGL;
  return f;
}

void Mirror() {
  g_Surface.w = g_Sdl->w;
  g_Surface.h = g_Sdl->h;
  g_Surface.bpp = g_Sdl->format->BitsPerPixel;
  g_Surface.pitch = g_Sdl->pitch;
  g_Surface.pixels = g_Sdl->pixels;
}
}  // namespace

void SdlFreeWindowIcon() {
  if (g_Icon) SDL_FreeSurface(g_Icon);
  g_Icon = nullptr;
}

void BackendListModes(int bpp, uint32_t flags, BackendModeList* out) {
  *out = BackendModeList{};
  SDL_PixelFormat fmt{};
  fmt.BitsPerPixel = static_cast<Uint8>(bpp);
  SDL_Rect** modes = SDL_ListModes(&fmt, ToSdlFlags(flags));
  if (modes == reinterpret_cast<SDL_Rect**>(-1)) {
    out->anySize = 1;
    return;
  }
  if (!modes) return;
  for (int i = 0; modes[i] && out->count < 32; ++i) {
    out->modes[out->count].w = modes[i]->w;
    out->modes[out->count].h = modes[i]->h;
    ++out->count;
  }
}

int BackendVideoModeOk(int w, int h, int bpp, uint32_t flags) {
  return SDL_VideoModeOK(w, h, bpp, ToSdlFlags(flags));
}

BackendSurface* BackendSetVideoMode(int w, int h, int bpp, uint32_t flags) {
  // The video is started here when a close stopped it, as SDL itself would,
  // so that the window gets its caption and icon before it is made.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) return nullptr;
  ApplyWindowLooks();
  g_Sdl = SDL_SetVideoMode(w, h, bpp, ToSdlFlags(flags));
  if (!g_Sdl) return nullptr;
  // A video start (the first, or one after BackendCloseVideo) reset it.
  SdlApplyUnicode();
  SdlRestoreCursors();
  g_Surface.flags = flags;
  Mirror();
  return &g_Surface;
}

BackendSurface* BackendGetVideoSurface() { return g_Sdl ? &g_Surface : nullptr; }

int BackendLockSurface(BackendSurface*) {
  if (!g_Sdl) return -1;
  int r = SDL_LockSurface(g_Sdl);
  Mirror();
  return r;
}
void BackendUnlockSurface(BackendSurface*) {
  if (g_Sdl) SDL_UnlockSurface(g_Sdl);
}

void BackendUpdateRects(BackendSurface*, int n, const BackendRect* rects) {
  if (!g_Sdl || n <= 0) return;
  SDL_Rect buf[64];
  while (n > 0) {
    int k = n < 64 ? n : 64;
    for (int i = 0; i < k; ++i) buf[i] = SDL_Rect{rects[i].x, rects[i].y, rects[i].w, rects[i].h};
    SDL_UpdateRects(g_Sdl, k, buf);
    rects += k;
    n -= k;
  }
}

int BackendSetPalette(BackendSurface*, const uint8_t* rgb, int first, int n) {
  if (!g_Sdl || n <= 0 || n > 256) return 0;
  SDL_Color colors[256];
  for (int i = 0; i < n; ++i) colors[i] = SDL_Color{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0};
  return SDL_SetColors(g_Sdl, colors, first, n);
}

void BackendSetCaption(const char* title, const char* icon) {
  g_Title = title ? title : "";
  g_IconTitle = icon ? icon : "";
  g_HaveCaption = true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_WM_SetCaption(g_Title.c_str(), g_IconTitle.c_str());
}

int BackendSetWindowIcon(const char* bmpPath) {
  SDL_Surface* icon = bmpPath ? SDL_LoadBMP(bmpPath) : nullptr;
  if (!icon) return 0;
  if (g_Icon) SDL_FreeSurface(g_Icon);
  g_Icon = icon;
  return 1;
}

int BackendIconifyWindow() { return SDL_WM_IconifyWindow(); }

int BackendToggleFullScreen(BackendSurface*) {
  if (!g_Sdl || !SDL_WM_ToggleFullScreen(g_Sdl)) return 0;
  if (g_Sdl->flags & SDL_FULLSCREEN)
    g_Surface.flags |= kBackendVideoFullscreen;
  else
    g_Surface.flags &= ~static_cast<uint32_t>(kBackendVideoFullscreen);
  return 1;
}

void BackendCloseVideo() {
  SdlReleaseCursors();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  g_Sdl = nullptr;
}

void BackendGetDisplayInfo(int* screenW, int* screenH, int* bpp) {
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  *screenW = info ? info->current_w : 0;
  *screenH = info ? info->current_h : 0;
  *bpp = info && info->vfmt ? info->vfmt->BitsPerPixel : 0;
}

// The SDL surface behind every BackendSurface is the video surface.
#include <SDL/SDL.h>

#include "platform/backend/backend_bmp.h"

struct BackendImage {
  SDL_Surface* surface;
};

namespace {
// A failed load arrives here as null and stays null, so no BackendImage made here holds a null
// surface.
BackendImage* Wrap(SDL_Surface* s) { return s ? new BackendImage{s} : nullptr; }
}  // namespace

BackendImage* BackendLoadBmp(const char* path) {
  SDL_RWops* rw = SDL_RWFromFile(path, "rb");
  if (!rw) return nullptr;
  // The 1 makes SDL close rw, also when loading fails, so it must not be closed here.
  return Wrap(SDL_LoadBMP_RW(rw, 1));
}

// The data is read before this returns and the image has its own pixels, so the caller may free
// the data afterwards.
BackendImage* BackendLoadBmpFromMemory(const void* data, size_t size) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return nullptr;
  return Wrap(SDL_LoadBMP_RW(rw, 1));
}

void BackendFreeImage(BackendImage* image) {
  if (!image) return;
  SDL_FreeSurface(image->surface);
  delete image;
}

// Unlike BackendFreeImage, the two size calls need an image that is not null.
int BackendImageWidth(const BackendImage* image) { return image->surface->w; }
int BackendImageHeight(const BackendImage* image) { return image->surface->h; }

int BackendBlitImage(BackendImage* image, BackendSurface*, int x, int y) {
  SDL_Surface* screen = SDL_GetVideoSurface();
  if (!screen || !image) return -1;
  // SDL uses only the position; the size comes from the image, clipped to the screen.
  SDL_Rect dst{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  return SDL_BlitSurface(image->surface, nullptr, screen, &dst) < 0 ? -1 : 0;
}

int BackendSaveBmp(BackendSurface*, const char* path) {
  SDL_Surface* screen = SDL_GetVideoSurface();
  if (!screen) return -1;
  SDL_RWops* rw = SDL_RWFromFile(path, "wb");
  if (!rw) return -1;
  return SDL_SaveBMP_RW(screen, rw, 1);
}

uint32_t BackendMapRGB(BackendSurface*, uint8_t r, uint8_t g, uint8_t b) {
  SDL_Surface* screen = SDL_GetVideoSurface();
  // With no screen the answer is 0, which can also be a real pixel value.
  return screen ? SDL_MapRGB(screen->format, r, g, b) : 0;
}

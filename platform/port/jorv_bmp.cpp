/*
 * Draws a BMP file in the middle of a surface, and writes a surface out as a numbered BMP file,
 * both through the backend's image calls.
 */
#include "platform/port/jorv_bmp.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/backend/backend_bmp.h"
#include "platform/backend/backend_video.h"
#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"

int jorv_show_bmp_centered(const char* path, BackendSurface* surface) {
  BackendImage* picture = BackendLoadBmp(path);
  if (!picture) return 0;
  int w = BackendImageWidth(picture);
  int h = BackendImageHeight(picture);
  // Negative when the picture is wider than the surface: 800 on 640 gives -80, and the update
  // below then covers 0 to 640.
  int x = (surface->w - w) / 2;
  int y = (surface->h - h) / 2;
  BackendBlitImage(picture, surface, x, y);
  // A picture larger than the surface hangs over its edges: update only what
  // is on the surface.
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, surface->w), y1 = std::min(y + h, surface->h);
  if (x1 > x0 && y1 > y0) {
    BackendRect r{static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<uint16_t>(x1 - x0),
                  static_cast<uint16_t>(y1 - y0)};
    BackendUpdateRects(surface, 1, &r);
  }
  BackendFreeImage(picture);
  return 1;
}

int jorv_save_screenshot(BackendSurface* surface) {
  if (!surface) surface = BackendGetVideoSurface();
  if (!surface) return -1;
  char name[128];
  char path[JORV_PATH_MAX + sizeof name];
  // Takes the first number whose path is not found, so earlier shots are kept: with 1 and 2
  // present, the next is 3.
  for (int n = 1; n > 0; ++n) {
    std::snprintf(name, sizeof name, "%s_shot%d.bmp", jorv_product_name(), n);
    jorv_prefs_file(name, path, sizeof path);
    if (access(path, F_OK) != 0) return BackendSaveBmp(surface, path);
  }
  return -1;
}

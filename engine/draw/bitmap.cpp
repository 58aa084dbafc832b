// Bitmap headers and their pixel blocks. Snapshots and the dissolve come with
// the rest of the drawing core.
#include "engine/draw/bitmap.h"

#include <cstdlib>
#include <cstring>

Bitmap ScreenBitmap = {};

void* BitmapCreate(Bitmap* bitmap, uint32_t encoding, uint32_t width, uint32_t height, int is8Bit) {
  std::memset(bitmap, 0, sizeof *bitmap);
  bitmap->flags = is8Bit ? kBitmap8Bit : 0;
  bitmap->encoding = encoding;
  bitmap->width = width;
  bitmap->height = height;
  const size_t bytes = static_cast<size_t>(width) * height * (is8Bit ? 1u : 2u);
  bitmap->pixels = std::malloc(bytes ? bytes : 1);
  return bitmap->pixels;
}

void BitmapFreePixels(Bitmap* bitmap) {
  std::free(bitmap->pixels);
  bitmap->pixels = nullptr;
}

/*
 * Allocates and frees bitmaps, and fades the screen from one picture to another through two saved
 * copies of it. The caller takes SnapshotBefore, redraws the screen buffer, takes SnapshotAfter
 * and then runs DissolveTransition, which finds the rectangle where the two differ, puts the start
 * picture back there and copies in the end picture over 16 passes. Two globals own the snapshots,
 * and the transition frees them whether or not it drew anything, so the next one needs a new pair.
 */
#include "engine/draw/bitmap.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/draw/primitives.h"
#include "engine/video.h"
#include "platform/backend/backend.h"

Bitmap ScreenBitmap = {};
Bitmap* g_DissolveStart = nullptr;
Bitmap* g_DissolveEnd = nullptr;

namespace {
size_t PixelBytes(const Bitmap* b) { return static_cast<size_t>(b->width) * b->height * (BitmapIs8Bit(b) ? 1 : 2); }
}  // namespace

void* BitmapCreate(Bitmap* bitmap, uint32_t encoding, uint32_t width, uint32_t height, int is8Bit) {
  *bitmap = Bitmap{};
  bitmap->flags = is8Bit ? kBitmap8Bit : 0;
  bitmap->encoding = encoding;
  bitmap->width = width;
  bitmap->height = height;
  const size_t bytes = PixelBytes(bitmap);
  // malloc(0) may return null, so an empty bitmap asks for one byte and null is left to mean
  // failure.
  bitmap->pixels = std::malloc(bytes ? bytes : 1);
  return bitmap->pixels;
}

void BitmapFreePixels(Bitmap* bitmap) { MemFreeAndClear(&bitmap->pixels); }

void MemFreeAndClear(void** block) {
  std::free(*block);
  *block = nullptr;
}

Bitmap* ScreenSnapshot() {
  Bitmap* copy = new Bitmap();
  BitmapCreate(copy, kEncodingPlain, ScreenBitmap.width, ScreenBitmap.height, BitmapIs8Bit(&ScreenBitmap));
  if (ScreenBitmap.pixels) std::memcpy(copy->pixels, ScreenBitmap.pixels, PixelBytes(copy));
  return copy;
}

// Accepts null, which the snapshot functions rely on while the globals are still empty.
void BitmapDestroy(Bitmap* bitmap) {
  if (!bitmap) return;
  BitmapFreePixels(bitmap);
  delete bitmap;
}

void SnapshotBefore() {
  BitmapDestroy(g_DissolveStart);
  g_DissolveStart = ScreenSnapshot();
}

void SnapshotAfter() {
  BitmapDestroy(g_DissolveEnd);
  g_DissolveEnd = ScreenSnapshot();
}

namespace {
// Reads b with a's width, height and pixel type, so the two must match. The outputs are written
// only when a difference is found.
template <class P>
bool DiffRect(const Bitmap* a, const Bitmap* b, int* x0, int* y0, int* x1, int* y1) {
  const int w = static_cast<int>(a->width), h = static_cast<int>(a->height);
  const P* pa = static_cast<const P*>(a->pixels);
  const P* pb = static_cast<const P*>(b->pixels);
  const size_t row = static_cast<size_t>(w) * sizeof(P);
  int top = 0;
  while (top < h && std::memcmp(pa + static_cast<size_t>(top) * w, pb + static_cast<size_t>(top) * w, row) == 0) ++top;
  if (top == h) return false;
  // Needs no lower limit: row top is known to differ, so the scan stops there at the latest. The
  // column scans below end for the same reason.
  int bottom = h - 1;
  while (std::memcmp(pa + static_cast<size_t>(bottom) * w, pb + static_cast<size_t>(bottom) * w, row) == 0) --bottom;
  auto columnDiffers = [&](int x) {
    for (int y = top; y <= bottom; ++y)
      if (pa[static_cast<size_t>(y) * w + x] != pb[static_cast<size_t>(y) * w + x]) return true;
    return false;
  };
  int left = 0;
  while (!columnDiffers(left)) ++left;
  int right = w - 1;
  while (!columnDiffers(right)) --right;
  *x0 = left, *y0 = top, *x1 = right, *y1 = bottom;
  return true;
}

// Each pass restarts from the same seed and walks the same pixels, so a pixel draws the same
// number in all 16 passes. Adding k makes its low four bits zero for exactly one k: a pixel that
// draws 5 is copied at k = 11. After k = 0 to 15 the whole rectangle holds the end picture.
template <class P>
void DissolveStep(const Bitmap* end, int x0, int y0, int x1, int y1, int k) {
  uint32_t seed = static_cast<uint32_t>(x0) * 13u + static_cast<uint32_t>(y0);
  const int w = static_cast<int>(ScreenBitmap.width);
  P* dst = static_cast<P*>(ScreenBitmap.pixels);
  const P* src = static_cast<const P*>(end->pixels);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      seed = seed * 1103515245u + 12345u;
      if ((((seed >> 16) + static_cast<uint32_t>(k)) & 15) == 0) {
        const size_t i = static_cast<size_t>(y) * w + x;
        dst[i] = src[i];
      }
    }
}
}  // namespace

bool BitmapDiffRect(const Bitmap* a, const Bitmap* b, int* x0, int* y0, int* x1, int* y1) {
  if (!a->pixels || !b->pixels || a->width == 0 || a->height == 0) return false;
  return BitmapIs8Bit(a) ? DiffRect<uint8_t>(a, b, x0, y0, x1, y1) : DiffRect<uint16_t>(a, b, x0, y0, x1, y1);
}

void DissolveTransition(int milliseconds) {
  int x0, y0, x1, y1;
  // Both snapshots must be the screen's size and depth: anything else (a
  // screen switch between them) dissolves nothing.
  const bool usable = g_DissolveStart && g_DissolveEnd && ScreenBitmap.pixels &&
                      g_DissolveStart->width == ScreenBitmap.width && g_DissolveStart->height == ScreenBitmap.height &&
                      g_DissolveEnd->width == ScreenBitmap.width && g_DissolveEnd->height == ScreenBitmap.height &&
                      BitmapIs8Bit(g_DissolveStart) == BitmapIs8Bit(&ScreenBitmap) &&
                      BitmapIs8Bit(g_DissolveEnd) == BitmapIs8Bit(&ScreenBitmap);
  if (usable && BitmapDiffRect(g_DissolveStart, g_DissolveEnd, &x0, &y0, &x1, &y1)) {
    // The screen normally holds the end picture by now, so the start picture must go back first.
    // The corners are inclusive, hence the + 1 in the sizes.
    BlitRect(g_DissolveStart, &ScreenBitmap, x0, y0, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    uint32_t noted = BackendGetTicks();
    for (int k = 0; k < 16; ++k) {
      if (BitmapIs8Bit(&ScreenBitmap))
        DissolveStep<uint8_t>(g_DissolveEnd, x0, y0, x1, y1, k);
      else
        DissolveStep<uint16_t>(g_DissolveEnd, x0, y0, x1, y1, k);
      // The division drops the remainder: 1000 ms gives 62 ms a step, and less than 16 ms gives no
      // added delay.
      noted = static_cast<uint32_t>(WaitUntil(noted + static_cast<uint32_t>(milliseconds / 16)));
      // Until the cursor's own present exists, the rectangle goes straight to the display.
      UpdateScreenRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }
  }
  BitmapDestroy(g_DissolveStart);
  BitmapDestroy(g_DissolveEnd);
  g_DissolveStart = g_DissolveEnd = nullptr;
}

// FillBox, the one primitive the window manager needs today; the others come
// with the rest of the drawing core.
#include "engine/draw/primitives.h"

#include <algorithm>
#include <cstring>

#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"

void FillBox(Bitmap* bitmap, int x, int y, int w, int h, uint32_t colour, int clipFlag, int clipX, int clipY,
             int clipW, int clipH) {
  if (!bitmap || !bitmap->pixels || AnimationPass) return;
  // Clip rectangle as exclusive corners; the bitmap bounds every write.
  int64_t cx0 = 0, cy0 = 0, cx1 = bitmap->width, cy1 = bitmap->height;
  if (clipFlag) {
    cx0 = std::max<int64_t>(cx0, clipX);
    cy0 = std::max<int64_t>(cy0, clipY);
    cx1 = std::min<int64_t>(cx1, static_cast<int64_t>(clipX) + clipW);
    cy1 = std::min<int64_t>(cy1, static_cast<int64_t>(clipY) + clipH);
  }
  if (ClipMode) {
    cx0 = std::max<int64_t>(cx0, DrawBounds.x0);
    cy0 = std::max<int64_t>(cy0, DrawBounds.y0);
    cx1 = std::min<int64_t>(cx1, static_cast<int64_t>(DrawBounds.x1) + 1);
    cy1 = std::min<int64_t>(cy1, static_cast<int64_t>(DrawBounds.y1) + 1);
  }
  const int64_t x0 = std::max<int64_t>(x, cx0), y0 = std::max<int64_t>(y, cy0);
  const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + w, cx1);
  const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + h, cy1);
  if (x1 <= x0 || y1 <= y0) return;
  const size_t n = static_cast<size_t>(x1 - x0);
  if (BitmapIs8Bit(bitmap)) {
    uint8_t* row = static_cast<uint8_t*>(bitmap->pixels) + y0 * bitmap->width + x0;
    for (int64_t r = y0; r < y1; ++r, row += bitmap->width) std::memset(row, static_cast<int>(colour & 0xFF), n);
    return;
  }
  uint16_t* first = static_cast<uint16_t*>(bitmap->pixels) + y0 * bitmap->width + x0;
  std::fill(first, first + n, static_cast<uint16_t>(colour));
  uint16_t* row = first + bitmap->width;
  for (int64_t r = y0 + 1; r < y1; ++r, row += bitmap->width) std::memcpy(row, first, n * 2);
}

// The bitmap record: a header over a block of pixels in the screen's format
// (one byte a pixel in 8-bit mode, one 16-bit word otherwise). It lives here
// because image frames are bitmaps and the image loader sits below the engine;
// the engine's bitmap functions are in engine/draw/bitmap.h.
#pragma once
#include <cstdint>

constexpr uint8_t kBitmap8Bit = 2;        // flags: one byte a pixel
constexpr uint8_t kBitmapTransparent = 1; // flags (image frames): index 0 is not drawn
constexpr uint32_t kEncodingPlain = 2;    // any other encoding: run-length rows

struct Bitmap {
  uint8_t flags;
  uint32_t level;     // zoom level of an image frame; 0 elsewhere
  uint32_t encoding;  // kEncodingPlain for every bitmap BitmapCreate makes
  int32_t x, y;       // offset of an image frame from its drawing position
  uint32_t width;     // pixels a row, also the stride
  uint32_t height;
  void* pixels;
};

inline bool BitmapIs8Bit(const Bitmap* b) { return (b->flags & kBitmap8Bit) != 0; }

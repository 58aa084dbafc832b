// Bitmaps: a header over a block of pixels in the screen's format (one byte a
// pixel in 8-bit mode, one 16-bit word otherwise), the logical screen, and the
// snapshots of a dissolve.
#pragma once
#include <cstdint>

constexpr uint8_t kBitmap8Bit = 2;        // flags: one byte a pixel
constexpr uint8_t kBitmapTransparent = 1; // flags (image frames): index 0 is not drawn
constexpr uint32_t kEncodingPlain = 2;    // any other encoding: run-length rows

struct Bitmap {
  uint8_t flags;
  uint32_t level;     // zoom level of an image frame; 0 elsewhere
  uint32_t encoding;  // kEncodingPlain for every bitmap made here
  int32_t x, y;       // offset of an image frame from its drawing position
  uint32_t width;     // pixels a row, also the stride
  uint32_t height;
  void* pixels;
};

inline bool BitmapIs8Bit(const Bitmap* b) { return (b->flags & kBitmap8Bit) != 0; }

// The logical screen: always a buffer of the engine's own (stride = width),
// presented to the display by UpdateScreenRect.
extern Bitmap ScreenBitmap;

// Clears the header, sets it up and allocates width x height pixels (not
// cleared); returns the block, also kept in the header.
void* BitmapCreate(Bitmap* bitmap, uint32_t encoding, uint32_t width, uint32_t height, int is8Bit);
void BitmapFreePixels(Bitmap* bitmap);
// Frees the block the variable holds, if any, and clears the variable.
void MemFreeAndClear(void** block);

// A new bitmap holding a copy of the screen.
Bitmap* ScreenSnapshot();
void BitmapDestroy(Bitmap* bitmap);
// The start and end pictures of the next dissolve.
extern Bitmap* g_DissolveStart;
extern Bitmap* g_DissolveEnd;
void SnapshotBefore();
void SnapshotAfter();
// True when the two bitmaps (the first one's size) differ, with the inclusive
// bounding rectangle of the differing pixels.
bool BitmapDiffRect(const Bitmap* a, const Bitmap* b, int* x0, int* y0, int* x1, int* y1);
// Dissolves the screen from the start to the end snapshot in 16 steps over
// the given time, then frees both snapshots.
void DissolveTransition(int milliseconds);

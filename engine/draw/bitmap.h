// Bitmaps: making and freeing them (the record is platform/core/bitmap_record.h),
// the logical screen, and the snapshots of a dissolve.
#pragma once
#include <cstdint>

#include "platform/core/bitmap_record.h"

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

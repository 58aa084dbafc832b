// The 2D primitives that draw into bitmaps in the screen's format.
#pragma once
#include <cstdint>

struct Bitmap;

// Fills the box (x, y, w, h) with a pixel value; clipped to the clip
// rectangle when clipFlag is set, to DrawBounds in ClipMode, and always to
// the bitmap.
void FillBox(Bitmap* bitmap, int x, int y, int w, int h, uint32_t colour, int clipFlag, int clipX, int clipY,
             int clipW, int clipH);

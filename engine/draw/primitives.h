// The 2D primitives every repaint goes through: boxes, frames, lines,
// remapped, cleared and tiled areas, copies, darkening patterns. Each works in
// the target bitmap's depth with its width as the stride and never writes
// outside it, whatever the rectangle and the DrawBounds switches.
#pragma once
#include <cstdint>

struct Bitmap;
struct Image;

// The low byte of the black pixel of the current format (set with the
// interface colours); 8-bit clears and slanted fills use it.
extern uint8_t FillColourIndex;

// Grows DrawBounds to cover the inclusive rectangle.
void DrawBoundsGrow(int x0, int y0, int x1, int y1);

// Boxes are (x, y, width, height); a clip rectangle given with clipFlag too.
void FillBox(Bitmap* bitmap, int x, int y, int w, int h, uint32_t colour, int clipFlag, int clipX, int clipY,
             int clipW, int clipH);
void DrawFrame(Bitmap* bitmap, int x, int y, int w, int h, int thickness, uint32_t colour, int clipFlag, int clipX,
               int clipY, int clipW, int clipH);
void DrawLine(Bitmap* bitmap, int x1, int y1, int x2, int y2, uint32_t colour, int clipFlag, int clipX, int clipY,
              int clipW, int clipH, int smooth);
// Inclusive corners. table: 65536 16-bit pixels for a 16-bit bitmap, 256
// bytes for an 8-bit one (the global shade tables have these sizes).
void RemapRect(Bitmap* bitmap, const void* table, int x0, int y0, int x1, int y1);
void ClearRect(Bitmap* bitmap, int x0, int y0, int x1, int y1);
// Covers the rectangle with the image's 128 x 128 texture (a plain 8-bit
// frame of at least that size) shown through its colour table 16; texture
// pixel ((tx + i) mod 128, (ty + j) mod 128) lands on (x0 + i, y0 + j).
void FillRectTiled(Bitmap* bitmap, Image* image, int textureX, int textureY, int x0, int y0, int x1, int y1);
// Copies leaving out the key pixel (white); clipped to DrawBounds too when
// ClipMode is on and the destination is the screen.
void BlitTransparent(const Bitmap* src, Bitmap* dst, int sx, int sy, int dx, int dy, int w, int h);
// The following trust their callers to stay inside both bitmaps: a debug build
// stops on a rectangle that does not, any other build cuts it.
void BlitRect(const Bitmap* src, Bitmap* dst, int sx, int sy, int dx, int dy, int w, int h);
// direction 1: a clockwise quarter turn; any other value counter-clockwise.
void BlitRotated90(const Bitmap* src, Bitmap* dst, int sx, int sy, int dx, int dy, int w, int h, int direction);
void FillSlantedRows(Bitmap* bitmap, int startX, int startStep, int endX, int endStep, int firstRow, int count);
// Moves column x of the rectangle up by amounts[x - x0] rows.
void ShiftColumns(Bitmap* bitmap, int x0, int y0, int x1, int y1, const uint8_t* amounts);
// Darkening patterns on the screen: every fourth pixel, or a checkerboard.
void Dither4Rect(int x0, int y0, int x1, int y1);
void Dither2Rect(int x0, int y0, int x1, int y1);

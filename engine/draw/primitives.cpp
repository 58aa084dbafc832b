/*
 * Draws boxes, lines, remaps, tiled textures, dithers and copies into 8-bit and 16-bit bitmaps.
 * The public functions test the mode flags and the bitmap, cut the request as an inclusive 64-bit
 * Box, and choose a template by pixel depth; most templates then write rows unchecked and depend
 * on that cut. With ClipMode on, DrawBounds narrows what many of them draw. With MeasureMode on,
 * the remap, clear, tile and dither calls only grow DrawBounds by their corners and draw nothing.
 */
#include "engine/draw/primitives.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "engine/display/pixel_format.h"
#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"
#include "platform/core/image_list.h"
#include "platform/core/shade_table.h"

// ClearRect uses this in 8-bit bitmaps only, while FillSlantedRows uses it in both depths.
uint8_t FillColourIndex = 0;

namespace {

// An inclusive rectangle in 64 bits, so that no caller's sum overflows.
struct Box {
  int64_t x0, y0, x1, y1;
  // With inclusive corners a width of zero is x1 = x0 - 1, so that already counts as empty.
  // Cutting two boxes that don't meet also gives crossed corners, so Cut needs no special case.
  bool Empty() const { return x1 < x0 || y1 < y0; }
  Box Cut(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
};

// The casts come before the subtraction, so that a size of 0 gives -1 and an empty box instead of
// wrapping round.
Box Whole(const Bitmap* b) { return {0, 0, static_cast<int64_t>(b->width) - 1, static_cast<int64_t>(b->height) - 1}; }
Box Bounds() { return {DrawBounds.x0, DrawBounds.y0, DrawBounds.x1, DrawBounds.y1}; }
// Turns a start and size into inclusive corners: x = 10 with w = 4 covers 10 to 13.
Box Sized(int x, int y, int w, int h) {
  return {x, y, static_cast<int64_t>(x) + w - 1, static_cast<int64_t>(y) + h - 1};
}

bool Usable(const Bitmap* b) { return b && b->pixels && b->width > 0 && b->height > 0; }

// The stride is the width in pixels, with no padding between rows. y isn't checked, so it must
// already be cut to the bitmap.
template <class P>
P* Row(Bitmap* b, int64_t y) { return static_cast<P*>(b->pixels) + static_cast<size_t>(y) * b->width; }
template <class P>
const P* Row(const Bitmap* b, int64_t y) { return static_cast<const P*>(b->pixels) + static_cast<size_t>(y) * b->width; }

// The clip of FillBox, DrawFrame and DrawLine: the caller's rectangle and/or
// DrawBounds, always cut to the bitmap.
Box CallerClip(const Bitmap* b, int clipFlag, int cx, int cy, int cw, int ch) {
  // Starting from the whole bitmap means that no caller's rectangle can widen the clip past the
  // pixels.
  Box c = Whole(b);
  if (clipFlag) c = c.Cut(Sized(cx, cy, cw, ch));
  if (ClipMode) c = c.Cut(Bounds());
  return c;
}

// Fills the first row and copies it down to the others. The box must be non-empty and inside the
// bitmap.
template <class P>
void FillRows(Bitmap* b, const Box& r, P value) {
  const size_t w = static_cast<size_t>(r.x1 - r.x0 + 1);
  P* first = Row<P>(b, r.y0) + r.x0;
  if (sizeof(P) == 1) {
    std::memset(first, static_cast<int>(value), w);
  } else {
    for (size_t i = 0; i < w; ++i) first[i] = value;
  }
  if (r.x0 == 0 && w == b->width) {
    // Whole rows: one block copy each after the first.
    for (int64_t y = r.y0 + 1; y <= r.y1; ++y) std::memcpy(Row<P>(b, y), first, w * sizeof(P));
    return;
  }
  for (int64_t y = r.y0 + 1; y <= r.y1; ++y) std::memcpy(Row<P>(b, y) + r.x0, first, w * sizeof(P));
}

void Fill(Bitmap* b, const Box& r, uint32_t colour) {
  // An empty box must stop here: FillRows would turn its negative width into a huge unsigned
  // count.
  if (r.Empty()) return;
  if (BitmapIs8Bit(b))
    FillRows<uint8_t>(b, r, static_cast<uint8_t>(colour));
  else
    FillRows<uint16_t>(b, r, static_cast<uint16_t>(colour));
}

// The corners of RemapRect, ClearRect and the dithers: into DrawBounds when
// ClipMode is on, into the bitmap always.
Box ClampedCorners(const Bitmap* b, int x0, int y0, int x1, int y1) {
  Box r{x0, y0, x1, y1};
  if (ClipMode) r = r.Cut(Bounds());
  return r.Cut(Whole(b));
}

// In range of the 16.16 stepping of lines.
bool LineCoordinate(int v) { return v >= -32768 && v <= 32767; }

template <class P>
struct LinePlotter {
  Bitmap* b;
  Box clip;
  // Off when both ends lie inside the clip, as the pixels between them then do too; this spares
  // the test on each pixel.
  bool test;
  P colour;
  // The line colour's red, green and blue parts, set only for smooth lines, since Plain writes the
  // pixel value directly.
  int cr, cg, cb;
  bool In(int64_t x, int64_t y) const { return !test || (x >= clip.x0 && x <= clip.x1 && y >= clip.y0 && y <= clip.y1); }
  void Plain(int64_t x, int64_t y) {
    if (In(x, y)) Row<P>(b, y)[x] = colour;
  }
  // Mixes the line colour into the pixel already there with weight a out of 256. With a = 128, a
  // part of 0 under a line part of 31 becomes 31 * 128 >> 8 = 15; with a = 256 the line colour
  // replaces it.
  void Blend(int64_t x, int64_t y, int a) {
    if (!In(x, y)) return;
    P& p = Row<P>(b, y)[x];
    int r, g, bl;
    PixelToRgb5(p, &r, &g, &bl);
    r = (r * (256 - a) + a * cr) >> 8;
    g = (g * (256 - a) + a * cg) >> 8;
    bl = (bl * (256 - a) + a * cb) >> 8;
    p = static_cast<P>(Rgb5ToPixel(r, g, bl));
  }
};

template <class P>
void Line(Bitmap* b, int x1, int y1, int x2, int y2, uint32_t colour, const Box& clip, bool smooth) {
  LinePlotter<P> plot{b, clip, false, static_cast<P>(colour), 0, 0, 0};
  auto inside = [&](int x, int y) {
    // A smooth line also touches the pixel beside each step, so its ends must stay one pixel clear
    // of the clip's edge before the per-pixel test can be left off.
    if (smooth) return x > clip.x0 && x < clip.x1 && y > clip.y0 && y < clip.y1;
    return x >= clip.x0 && x <= clip.x1 && y >= clip.y0 && y <= clip.y1;
  };
  if (!inside(x1, y1) || !inside(x2, y2)) {
    // Drops a line that lies wholly beyond one side of the clip. A diagonal that misses only a
    // corner gets past this, and the per-pixel test rejects its pixels.
    if ((x1 < clip.x0 && x2 < clip.x0) || (x1 > clip.x1 && x2 > clip.x1) || (y1 < clip.y0 && y2 < clip.y0) ||
        (y1 > clip.y1 && y2 > clip.y1))
      return;
    plot.test = true;
  }
  const int dx = x2 - x1, dy = y2 - y1;
  // The longer axis sets the number of steps, so it moves one pixel a step and the line has no
  // gaps. From (0,0) to (4,2), n is 4 and sy is 32768, which gives the rows 0, 0, 1, 1, 2.
  const int n = std::max(std::abs(dx), std::abs(dy));
  int64_t px = static_cast<int64_t>(x1) * 65536, py = static_cast<int64_t>(y1) * 65536;
  int64_t sx = 0, sy = 0;
  // When both ends are the same point n is 0: the steps stay 0, nothing is divided by zero, and
  // the loops still plot one pixel.
  if (n >= 1) {
    sx = static_cast<int64_t>(dx) * 65536 / n;
    sy = static_cast<int64_t>(dy) * 65536 / n;
  }
  if (!smooth) {
    for (int i = 0; i <= n; ++i, px += sx, py += sy) plot.Plain(px >> 16, py >> 16);
    return;
  }
  PixelToRgb5(colour, &plot.cr, &plot.cg, &plot.cb);
  const bool minorY = std::abs(sx) >= std::abs(sy);
  for (int i = 0; i <= n; ++i, px += sx, py += sy) {
    const int64_t x = px >> 16, y = py >> 16;
    // The fraction of the slower-moving coordinate decides how the colour is shared between two
    // neighbouring pixels. A fraction of 0x8000 counts as the pixel's middle.
    const int f = static_cast<int>((minorY ? py : px) & 0xFFFF);
    // Gives 255 at the middle of the pixel and falls to 127 at its edge. For f = 0x4000 it is
    // 49151 >> 8 = 191, and the neighbour gets the other 65.
    const int a = (0xFFFF - std::abs(0x8000 - f)) >> 8;
    plot.Blend(x, y, a);
    // The neighbour is on the side the line leans to: the next pixel from 0x8000 up, the previous
    // one below that.
    const int step = f > 0x7FFF ? 1 : -1;
    if (minorY)
      plot.Blend(x, y + step, 256 - a);
    else
      plot.Blend(x + step, y, 256 - a);
  }
}

// Each pixel value is its own index, so the table needs 256 entries for bytes and 65536 for words.
template <class P>
void Remap(Bitmap* b, const P* table, const Box& r) {
  for (int64_t y = r.y0; y <= r.y1; ++y) {
    P* p = Row<P>(b, y);
    for (int64_t x = r.x0; x <= r.x1; ++x) p[x] = table[p[x]];
  }
}

// Repeats a 128 x 128 texture of bytes over the box, turning each byte into a screen pixel through
// the table. The & 127 also wraps negative offsets the right way: -1 becomes 127. Only the first
// 128 pixels of a row go through the table.
template <class P>
void Tiled(Bitmap* b, const uint8_t* texture, uint32_t stride, const P* table, int64_t tx, int64_t ty, const Box& r) {
  const int64_t w = r.x1 - r.x0 + 1;
  const int64_t period = std::min<int64_t>(w, 128);
  for (int64_t y = r.y0; y <= r.y1; ++y) {
    P* out = Row<P>(b, y) + r.x0;
    const uint8_t* t = texture + static_cast<size_t>((ty + (y - r.y0)) & 127) * stride;
    int64_t col = tx & 127;
    for (int64_t i = 0; i < period; ++i) {
      out[i] = table[t[col]];
      col = (col + 1) & 127;
    }
    // Every further 128 pixels repeat the 128 before them.
    for (int64_t i = period; i < w; i += 128) std::memcpy(out + i, out, static_cast<size_t>(std::min<int64_t>(128, w - i)) * sizeof(P));
  }
}

// Source pixels equal to key are skipped and leave the destination as it was. The box and the
// source start must already be cut to both bitmaps.
template <class P>
void Transparent(const Bitmap* src, Bitmap* dst, int64_t sx, int64_t sy, const Box& d, P key) {
  for (int64_t y = d.y0; y <= d.y1; ++y) {
    const P* s = Row<P>(src, sy + (y - d.y0)) + sx;
    P* o = Row<P>(dst, y) + d.x0;
    for (int64_t i = 0; i <= d.x1 - d.x0; ++i)
      if (s[i] != key) o[i] = s[i];
  }
}

// Cuts a copy of w x h from (sx, sy) to (dx, dy) to both bitmaps; false when
// nothing is left.
bool CutCopy(const Bitmap* src, const Bitmap* dst, int64_t* sx, int64_t* sy, Box* d) {
  Box s{*sx, *sy, *sx + (d->x1 - d->x0), *sy + (d->y1 - d->y0)};
  // Cut the source to its bitmap, moving the destination by as much.
  Box sc = s.Cut(Whole(src));
  // With sx = -2, a width of 5 and dx = 10, the source is cut to 0 to 2 and the destination to 12
  // to 14, so each remaining pixel still lands where it would have.
  d->x0 += sc.x0 - s.x0, d->y0 += sc.y0 - s.y0, d->x1 -= s.x1 - sc.x1, d->y1 -= s.y1 - sc.y1;
  Box dc = d->Cut(Whole(dst));
  // What the destination's edge cut off is added to the source start. The source's end isn't
  // needed, as the size is taken from the destination box.
  sc.x0 += dc.x0 - d->x0, sc.y0 += dc.y0 - d->y0;
  *d = dc;
  *sx = sc.x0, *sy = sc.y0;
  return !d->Empty();
}

// A rectangle a trusting primitive was given that leaves its bitmap.
#ifndef NDEBUG
#define CDV_TRUSTED_RECT(ok) assert((ok) && "rectangle outside the bitmap")
#else
// Unevaluated, so that what only the check reads counts as used.
#define CDV_TRUSTED_RECT(ok) ((void)sizeof(ok))
#endif

template <class P>
void Copy(const Bitmap* src, Bitmap* dst, int64_t sx, int64_t sy, const Box& d) {
  const size_t bytes = static_cast<size_t>(d.x1 - d.x0 + 1) * sizeof(P);
  // memmove lets source and destination overlap within a row, when both are the same bitmap.
  for (int64_t y = d.y0; y <= d.y1; ++y) std::memmove(Row<P>(dst, y) + d.x0, Row<P>(src, sy + (y - d.y0)) + sx, bytes);
}

// The result is h wide and w high. Direction 1 turns clockwise, so the source's top row becomes
// the right column; other values turn the opposite way. In a 3 x 2 source, the top right pixel (c
// = 2, r = 0) goes to column 1, row 2 for direction 1, and to column 0, row 0 otherwise. Pixels
// outside either bitmap are skipped one by one.
template <class P>
void Rotated(const Bitmap* src, Bitmap* dst, int64_t sx, int64_t sy, int64_t dx, int64_t dy, int64_t w, int64_t h,
             int direction) {
  const Box dw = Whole(dst), sw = Whole(src);
  for (int64_t r = 0; r < h; ++r) {
    if (sy + r < sw.y0 || sy + r > sw.y1) continue;
    const P* s = Row<P>(src, sy + r);
    for (int64_t c = 0; c < w; ++c) {
      if (sx + c < sw.x0 || sx + c > sw.x1) continue;
      const int64_t ox = direction == 1 ? dx + h - 1 - r : dx + r;
      const int64_t oy = direction == 1 ? dy + c : dy + w - 1 - c;
      if (ox < dw.x0 || ox > dw.x1 || oy < dw.y0 || oy > dw.y1) continue;
      Row<P>(dst, oy)[ox] = s[sx + c];
    }
  }
}

// Sets pixels to 0 in a pattern fixed to screen coordinates, not to the box, so neighbouring boxes
// join without a seam. Pattern 4 takes every fourth pixel, moved by two on odd rows; other values
// give a checkerboard.
template <class P>
void Dither(const Box& r, int pattern) {
  for (int64_t y = r.y0; y <= r.y1; ++y) {
    P* p = Row<P>(&ScreenBitmap, y);
    if (pattern == 4) {
      const int64_t phase = (y & 1) ? 2 : 0;
      // Finds the first x from r.x0 on that fits the row's phase. On an odd row with r.x0 = 5, (2
      // - 5) & 3 is 1, so it starts at 6.
      int64_t x = r.x0 + ((phase - r.x0) & 3);
      for (; x <= r.x1; x += 4) p[x] = 0;
    } else {
      int64_t x = r.x0 + (((y & 1) - r.x0) & 1);
      for (; x <= r.x1; x += 2) p[x] = 0;
    }
  }
}

void DitherRect(int x0, int y0, int x1, int y1, int pattern) {
  // Tested before MeasureMode, so an animation pass neither draws nor grows DrawBounds.
  if (AnimationPass) return;
  if (MeasureMode) {
    DrawBoundsGrow(x0, y0, x1, y1);
    return;
  }
  if (!Usable(&ScreenBitmap)) return;
  const Box r = ClampedCorners(&ScreenBitmap, x0, y0, x1, y1);
  if (r.Empty()) return;
  if (BitmapIs8Bit(&ScreenBitmap))
    Dither<uint8_t>(r, pattern);
  else
    Dither<uint16_t>(r, pattern);
}

}  // namespace

// Only ever widens DrawBounds, so rectangles from several calls add up to one that encloses them
// all.
void DrawBoundsGrow(int x0, int y0, int x1, int y1) {
  DrawBounds.x0 = std::min(DrawBounds.x0, x0);
  DrawBounds.y0 = std::min(DrawBounds.y0, y0);
  DrawBounds.x1 = std::max(DrawBounds.x1, x1);
  DrawBounds.y1 = std::max(DrawBounds.y1, y1);
}

void FillBox(Bitmap* bitmap, int x, int y, int w, int h, uint32_t colour, int clipFlag, int clipX, int clipY,
             int clipW, int clipH) {
  // MeasureMode has no effect here: the box is drawn and DrawBounds isn't grown.
  if (AnimationPass || !Usable(bitmap) || w <= 0 || h <= 0) return;
  Fill(bitmap, Sized(x, y, w, h).Cut(CallerClip(bitmap, clipFlag, clipX, clipY, clipW, clipH)), colour);
}

// The four bars lie inside the w x h rectangle: with x = 10, w = 20 and t = 2 the right bar covers
// 28 to 29. The corners are filled twice with the same colour. A thickness of 0 or less draws
// nothing, because FillBox rejects such sizes.
void DrawFrame(Bitmap* bitmap, int x, int y, int w, int h, int thickness, uint32_t colour, int clipFlag, int clipX,
               int clipY, int clipW, int clipH) {
  const int t = thickness;
  FillBox(bitmap, x, y, w, t, colour, clipFlag, clipX, clipY, clipW, clipH);
  FillBox(bitmap, x, y + h - t, w, t, colour, clipFlag, clipX, clipY, clipW, clipH);
  FillBox(bitmap, x, y, t, h, colour, clipFlag, clipX, clipY, clipW, clipH);
  FillBox(bitmap, x + w - t, y, t, h, colour, clipFlag, clipX, clipY, clipW, clipH);
}

void DrawLine(Bitmap* bitmap, int x1, int y1, int x2, int y2, uint32_t colour, int clipFlag, int clipX, int clipY,
              int clipW, int clipH, int smooth) {
  if (AnimationPass || !Usable(bitmap)) return;
  // A line with an end out of range is dropped whole, not shortened.
  if (!LineCoordinate(x1) || !LineCoordinate(y1) || !LineCoordinate(x2) || !LineCoordinate(y2)) return;
  if (ClipMode && clipFlag && Bounds().Empty()) return;
  const Box clip = CallerClip(bitmap, clipFlag, clipX, clipY, clipW, clipH);
  if (clip.Empty()) return;
  // Level and upright lines stay plain. Their fraction is always 0, so smoothing would spread them
  // over two pixels of nearly equal weight, 127 and 129.
  const bool smoothLine = smooth && x1 != x2 && y1 != y2;
  if (BitmapIs8Bit(bitmap))
    Line<uint8_t>(bitmap, x1, y1, x2, y2, colour, clip, smoothLine);
  else
    Line<uint16_t>(bitmap, x1, y1, x2, y2, colour, clip, smoothLine);
}

// The table's entries must have the bitmap's depth, because it is cast by that alone. A null table
// draws nothing, yet the rectangle is still measured.
void RemapRect(Bitmap* bitmap, const void* table, int x0, int y0, int x1, int y1) {
  if (AnimationPass) return;
  if (MeasureMode) {
    DrawBoundsGrow(x0, y0, x1, y1);
    return;
  }
  if (!Usable(bitmap) || !table) return;
  const Box r = ClampedCorners(bitmap, x0, y0, x1, y1);
  if (r.Empty()) return;
  if (BitmapIs8Bit(bitmap))
    Remap<uint8_t>(bitmap, static_cast<const uint8_t*>(table), r);
  else
    Remap<uint16_t>(bitmap, static_cast<const uint16_t*>(table), r);
}

void ClearRect(Bitmap* bitmap, int x0, int y0, int x1, int y1) {
  if (AnimationPass) return;
  if (MeasureMode) {
    DrawBoundsGrow(x0, y0, x1, y1);
    return;
  }
  if (!Usable(bitmap)) return;
  // Fill ignores an empty result, so a rectangle wholly outside the clip needs no test here.
  Fill(bitmap, ClampedCorners(bitmap, x0, y0, x1, y1), BitmapIs8Bit(bitmap) ? FillColourIndex : 0u);
}

void FillRectTiled(Bitmap* bitmap, Image* image, int textureX, int textureY, int x0, int y0, int x1, int y1) {
  if (AnimationPass) return;
  if (MeasureMode) {
    DrawBoundsGrow(x0, y0, x1, y1);
    return;
  }
  if (!Usable(bitmap) || !image) return;
  const ImageFrame* frame = ImageGetFrame(image, 0, 0, 0);
  // Tiled reads bytes at offsets 0 to 127 in both directions, so a compressed, 16-bit or smaller
  // frame can't be used.
  if (!frame || !(frame->flags & kBitmap8Bit) || frame->encoding != kEncodingPlain || frame->width < 128 ||
      frame->height < 128)
    return;
  const void* table = ShadeTableGetFor(image->colourTable, 16, BitmapIs8Bit(bitmap));
  if (!table) return;
  Box r{x0, y0, x1, y1};
  if (ClipMode) r = r.Cut(Bounds());
  r = r.Cut(Whole(bitmap));
  if (r.Empty()) return;
  // The texture moves with the rectangle's start.
  const int64_t tx = static_cast<int64_t>(textureX) + (r.x0 - x0);
  // If y0 = -10 is cut to row 0, ty grows by 10, so the visible part shows the same texture rows
  // as it would uncut.
  const int64_t ty = static_cast<int64_t>(textureY) + (r.y0 - y0);
  const uint8_t* texture = static_cast<const uint8_t*>(frame->pixels);
  if (BitmapIs8Bit(bitmap))
    Tiled<uint8_t>(bitmap, texture, frame->width, static_cast<const uint8_t*>(table), tx, ty, r);
  else
    Tiled<uint16_t>(bitmap, texture, frame->width, static_cast<const uint16_t*>(table), tx, ty, r);
}

void BlitTransparent(const Bitmap* src, Bitmap* dst, int sx, int sy, int dx, int dy, int w, int h) {
  if (!Usable(src) || !Usable(dst) || w <= 0 || h <= 0 || BitmapIs8Bit(src) != BitmapIs8Bit(dst)) return;
  Box d = Sized(dx, dy, w, h);
  int64_t sx64 = sx, sy64 = sy;
  // DrawBounds limits only copies to the screen; copies to other bitmaps are cut just to the two
  // bitmaps.
  if (ClipMode && dst == &ScreenBitmap) {
    const Box c = d.Cut(Bounds());
    sx64 += c.x0 - d.x0, sy64 += c.y0 - d.y0;
    d = c;
    if (d.Empty()) return;
  }
  if (!CutCopy(src, dst, &sx64, &sy64, &d)) return;
  // White is the transparent colour: in 8-bit mode the pixel that Rgb5ToPixel gives for it, in
  // 16-bit mode 0xFFFF.
  if (BitmapIs8Bit(dst))
    Transparent<uint8_t>(src, dst, sx64, sy64, d, static_cast<uint8_t>(Rgb5ToPixel(31, 31, 31)));
  else
    Transparent<uint16_t>(src, dst, sx64, sy64, d, 0xFFFF);
}

// Takes no notice of ClipMode, MeasureMode or AnimationPass, so the caller has to apply them.
// Bitmaps of different depths copy nothing.
void BlitRect(const Bitmap* src, Bitmap* dst, int sx, int sy, int dx, int dy, int w, int h) {
  if (!Usable(src) || !Usable(dst) || w <= 0 || h <= 0 || BitmapIs8Bit(src) != BitmapIs8Bit(dst)) return;
  Box d = Sized(dx, dy, w, h);
  int64_t sx64 = sx, sy64 = sy;
  const Box before = d;
  const bool cut = CutCopy(src, dst, &sx64, &sy64, &d);
  // The caller must pass a rectangle that lies inside both bitmaps. A debug build stops if it
  // doesn't; with NDEBUG the part inside both is still copied.
  CDV_TRUSTED_RECT(cut && d.x0 == before.x0 && d.y0 == before.y0 && d.x1 == before.x1 && d.y1 == before.y1);
  if (!cut) return;
  if (BitmapIs8Bit(dst))
    Copy<uint8_t>(src, dst, sx64, sy64, d);
  else
    Copy<uint16_t>(src, dst, sx64, sy64, d);
}

void BlitRotated90(const Bitmap* src, Bitmap* dst, int sx, int sy, int dx, int dy, int w, int h, int direction) {
  if (MeasureMode || AnimationPass) return;
  if (!Usable(src) || !Usable(dst) || w <= 0 || h <= 0 || BitmapIs8Bit(src) != BitmapIs8Bit(dst)) return;
  const Box s = Sized(sx, sy, w, h);
  const Box dRect = Sized(dx, dy, h, w);
  // The cut boxes serve only the check. Rotated needs the full sizes, since its target positions
  // count back from h - 1 and w - 1.
  const Box sc = s.Cut(Whole(src)), dc = dRect.Cut(Whole(dst));
  CDV_TRUSTED_RECT(sc.x0 == s.x0 && sc.y0 == s.y0 && sc.x1 == s.x1 && sc.y1 == s.y1 && dc.x0 == dRect.x0 &&
                   dc.y0 == dRect.y0 && dc.x1 == dRect.x1 && dc.y1 == dRect.y1);
  if (BitmapIs8Bit(dst))
    Rotated<uint8_t>(src, dst, sx, sy, dx, dy, w, h, direction);
  else
    Rotated<uint16_t>(src, dst, sx, sy, dx, dy, w, h, direction);
}

// Row k is filled from startX + k * startStep to endX + k * endStep, both included, so the steps
// give the two edges their slope.
void FillSlantedRows(Bitmap* bitmap, int startX, int startStep, int endX, int endStep, int firstRow, int count) {
  if (!Usable(bitmap) || count <= 0) return;
  const int64_t bpp = BitmapIs8Bit(bitmap) ? 1 : 2;
  const int64_t last = count - 1;
  const int64_t lastStart = startX + last * startStep, lastEnd = endX + last * endStep + 1;
  int64_t rows = count;
  if (lastStart >= lastEnd) {
    // The edges cross inside the band: stop where they meet.
    const int64_t e = (lastStart - lastEnd) * bpp;
    // Counts the gap as closing by two pixels a row, one from each edge. In 16-bit mode, 0 to 4
    // with steps 1 and -1 over 5 rows gives e = 6 and rows = 3: 0 to 4, 1 to 3, then 2 alone.
    rows = count - 1 - (e + 1) / (2 * bpp);
  }
  const Box whole = Whole(bitmap);
  bool outside = false;
  for (int64_t k = 0; k < rows; ++k) {
    const int64_t y = static_cast<int64_t>(firstRow) + k;
    Box r{startX + k * startStep, y, endX + k * endStep, y};
    const Box c = r.Cut(whole);
    if (!r.Empty() && (c.x0 != r.x0 || c.x1 != r.x1 || c.y0 != r.y0)) outside = true;
    if (c.Empty()) continue;
    // Both depths end up with the same bytes: in 16-bit mode the index fills both halves of the
    // word, so 0x12 becomes 0x1212.
    if (bpp == 1)
      std::memset(Row<uint8_t>(bitmap, y) + c.x0, FillColourIndex, static_cast<size_t>(c.x1 - c.x0 + 1));
    else
      FillRows<uint16_t>(bitmap, c, static_cast<uint16_t>(FillColourIndex * 0x101));
  }
  CDV_TRUSTED_RECT(!outside);
}

// Moves each column up by its own amount. The lowest n rows of a column keep their old pixels:
// with rows 0 to 9 and n = 3, rows 0 to 6 take 3 to 9, and 7 to 9 stay.
void ShiftColumns(Bitmap* bitmap, int x0, int y0, int x1, int y1, const uint8_t* amounts) {
  if (!Usable(bitmap) || !amounts) return;
  const Box r{x0, y0, x1, y1};
  const Box c = r.Cut(Whole(bitmap));
  CDV_TRUSTED_RECT(r.Empty() || (c.x0 == r.x0 && c.y0 == r.y0 && c.x1 == r.x1 && c.y1 == r.y1));
  if (c.Empty()) return;
  const bool eight = BitmapIs8Bit(bitmap);
  for (int64_t x = c.x0; x <= c.x1; ++x) {
    // Counted from the caller's x0, not the cut one, so amounts needs an entry for each column
    // asked for.
    const int n = amounts[x - x0];
    if (n == 0) continue;
    // Going downwards reads row y + n before it is overwritten. An amount larger than the height
    // leaves the column unchanged.
    for (int64_t y = c.y0; y <= c.y1 - n; ++y) {
      if (eight)
        Row<uint8_t>(bitmap, y)[x] = Row<uint8_t>(bitmap, y + n)[x];
      else
        Row<uint16_t>(bitmap, y)[x] = Row<uint16_t>(bitmap, y + n)[x];
    }
  }
}

void Dither4Rect(int x0, int y0, int x1, int y1) { DitherRect(x0, y0, x1, y1, 4); }
void Dither2Rect(int x0, int y0, int x1, int y1) { DitherRect(x0, y0, x1, y1, 2); }

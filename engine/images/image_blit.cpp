/*
 * Draws image frames into 8- and 16-bit bitmaps through a colour table, at their own size or
 * shrunk by 2^s. DrawImageFrame settles clip, layers, checkerboard and table, then sends frames by
 * their encoding to BlitPlain or BlitRle, which check the depth, place the frame and pick a
 * template instance. Run-length rows are decoded straight from the frame's bytes, except that
 * ImageBlitRleOwnSize uses the runs kept by ImageFrameCoverage when the frame has them and fits
 * between the clip's columns. ClipMode, MeasureMode and the animation ticks are globals read
 * during DrawImageFrame, so they must be set before it.
 */
#include "engine/images/image_blit.h"

#include <algorithm>

#include "engine/display/pixel_format.h"
#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/images/frame_coverage.h"
#include "platform/core/image_list.h"
#include "platform/core/shade_table.h"

// DrawImageFrame sets and clears it around its drawing; the plain entries, ImageBlit16Rle and
// ImageBlit8Rle obey it when called directly too.
uint32_t ImageCheckerboard = 0;
// While non-zero, DrawImageFrame draws without the checkerboard.
uint32_t PixelHitDepth = 0;
// An animation pass redraws a layer only when this tick and DrawPreviousAnimationTick select
// different frames.
uint32_t DrawAnimationTick = 0;
uint32_t DrawPreviousAnimationTick = 0;

// Null when the tables are not built, are built for the other depth, or k is outside 0 to 3; remap
// runs then leave the pixels alone.
const void* ImageRemapTable(int k, bool eight) {
  const bool usable = GlobalShadeTables[0] && (GlobalShadeTablesIn8Bit != 0) == eight;
  return usable && k >= 0 && k < 4 ? GlobalShadeTables[k] : nullptr;
}

namespace {

// Inclusive corners, in 64 bits so that differences between far-off int positions cannot overflow.
struct Clip {
  int64_t x0, y0, x1, y1;
};

// The bitmap's own edges apply even without clipFlag: columns -10 to 700 on a bitmap 640 wide
// become 0 to 639. A rectangle that does not meet the bitmap gives an empty clip (x1 < x0 or y1 <
// y0), and nothing is drawn.
Clip TargetClip(const Bitmap* dst, int clipFlag, int x0, int y0, int x1, int y1) {
  Clip c{0, 0, static_cast<int64_t>(dst->width) - 1, static_cast<int64_t>(dst->height) - 1};
  if (clipFlag) c = {std::max<int64_t>(c.x0, x0), std::max<int64_t>(c.y0, y0), std::min<int64_t>(c.x1, x1),
                     std::min<int64_t>(c.y1, y1)};
  return c;
}

template <class P>
P* RowOf(Bitmap* b, int64_t y) { return static_cast<P*>(b->pixels) + static_cast<size_t>(y) * b->width; }

// What a run-length blitter needs beyond the colour table: the remap tables
// of its depth (null when none are built for it) and the tint split once.
template <class P>
struct RunContext {
  const P* remap[4];
  bool tinted;
  P tintPixel;
  int tr, tg, tb;

  // needed false: the frame has no remap or tint runs, and no tables are looked up.
  explicit RunContext(uint32_t tint, bool needed = true) {
    for (int k = 0; k < 4; ++k) remap[k] = needed ? static_cast<const P*>(ImageRemapTable(k, sizeof(P) == 1)) : nullptr;
    tinted = tint != kNoTint;
    tintPixel = static_cast<P>(tint);
    tr = tg = tb = 0;
    if (tinted) PixelToRgb5(tintPixel, &tr, &tg, &tb);
  }
  // The tint's share grows with a, but 0 stands for the tint pixel itself. Dividing by 256 rather
  // than 255 loses a little: a = 255 turns a tint channel of 31 into 7905 >> 8 = 30.
  P Tint(P old, uint8_t a) const {
    if (a == 0) return tintPixel;
    int r, g, b;
    PixelToRgb5(old, &r, &g, &b);
    r = (r * (255 - a) + a * tr) >> 8;
    g = (g * (255 - a) + a * tg) >> 8;
    b = (b * (255 - a) + a * tb) >> 8;
    return static_cast<P>(Rgb5ToPixel(r, g, b));
  }
};

// Cuts the frame to the clip once, in target pixels, then samples the first source row and column
// of every 2^s, where Rle takes the last. A frame 5 wide at s = 1 covers three target columns,
// from source columns 0, 2 and 4.
template <class P, bool Checker>
void Plain(const ImageFrame* f, Bitmap* dst, int64_t left, int64_t top, const Clip& c, const P* table, int s) {
  if (f->width == 0 || f->height == 0) return;
  const int64_t right = left + ((static_cast<int64_t>(f->width) - 1) >> s);
  const int64_t bottom = top + ((static_cast<int64_t>(f->height) - 1) >> s);
  if (right < c.x0 || left > c.x1 || bottom < c.y0 || top > c.y1) return;
  const int64_t cutL = std::max<int64_t>(0, c.x0 - left), cutT = std::max<int64_t>(0, c.y0 - top);
  const int64_t dx0 = left + cutL, dy0 = top + cutT;
  const int64_t dx1 = std::min(right, c.x1), dy1 = std::min(bottom, c.y1);
  const int64_t n = dx1 - dx0 + 1;
  const bool transparent = (f->flags & kBitmapTransparent) != 0;
  const uint8_t* pixels = static_cast<const uint8_t*>(f->pixels);
  for (int64_t dy = dy0; dy <= dy1; ++dy) {
    // The cuts are counted in target pixels, so they are scaled back by s to find the source: two
    // columns cut at s = 1 skip four source bytes.
    const uint8_t* src = pixels + static_cast<size_t>((cutT + (dy - dy0)) << s) * f->width + (cutL << s);
    P* out = RowOf<P>(dst, dy) + dx0;
    int64_t i = 0, step = 1;
    if (Checker) {
      // Counted from the last row drawn: there the even target columns are written, in the row
      // above the odd ones, and so on upwards.
      i = ((dx0 + (dy1 - dy + 1)) & 1) ? 0 : 1;
      step = 2;
    }
    if (s == 0) {
      if (transparent) {
        for (; i < n; i += step)
          if (src[i]) out[i] = table[src[i]];
      } else {
        for (; i < n; i += step) out[i] = table[src[i]];
      }
    } else {
      for (; i < n; i += step) {
        const uint8_t v = src[i << s];
        if (v || !transparent) out[i] = table[v];
      }
    }
  }
}

// The head of the run-length row at pos: its length in bytes (the head
// included) and the bytes of the head; false at the frame's end marker.
inline bool RleRowHead(const uint8_t* d, uint32_t pos, uint32_t* length, uint32_t* headBytes) {
  const uint8_t b0 = d[pos];
  if (b0 >= 0xC0) return false;
  *length = b0;
  *headBytes = 1;
  // Two bytes give a 14-bit length, high bits first: 0x81 0x2C is 0x12C, 300 bytes, head included.
  if (b0 & 0x80) {
    *length = static_cast<uint32_t>(b0 & 0x7F) << 8 | d[pos + 1];
    *headBytes = 2;
  }
  return true;
}

// The runs of one row at its own size, from p to e, into the target row out
// (the frame's column 0 at left). Inside: the frame lies wholly between the
// clip's columns, so no run needs clipping (the image list's reader has
// checked that no run passes the frame's width), and out is the frame's
// column 0 itself. Returns false at the frame's end code.
template <class P, bool Inside>
[[gnu::always_inline]] inline bool RleRow(const uint8_t* p, const uint8_t* e, P* out, int64_t left, int64_t lo,
                                          int64_t hi, const P* table, const RunContext<P>& ctx) {
  const int64_t at = Inside ? 0 : left;  // index in out of source column 0
  int64_t x = 0;
  while (p < e) {
    const uint8_t code = *p++;
    if (code < 0x80) {  // literal, the most common run
      if (code == 0x00) break;
      if (Inside) {
        P* o = out + x;
        for (uint32_t i = 0; i < code; ++i) o[i] = table[p[i]];
      } else {
        // Clipping moves the ends but not the data: a run of 5 at x = 10 with lo 12 and hi 13
        // reads p[2] and p[3].
        const int64_t a = std::max(x, lo), b = std::min<int64_t>(x + code - 1, hi);
        for (int64_t i = a; i <= b; ++i) out[at + i] = table[p[i - x]];
      }
      x += code;
      p += code;
      continue;
    }
    if (code > 0xC0) {  // skip
      x += code & 63;
      continue;
    }
    if (code == 0xC0) return false;
    const int64_t runStart = x;
    if (code < 0xA0) {  // remap
      // The low three bits hold the count, or 0 for a count in the next byte, and the two above
      // pick the table: 0x93 is 3 pixels through table 2, 0x88 0x14 is 20 through table 1.
      int64_t n = code & 7;
      if (n == 0) n = *p++;
      x += n;
      const P* remap = ctx.remap[(code >> 3) & 3];
      const int64_t a = Inside ? runStart : std::max(runStart, lo), b = Inside ? x - 1 : std::min(x - 1, hi);
      // A missing table skips only the writing; x has already moved on, so later runs keep their
      // columns.
      if (remap)
        for (int64_t i = a; i <= b; ++i) out[at + i] = remap[out[at + i]];
    } else {  // tint
      int64_t n = code & 31;
      if (n == 0) n = *p++;
      x += n;
      const uint8_t* src = p;
      // The alphas are passed even without a tint, otherwise they would be read as codes.
      p += n;
      const int64_t a = Inside ? runStart : std::max(runStart, lo), b = Inside ? x - 1 : std::min(x - 1, hi);
      if (ctx.tinted)
        for (int64_t i = a; i <= b; ++i) out[at + i] = ctx.Tint(out[at + i], src[i - runStart]);
    }
  }
  return true;
}

// The rows of a frame at its own size from firstRow to lastRow; pos is the
// first of them and out its target row (Inside: at the frame's column 0).
// Masked: only rows whose bit min(row, 63) of drawn is set.
template <class P, bool Inside, bool Masked>
[[gnu::always_inline]] inline void RleRows(const uint8_t* d, uint32_t pos, int64_t rows, P* out, size_t pitch,
                                           int64_t left, int64_t lo, int64_t hi, const P* table,
                                           const RunContext<P>& ctx, int64_t row, uint64_t drawn) {
  // A row left out by the mask still has its length read, since that leads to the next one. Rows
  // from 63 on share bit 63.
  for (; rows > 0; --rows, out += pitch, ++row) {
    uint32_t length, lengthBytes;
    if (!RleRowHead(d, pos, &length, &lengthBytes)) return;
    if ((!Masked || (drawn >> std::min<int64_t>(row, 63) & 1)) &&
        !RleRow<P, Inside>(d + pos + lengthBytes, d + pos + length, out, left, lo, hi, table, ctx))
      return;
    pos += length;
  }
}

// The common case of the one below: drawn at its own size, no checkerboard.
// Rows above the clip are passed by their lengths alone, and the columns
// are clipped once per frame when it lies wholly between them.
template <class P, bool Masked = false>
[[gnu::always_inline]] inline void RleOneToOne(const ImageFrame* f, Bitmap* dst, int64_t left, int64_t top,
                                               const Clip& c, const P* table, uint32_t tint,
                                               uint64_t drawn = ~uint64_t{0}) {
  const RunContext<P> ctx(tint);
  const uint8_t* d = static_cast<const uint8_t*>(f->pixels);
  const int64_t lo = c.x0 - left, hi = c.x1 - left;  // source columns inside the clip
  const int64_t firstRow = std::max<int64_t>(0, c.y0 - top);
  const int64_t lastRow = std::min<int64_t>(static_cast<int64_t>(f->height) - 1, c.y1 - top);
  uint32_t pos = 0;
  for (int64_t row = 0; row < firstRow; ++row) {
    uint32_t length, lengthBytes;
    if (!RleRowHead(d, pos, &length, &lengthBytes)) return;
    pos += length;
  }
  P* out = RowOf<P>(dst, top + firstRow);
  const size_t pitch = dst->width;
  // With both sides inside, out moves to the frame's column 0. Otherwise it stays at the target's,
  // since left may be negative.
  if (lo <= 0 && hi >= static_cast<int64_t>(f->width) - 1)
    RleRows<P, true, Masked>(d, pos, lastRow - firstRow + 1, out + left, pitch, left, lo, hi, table, ctx, firstRow,
                             drawn);
  else
    RleRows<P, false, Masked>(d, pos, lastRow - firstRow + 1, out, pitch, left, lo, hi, table, ctx, firstRow, drawn);
}

// Decodes the run-length rows of a frame: at 1:1 (s = 0) every row and pixel,
// shrunk only the last row and column of every 2^s. checker: literal runs
// only at 1:1, every run shrunk.
template <class P, bool Checker>
void Rle(const ImageFrame* f, Bitmap* dst, int64_t left, int64_t top, const Clip& c, const P* table, uint32_t tint,
         int s) {
  if (f->width == 0 || f->height == 0) return;
  const int64_t right = left + ((static_cast<int64_t>(f->width) - 1) >> s);
  const int64_t bottom = top + ((static_cast<int64_t>(f->height) - 1) >> s);
  if (right < c.x0 || left > c.x1 || bottom < c.y0 || top > c.y1) return;
  if (s == 0 && !Checker) {
    RleOneToOne<P>(f, dst, left, top, c, table, tint);
    return;
  }
  const RunContext<P> ctx(tint);
  // Picks the rows and columns sampled: s = 2 gives 3, so source rows 3, 7 and 11 go to rows 0, 1
  // and 2 of the shrunk frame. An incomplete last group draws nothing.
  const int64_t mask = (int64_t{1} << s) - 1;
  const uint8_t* d = static_cast<const uint8_t*>(f->pixels);
  uint32_t pos = 0;
  for (int64_t row = 0; row < f->height; ++row) {
    uint32_t length, lengthBytes;
    if (!RleRowHead(d, pos, &length, &lengthBytes)) return;
    const uint32_t end = pos + length;
    const int64_t dy = top + (row >> s);
    if ((row & mask) != mask || dy < c.y0) {
      pos = end;
      continue;
    }
    if (dy > c.y1) return;
    P* out = RowOf<P>(dst, dy);
    const int64_t rowParity = s ? (row >> s) : dy;
    uint32_t at = pos + lengthBytes;
    int64_t x = 0;
    while (at < end) {
      const uint8_t code = d[at++];
      if (code == 0x00) break;
      if (code == 0xC0) return;
      int64_t n;
      int kind;  // 0 literal, 1 remap, 2 tint, 3 skip
      const uint8_t* data = nullptr;
      if (code < 0x80) {
        n = code, kind = 0, data = d + at;
        at += code;
      } else if (code < 0xA0) {
        n = code & 7;
        if (n == 0) n = d[at++];
        kind = 1;
      } else if (code < 0xC0) {
        n = code & 31;
        if (n == 0) n = d[at++];
        kind = 2, data = d + at;
        at += static_cast<uint32_t>(n);
      } else {
        n = code & 63, kind = 3;
      }
      const int64_t runStart = x;
      x += n;
      // A run that changes nothing may be dropped only here, after at and x have passed it.
      if (kind == 3 || (kind == 1 && !ctx.remap[(code >> 3) & 3]) || (kind == 2 && !ctx.tinted)) continue;
      // Source columns sampled: all at 1:1, those at mask modulo 2^s shrunk.
      int64_t sx = s ? ((runStart & ~mask) | mask) : runStart;
      // With s = 2 a run from column 5 starts at (5 & ~3) | 3 = 7, written to shrunk column 1; if
      // it ends before column 7 it writes nothing.
      for (; sx < x; sx += mask + 1) {
        const int64_t dx = left + (sx >> s);
        if (dx < c.x0) continue;
        if (dx > c.x1) break;
        if (Checker && (kind == 0 || s)) {
          // Shrunk, the pattern is counted in the frame's own cells and moves with it; at 1:1 it
          // is fixed to the target's coordinates.
          const int64_t parity = s ? ((sx >> s) + rowParity) : (dx + dy);
          if (!(parity & 1)) continue;
        }
        P& p = out[dx];
        if (kind == 0)
          p = table[data[sx - runStart]];
        else if (kind == 1)
          p = ctx.remap[(code >> 3) & 3][p];
        else
          p = ctx.Tint(p, data[sx - runStart]);
      }
    }
    pos = end;
  }
}

// The shared way in for plain frames: a missing argument, a frame that is not 8-bit or a target
// whose depth differs from P draws nothing. The frame's own offset shrinks with s, while x and y
// are target pixels already.
template <class P>
void BlitPlain(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
               const P* table, int s) {
  if (!f || !dst || !dst->pixels || !table || !(f->flags & kBitmap8Bit) || BitmapIs8Bit(dst) != (sizeof(P) == 1)) return;
  const Clip c = TargetClip(dst, clipFlag, x0, y0, x1, y1);
  const int64_t left = x + (static_cast<int64_t>(f->x) >> s), top = y + (static_cast<int64_t>(f->y) >> s);
  if (ImageCheckerboard)
    Plain<P, true>(f, dst, left, top, c, table, s);
  else
    Plain<P, false>(f, dst, left, top, c, table, s);
}

// Unlike BlitPlain it takes checker as an argument, so that the zoom entries can choose it apart
// from ImageCheckerboard.
template <class P>
void BlitRle(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
             const P* table, uint32_t tint, int s, bool checker) {
  if (!f || !dst || !dst->pixels || !table || !(f->flags & kBitmap8Bit) || BitmapIs8Bit(dst) != (sizeof(P) == 1)) return;
  const Clip c = TargetClip(dst, clipFlag, x0, y0, x1, y1);
  const int64_t left = x + (static_cast<int64_t>(f->x) >> s), top = y + (static_cast<int64_t>(f->y) >> s);
  if (checker)
    Rle<P, true>(f, dst, left, top, c, table, tint, s);
  else
    Rle<P, false>(f, dst, left, top, c, table, tint, s);
}

template <class P>
void DrawFrame(const ImageFrame* f, Bitmap* dst, int x, int y, const Clip& c, const P* table, uint32_t tint, int s) {
  const int cx0 = static_cast<int>(c.x0), cy0 = static_cast<int>(c.y0);
  const int cx1 = static_cast<int>(c.x1), cy1 = static_cast<int>(c.y1);
  if (f->encoding == kEncodingPlain)
    BlitPlain<P>(f, dst, x, y, 1, cx0, cy0, cx1, cy1, table, s);
  else
    BlitRle<P>(f, dst, x, y, 1, cx0, cy0, cx1, cy1, table, tint, s, ImageCheckerboard != 0);
}

}  // namespace

// The entries of this family only fix the pixel type, the shrink and the checkerboard; table must
// have the target's depth.
void ImageBlit16Plain(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                      const uint16_t* table) {
  BlitPlain<uint16_t>(f, dst, x, y, clipFlag, x0, y0, x1, y1, table, 0);
}
void ImageBlit16Rle(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                    const uint16_t* table, uint32_t tint) {
  BlitRle<uint16_t>(f, dst, x, y, clipFlag, x0, y0, x1, y1, table, tint, 0, ImageCheckerboard != 0);
}
// s = 0 draws at the frame's own size, 2 at a quarter each way; the pattern still follows
// ImageCheckerboard.
void ImageBlit16PlainZoom(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                          const uint16_t* table, int s) {
  BlitPlain<uint16_t>(f, dst, x, y, clipFlag, x0, y0, x1, y1, table, s);
}
// Draws without the pattern even while ImageCheckerboard is set; ImageBlit16RleZoomChecker draws
// with it even while that is clear.
void ImageBlit16RleZoom(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                        const uint16_t* table, uint32_t tint, int s) {
  BlitRle<uint16_t>(f, dst, x, y, clipFlag, x0, y0, x1, y1, table, tint, s, false);
}
void ImageBlit16RleZoomChecker(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1,
                               int y1, const uint16_t* table, uint32_t tint, int s) {
  BlitRle<uint16_t>(f, dst, x, y, clipFlag, x0, y0, x1, y1, table, tint, s, true);
}
namespace {
// The runs of one row of a frame wholly between the clip's columns, out at
// its column 0. Shades: the frame has remap or tint runs (else all copy).
template <class P, bool Shades>
inline void RunsRow(const FrameRun* run, const FrameRun* end, const uint8_t* d, P* out, const P* table,
                    const RunContext<P>& ctx) {
  for (; run != end; ++run) {
    P* o = out + run->x;
    const uint32_t n = run->n;
    if (!Shades || run->kind == 0) {
      const uint8_t* src = d + run->data;
      for (uint32_t i = 0; i < n; ++i) o[i] = table[src[i]];
    } else if (run->kind == 1) {
      const P* remap = ctx.remap[run->table];
      if (remap)
        for (uint32_t i = 0; i < n; ++i) o[i] = remap[o[i]];
    } else if (ctx.tinted) {
      const uint8_t* alpha = d + run->data;
      for (uint32_t i = 0; i < n; ++i) o[i] = ctx.Tint(o[i], alpha[i]);
    }
  }
}

// RleOneToOne for a frame wholly between the clip's columns, from its runs
// decoded once (the same pixels, changed the same way).
template <class P, bool Shades>
[[gnu::noinline]] void RunsOneToOne(const ImageFrame* f, const FrameCoverage& runs, Bitmap* dst, int64_t left,
                                    int64_t top, const Clip& c, const P* table, uint32_t tint, uint64_t rows) {
  const int64_t firstRow = std::max<int64_t>(0, c.y0 - top);
  const int64_t lastRow = std::min<int64_t>(static_cast<int64_t>(runs.rows) - 1, c.y1 - top);
  // Without this, an empty clip could leave firstRow at 64 or more while lastRow is below 64, and
  // the shift by firstRow below would be undefined.
  if (firstRow > lastRow) return;
  const RunContext<P> ctx(Shades ? tint : kNoTint, Shades);
  // In locals: the pixels written could otherwise be taken to change them.
  const uint8_t* const d = static_cast<const uint8_t*>(f->pixels);
  const uint32_t* const start = runs.runStart;
  const FrameRun* const all = runs.runs;
  P* const pixels = static_cast<P*>(dst->pixels);
  const size_t pitch = dst->width;
  // left is not negative here: RleOwnSizeRows comes this way only for frames that start at or
  // after the clip's left edge, itself at least 0.
  P* const column = pixels + left;  // the frame's column 0 in target row 0
  if (lastRow < 64) {
    // Only the rows asked for, by their bits.
    uint64_t drawn = rows & (~uint64_t{0} << firstRow) & (~uint64_t{0} >> (63 - lastRow));
    // Takes the rows from the lowest bit up, clearing each bit as it goes: with firstRow 2,
    // lastRow 5 and every row asked for, the mask is 0x3C and the loop turns four times.
    while (drawn) {
      const int row = __builtin_ctzll(drawn);
      drawn &= drawn - 1;
      RunsRow<P, Shades>(all + start[row], all + start[row + 1], d, column + pitch * static_cast<size_t>(top + row),
                         table, ctx);
    }
    return;
  }
  for (int64_t row = firstRow; row <= lastRow; ++row)
    if (rows >> std::min<int64_t>(row, 63) & 1)
      RunsRow<P, Shades>(all + start[row], all + start[row + 1], d, column + pitch * static_cast<size_t>(top + row),
                         table, ctx);
}

template <class P>
void RleOwnSizeRows(const ImageFrame* f, Bitmap* dst, int x, int y, int x0, int y0, int x1, int y1, const P* table,
                    uint32_t tint, uint64_t rows) {
  if (!f || !dst || !dst->pixels || !table || !(f->flags & kBitmap8Bit) || f->encoding == kEncodingPlain ||
      BitmapIs8Bit(dst) != (sizeof(P) == 1) || f->width == 0 || f->height == 0)
    return;
  const Clip c = TargetClip(dst, 1, x0, y0, x1, y1);
  const int64_t left = x + static_cast<int64_t>(f->x), top = y + static_cast<int64_t>(f->y);
  const int64_t right = left + static_cast<int64_t>(f->width) - 1, bottom = top + static_cast<int64_t>(f->height) - 1;
  if (right < c.x0 || left > c.x1 || bottom < c.y0 || top > c.y1) return;
  // The runs are used here but not built: without an earlier ImageFrameCoverage call, with words
  // 0, or when a side is cut, the frame's bytes are decoded again under the same row mask.
  const FrameCoverage* runs = f->coverage;
  if (runs && runs->words && left >= c.x0 && right <= c.x1) {
    if (runs->remapTables || runs->tints)
      RunsOneToOne<P, true>(f, *runs, dst, left, top, c, table, tint, rows);
    else
      RunsOneToOne<P, false>(f, *runs, dst, left, top, c, table, tint, rows);
  } else
    RleOneToOne<P, true>(f, dst, left, top, c, table, tint, rows);
}
}  // namespace

// Bit k of rows asks for row k, bit 63 for row 63 and those below it. table must have the target's
// depth, which decides how it is read. ImageCheckerboard, ClipMode and MeasureMode have no effect
// here.
void ImageBlitRleOwnSize(const ImageFrame* f, Bitmap* dst, int x, int y, int x0, int y0, int x1, int y1,
                         const void* table, uint32_t tint, uint64_t rows) {
  if (!dst) return;
  if (BitmapIs8Bit(dst))
    RleOwnSizeRows<uint8_t>(f, dst, x, y, x0, y0, x1, y1, static_cast<const uint8_t*>(table), tint, rows);
  else
    RleOwnSizeRows<uint16_t>(f, dst, x, y, x0, y0, x1, y1, static_cast<const uint16_t*>(table), tint, rows);
}
void ImageBlit8Plain(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                     const uint8_t* table) {
  BlitPlain<uint8_t>(f, dst, x, y, clipFlag, x0, y0, x1, y1, table, 0);
}
void ImageBlit8Rle(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                   const uint8_t* table, uint32_t tint) {
  BlitRle<uint8_t>(f, dst, x, y, clipFlag, x0, y0, x1, y1, table, tint, 0, ImageCheckerboard != 0);
}
void ImageBlit8PlainZoom(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                         const uint8_t* table, int s) {
  BlitPlain<uint8_t>(f, dst, x, y, clipFlag, x0, y0, x1, y1, table, s);
}
void ImageBlit8RleZoom(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                       const uint8_t* table, uint32_t tint, int s) {
  BlitRle<uint8_t>(f, dst, x, y, clipFlag, x0, y0, x1, y1, table, tint, s, false);
}
void ImageBlit8RleZoomChecker(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1,
                              int y1, const uint8_t* table, uint32_t tint, int s) {
  BlitRle<uint8_t>(f, dst, x, y, clipFlag, x0, y0, x1, y1, table, tint, s, true);
}

// Bits 0 and 1 stand for the layers, and a layer must be both asked for and present in the image.
// Both entries of out are set, null where there is nothing to draw.
void ImageLayerSequences(Image* image, int level, int layerMask, ImageSequence* out[2]) {
  for (int layer = 0; layer < 2; ++layer)
    out[layer] = (layerMask >> layer & 1) && (image->layerFlags >> layer & 1) ? ImageGetSequence(image, level, layer)
                                                                              : nullptr;
  // Both layers can lead to one sequence; drawing it twice would apply its tint and remap runs
  // twice.
  if ((layerMask & 3) == 3 && out[0] && out[0] == out[1]) out[1] = nullptr;
}

void DrawImageFrame(Image* image, Bitmap* target, int x, int y, int clipFlag, int clipX0, int clipY0, int clipX1,
                    int clipY1, int colourIndex, int level, int layerMask, uint32_t tint) {
  if (!image || !target || level < 0 || level > 5) return;
  Clip c{clipX0, clipY0, clipX1, clipY1};
  if (ClipMode) {
    const Clip b{DrawBounds.x0, DrawBounds.y0, DrawBounds.x1, DrawBounds.y1};
    // In ClipMode, DrawBounds applies with or without the caller's clip: columns 0 to 99 and
    // bounds 50 to 149 leave 50 to 99. Bounds that are still empty make the next test return.
    c = clipFlag ? Clip{std::max(c.x0, b.x0), std::max(c.y0, b.y0), std::min(c.x1, b.x1), std::min(c.y1, b.y1)} : b;
    clipFlag = 1;
  }
  if (clipFlag && (c.x1 < c.x0 || c.y1 < c.y0)) return;
  const Clip draw = TargetClip(target, clipFlag, static_cast<int>(c.x0), static_cast<int>(c.y0),
                               static_cast<int>(c.x1), static_cast<int>(c.y1));
  ImageSequence* seqs[2];
  ImageLayerSequences(image, level, layerMask, seqs);
  // Nothing of the image in the layers asked for (a sprite without a shadow
  // layer in the shadow pass): no colour table needed.
  if (!seqs[0] && !seqs[1]) return;
  // Bit 2 of layerMask asks for the checkerboard. The function does not return between this and
  // the reset at its end, so the switch does not carry over to later calls.
  ImageCheckerboard = (layerMask & 4) && PixelHitDepth == 0 ? 1 : 0;
  const bool eight = BitmapIs8Bit(target);
  const void* table = MeasureMode ? nullptr : ShadeTableGetFor(image->colourTable, colourIndex, eight);

  auto draw1 = [&](const ImageFrame* f) {
    if (!f) return;
    // level is the size asked for and f->level the one the frame is stored at: 3 against 1 gives s
    // = 2, a quarter each way. Frames stored smaller than asked are not enlarged.
    const int s = level - static_cast<int>(f->level);
    if (s < 0) return;
    if (MeasureMode) {
      const int64_t left = x + (static_cast<int64_t>(f->x) >> s), top = y + (static_cast<int64_t>(f->y) >> s);
      const int64_t right = left + ((static_cast<int64_t>(f->width) - 1) >> s);
      const int64_t bottom = top + ((static_cast<int64_t>(f->height) - 1) >> s);
      DrawBoundsGrow(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
      return;
    }
    if (!table || !target->pixels) return;
    if (eight)
      DrawFrame<uint8_t>(f, target, x, y, draw, static_cast<const uint8_t*>(table), tint, s);
    else
      DrawFrame<uint16_t>(f, target, x, y, draw, static_cast<const uint16_t*>(table), tint, s);
  };

  // First frames go down for both layers before the animated ones, which are drawn over them; an
  // animation pass leaves them out.
  if (!AnimationPass)
    for (const ImageSequence* seq : seqs)
      if (seq && seq->frameCount) draw1(&seq->frames[0]);
  for (int layer = 0; layer < 2; ++layer) {
    const ImageSequence* seq = seqs[layer];
    if (!seq || seq->frameCount <= 1) continue;
    const ImageFrame* now = ImageGetFrame(image, level, layer, DrawAnimationTick);
    // Frames are compared by address, so a layer whose frame is the same at both ticks is not
    // redrawn.
    if (AnimationPass && ImageGetFrame(image, level, layer, DrawPreviousAnimationTick) == now) continue;
    draw1(now);
  }
  ImageCheckerboard = 0;
}

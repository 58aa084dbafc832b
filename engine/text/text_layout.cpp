/*
 * Breaks a text into lines inside a box and either draws or only measures them, on the same path.
 * LayoutText settles the clip and the first line's top, then RunLayout makes two passes over each
 * line: ScanLine finds where it ends and puts the styles back, and RunLine replays it with the
 * tags taking effect and the glyphs drawn. TextMeasureLines runs this path with font->measuring
 * set and takes the results from the font. The style stack, ClipMode and the static text buffers
 * are shared, so calls must not overlap on two threads.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/images/image_blit.h"
#include "engine/text/font.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_style.h"
#include "engine/video.h"
#include "platform/core/language.h"
#include "platform/core/pixel_convert.h"
#include "platform/core/text_ids.h"

namespace {

constexpr int kMeasureBoxHeight = 29999;
constexpr int kUnwrappedWidth = 99999;
constexpr int kGlyphColourTable = 16;
constexpr int kShrinkThinFont = 1;    // drawn again a pixel lower when the screen is shrunk
constexpr int kShrinkScriptFont = 7;  // drawn again a pixel to the right

// Both corners belong to the area, so one pixel has x0 == x1 and {0, 0, -1, -1} is empty. 64 bits
// keep sums such as x + w - 1 from overflowing.
struct Corners {
  int64_t x0, y0, x1, y1;
  bool Empty() const { return x1 < x0 || y1 < y0; }
};

// A break point of a line: the characters [start, end) are drawn, the next
// line starts at next, and the pen stands at width after them.
struct LineBreak {
  // A blank is dropped by next = end + 1; after a hyphen or tag both are the same.
  size_t end = 0, next = 0;
  int width = 0;
  bool valid = false;
};

struct ScannedLine {
  LineBreak at;
  bool broken = false;  // ended by the box's width, not the text
  // Kept so that RunLayout can step back to make room for the ellipsis.
  LineBreak before;     // the break point before the one taken
};

struct Layout {
  Font* font;
  Bitmap* bitmap;
  const char* text;
  size_t length;
  int x, y, w, h;
  bool draw;
  int outlineMask;
  Corners clip;  // where glyphs may land, inside the bitmap
};

// A line can overwrite stack entries by closing and opening braces, so the whole stack is kept,
// not just the depth.
struct SavedStyles {
  TextStyle entries[kTextStyleDepth];
  int32_t depth;
  SavedStyles() {
    std::memcpy(entries, TextStyles, sizeof entries);
    depth = TextStyleDepthNow;
  }
  void Restore() const {
    std::memcpy(TextStyles, entries, sizeof entries);
    TextStyleDepthNow = depth;
  }
};

const char* EllipsisText() {
  const char* e = GetText(kTextEllipsis);
  return e && *e ? e : "...";
}

int PlainWidth(const Font* font, const char* s) {
  int w = 0;
  for (; *s; ++s) w += font->advance[static_cast<uint8_t>(*s)];
  return w;
}

int LineStart(const Layout& l, size_t from, size_t end) {
  const TextStyle* s = TextStyleTop();
  int x = 0;
  return TextLineStartX(l.font, l.text + from, l.text + end, &x, l.w, s->justification, s->leftMargin,
                        s->rightMargin);
}

// Finds where the line from start ends, leaving the styles as they were.
ScannedLine ScanLine(const Layout& l, size_t start) {
  const SavedStyles saved;
  const char* t = l.text;
  const char* end = t + l.length;
  LineBreak last, before;
  auto note = [&](size_t e, size_t next, int width) {
    before = last;
    last = {e, next, width, true};
  };
  int x = LineStart(l, start, l.length);
  ScannedLine out;
  bool scanned = false;
  for (size_t pos = start;;) {
    if (pos >= l.length || t[pos] == '\n') {
      // The newline is skipped; at the text's end next equals the length, which stops RunLayout.
      out.at = {pos, pos < l.length ? pos + 1 : pos, x, true};
      break;
    }
    const char ch = t[pos];
    // A line may end after a tag: the next starts with what follows it.
    if (pos > start && (t[pos - 1] == '}' || t[pos - 1] == ']')) note(pos, pos, x);
    if (ch == '{') {
      TextStylePush();
      ++pos;
      continue;
    }
    if (ch == '}') {
      ++pos;
      TextStylePop(l.font, t + pos, end, &x, l.w);
      continue;
    }
    if (ch == '[') {
      TextApplyCode(l.font, t, end, &pos, &x, l.w, 1);
      continue;
    }
    // Noted before the width test, so a blank that itself passes the edge still ends the line
    // there.
    if (ch == ' ' && pos > start) note(pos, pos + 1, x);
    const int cw = FontCharWidth(l.font, static_cast<uint8_t>(ch));
    if (x + cw > l.w) {
      out.broken = true;
      if (last.valid) {
        // Characters 10 wide in a box of 60: "one two" overflows at the last letter, goes back to
        // the blank and gives end 3, next 4, width 30.
        out.at = last;
        out.before = before;
      } else if (scanned) {
        out.at = {pos, pos, x, true};  // a word wider than the box is cut
      } else {
        // In every case next lies past start, so RunLayout moves on even in a very narrow box.
        out.at = {pos + 1, pos + 1, x + cw, true};  // one character stays, however wide
      }
      break;
    }
    x += cw;
    scanned = true;
    ++pos;
    // Noted after the advance, so the hyphen stays on this line; one that opens the line is no
    // break point.
    if (ch == '-' && pos - 1 > start) note(pos, pos, x);
  }
  saved.Restore();
  return out;
}

void DrawGlyph(const Layout& l, const TextStyle* s, uint8_t ch, int x, int cw, int lineTop, bool underline) {
  const Font* f = l.font;
  if (ch >= 32) {
    if (Image* image = FontGlyphImage(f, ch)) {
      const int own = f->advance[ch];
      // A digit 6 wide in a cell of 10 is moved 2 pixels right.
      const int centring = s->digitMode && TextTabularChars[ch] ? std::max(0, (f->digitCellWidth - own) >> 1) : 0;
      const int gx = l.x + x + centring, gy = l.y + lineTop + f->height - 1;
      const int mask = s->outline ? 3 : 1;
      auto put = [&](int px, int py) {
        DrawImageFrame(image, l.bitmap, px, py, 1, static_cast<int>(l.clip.x0), static_cast<int>(l.clip.y0),
                       static_cast<int>(l.clip.x1), static_cast<int>(l.clip.y1), kGlyphColourTable, 0, mask,
                       s->colour);
      };
      put(gx, gy);
      // Thin strokes would vanish when the screen is shrunk.
      if (g_VideoShrink && f->number == kShrinkThinFont) put(gx, gy + 1);
      if (g_VideoShrink && f->number == kShrinkScriptFont) put(gx + 1, gy);
    }
  }
  if (!underline || cw <= 0) return;
  // With height 14, offset 2 and thickness 2 the rows are lineTop + 16 and 17. Each stroke covers
  // the full advance, so neighbours join, blanks included.
  const int uy = l.y + lineTop + f->height + f->underlineOffset;
  const int cx = static_cast<int>(l.clip.x0), cy = static_cast<int>(l.clip.y0);
  const int cW = static_cast<int>(l.clip.x1 - l.clip.x0 + 1), cH = static_cast<int>(l.clip.y1 - l.clip.y0 + 1);
  for (int i = 0; i < f->underlineThickness; ++i)
    DrawLine(l.bitmap, l.x + x, uy + i, l.x + x + cw - 1, uy + i, s->colour, 1, cx, cy, cW, cH, 0);
}

// Runs the characters [start, end) of a line: tags take effect, and glyphs
// are drawn when the layout draws.
void RunLine(const Layout& l, size_t start, size_t end, int lineTop, bool lastLine, const char* ellipsis) {
  const char* t = l.text;
  const char* stop = t + end;
  // Measures only up to this line's end, so a centred line is placed by its own text.
  int x = LineStart(l, start, end);
  for (size_t pos = start; pos < end;) {
    const char ch = t[pos];
    if (ch == '{') {
      // Not undone at the line's end: open braces and codes carry on into the next line.
      TextStylePush();
      ++pos;
    } else if (ch == '}') {
      ++pos;
      TextStylePop(l.font, t + pos, stop, &x, l.w);
    } else if (ch == '[') {
      TextApplyCode(l.font, t, stop, &pos, &x, l.w, !l.draw);
    } else {
      const int cw = FontCharWidth(l.font, static_cast<uint8_t>(ch));
      if (l.draw) {
        const TextStyle* s = TextStyleTop();
        // Underline 1 marks every line, 2 only the last.
        DrawGlyph(l, s, static_cast<uint8_t>(ch), x, cw, lineTop, s->underline == 1 || (s->underline == 2 && lastLine));
      }
      x += cw;
      ++pos;
    }
  }
  if (!ellipsis || !l.draw) return;
  const TextStyle* s = TextStyleTop();
  for (const char* e = ellipsis; *e; ++e) {
    const int cw = l.font->advance[static_cast<uint8_t>(*e)];
    DrawGlyph(l, s, static_cast<uint8_t>(*e), x, cw, lineTop, s->underline == 1 || s->underline == 2);
    x += cw;
  }
}

// Lays out every line that fits from lineTop on; returns the lines.
int RunLayout(const Layout& l, int lineTop, int* widest) {
  Font* f = l.font;
  const int step = f->height + f->lineGap;
  int lines = 0;
  *widest = 0;
  // The first line is laid out even when it is taller than the box.
  for (size_t pos = 0; pos < l.length && (lines == 0 || lineTop + f->height <= l.h);) {
    ScannedLine line = ScanLine(l, pos);
    // When the next line would not fit, a broken line ends with the ellipsis.
    const bool roomBelow = lineTop + step + f->height <= l.h;
    const char* ellipsis = nullptr;
    // Height 14 and gap 8 in a box of 50: from top 0 the next line ends at 36 and fits; from 22 it
    // would end at 58, so the second line is the last.
    if (line.broken && !roomBelow) {
      ellipsis = EllipsisText();
      const int ew = PlainWidth(f, ellipsis);
      // At width 95 of 100 an ellipsis of 12 doesn't fit, so the line goes back one break point,
      // say to 60, and becomes 72 wide.
      if (line.at.width + ew > l.w && line.before.valid) line.at = line.before;
      line.at.width += ew;
    }
    const bool lastLine = line.at.next >= l.length || !roomBelow;
    RunLine(l, pos, line.at.end, lineTop, lastLine, ellipsis);
    *widest = std::max(*widest, line.at.width);
    ++lines;
    lineTop += step;
    pos = line.at.next;
    if (ellipsis) break;
  }
  return lines;
}

}  // namespace

int LayoutText(Font* font, Bitmap* bitmap, const char* text, int x, int y, int w, int h, int colourIndex,
               int justification, int verticalAlign, int clipFlag, int clipX0, int clipY0, int clipX1, int clipY1,
               int outline) {
  if (!font || !text || w <= 0 || h <= 0 || AnimationPass) return 0;
  const bool measuring = font->measuring != 0;
  Layout l{font, bitmap, text, std::strlen(text), x, y, w, h, !measuring, outline ? 3 : 1, {0, 0, -1, -1}};
  if (!measuring) {
    if (!bitmap || !bitmap->pixels) return 0;
    Corners c{clipX0, clipY0, clipX1, clipY1};
    // With ClipMode on, the caller's clip can only narrow DrawBounds; without a clip of its own
    // DrawBounds is used whole.
    if (ClipMode) {
      const Corners b{DrawBounds.x0, DrawBounds.y0, DrawBounds.x1, DrawBounds.y1};
      c = clipFlag ? Corners{std::max(c.x0, b.x0), std::max(c.y0, b.y0), std::min(c.x1, b.x1), std::min(c.y1, b.y1)}
                   : b;
      clipFlag = 1;
    }
    const int64_t bx1 = static_cast<int64_t>(x) + w - 1, by1 = static_cast<int64_t>(y) + h - 1;
    // A box with nothing to show returns 0 lines before the style stack is touched.
    if (clipFlag && (c.Empty() || bx1 < c.x0 || by1 < c.y0 || x > c.x1 || y > c.y1)) return 0;
    if (bx1 < 0 || by1 < 0 || x >= static_cast<int64_t>(bitmap->width) || y >= static_cast<int64_t>(bitmap->height))
      return 0;
    const Corners whole{0, 0, static_cast<int64_t>(bitmap->width) - 1, static_cast<int64_t>(bitmap->height) - 1};
    l.clip = clipFlag ? Corners{std::max(c.x0, whole.x0), std::max(c.y0, whole.y0), std::min(c.x1, whole.x1),
                                std::min(c.y1, whole.y1)}
                      : whole;
    if (l.clip.Empty()) return 0;
  }

  int lineTop = 0;
  // Centring (0) and bottom (4) need the line count first. This must come before the styles are
  // set below, as the measuring run uses the same stack and overwrites it.
  if (verticalAlign == 0 || verticalAlign == 4) {
    int widest = 0;
    int n = TextMeasureLines(font, text, w, &widest);
    const int H = font->height, E = font->lineExtra, G = font->lineGap;
    auto height = [&](int lines) { return lines * (H + E) + (lines - 1) * (G - E); };
    // With H 14, E 2 and G 8 three lines take 60. A box of 50 holds (50 - 14) / 22 + 1 = 2 lines,
    // 38 high, so they start at 6 when centred and at 12 at the bottom.
    if (n > 0 && height(n) > h && H + G > 0) n = std::max(1, (h - H) / (H + G) + 1);
    const int T = n > 0 ? height(n) : 0;
    if (T < h) lineTop = verticalAlign == 0 ? (h - T) / 2 : h - T;
  }

  TextStyleDepthNow = 0;
  const int colour = colourIndex >= 0 && colourIndex < kTextColourCount ? colourIndex : 0;
  TextStyles[0] = TextStyle{justification, Rgb555ToPixel(kTextColourList[colour]), 0, 0, 0, outline, 0, 0};

  int widest = 0;
  const int lines = RunLayout(l, lineTop, &widest);
  TextStyleDepthNow = 0;
  // Widths asked outside a layout are the plain ones.
  TextStyles[0].digitMode = 0;
  if (measuring) {
    font->lastLineCount = lines;
    font->lastWidest = widest;
  } else if (!MeasureMode && g_EngineSettings && g_EngineSettings->word[kEngineSettingTextBoxOption]) {
    // Shows every text box, for laying out screens.
    DrawFrame(bitmap, x, y, w, h, 1, g_UiColours.lightBlue, 0, 0, 0, 0, 0);
  }
  return lines;
}

void DrawText(Font* font, Bitmap* bitmap, const char* text, int x, int y, int w, int h, int colourIndex,
              int justification, int verticalAlign, int clipFlag, int clipX0, int clipY0, int clipX1, int clipY1,
              int outline) {
  if (!font || !text) return;
  // Filled only when a tag is found; then at most 6015 characters remain. plain may point into it,
  // and the next call can overwrite it.
  static char buffer[kTextTagFreeBuffer];
  Font* use = font;
  const char* plain = text;
  TextSelectFont(font, &use, text, buffer, sizeof buffer, &plain);
  LayoutText(use, bitmap, plain, x, y, w, h, colourIndex, justification, verticalAlign, clipFlag, clipX0, clipY0,
             clipX1, clipY1, outline);
}

// Turns a copy of the box back by 90 degrees, draws the text on it as normal and turns it forward
// again, so the background stays under the letters.
void DrawTextRotated(Font* font, Bitmap* bitmap, const char* text, int x, int y, int w, int h, int colourIndex,
                     int justification, int verticalAlign, int clipFlag, int clipX0, int clipY0, int clipX1,
                     int clipY1, int outline, int direction) {
  if (!font || !text || !bitmap || !bitmap->pixels || w <= 0 || h <= 0 || MeasureMode || AnimationPass) return;
  Corners c = clipFlag ? Corners{clipX0, clipY0, clipX1, clipY1}
                       : Corners{DrawBounds.x0, DrawBounds.y0, DrawBounds.x1, DrawBounds.y1};
  if (!clipFlag && DrawBounds.x1 < 0) c = {0, 0, static_cast<int64_t>(bitmap->width) - 1, static_cast<int64_t>(bitmap->height) - 1};
  // Only a box wholly on the bitmap is turned.
  if (x < 0 || y < 0 || static_cast<int64_t>(x) + w > bitmap->width || static_cast<int64_t>(y) + h > bitmap->height) return;
  const Corners vis{std::max<int64_t>(c.x0, x), std::max<int64_t>(c.y0, y), std::min<int64_t>(c.x1, x + w - 1),
                    std::min<int64_t>(c.y1, y + h - 1)};
  if (vis.Empty()) return;
  const bool eight = BitmapIs8Bit(bitmap);
  const int back = direction == 1 ? 0 : 1;  // the opposite turn
  Bitmap turned{}, upright{};
  // Sides are swapped: a box 20 wide and 100 high gives a page of 100 by 20.
  BitmapCreate(&turned, kEncodingPlain, static_cast<uint32_t>(h), static_cast<uint32_t>(w), eight);
  BitmapCreate(&upright, kEncodingPlain, static_cast<uint32_t>(w), static_cast<uint32_t>(h), eight);
  BlitRotated90(bitmap, &turned, x, y, 0, 0, w, h, back);
  const uint32_t savedClip = ClipMode;
  // DrawBounds is in the target's coordinates and would cut the text on the turned copy.
  ClipMode = 0;
  DrawText(font, &turned, text, 0, 0, h, w, colourIndex, justification, verticalAlign, 1, 0, 0, h - 1, w - 1, outline);
  ClipMode = savedClip;
  BlitRotated90(&turned, &upright, 0, 0, 0, 0, h, w, direction == 1 ? 1 : 0);
  BlitRect(&upright, bitmap, static_cast<int>(vis.x0 - x), static_cast<int>(vis.y0 - y), static_cast<int>(vis.x0),
           static_cast<int>(vis.y0), static_cast<int>(vis.x1 - vis.x0 + 1), static_cast<int>(vis.y1 - vis.y0 + 1));
  // The early returns all lie before the two bitmaps are made, so this is the one place to free
  // them.
  BitmapFreePixels(&turned);
  BitmapFreePixels(&upright);
}

int TextMeasureLines(Font* font, const char* text, int width, int* widest) {
  if (!font || !text) return *widest = 0;
  const uint32_t savedClip = ClipMode;
  // Saved rather than just cleared afterwards, so a caller that set it finds it unchanged.
  const int32_t savedMeasuring = font->measuring;
  ClipMode = 0;
  font->measuring = 1;
  // LayoutText may return before it writes these, for example at width 0, so they must not keep
  // old values.
  font->lastLineCount = font->lastWidest = 0;
  // Vertical alignment 1 skips the measuring step in LayoutText, which would otherwise call back
  // here without end.
  LayoutText(font, &ScreenBitmap, text, 0, 0, width, kMeasureBoxHeight, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0, 1);
  font->measuring = savedMeasuring;
  ClipMode = savedClip;
  *widest = font->lastWidest;
  return font->lastLineCount;
}

int TextMeasureHeight(Font* font, const char* text, int width, int* widest) {
  const int lines = TextMeasureLines(font, text, width, widest);
  if (lines == 0) return 0;
  // Three lines of 14 + 2 with gap 8 give 48 + 16 = 64.
  return lines * (font->height + font->lineExtra) + (lines - 1) * font->lineGap;
}

int TextLineCount(Font* font, const char* text, int width, int* widest) {
  if (!font || !text) return *widest = 0;
  static char buffer[kTextTagFreeBuffer];
  Font* use = font;
  const char* plain = text;
  TextSelectFont(font, &use, text, buffer, sizeof buffer, &plain);
  return TextMeasureLines(use, plain, width, widest);
}

int TextHeight(Font* font, const char* text, int width, int* widest) {
  if (!font || !text) return *widest = 0;
  static char buffer[kTextTagFreeBuffer];
  Font* use = font;
  const char* plain = text;
  TextSelectFont(font, &use, text, buffer, sizeof buffer, &plain);
  // The height comes from the metrics of the font the tags chose, not those of the one passed in.
  return TextMeasureHeight(use, plain, width, widest);
}

int TextWidth(Font* font, const char* text) {
  int widest = 0;
  // So wide that ordinary lines end only at newlines; the result is the widest of them.
  TextLineCount(font, text, kUnwrappedWidth, &widest);
  return widest;
}

int MeasureTextInBox(Font* font, const char* text, int horizontal, int vertical, int x, int y, int w, int h,
                     int* outX, int* outY, int* outWidest, int* outHeight) {
  int widest = 0;
  const int height = TextHeight(font, text, w, &widest);
  *outX = horizontal == kJustifyCentre ? x + (w - widest) / 2 : horizontal == kJustifyLeft ? x : x + w - widest;
  // A text taller than the box starts at its top.
  const int spare = std::max(0, h - height);
  *outY = vertical == 0 ? y + spare / 2 : vertical == 1 ? y : y + spare;
  *outWidest = widest;
  *outHeight = std::min(height, h);
  // The full height, while *outHeight is cut to the box, so a caller can tell that the text
  // doesn't fit.
  return height;
}

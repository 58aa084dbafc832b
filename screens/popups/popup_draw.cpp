/*
 * Draws image frames and wrapped text onto ScreenBitmap and measures both, so that a caller can
 * work out a layout first and draw afterwards. A missing set, frame or font draws nothing and
 * measures 0. The text functions load their font for each call and release it before returning, so
 * no font is held between calls.
 */
#include "screens/popups/popup_draw.h"

#include <cstdio>

#include "engine/draw/bitmap.h"
#include "engine/images/image_blit.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "ui/controls/control_base.h"

void PopupDrawFrame(ImageList* set, int frame, int x, int y, int x0, int y0, int w, int h, int colourTable,
                    int level) {
  if (!set || frame < 0 || w <= 0 || h <= 0) return;
  Image* image = ImageListGet(set, static_cast<uint32_t>(frame));
  if (!image) return;
  // The clip's right and bottom edges are inclusive, hence the - 1: x0 10 with w 20 covers columns
  // 10 to 29.
  DrawImageFrame(image, &ScreenBitmap, x, y, 1, x0, y0, x0 + w - 1, y0 + h - 1, colourTable, level, 3, kNoTint);
}

// Measure at the level the frame will be drawn at, or centring and spacing come out wrong.
int PopupFrameWidth(ImageList* set, int frame, int level) {
  Image* image = set && frame >= 0 ? ImageListGet(set, static_cast<uint32_t>(frame)) : nullptr;
  return image ? ImageWidth(image, level) : 0;
}

int PopupFrameHeight(ImageList* set, int frame, int level) {
  Image* image = set && frame >= 0 ? ImageListGet(set, static_cast<uint32_t>(frame)) : nullptr;
  return image ? ImageHeight(image, level) : 0;
}

int PopupFrameCount(ImageList* set) { return set ? static_cast<int>(set->imageCount) : 0; }

int PopupDrawText(int fontNumber, const char* text, int x, int y, int w, int h, int colour, int justify) {
  if (!text || w <= 0 || h <= 0) return 0;
  // The boxes' body colour 0 and title colour 1 are white and pale yellow in
  // the text colour list: on the parchment they are drawn in its dark inks.
  if (colour == 0) colour = 3;
  else if (colour == 1) colour = 13;
  Font* font = ControlLoadFont(fontNumber);
  if (!font) return 0;
  int widest = 0;
  // The height is that of the whole wrapped text, even where the box cuts it off: 80 rows of text
  // in a box of 52 return 80.
  const int height = TextHeight(font, text, w, &widest);
  DrawText(font, &ScreenBitmap, text, x, y, w, h, colour, justify, 1, 1, x, y, x + w - 1, y + h - 1, 0);
  ResRelease(font);
  return height;
}

int PopupTextHeight(int fontNumber, const char* text, int w) {
  Font* font = ControlLoadFont(fontNumber);
  if (!font) return 0;
  int widest = 0;
  const int height = TextHeight(font, text ? text : "", w, &widest);
  ResRelease(font);
  return height;
}

int PopupTextLines(int fontNumber, const char* text, int w) {
  Font* font = ControlLoadFont(fontNumber);
  if (!font) return 0;
  int widest = 0;
  const int lines = TextLineCount(font, text ? text : "", w, &widest);
  ResRelease(font);
  return lines;
}

void PopupCapitalised(const char* in, char* out, unsigned size) {
  if (!size) return;
  std::snprintf(out, size, "%s", in ? in : "");
  // The cast to unsigned char keeps accented letters positive: 0xE9 is passed as 233 even where
  // char is signed.
  out[0] = static_cast<char>(ToUpperLatin1(static_cast<unsigned char>(out[0])));
}

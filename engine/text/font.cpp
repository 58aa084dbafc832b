/*
 * Builds fonts and answers which glyph and what advance a character has. FontCreate turns an item
 * id into a font number and a glyph set, and FontInit stores the metrics and works out the
 * advances once. FontCharWidth then reads that stored table, widened by the digit mode of the
 * current style.
 */
#include "engine/text/font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/text/font_table.h"
#include "engine/text/text_style.h"
#include "platform/core/image_list.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"

const uint16_t kTextColourList[kTextColourCount] = {0x7FFF, 0x7FF0, 0x6318, 0x0001, 0x7FF0, 0x6000, 0x7E0C,
                                                    0x39C4, 0x4A46, 0x03E0, 0x7FE0, 0x7C00, 0x14A2, 0x2D84};
uint8_t TextTabularChars[256];

namespace {

constexpr int kLanguageGerman = 1;

// Latin-1 letters with accents as the plain capital a capitals-only font draws.
int PlainLetter(int c) {
  if ((c >= 192 && c <= 197) || (c >= 224 && c <= 229)) return 'A';
  if (c == 199 || c == 231) return 'C';
  if ((c >= 200 && c <= 203) || (c >= 232 && c <= 235)) return 'E';
  if ((c >= 204 && c <= 207) || (c >= 236 && c <= 239)) return 'I';
  if (c == 209 || c == 241) return 'N';
  if ((c >= 210 && c <= 214) || (c >= 242 && c <= 246)) return 'O';
  if ((c >= 217 && c <= 220) || (c >= 249 && c <= 252)) return 'U';
  if (c == 221 || c == 253 || c == 255) return 'Y';
  return c;
}

bool ZeroWidth(int c) { return c < 32 || c == '[' || c == ']' || c == '{' || c == '}' || c == '|'; }

int GlyphWidth(const Font* font, int c) {
  if (ZeroWidth(c)) return 0;
  // A blank takes the width of "1", as glyph 0 stands for nothing to draw.
  if (c == ' ') c = '1';
  if (font->number == kScriptFont) {
    // Codes below 32 have left above, so the index runs from 0 to 223.
    int w = kScriptGlyphWidths[c - 32];
    // German texts need the wider capital T of the script font.
    if (c == 'T' && LanguageIndex == kLanguageGerman) w = 13;
    return w + font->spacing;
  }
  Image* image = FontGlyphImage(font, c);
  if (!image) return font->spacing;
  int32_t r[4] = {0, 0, 0, 0};
  ImageFrameBounds(r, image, 0);
  // A negative r[0] narrows the advance: with r[0] -2, r[2] 9 and spacing 2 it is 9.
  return r[2] + std::min(r[0], 0) + font->spacing;
}

void MarkTabular() {
  std::memset(TextTabularChars, 0, sizeof TextTabularChars);
  for (const char* p = "0123456789 ,-.$"; *p; ++p) TextTabularChars[static_cast<uint8_t>(*p)] = 1;
}

}  // namespace

Font* FontInit(Font* font, int number, ImageList* glyphs) {
  std::memset(font, 0, sizeof *font);
  font->number = number;
  MarkTabular();
  // Font 0 and unmatched ids keep zero metrics and advances, and the glyph set isn't stored.
  if (number < 1 || number >= kFontCount) return font;
  const FontMetrics& m = kFontMetrics[number];
  font->height = m.height;
  font->spacing = m.spacing;
  font->lineGap = m.lineGap;
  font->lineExtra = m.lineExtra;
  font->underlineOffset = m.underlineOffset;
  font->underlineThickness = m.underlineThickness;
  font->capitalsOnly = m.capitalsOnly;
  font->glyphs = glyphs;
  // Needs glyphs, spacing and capitalsOnly set above, since GlyphWidth relies on them. The
  // language is read here too, so a later change of it leaves the advances as they are. The two
  // widths below build on this table.
  for (int c = 0; c < 256; ++c) font->advance[c] = static_cast<uint8_t>(std::clamp(GlyphWidth(font, c), 0, 255));
  font->ellipsisWidth = 3 * font->advance[static_cast<uint8_t>('.')];
  for (const char* p = "0123456789.$-, "; *p; ++p)
    font->digitCellWidth = std::max<int32_t>(font->digitCellWidth, font->advance[static_cast<uint8_t>(*p)]);
  return font;
}

Font* FontCreate(Font* font, uint32_t itemId) {
  int number = -1;
  for (int n = 0; n <= 10; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "font%d.dat", n);
    if (PackHashName(name) == itemId || PackHashNameAlt(name) == itemId) {
      number = n;
      break;
    }
  }
  ImageList* glyphs = nullptr;
  if (number >= 1 && number < kFontCount) glyphs = ResLoadImage(kFontMetrics[number].glyphSet);
  return FontInit(font, number, glyphs);
}

void FontDestroy(Font* font, int flags) {
  ResRelease(font->glyphs);
  font->glyphs = nullptr;
  // Only for a font made with new.
  if (flags & 1) delete font;
}

int FontGlyphIndex(const Font* font, int character) {
  int c = character & 0xFF;
  // For example, 233 becomes "E" (69), which is glyph 37.
  if (font->capitalsOnly) c = ToUpperLatin1(PlainLetter(c));
  const int g = c - 32;
  if (g < 0 || !font->glyphs || static_cast<uint32_t>(g) >= font->glyphs->imageCount) return 0;
  return g;
}

Image* FontGlyphImage(const Font* font, int character) {
  const int g = FontGlyphIndex(font, character);
  return g ? ImageListGet(font->glyphs, static_cast<uint32_t>(g)) : nullptr;
}

int FontCharWidth(const Font* font, int character) {
  const uint8_t c = static_cast<uint8_t>(character);
  const int w = font->advance[c];
  // A "1" 5 wide in a cell of 9 advances 9, so columns of figures line up.
  return TextStyleTop()->digitMode && TextTabularChars[c] ? std::max(w, font->digitCellWidth) : w;
}

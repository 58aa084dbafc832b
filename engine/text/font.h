// Fonts 0-10, each the pack item "font<n>.dat" (the name only picks the
// number: metrics come from the font table, glyphs from the font's image set,
// glyph g drawing character g + 32). Shared through the resource cache.
#pragma once
#include <cstdint>

struct Image;
struct ImageList;

struct Font {
  int32_t number;             // n of "font<n>.dat", -1 when the id matches none
  int32_t lineExtra;          // pixels added to the glyph height for a line
  int32_t height;             // glyph height
  int32_t spacing;            // added to every glyph's width
  int32_t lineGap;            // between one line's glyph box and the next
  int32_t ellipsisWidth;      // 3 x the width of "."
  int32_t underlineOffset;    // below the glyph box
  int32_t underlineThickness; // in lines
  int32_t measuring;          // set while TextMeasureLines runs
  int32_t lastLineCount;      // lines of the last measure
  int32_t lastWidest;         // widest line of the last measure
  int32_t digitCellWidth;     // widest of "0123456789.$-, "
  int32_t capitalsOnly;
  ImageList* glyphs;          // held through the resource cache (or by the caller of FontInit)
  uint8_t advance[256];       // each character's width outside digit mode
};

// The built-in text colours (RGB555) that DrawText's colour index and "[C"
// codes pick.
constexpr int kTextColourCount = 14;
extern const uint16_t kTextColourList[kTextColourCount];
// Characters that digit mode sets in cells of the digit cell width.
extern uint8_t TextTabularChars[256];

// Finds which font name has the item id, sets the metrics and loads the glyph set.
Font* FontCreate(Font* font, uint32_t itemId);
// Sets font number n up over a glyph set the caller provides (may be null):
// the metrics, the advance widths, the digit cell and ellipsis widths.
Font* FontInit(Font* font, int number, ImageList* glyphs);
// Releases the glyph set (when FontCreate loaded it); flags bit 0 also deletes the object.
void FontDestroy(Font* font, int flags);

// The glyph drawn for a character (0: nothing).
int FontGlyphIndex(const Font* font, int character);
// The glyph's image, or null when the character draws nothing.
Image* FontGlyphImage(const Font* font, int character);
// The advance of a character, raised to the digit cell in the current
// style's digit mode.
int FontCharWidth(const Font* font, int character);

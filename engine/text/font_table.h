// The metrics and glyph sets of fonts 1-10 (font 0 has none), and the width
// table the script font (7) takes its advances from. Shared by the font
// loader and the data generator, which draws the glyph sets to fit them.
#pragma once
#include <cstdint>

constexpr int kFontCount = 11;
constexpr int kFontGlyphCount = 224;  // characters 32-255
constexpr int kScriptFont = 7;

struct FontMetrics {
  const char* glyphSet;  // image set of the glyphs, glyph g = character g + 32
  uint8_t height;
  uint8_t spacing;       // added to every glyph's width
  uint8_t lineGap;       // between one line's glyph box and the next
  uint8_t lineExtra;     // added to the glyph height for a line
  uint8_t underlineOffset;
  uint8_t underlineThickness;
  uint8_t capitalsOnly;
};

inline constexpr FontMetrics kFontMetrics[kFontCount] = {
    {nullptr, 0, 0, 0, 0, 0, 0, 0},       {"copp6.imb", 6, 1, 4, 1, 1, 1, 0},
    {"copp8.imb", 8, 2, 5, 2, 1, 1, 0},   {"copp14.imb", 14, 3, 8, 2, 2, 2, 0},
    {"copp24.imb", 24, 4, 11, 2, 2, 3, 0}, {"copp10.imb", 10, 2, 6, 2, 1, 1, 0},
    {"copp12.imb", 12, 2, 7, 2, 1, 1, 0}, {"scri11.imb", 11, 1, 8, 0, 1, 1, 0},
    {"fran13.imb", 13, 2, 8, 2, 1, 1, 0}, {"haet46.imb", 46, 3, 15, 0, 3, 4, 1},
    {"htra46.imb", 46, 3, 15, 0, 3, 4, 1},
};

// The script font's advance widths (before spacing) by glyph; German text
// makes glyph 52 ("T") 13 wide.
inline constexpr uint8_t kScriptGlyphWidths[kFontGlyphCount] = {
    // glyphs 0-31
    0, 3, 4, 9, 6, 10, 11, 2, 2, 7, 6, 8, 3, 5, 3, 7, 8, 4, 7, 6, 7, 7, 7, 5, 7, 7, 4, 4, 8, 9, 8, 7,
    // glyphs 32-63
    12, 9, 11, 9, 13, 11, 9, 10, 11, 6, 8, 9, 10, 15, 12, 10, 11, 10, 10, 9, 9, 13, 11, 16, 8, 9, 10, 4, 5, 6, 6, 10,
    // glyphs 64-95
    2, 8, 7, 7, 8, 6, 6, 8, 7, 4, 4, 8, 4, 10, 8, 7, 8, 7, 6, 7, 5, 8, 9, 13, 9, 7, 8, 4, 2, 5, 9, 1,
    // glyphs 96-127
    0, 0, 2, 0, 5, 13, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0, 0, 3, 3, 5, 5, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0,
    // glyphs 128-159
    0, 4, 0, 9, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7,
    // glyphs 160-191
    12, 12, 12, 0, 12, 0, 0, 9, 11, 11, 11, 11, 7, 7, 7, 7, 0, 12, 11, 11, 11, 0, 11, 0, 0, 13, 13, 13, 13, 0, 0, 10,
    // glyphs 192-223
    7, 7, 7, 0, 7, 0, 0, 6, 6, 6, 6, 6, 5, 5, 5, 5, 0, 8, 6, 6, 6, 0, 6, 0, 0, 8, 8, 8, 8, 0, 0, 0};

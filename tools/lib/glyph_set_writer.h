// Writes the glyph sets of the fonts: image sets whose image g is the glyph
// of character g + 32.
//
// Each glyph is one still image with two layers of run-length frames drawn
// for level 0. Layer 0 holds the ink as tint runs of alpha 0, so the text's
// style colour paints it; layer 1 holds a one-pixel outline around the ink
// as a literal run of colour index kGlyphOutlineIndex. The frames sit with
// their top row at -(height - 1), so the bottom row is the pen's row; layer
// 0 starts at x 0 and is exactly as wide as the glyph's advance, layer 1
// one pixel further to the left, right and bottom, and to the top only when
// ink touches the glyph's top row (the game's glyphs leave that row clear,
// so a line's outline stays within the line).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"
#include "tools/lib/pixel_font.h"

constexpr uint8_t kGlyphOutlineIndex = 1;

// The image of one glyph (an empty mask gives empty frames).
ImbImage GlyphImage(const GlyphMask& glyph, uint32_t palette);
// The whole glyph set.
std::string GlyphSetEncode(const std::vector<GlyphMask>& glyphs, uint32_t palette);

// The masks of the game's glyph set for characters 32-255 at a height.
// widths, when given, forces glyph i to widths[i] columns (the script
// font's width table); capitalsOnly draws lower-case letters as capitals.
std::vector<GlyphMask> GlyphSetMasks(int height, const std::vector<int>& widths, bool capitalsOnly, int slant,
                                     bool bold);

// The project's own pixel font: Latin-1 characters 32-255 drawn on a cell of
// 9 rows (7 above the base line, 2 below), up to 5 columns wide, and its
// scaled forms at the heights of the game's glyph sets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kPixelFontRows = 9;
constexpr int kPixelFontBaseRows = 7;
// The fewest rows a capital keeps its strokes apart in (E's three bars).
constexpr int kPixelFontMinCapitalRows = 5;

// A character's ink: width x height, 1 = ink.
struct GlyphMask {
  int width = 0, height = 0;
  std::vector<uint8_t> bits;
  uint8_t at(int x, int y) const { return bits[static_cast<size_t>(y) * width + x]; }
};

// The design cell of a Latin-1 character (characters without a drawing of
// their own borrow the nearest one; a control character is empty).
GlyphMask PixelFontCell(uint8_t ch);

// The character scaled to a glyph of the given height (the cell's base line
// on row height - 1 - descent; row 0 left clear for the outline when the
// rows above the base line still number kPixelFontMinCapitalRows after it,
// as at heights of 8 and more): width follows the height, or is forced to
// width when width >= 0 (0 gives an empty glyph); slant shears the rows to
// the right by one column every slant rows from the bottom up (0 = none);
// bold thickens strokes by one column.
GlyphMask PixelFontGlyph(uint8_t ch, int height, int width, int slant, bool bold);

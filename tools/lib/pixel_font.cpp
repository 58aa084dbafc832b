/*
 * Turns Latin-1 codes into ink masks. A drawing text, or a base letter with an accent laid over
 * it, becomes a 5 x 9 cell in FullCell; PixelFontCell trims its blank sides, and PixelFontGlyph
 * scales the trimmed cell, splitting it at the base line, resizing rows before columns, then
 * shearing and thickening while it writes the result. Masks hold one byte a pixel, row by row from
 * the top. The tables are constant and no state is kept between calls, so glyphs can be made in
 * any order.
 */
#include "tools/lib/pixel_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Rows of a drawing, separated by blanks; '#' is ink. Rows 0-6 stand above
// the base line, 7-8 below it; missing rows are empty.
struct Drawing {
  uint8_t ch;
  const char* rows;
};

// The order of entries does not matter, as DrawingOf searches from the front and takes the first
// match. Rows are counted by the blanks between them, so an empty row above ink needs its five
// dots, as in '_', whose bar is the eighth row and so falls below the base line.
const Drawing kDrawings[] = {
    {'!', "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#.."},
    {'"', ".#.#. .#.#. .#.#."},
    {'#', ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#."},
    {'$', "..#.. .#### #.#.. .###. ..#.# ####. ..#.."},
    {'%', "##... ##..# ...#. ..#.. .#... #..## ...##"},
    {'&', ".##.. #..#. #.#.. .#... #.#.# #..#. .##.#"},
    {'\'', "..#.. ..#.. .#..."},
    {'(', "...#. ..#.. .#... .#... .#... ..#.. ...#."},
    {')', ".#... ..#.. ...#. ...#. ...#. ..#.. .#..."},
    {'*', "..... ..#.. #.#.# .###. #.#.# ..#.. ....."},
    {'+', "..... ..#.. ..#.. ##### ..#.. ..#.. ....."},
    {',', "..... ..... ..... ..... ..... .##.. .##.. ..#.. .#..."},
    {'-', "..... ..... ..... ##### ..... ..... ....."},
    {'.', "..... ..... ..... ..... ..... .##.. .##.."},
    {'/', "..... ....# ...#. ..#.. .#... #.... ....."},
    {'0', ".###. #...# #..## #.#.# ##..# #...# .###."},
    {'1', "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###."},
    {'2', ".###. #...# ....# ...#. ..#.. .#... #####"},
    {'3', "##### ...#. ..#.. ...#. ....# #...# .###."},
    {'4', "...#. ..##. .#.#. #..#. ##### ...#. ...#."},
    {'5', "##### #.... ####. ....# ....# ....# ####."},
    {'6', "..##. .#... #.... ####. #...# #...# .###."},
    {'7', "##### ....# ...#. ..#.. .#... .#... .#..."},
    {'8', ".###. #...# #...# .###. #...# #...# .###."},
    {'9', ".###. #...# #...# .#### ....# ...#. .##.."},
    {':', "..... .##.. .##.. ..... .##.. .##.. ....."},
    {';', "..... .##.. .##.. ..... .##.. .##.. ..#.. .#..."},
    {'<', "...#. ..#.. .#... #.... .#... ..#.. ...#."},
    {'=', "..... ..... ##### ..... ##### ..... ....."},
    {'>', ".#... ..#.. ...#. ....# ...#. ..#.. .#..."},
    {'?', ".###. #...# ....# ...#. ..#.. ..... ..#.."},
    {'@', ".###. #...# ....# .##.# #.#.# #.#.# .###."},
    {'A', ".###. #...# #...# ##### #...# #...# #...#"},
    {'B', "####. #...# #...# ####. #...# #...# ####."},
    {'C', ".###. #...# #.... #.... #.... #...# .###."},
    {'D', "###.. #..#. #...# #...# #...# #..#. ###.."},
    {'E', "##### #.... #.... ####. #.... #.... #####"},
    {'F', "##### #.... #.... ####. #.... #.... #...."},
    {'G', ".###. #...# #.... #.### #...# #...# .####"},
    {'H', "#...# #...# #...# ##### #...# #...# #...#"},
    {'I', ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###."},
    {'J', "..### ...#. ...#. ...#. ...#. #..#. .##.."},
    {'K', "#...# #..#. #.#.. ##... #.#.. #..#. #...#"},
    {'L', "#.... #.... #.... #.... #.... #.... #####"},
    {'M', "#...# ##.## #.#.# #.#.# #...# #...# #...#"},
    {'N', "#...# #...# ##..# #.#.# #..## #...# #...#"},
    {'O', ".###. #...# #...# #...# #...# #...# .###."},
    {'P', "####. #...# #...# ####. #.... #.... #...."},
    {'Q', ".###. #...# #...# #...# #.#.# #..#. .##.#"},
    {'R', "####. #...# #...# ####. #.#.. #..#. #...#"},
    {'S', ".#### #.... #.... .###. ....# ....# ####."},
    {'T', "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.."},
    {'U', "#...# #...# #...# #...# #...# #...# .###."},
    {'V', "#...# #...# #...# #...# #...# .#.#. ..#.."},
    {'W', "#...# #...# #...# #.#.# #.#.# #.#.# .#.#."},
    {'X', "#...# #...# .#.#. ..#.. .#.#. #...# #...#"},
    {'Y', "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.."},
    {'Z', "##### ....# ...#. ..#.. .#... #.... #####"},
    {'[', ".###. .#... .#... .#... .#... .#... .###."},
    {'\\', "..... #.... .#... ..#.. ...#. ....# ....."},
    {']', ".###. ...#. ...#. ...#. ...#. ...#. .###."},
    {'^', "..#.. .#.#. #...#"},
    {'_', "..... ..... ..... ..... ..... ..... ..... #####"},
    {'`', ".#... ..#.."},
    {'a', "..... ..... .###. ....# .#### #...# .####"},
    {'b', "#.... #.... #.##. ##..# #...# #...# ####."},
    {'c', "..... ..... .###. #.... #.... #...# .###."},
    {'d', "....# ....# .##.# #..## #...# #...# .####"},
    {'e', "..... ..... .###. #...# ##### #.... .###."},
    {'f', "..##. .#..# .#... ###.. .#... .#... .#..."},
    {'g', "..... ..... .#### #...# #...# .#### ....# ....# .###."},
    {'h', "#.... #.... #.##. ##..# #...# #...# #...#"},
    {'i', "..#.. ..... .##.. ..#.. ..#.. ..#.. .###."},
    {'j', "...#. ..... ..##. ...#. ...#. ...#. ...#. #..#. .##.."},
    {'k', "#.... #.... #..#. #.#.. ##... #.#.. #..#."},
    {'l', ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###."},
    {'m', "..... ..... ##.#. #.#.# #.#.# #...# #...#"},
    {'n', "..... ..... #.##. ##..# #...# #...# #...#"},
    {'o', "..... ..... .###. #...# #...# #...# .###."},
    {'p', "..... ..... ####. #...# #...# ####. #.... #.... #...."},
    {'q', "..... ..... .#### #...# #...# .#### ....# ....# ....#"},
    {'r', "..... ..... #.##. ##..# #.... #.... #...."},
    {'s', "..... ..... .###. #.... .###. ....# ####."},
    {'t', ".#... .#... ###.. .#... .#... .#..# ..##."},
    {'u', "..... ..... #...# #...# #...# #..## .##.#"},
    {'v', "..... ..... #...# #...# #...# .#.#. ..#.."},
    {'w', "..... ..... #...# #...# #.#.# #.#.# .#.#."},
    {'x', "..... ..... #...# .#.#. ..#.. .#.#. #...#"},
    {'y', "..... ..... #...# #...# #...# .#### ....# #...# .###."},
    {'z', "..... ..... ##### ...#. ..#.. .#... #####"},
    {'{', "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#."},
    {'|', "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#.."},
    {'}', ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#..."},
    {'~', "..... ..... .#... #.#.# ...#."},
    {161, "..#.. ..... ..#.. ..#.. ..#.. ..#.. ..#.."},
    {162, "..#.. .###. #.#.. #.#.. #.#.. .###. ..#.."},
    {163, "..##. .#..# .#... ###.. .#... .#... #####"},
    {164, "..... #...# .###. .#.#. .###. #...# ....."},
    {165, "#...# .#.#. ##### ..#.. ##### ..#.. ..#.."},
    {166, "..#.. ..#.. ..#.. ..... ..#.. ..#.. ..#.."},
    {167, ".###. #.... .##.. .#.#. ..##. ....# .###."},
    {168, ".#.#."},
    {169, ".###. #...# #.### #.#.. #.### #...# .###."},
    {170, ".##.. ...#. .###. .#.#. .###."},
    {171, "..... ..#.# .#.#. #.#.. .#.#. ..#.# ....."},
    {172, "..... ..... ##### ....# ....# ..... ....."},
    {174, ".###. #...# ###.# ##..# #.#.# #...# .###."},
    {175, "#####"},
    {176, ".##.. #..#. #..#. .##.."},
    {177, "..#.. ..#.. ##### ..#.. ..#.. ..... #####"},
    {178, "##... ..#.. .#... ###.."},
    {179, "###.. .##.. ..#.. ###.."},
    {180, "...#. ..#.."},
    {181, "..... ..... #...# #...# #...# ##..# #.##. #.... #...."},
    {182, ".#### ###.# ###.# .##.# ..#.# ..#.# ..#.#"},
    {183, "..... ..... ..... .##.. .##.. ..... ....."},
    {184, "..... ..... ..... ..... ..... ..... ..... ..#.. .#..."},
    {185, ".#... ##... .#... ###.."},
    {186, ".##.. #..#. .##.. ..... ####."},
    {187, "..... #.#.. .#.#. ..#.# .#.#. #.#.. ....."},
    {188, "#.... #...# #..#. ..#.. .#..# #..## ...##"},
    {189, "#.... #...# #..#. ..#.. .#.#. #...# ...##"},
    {190, "##... .#..# ##.#. ..#.. .#..# #..## ...##"},
    {191, "..#.. ..... ..#.. .#... #.... #...# .###."},
    {198, ".#### #.#.. #.#.. ####. #.#.. #.#.. #.###"},
    {208, "###.. #..#. #...# ###.# #...# #..#. ###.."},
    {215, "..... #...# .#.#. ..#.. .#.#. #...# ....."},
    {216, ".#### #..## #.#.# #.#.# #.#.# ##..# ####."},
    {222, "#.... ####. #...# #...# ####. #.... #...."},
    {223, ".##.. #..#. #..#. #.#.. #..#. #...# #.##."},
    {230, "..... ..... ##.#. ..#.# .#### #.#.. .#.##"},
    {240, ".#.#. ..#.. .#.#. ....# .#### #...# .###."},
    {247, "..... ..#.. ..... ##### ..... ..#.. ....."},
    {248, "..... ..... .###. #..## #.#.# ##..# .###."},
    {254, "..... #.... ####. #...# #...# ####. #.... #.... #...."},
};

// Accents drawn in rows 0-1 over a letter.
enum Accent { kNone, kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCedilla };
// Indexed by Accent, so the order must follow the enum. The cedilla goes below the letter and is
// drawn in FullCell instead.
const char* const kAccentRows[] = {"", ".#... ..#..", "...#. ..#..", "..#.. .#.#.",
                                   ".#.#. #.#..", ".#.#. .....", ".###. .#.#.", ""};

// Latin-1 letters 192-255 as base letter and accent.
struct Composed {
  uint8_t ch;
  char base;
  Accent accent;
};
// Each base letter needs its own entry in kDrawings, since FullCell passes the drawing it finds
// straight to CellOf, which reads through the pointer.
const Composed kComposed[] = {
    {192, 'A', kGrave},  {193, 'A', kAcute},     {194, 'A', kCircumflex}, {195, 'A', kTilde},
    {196, 'A', kDiaeresis}, {197, 'A', kRing},   {199, 'C', kCedilla},    {200, 'E', kGrave},
    {201, 'E', kAcute},  {202, 'E', kCircumflex}, {203, 'E', kDiaeresis}, {204, 'I', kGrave},
    {205, 'I', kAcute},  {206, 'I', kCircumflex}, {207, 'I', kDiaeresis}, {209, 'N', kTilde},
    {210, 'O', kGrave},  {211, 'O', kAcute},     {212, 'O', kCircumflex}, {213, 'O', kTilde},
    {214, 'O', kDiaeresis}, {217, 'U', kGrave},  {218, 'U', kAcute},      {219, 'U', kCircumflex},
    {220, 'U', kDiaeresis}, {221, 'Y', kAcute},  {224, 'a', kGrave},      {225, 'a', kAcute},
    {226, 'a', kCircumflex}, {227, 'a', kTilde}, {228, 'a', kDiaeresis},  {229, 'a', kRing},
    {231, 'c', kCedilla}, {232, 'e', kGrave},    {233, 'e', kAcute},      {234, 'e', kCircumflex},
    {235, 'e', kDiaeresis}, {236, 'i', kGrave},  {237, 'i', kAcute},      {238, 'i', kCircumflex},
    {239, 'i', kDiaeresis}, {241, 'n', kTilde},  {242, 'o', kGrave},      {243, 'o', kAcute},
    {244, 'o', kCircumflex}, {245, 'o', kTilde}, {246, 'o', kDiaeresis},  {249, 'u', kGrave},
    {250, 'u', kAcute},  {251, 'u', kCircumflex}, {252, 'u', kDiaeresis}, {253, 'y', kAcute},
    {255, 'y', kDiaeresis},
};

// A full 5 x 9 cell of a drawing's rows.
GlyphMask CellOf(const char* rows) {
  GlyphMask m;
  m.width = 5;
  m.height = kPixelFontRows;
  m.bits.assign(5 * kPixelFontRows, 0);
  int x = 0, y = 0;
  for (const char* p = rows; *p && y < kPixelFontRows; ++p) {
    if (*p == ' ') {
      ++y;
      x = 0;
      continue;
    }
    if (x < 5 && *p == '#') m.bits[static_cast<size_t>(y) * 5 + x] = 1;
    ++x;
  }
  return m;
}

const char* DrawingOf(uint8_t ch) {
  for (const Drawing& d : kDrawings)
    if (d.ch == ch) return d.rows;
  return nullptr;
}

// Looks for a drawing first, then for a composed letter, and last for the soft hyphen (173), which
// shares the drawing of '-'.
GlyphMask FullCell(uint8_t ch) {
  if (const char* rows = DrawingOf(ch)) return CellOf(rows);
  for (const Composed& c : kComposed) {
    if (c.ch != ch) continue;
    GlyphMask base = CellOf(DrawingOf(static_cast<uint8_t>(c.base)));
    GlyphMask out = base;
    if (c.accent == kCedilla) {
      // The mark goes into bits 35-44, rows 7 and 8 at five columns a row. 'C' and 'c' leave these
      // clear, so the letter itself needs no squeezing.
      GlyphMask mark = CellOf("..... ..... ..... ..... ..... ..... ..... ..#.. .##..");
      for (int i = 35; i < 45; ++i) out.bits[i] = mark.bits[i];
      return out;
    }
    // Capitals fill rows 0-6 and have to shrink to five rows to free rows 0-1. The small letters
    // used here start at row 2, apart from the dot of 'i', which the accent replaces.
    const bool capital = c.base >= 'A' && c.base <= 'Z';
    if (capital) {
      // The capital keeps rows 0, 2, 3, 4 and 6, moved down to rows 2-6.
      static const int kKeep[5] = {0, 2, 3, 4, 6};
      // Reads base while writing out, so a row already moved is not read again. For 'E' the kept
      // rows 0, 3 and 6 are its bars and land on rows 2, 4 and 6.
      for (int r = 0; r < 5; ++r)
        for (int x = 0; x < 5; ++x) out.bits[static_cast<size_t>(r + 2) * 5 + x] = base.at(x, kKeep[r]);
    }
    GlyphMask accent = CellOf(kAccentRows[c.accent]);
    // Copies all ten pixels of rows 0-1, clear ones too, so whatever the letter had there is
    // wiped.
    for (int i = 0; i < 10; ++i) out.bits[i] = accent.bits[i];
    return out;
  }
  if (ch == 173) return CellOf(DrawingOf('-'));
  return GlyphMask{5, kPixelFontRows, std::vector<uint8_t>(5 * kPixelFontRows, 0)};
}

}  // namespace

// Gives the character at design size, still nine rows high so that the base line stays put. '1'
// has ink in columns 1-3 and comes out three wide, '!' only one.
GlyphMask PixelFontCell(uint8_t ch) {
  if (ch < 33 || ch == 127 || (ch >= 128 && ch <= 160)) {
    // Blanks and control characters: an empty cell three columns wide.
    return GlyphMask{3, kPixelFontRows, std::vector<uint8_t>(3 * kPixelFontRows, 0)};
  }
  GlyphMask full = FullCell(ch);
  // Proportional: empty columns at both sides are dropped.
  int x0 = 0, x1 = 4;
  auto empty = [&](int x) {
    for (int y = 0; y < kPixelFontRows; ++y)
      if (full.at(x, y)) return false;
    return true;
  };
  while (x0 < 4 && empty(x0)) ++x0;
  while (x1 > x0 && empty(x1)) --x1;
  GlyphMask m;
  // The scans stop before x0 passes x1, so at least one column is left even for a cell without
  // ink.
  m.width = x1 - x0 + 1;
  m.height = kPixelFontRows;
  for (int y = 0; y < kPixelFontRows; ++y)
    for (int x = x0; x <= x1; ++x) m.bits.push_back(full.at(x, y));
  return m;
}

namespace {

using Lines = std::vector<std::vector<uint8_t>>;

// Resizes a list of pixel lines to n lines. Growing repeats the nearest
// line; shrinking merges (ORs) the two neighbours that differ least, again
// and again, so repeated stems and blank gaps go first and every stroke,
// dot and gap that can stay does (a plain resample drops one-pixel stems).
Lines ResizeLines(const Lines& in, int n) {
  const int m = static_cast<int>(in.size());
  // Zero wanted lines give an empty list; with no input lines to copy, n lines without pixels come
  // back.
  if (m == 0 || n <= 0) return Lines(static_cast<size_t>(std::max(n, 0)));
  if (n >= m) {
    Lines out;
    for (int i = 0; i < n; ++i) out.push_back(in[static_cast<size_t>(std::min(m - 1, (2 * i + 1) * m / (2 * n)))]);
    return out;
  }
  Lines out = in;
  auto blank = [](const std::vector<uint8_t>& l) {
    for (uint8_t b : l)
      if (b) return false;
    return true;
  };
  while (static_cast<int>(out.size()) > n) {
    size_t best = 0;
    int bestCost = -1;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
      int cost = 0;
      for (size_t k = 0; k < out[i].size(); ++k) cost += out[i][k] != out[i + 1][k];
      // Between equal differences, folding a blank line keeps shapes open.
      cost = 2 * cost + (blank(out[i]) || blank(out[i + 1]) ? 0 : 1);
      // The strict comparison keeps the first of equal pairs, so ties go to the topmost or
      // leftmost lines.
      if (bestCost < 0 || cost < bestCost) bestCost = cost, best = i;
    }
    // The line after best is folded in before it is erased; the other way round its ink would be
    // lost.
    for (size_t k = 0; k < out[best].size(); ++k) out[best][k] |= out[best + 1][k];
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(best) + 1);
  }
  return out;
}

// Swaps rows and columns so that ResizeLines, which works on whole lines, can also change the
// width. The rows must be equally long, as the first one sets the size.
Lines Transposed(const Lines& in) {
  Lines out;
  if (in.empty()) return out;
  out.assign(in[0].size(), std::vector<uint8_t>(in.size()));
  for (size_t y = 0; y < in.size(); ++y)
    for (size_t x = 0; x < in[y].size(); ++x) out[x][y] = in[y][x];
  return out;
}

}  // namespace

GlyphMask PixelFontGlyph(uint8_t ch, int height, int width, int slant, bool bold) {
  const GlyphMask cell = PixelFontCell(ch);
  GlyphMask g;
  g.height = height;
  // The result has no bits at all, so at() must not be called on it; its height still holds what
  // was asked for.
  if (width == 0 || height <= 0) {
    g.width = 0;
    return g;
  }
  // The top row moves furthest: height 13 and slant 4 give (13 - 1) / 4 = 3 extra columns, the
  // shift that the write loop reaches at y = 0.
  const int shear = slant > 0 ? (height - 1) / slant : 0;
  // Rounded up: 5 columns at height 14 are 70 / 9 = 7.8, so 8.
  int natural = static_cast<int>(std::ceil(cell.width * height / static_cast<double>(kPixelFontRows)));
  // Narrow glyphs (1, i, l, I) keep three columns: at two their stem and
  // serifs read as an L.
  natural = std::max(natural, std::min(cell.width, 3));
  if (natural < 1) natural = 1;
  g.width = width > 0 ? width : natural + shear + (bold ? 1 : 0);
  // A forced width takes the shear and the bold column out of the body: width 12 with shear 3 and
  // bold leaves 8.
  int body = g.width - shear - (bold ? 1 : 0);
  if (body < 1) body = 1;
  // The rows above the base line and the descent scale apart, so every
  // glyph of a font keeps one base line. The top row stays clear, so the
  // outline drawn one row above the ink lies within the line, where a box
  // clipped to its own top keeps it; a font too small to spare the row
  // (its capitals would merge an E's bars) keeps it for ink.
  int above = (kPixelFontBaseRows * height * 2 + kPixelFontRows) / (2 * kPixelFontRows);
  if (above < 1) above = 1;
  if (above > height) above = height;
  // Height 8 has above = 121 / 18 = 6, so one row is cleared and five hold ink. Height 7 has above
  // = 107 / 18 = 5; clearing one would leave four, so all five keep ink.
  const int clear = above - 1 >= kPixelFontMinCapitalRows ? 1 : 0;
  const int inkAbove = above - clear;
  // What is left goes to the descent, so the three parts add up to height: 1, 5 and 2 for height
  // 8.
  const int inkBelow = height - clear - inkAbove;
  Lines top, bottom;
  for (int y = 0; y < kPixelFontRows; ++y) {
    // Cuts the cell's flat bits into rows, which go to top or bottom so that no merge can cross
    // the base line.
    std::vector<uint8_t> row(cell.bits.begin() + static_cast<std::ptrdiff_t>(y) * cell.width,
                             cell.bits.begin() + static_cast<std::ptrdiff_t>(y + 1) * cell.width);
    (y < kPixelFontBaseRows ? top : bottom).push_back(row);
  }
  Lines rows(static_cast<size_t>(clear), std::vector<uint8_t>(static_cast<size_t>(cell.width), 0));
  const Lines high = ResizeLines(top, inkAbove);
  const Lines low = ResizeLines(bottom, inkBelow);
  rows.insert(rows.end(), high.begin(), high.end());
  rows.insert(rows.end(), low.begin(), low.end());
  // Columns are resized last, on rows already at their final count, so the merge costs compare the
  // strokes that will be seen.
  const Lines cols = ResizeLines(Transposed(rows), body);  // cols[x][y]
  g.bits.assign(static_cast<size_t>(g.width) * height, 0);
  for (int y = 0; y < height; ++y) {
    // Integer division moves the rows in steps: at height 13 and slant 4 the lowest four rows
    // stay, the next four move one column, and the top row moves three.
    const int shift = slant > 0 ? (height - 1 - y) / slant : 0;
    for (int x = 0; x < body; ++x) {
      if (!cols[static_cast<size_t>(x)][static_cast<size_t>(y)]) continue;
      const int tx = x + shift;
      // The width tests clip ink that shear or bold pushes past a narrow forced width; without
      // them it would land in the next row, or past the end on the last one.
      if (tx < g.width) g.bits[static_cast<size_t>(y) * g.width + tx] = 1;
      if (bold && tx + 1 < g.width) g.bits[static_cast<size_t>(y) * g.width + tx + 1] = 1;
    }
  }
  return g;
}

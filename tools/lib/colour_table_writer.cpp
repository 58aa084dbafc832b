/*
 * Derives shaded colour tables from a list of base colours and encodes them, and flat colour
 * lists, as file bytes. Base colours pass through ColourTableRows, which works out 35 rows and
 * moves them off the two reserved values, then ColourTableEncode, which lays out count, map and
 * rows. The functions share no state and can be called in any order.
 */
#include "tools/lib/colour_table_writer.h"

#include <algorithm>

#include "tools/lib/byte_out.h"

namespace {

int Clamp5(int v) { return std::min(31, std::max(0, v)); }

uint16_t Scale(uint16_t c, int num, int den, int addR = 0, int addG = 0, int addB = 0) {
  const int r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
  return Rgb555(Clamp5(r * num / den + addR), Clamp5(g * num / den + addG), Clamp5(b * num / den + addB));
}

}  // namespace

uint16_t ColourTableSafe(uint16_t c) {
  // Bit 15 is dropped first so that 0x8000 is caught as black too.
  c &= 0x7FFF;
  if (c == 0) return Rgb555(0, 0, 1);
  if (c == Rgb555(31, 24, 1)) return Rgb555(31, 24, 2);
  return c;
}

std::string ColourTableEncode(const std::vector<std::vector<uint16_t>>& tables, const uint8_t map[35]) {
  std::string out;
  PutLE32(&out, static_cast<uint32_t>(tables.size()));
  for (int i = 0; i < 35; ++i) PutU8(&out, map[i]);
  // A table shorter than 256 is filled up with 0 and a longer one cut, so a table takes 512 bytes.
  for (const std::vector<uint16_t>& t : tables)
    for (int i = 0; i < 256; ++i) PutLE16(&out, i < static_cast<int>(t.size()) ? t[i] : 0);
  return out;
}

std::vector<std::vector<uint16_t>> ColourTableRows(const std::vector<uint16_t>& base, ColourTableStyle style) {
  std::vector<std::vector<uint16_t>> rows(kColourTableCount, std::vector<uint16_t>(256));
  for (int i = 0; i < 256; ++i) {
    const uint16_t c = i < static_cast<int>(base.size()) ? base[i] : Rgb555(16, 16, 16);
    const int r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
    // Rows below 16 darken towards a quarter, rows above brighten towards
    // white: the light levels of terrain and buildings.
    for (int row = 0; row < 32; ++row) {
      uint16_t v;
      if (row <= kColourTablePlainRow) {
        // Row 0 gives 4/16, row 8 gives 10/16 and row 16 gives 16/16, the colour unchanged.
        v = Scale(c, 4 + row * 12 / 16, 16);
      } else {
        const int t = row - kColourTablePlainRow;  // 1..15
        // The divisor 30 ends the ramp half way to white: at row 31 a channel of 10 becomes 10 +
        // 21 * 15 / 30 = 20.
        v = Rgb555(r + (31 - r) * t / 30, g + (31 - g) * t / 30, b + (31 - b) * t / 30);
      }
      rows[row][i] = v;
    }
    // Building shade classes: cool shadow side, warm sunny side, dusk.
    rows[32][i] = Scale(c, 10, 16, 0, 0, 2);
    rows[33][i] = Scale(c, 15, 16, 1, 1, 0);
    rows[34][i] = Scale(c, 7, 16, 1, 0, 3);
    if (style == ColourTableStyle::kControlKit) {
      // The weights add up to 16, so grey stays within 0 to 31; the next step narrows that to 8 to
      // 23.
      const int grey = (r * 5 + g * 9 + b * 2) / 16;
      const int soft = (grey + 16) / 2;
      rows[11][i] = Rgb555(soft, soft, soft);
      rows[20][i] = Rgb555(r + (31 - r) / 3, g + (31 - g) / 3, b + (31 - b) / 3);
    }
  }
  // Runs last so that the replaced rows 11 and 20 are covered too.
  for (std::vector<uint16_t>& row : rows)
    for (uint16_t& v : row) v = ColourTableSafe(v);
  return rows;
}

std::string ColourTableItem(const std::vector<uint16_t>& base, ColourTableStyle style) {
  uint8_t map[35];
  for (int i = 0; i < 35; ++i) map[i] = static_cast<uint8_t>(i);
  return ColourTableEncode(ColourTableRows(base, style), map);
}

std::string FlatColourEncode16(const std::vector<uint16_t>& colours) {
  std::string out;
  PutLE32(&out, 0);
  for (uint16_t c : colours) PutLE16(&out, c);
  return out;
}

std::string FlatColourEncode8(const std::vector<uint8_t>& indices) {
  std::string out;
  PutLE32(&out, 0);
  for (uint8_t i : indices) PutU8(&out, i);
  return out;
}

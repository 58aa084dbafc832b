// Writes colour tables ("PALT%04d.PAL") and the flat terrain colours
// ("FLATC16.DAT", "FLATC81.DAT", "FLATC82.DAT").
//
// Colour table item, little-endian: u32 table count n, a 35-byte map
// (map[i] = the table colour-table index i uses, 255 = none), then n tables
// of 256 RGB555 words.
//
// The pack's tables all have the same shape: 35 tables and the identity map.
// Rows 0-31 are a light ramp of the image set's base colours, row 16 the
// plain colours; rows 32-34 the three building shade classes. Two colours
// never appear: (0, 0, 0), which terrain layering reads as "not drawn yet",
// and (31, 24, 1), the 16-bit hit-test sentinel 0xFE01 (ColourTableSafe).
//
// Flat colour file: a u32 (0) and 236 x 32 entries, little-endian RGB555
// words in the 16-bit file, palette indices in the 8-bit ones.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kColourTableCount = 35;
constexpr int kColourTablePlainRow = 16;
constexpr int kFlatColourRows = 236;
constexpr int kFlatColourColumns = 32;

// 5-bit channels packed as RGB555.
inline uint16_t Rgb555(int r, int g, int b) { return static_cast<uint16_t>((r & 31) << 10 | (g & 31) << 5 | (b & 31)); }

// The colour moved off the two forbidden values (by one step of blue).
uint16_t ColourTableSafe(uint16_t rgb555);

// The item from explicit tables (each 256 colours) and map.
std::string ColourTableEncode(const std::vector<std::vector<uint16_t>>& tables, const uint8_t map[35]);

// Special rows of a pack table beside the ramp.
enum class ColourTableStyle {
  kPlain,       // rows 0-31 the ramp, 32-34 the building shade classes
  kControlKit,  // as plain, but row 11 greyed and row 20 brightened
};

// The 35 tables built from 256 base colours (RGB555).
std::vector<std::vector<uint16_t>> ColourTableRows(const std::vector<uint16_t>& base, ColourTableStyle style);
// The item of those rows with the identity map.
std::string ColourTableItem(const std::vector<uint16_t>& base, ColourTableStyle style);

// Flat colour files: rows x 32 RGB555 colours, or palette indices.
std::string FlatColourEncode16(const std::vector<uint16_t>& colours);
std::string FlatColourEncode8(const std::vector<uint8_t>& indices);
// The palette an 8-bit flat colour file is made for: file 1 is read on the
// map screen (palette 1), file 2 on the train screen (palette 2).
inline int FlatColour8Palette(int variant) { return variant == 2 ? 2 : 1; }

// Colour tables: one pack item of n tables of 256 colours each, with a map from
// the 35 colour-table indexes to those tables, converted to the screen's
// format. Shared through the resource cache.
#pragma once
#include <cstdint>

constexpr int kShadeTableIndices = 35;
// The index images are normally drawn with.
constexpr int kShadeIndexPlain = 16;

struct ShadeTable {
  uint32_t count;  // tables in data
  uint32_t itemId;
  uint32_t dirty;  // non-zero: reload before the next use
  uint8_t loadedIn8Bit;
  uint8_t paletteAtLoad;
  uint8_t zeroEntry0;  // colour 0 of every table reads as 0
  uint8_t map[kShadeTableIndices];  // table used by each colour-table index, 255 none
  // count x 256 screen pixels: 16-bit words, or bytes when loadedIn8Bit.
  uint16_t* data;
};

// Loads the table from the item with the pack read position kept.
ShadeTable* ShadeTableCreate(ShadeTable* table, uint32_t itemId);
// Reads the item and converts it for the current pixel format; a damaged item
// stops naming it.
void ShadeTableLoad(ShadeTable* table, uint32_t itemId);
// The same from bytes (RGB555 little-endian as in the item); false with the
// reason when they do not hold a whole table set.
bool ShadeTableDecode(ShadeTable* table, const uint8_t* bytes, uint32_t size, char* error, uint32_t errorSize);
// Reloads when the display changed since the data was converted.
void ShadeTableRefresh(ShadeTable* table);
void ShadeTableFreeData(ShadeTable* table);
// The 256 screen pixels for a colour-table index; null for an index out of
// range, one that maps to no table (or past the count) or a null table.
const void* ShadeTableGet(ShadeTable* table, int index);
// The same when the data is in the given depth (8-bit bytes or 16-bit words);
// null otherwise, so a table never serves a bitmap of the other depth.
const void* ShadeTableGetFor(ShadeTable* table, int index, bool is8Bit);
// Makes colour 0 of every table read as 0, now and after reloads.
void ShadeTableClearEntryZero(ShadeTable* table);
void ShadeTableZeroEntries(ShadeTable* table);
// Frees the data; flags bit 0 also deletes the object.
void ShadeTableDestroy(ShadeTable* table, int flags);

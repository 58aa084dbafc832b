// Colour tables: one pack item of n tables of 256 colours each, with a map from
// the 35 colour-table indexes to those tables. Shared through the resource cache.
#pragma once
#include <cstdint>

struct ShadeTable {
  uint32_t count;  // tables in data
  uint32_t itemId;
  uint32_t dirty;  // non-zero: reload before the next use
  uint8_t loadedIn8Bit;
  uint8_t paletteAtLoad;
  uint8_t zeroEntry0;  // colour 0 of every table reads as 0
  uint8_t map[35];  // table used by each colour-table index, 255 none
  uint16_t* data;   // count x 256 colours
};

// Loads the table from the item with the pack read position kept.
ShadeTable* ShadeTableCreate(ShadeTable* table, uint32_t itemId);
void ShadeTableLoad(ShadeTable* table, uint32_t itemId);
void ShadeTableFreeData(ShadeTable* table);
// Makes colour 0 of every table read as 0, now and after reloads.
void ShadeTableClearEntryZero(ShadeTable* table);
// Frees the data; flags bit 0 also deletes the object.
void ShadeTableDestroy(ShadeTable* table, int flags);

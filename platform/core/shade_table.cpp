// Colour tables are read in RGB555 and kept so; converting them to the
// display's pixel format comes with the pixel formats.
#include "platform/core/shade_table.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/byteorder.h"
#include "platform/core/pack.h"

ShadeTable* ShadeTableCreate(ShadeTable* table, uint32_t itemId) {
  PackPushPosition();
  table->zeroEntry0 = 0;
  ShadeTableLoad(table, itemId);
  PackPopPosition();
  return table;
}

void ShadeTableLoad(ShadeTable* table, uint32_t itemId) {
  table->itemId = itemId;
  PackSeekItem(itemId);
  uint32_t count = PackReadU32(0);
  PackRead(table->map, sizeof table->map);
  // Table by table, so a bad count ends at the item's end (the short-read
  // stop) instead of asking for a huge block first.
  std::vector<uint16_t> colours;
  uint32_t loaded = 0;
  for (; loaded < count; ++loaded) {
    uint8_t raw[512];
    if (PackRead(raw, sizeof raw) < sizeof raw) break;
    for (int i = 0; i < 256; ++i) colours.push_back(cdv::ReadLE16(raw + 2 * i));
  }
  table->count = loaded;
  if (table->zeroEntry0)
    for (uint32_t t = 0; t < loaded; ++t) colours[256 * t] = 0;
  table->data = static_cast<uint16_t*>(std::malloc(colours.size() * 2 + 1));
  if (!colours.empty()) std::memcpy(table->data, colours.data(), colours.size() * 2);
  table->dirty = 0;
}

void ShadeTableFreeData(ShadeTable* table) {
  std::free(table->data);
  table->data = nullptr;
}

void ShadeTableClearEntryZero(ShadeTable* table) {
  if (!table) return;
  table->zeroEntry0 = 1;
  if (table->data)
    for (uint32_t t = 0; t < table->count; ++t) table->data[256 * t] = 0;
}

void ShadeTableDestroy(ShadeTable* table, int flags) {
  ShadeTableFreeData(table);
  if (flags & 1) delete table;
}

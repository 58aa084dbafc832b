#include "platform/core/shade_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/pixel_convert.h"
#include "platform/core/byteorder.h"
#include "platform/core/pack.h"
#include "platform/core/engine_settings.h"

namespace {
constexpr uint32_t kHeaderBytes = 4 + kShadeTableIndices;
}  // namespace

ShadeTable* ShadeTableCreate(ShadeTable* table, uint32_t itemId) {
  PackPushPosition();
  table->zeroEntry0 = 0;
  ShadeTableLoad(table, itemId);
  PackPopPosition();
  return table;
}

bool ShadeTableDecode(ShadeTable* table, const uint8_t* bytes, uint32_t size, char* error, uint32_t errorSize) {
  ShadeTableFreeData(table);
  table->count = 0;
  if (size < kHeaderBytes) {
    std::snprintf(error, errorSize, "a colour table item of %u bytes has no index map", size);
    return false;
  }
  const uint32_t count = cdv::ReadLE32(bytes);
  if (static_cast<uint64_t>(count) * 512 > size - kHeaderBytes) {
    std::snprintf(error, errorSize, "%u colour tables need %llu bytes, the item has %u", count,
                  static_cast<unsigned long long>(count) * 512 + kHeaderBytes, size);
    return false;
  }
  std::memcpy(table->map, bytes + 4, kShadeTableIndices);
  const bool eight = PixelFormat == kFormatPalette;
  const size_t entries = static_cast<size_t>(count) * 256;
  table->data = static_cast<uint16_t*>(std::malloc(entries * 2 + 2));
  const uint8_t* in = bytes + kHeaderBytes;
  if (eight) {
    uint8_t* out = reinterpret_cast<uint8_t*>(table->data);
    for (size_t i = 0; i < entries; ++i) {
      const uint32_t c = cdv::ReadLE16(in + 2 * i);
      out[i] = static_cast<uint8_t>(Rgb5ToPixel(c >> 10 & 31, c >> 5 & 31, c & 31));
    }
  } else {
    for (size_t i = 0; i < entries; ++i) {
      const uint32_t c = cdv::ReadLE16(in + 2 * i);
      uint32_t p;
      switch (PixelFormat) {
        case kFormatRgb555: p = c; break;
        case kFormatRgb565: p = ((c << 1) & 0xFFC0) | (c & 31); break;
        default: p = Rgb5ToPixel(c >> 10 & 31, c >> 5 & 31, c & 31);
      }
      table->data[i] = static_cast<uint16_t>(p);
    }
  }
  table->count = count;
  table->loadedIn8Bit = eight ? 1 : 0;
  table->paletteAtLoad = static_cast<uint8_t>(g_LoadedPalette);
  table->dirty = 0;
  if (table->zeroEntry0) ShadeTableZeroEntries(table);
  return true;
}

void ShadeTableLoad(ShadeTable* table, uint32_t itemId) {
  table->itemId = itemId;
  PackSeekItem(itemId);
  const uint32_t size = PackItemRemaining();
  uint8_t* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  PackRead(bytes, size);
  char error[160];
  const bool ok = ShadeTableDecode(table, bytes, size, error, sizeof error);
  std::free(bytes);
  if (!ok) PackItemBad(error);
}

void ShadeTableRefresh(ShadeTable* table) {
  const bool eight = PixelFormat == kFormatPalette;
  if (table->loadedIn8Bit && eight && table->paletteAtLoad == static_cast<uint8_t>(g_LoadedPalette)) {
    table->dirty = 0;
    return;
  }
  PackPushPosition();
  ShadeTableLoad(table, table->itemId);
  PackPopPosition();
}

void ShadeTableFreeData(ShadeTable* table) {
  std::free(table->data);
  table->data = nullptr;
}

const void* ShadeTableGet(ShadeTable* table, int index) {
  if (!table || index < 0 || index >= kShadeTableIndices) return nullptr;
  const uint8_t t = table->map[index];
  if (t == 255 || t >= table->count) return nullptr;
  if (table->dirty) ShadeTableRefresh(table);
  if (!table->data || t >= table->count) return nullptr;
  if (table->loadedIn8Bit) return reinterpret_cast<const uint8_t*>(table->data) + 256 * t;
  return table->data + 256 * t;
}

const void* ShadeTableGetFor(ShadeTable* table, int index, bool is8Bit) {
  const void* p = ShadeTableGet(table, index);
  return p && (table->loadedIn8Bit != 0) == is8Bit ? p : nullptr;
}

void ShadeTableZeroEntries(ShadeTable* table) {
  if (!table || !table->data) return;
  for (uint32_t t = 0; t < table->count; ++t) {
    if (table->loadedIn8Bit)
      reinterpret_cast<uint8_t*>(table->data)[256 * t] = 0;
    else
      table->data[256 * t] = 0;
  }
}

void ShadeTableClearEntryZero(ShadeTable* table) {
  if (!table) return;
  table->zeroEntry0 = 1;
  ShadeTableZeroEntries(table);
}

void ShadeTableDestroy(ShadeTable* table, int flags) {
  ShadeTableFreeData(table);
  if (flags & 1) delete table;
}

// Random bytes as a colour-table item, read in each pixel format; every
// colour-table index is then looked up and its row read whole.
#include <cstddef>
#include <cstdint>

#include "engine/display/pixel_format.h"
#include "platform/core/shade_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 20) return 0;
  static uint8_t rgb[768], cube[32768];
  PaletteSet(rgb, cube, 0);
  const uint32_t formats[3] = {kFormatRgb565, kFormatRgb555, kFormatPalette};
  unsigned sum = 0;
  for (uint32_t format : formats) {
    PixelFormatSet(format, 0xF800, 0x7E0, 0x1F);
    ShadeTable t{};
    char error[160];
    if (ShadeTableDecode(&t, data, static_cast<uint32_t>(size), error, sizeof error)) {
      for (int i = -1; i <= 36; ++i) {
        const void* row = ShadeTableGet(&t, i);
        if (!row) continue;
        for (int c = 0; c < 256; ++c)
          sum += t.loadedIn8Bit ? static_cast<const uint8_t*>(row)[c] : static_cast<const uint16_t*>(row)[c];
      }
      ShadeTableClearEntryZero(&t);
    }
    ShadeTableFreeData(&t);
  }
  return static_cast<int>(sum & 0);
}

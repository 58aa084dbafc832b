// BMP files made in memory for the picture tests.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/byteorder.h"

namespace cdv_test {

// A bottom-up BMP file (top-down on request): 24 bits a pixel from
// pixel(x, y) as 0xRRGGBB, or 8 bits from the index pixel(x, y) with a grey
// palette.
inline std::string MakeBmp(int w, int h, int bpp, const std::function<uint32_t(int, int)>& pixel,
                           bool topDown = false) {
  int stride = ((w * bpp + 31) / 32) * 4;
  int paletteBytes = bpp == 8 ? 1024 : 0;
  int offset = 54 + paletteBytes;
  std::string b(offset + stride * h, '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(&b[0]);
  p[0] = 'B';
  p[1] = 'M';
  cdv::WriteLE32(p + 2, static_cast<uint32_t>(b.size()));
  cdv::WriteLE32(p + 10, static_cast<uint32_t>(offset));
  cdv::WriteLE32(p + 14, 40);
  cdv::WriteLE32(p + 18, static_cast<uint32_t>(w));
  cdv::WriteLE32(p + 22, static_cast<uint32_t>(topDown ? -h : h));
  cdv::WriteLE16(p + 26, 1);
  cdv::WriteLE16(p + 28, static_cast<uint16_t>(bpp));
  for (int i = 0; i < paletteBytes / 4; ++i) p[54 + 4 * i] = p[55 + 4 * i] = p[56 + 4 * i] = static_cast<uint8_t>(i);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = p + offset + stride * (topDown ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      uint32_t v = pixel(x, y);
      if (bpp == 8) {
        row[x] = static_cast<uint8_t>(v);
      } else {
        row[3 * x] = v & 0xFF;
        row[3 * x + 1] = (v >> 8) & 0xFF;
        row[3 * x + 2] = (v >> 16) & 0xFF;
      }
    }
  }
  return b;
}

}  // namespace cdv_test

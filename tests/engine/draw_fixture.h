// Drawing tests: a pixel format chosen per test (with a palette of 6 x 6 x 6
// colours and greys for 8-bit), bitmaps that own their pixels, and pictures
// of them for the reference comparisons.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/display/pixel_format.h"
#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"
#include "tests/support/png_image.h"

namespace cdv_test {

// Palette: 0 black, 1-9 reserved greys, 10-225 the 6 x 6 x 6 cube, 226-245 a
// grey ramp, 246-255 reserved colours. The cube maps every 5-bit colour to the
// nearest cube entry.
inline void TestPalette(std::vector<uint8_t>* rgb, std::vector<uint8_t>* cube) {
  rgb->assign(768, 0);
  for (int i = 1; i < 10; ++i) (*rgb)[3 * i] = (*rgb)[3 * i + 1] = (*rgb)[3 * i + 2] = static_cast<uint8_t>(i * 25);
  for (int i = 0; i < 216; ++i) {
    const int r = i / 36, g = i / 6 % 6, b = i % 6;
    uint8_t* e = &(*rgb)[3 * (10 + i)];
    e[0] = static_cast<uint8_t>(r * 51), e[1] = static_cast<uint8_t>(g * 51), e[2] = static_cast<uint8_t>(b * 51);
  }
  for (int i = 0; i < 20; ++i) {
    uint8_t* e = &(*rgb)[3 * (226 + i)];
    e[0] = e[1] = e[2] = static_cast<uint8_t>(8 + i * 12);
  }
  for (int i = 246; i < 256; ++i) {
    (*rgb)[3 * i] = static_cast<uint8_t>(i);
    (*rgb)[3 * i + 1] = static_cast<uint8_t>(255 - i);
    (*rgb)[3 * i + 2] = 128;
  }
  cube->assign(32768, 0);
  auto level = [](int c5) { return (c5 * 5 + 15) / 31; };
  for (int c = 0; c < 32768; ++c)
    (*cube)[c] = static_cast<uint8_t>(10 + 36 * level(c >> 10 & 31) + 6 * level(c >> 5 & 31) + level(c & 31));
}

// Switches the depth and format drawing converts for.
inline void UseFormat(uint32_t code) {
  if (code == kFormatPalette) {
    ColourDepthIndex = 1;
    if (!g_Palette || g_LoadedPalette != 99) {
      std::vector<uint8_t> rgb, cube;
      TestPalette(&rgb, &cube);
      PaletteSet(rgb.data(), cube.data(), 99);
    }
    PixelFormatSet(kFormatPalette, 0, 0, 0);
  } else {
    ColourDepthIndex = 0;
    if (code == kFormatRgb555)
      PixelFormatSet(code, 0x7C00, 0x3E0, 0x1F);
    else
      PixelFormatSet(code, 0xF800, 0x7E0, 0x1F);
  }
}

// A bitmap owning its pixels, filled with one value.
struct OwnedBitmap {
  Bitmap b{};
  OwnedBitmap(int w, int h, bool eight, uint32_t fill = 0) {
    BitmapCreate(&b, kEncodingPlain, static_cast<uint32_t>(w), static_cast<uint32_t>(h), eight);
    for (int i = 0; i < w * h; ++i) Set(i % w, i / w, fill);
  }
  ~OwnedBitmap() { BitmapFreePixels(&b); }
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;
  bool Eight() const { return BitmapIs8Bit(&b); }
  uint32_t At(int x, int y) const {
    const size_t i = static_cast<size_t>(y) * b.width + x;
    return Eight() ? static_cast<const uint8_t*>(b.pixels)[i] : static_cast<const uint16_t*>(b.pixels)[i];
  }
  void Set(int x, int y, uint32_t v) {
    const size_t i = static_cast<size_t>(y) * b.width + x;
    if (Eight())
      static_cast<uint8_t*>(b.pixels)[i] = static_cast<uint8_t>(v);
    else
      static_cast<uint16_t*>(b.pixels)[i] = static_cast<uint16_t>(v);
  }
  Bitmap* operator->() { return &b; }
  Bitmap* get() { return &b; }
};

// The bitmap as the display would show it (current format), each 5-bit
// channel widened to 8 bits.
inline RgbImage PictureOf(const Bitmap* b) {
  RgbImage img;
  img.width = static_cast<int>(b->width);
  img.height = static_cast<int>(b->height);
  img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
  for (size_t i = 0; i < static_cast<size_t>(img.width) * img.height; ++i) {
    const uint32_t p = BitmapIs8Bit(b) ? static_cast<const uint8_t*>(b->pixels)[i] : static_cast<const uint16_t*>(b->pixels)[i];
    if (BitmapIs8Bit(b) && g_Palette) {
      for (int k = 0; k < 3; ++k) img.rgb[3 * i + k] = g_Palette[3 * p + k];
      continue;
    }
    int c[3];
    PixelToRgb5(p, &c[0], &c[1], &c[2]);
    for (int k = 0; k < 3; ++k) img.rgb[3 * i + k] = static_cast<uint8_t>(c[k] << 3 | c[k] >> 2);
  }
  return img;
}

// The draw switches as a fresh pass finds them; restored afterwards.
class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSwitches(); }
  void TearDown() override {
    ResetSwitches();
    UseFormat(kFormatRgb565);
  }
  static void ResetSwitches() {
    MeasureMode = ClipMode = AnimationPass = 0;
    ResetDirtyRect();
  }
};

}  // namespace cdv_test

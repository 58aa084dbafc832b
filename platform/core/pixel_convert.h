// The screen's pixel format and the conversions between 5-bit colour channels
// and screen pixels. Pure arithmetic over the current format, so that the
// readers of image sets and colour tables convert without the display.
#pragma once
#include <cstdint>

constexpr uint32_t kFormatRgb565 = 0;
constexpr uint32_t kFormatRgb555 = 1;
constexpr uint32_t kFormatPalette = 6;

// The current format code: 0 RGB565, 1 RGB555, 6 palette pixels, any other
// value a generic 16-bit layout (the code of its masks).
extern uint32_t PixelFormat;

// Per channel (red, green, blue) of a generic format: the 5-bit bits that fit
// the channel and the shifts toward the pixel (left or right) and back.
struct ChannelShift {
  uint16_t keep;
  uint8_t toRight, toLeft, backRight, backLeft;
};
extern ChannelShift ChannelShiftTables[3];

// 768 bytes of red, green, blue and 32768 bytes of palette indices indexed by
// (r << 10) | (g << 5) | b; both null unless an 8-bit palette is loaded.
extern uint8_t* g_Palette;
extern uint8_t* g_InverseCube;
// The palette the game wants and the one loaded (-1 none).
extern int g_WantedPalette;
extern int g_LoadedPalette;
namespace pixel_detail {
inline uint32_t GenericTo(int v, int ch) {
  const ChannelShift& s = ChannelShiftTables[ch];
  uint32_t k = static_cast<uint32_t>(v) & s.keep;
  return s.toLeft ? (k << s.toLeft) : (k >> s.toRight);
}
inline int GenericBack(uint32_t p, int ch) {
  const ChannelShift& s = ChannelShiftTables[ch];
  uint32_t v = s.backLeft ? (p << s.backLeft) : (p >> s.backRight);
  return static_cast<int>(v & s.keep);
}
}  // namespace pixel_detail

// 5-bit channels (0..31) to a screen pixel (its low 16 bits).
inline uint32_t Rgb5ToPixel(int r, int g, int b) {
  switch (PixelFormat) {
    case kFormatRgb555: return static_cast<uint32_t>(r << 10 | g << 5 | b);
    case kFormatRgb565: return static_cast<uint32_t>(r << 11 | g << 6 | b);
    case kFormatPalette: return g_InverseCube ? g_InverseCube[(r << 10 | g << 5 | b) & 0x7FFF] : 0u;
    default:
      return (pixel_detail::GenericTo(r, 0) | pixel_detail::GenericTo(g, 1) | pixel_detail::GenericTo(b, 2)) & 0xFFFF;
  }
}

inline void PixelToRgb5(uint32_t p, int* r, int* g, int* b) {
  switch (PixelFormat) {
    case kFormatRgb555: *r = p >> 10 & 31; *g = p >> 5 & 31; *b = p & 31; return;
    case kFormatRgb565: *r = p >> 11 & 31; *g = p >> 6 & 31; *b = p & 31; return;
    case kFormatPalette:
      if (g_Palette) {
        const uint8_t* e = g_Palette + 3 * (p & 0xFF);
        *r = e[0] >> 3; *g = e[1] >> 3; *b = e[2] >> 3;
      } else {
        *r = *g = *b = 0;
      }
      return;
    default:
      *r = pixel_detail::GenericBack(p, 0);
      *g = pixel_detail::GenericBack(p, 1);
      *b = pixel_detail::GenericBack(p, 2);
  }
}

// The same colour with the tag bit the computed shade tables leave on their
// results (bit 15 in RGB555, the low green bit in RGB565; none otherwise).
inline uint32_t Rgb5ToShadePixel(int r, int g, int b) {
  switch (PixelFormat) {
    case kFormatRgb555: return Rgb5ToPixel(r, g, b) | 0x8000;
    case kFormatRgb565: return Rgb5ToPixel(r, g, b) | 0x20;
    default: return Rgb5ToPixel(r, g, b);
  }
}

// An RGB555 colour to a screen pixel.
inline uint32_t Rgb555ToPixel(uint32_t c) {
  switch (PixelFormat) {
    case kFormatRgb555: return c & 0xFFFF;
    case kFormatRgb565: return ((c << 1) & 0xFFC0) + (c & 31);
    default: return Rgb5ToPixel(c >> 10 & 31, c >> 5 & 31, c & 31);
  }
}

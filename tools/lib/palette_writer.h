// Writes the 8-bit display's palettes ("defaul%s.pal": 256 RGB byte
// triples) and their inverse colour cubes ("rgbto8%s.dat": 32768 palette
// indices, entry r << 10 | g << 5 | b for 5-bit channels).
//
// Indices 0-9 and 246-255 are reserved for the system (0 black, 254 the
// hit-test sentinel); a cube only ever names 10-245, so no picture drawn
// through it writes a reserved index.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kPaletteFirstFree = 10;
constexpr int kPaletteLastFree = 245;
constexpr int kPaletteCount = 9;  // palettes 0-8

struct PaletteRgb {
  uint8_t r, g, b;
};

// Palette n of the pack: a 6 x 7 x 5 colour cube in 10-219 and 26 entries of
// the palette's own ramp in 220-245 (greys for palette 0, earth, grass,
// water, snow, sand, rock, dusk and brick tones for 1-8); palettes 1-8 keep
// 18 tones and end with kPaletteGreys evenly spaced greys.
constexpr int kPaletteGreys = 8;
// Palette 1 (the map screen's) gives one ramp entry to the green of crop
// fields, which the cube would otherwise draw as meadow.
constexpr int kPaletteCropGreen = 234;
std::vector<PaletteRgb> PaletteMake(int n);

// 768 bytes.
std::string PaletteEncode(const std::vector<PaletteRgb>& palette);

// The nearest free entry of the palette for every 5-bit colour.
std::string InverseCubeEncode(const std::vector<PaletteRgb>& palette);

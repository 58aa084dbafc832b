#include "tools/lib/palette_writer.h"

#include <algorithm>
#include <array>

namespace {

uint8_t Level(int i, int steps) { return static_cast<uint8_t>(i * 255 / (steps - 1)); }

// Ends of each palette's own ramp.
const PaletteRgb kRampEnds[kPaletteCount][2] = {
    {{8, 8, 8}, {248, 248, 248}},     {{40, 24, 8}, {232, 200, 150}},  {{16, 48, 8}, {170, 230, 120}},
    {{8, 24, 64}, {150, 200, 250}},   {{120, 130, 150}, {255, 255, 255}}, {{90, 70, 30}, {250, 230, 170}},
    {{40, 40, 44}, {200, 196, 190}},  {{30, 10, 40}, {250, 160, 90}},  {{60, 16, 8}, {230, 140, 100}},
};

}  // namespace

std::vector<PaletteRgb> PaletteMake(int n) {
  std::vector<PaletteRgb> p(256, PaletteRgb{0, 0, 0});
  // The reserved entries get the usual system colours; 0 stays black.
  static const PaletteRgb kSystem[20] = {
      {0, 0, 0},       {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  for (int i = 0; i < 10; ++i) p[i] = kSystem[i];
  for (int i = 0; i < 10; ++i) p[246 + i] = kSystem[10 + i];
  int k = kPaletteFirstFree;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 7; ++g)
      for (int b = 0; b < 5; ++b) p[k++] = {Level(r, 6), Level(g, 7), Level(b, 5)};
  const int m = ((n % kPaletteCount) + kPaletteCount) % kPaletteCount;
  // The cube's only neutrals are black and white, so grey (platforms,
  // smoke, steel, the controls) would fall on a tinted neighbour: every
  // palette but the grey one gives its last entries to a grey ramp between.
  const int greys = m == 0 ? 0 : kPaletteGreys;
  const int own = 26 - greys;
  const PaletteRgb lo = kRampEnds[m][0], hi = kRampEnds[m][1];
  for (int i = 0; i < own; ++i, ++k)
    p[k] = {static_cast<uint8_t>(lo.r + (hi.r - lo.r) * i / (own - 1)),
            static_cast<uint8_t>(lo.g + (hi.g - lo.g) * i / (own - 1)),
            static_cast<uint8_t>(lo.b + (hi.b - lo.b) * i / (own - 1))};
  for (int i = 1; i <= greys; ++i, ++k) {
    const uint8_t v = static_cast<uint8_t>(i * 255 / (greys + 1));
    p[k] = {v, v, v};
  }
  // The map screen's overview draws cane fields and meadow through this
  // palette, and both greens fall on the cube's (102, 170, 63): crop fields
  // vanished from the 8-bit map. Earth tone 14 of the ramp repeats the cube's
  // (204, 170, 127) once scaled to five bits, so no colour was ever drawn
  // with it; it becomes the cane's green.
  if (m == 1) p[kPaletteCropGreen] = {132, 173, 91};
  return p;
}

std::string PaletteEncode(const std::vector<PaletteRgb>& palette) {
  std::string out;
  for (int i = 0; i < 256; ++i) {
    const PaletteRgb c = i < static_cast<int>(palette.size()) ? palette[i] : PaletteRgb{0, 0, 0};
    out.push_back(static_cast<char>(c.r));
    out.push_back(static_cast<char>(c.g));
    out.push_back(static_cast<char>(c.b));
  }
  return out;
}

std::string InverseCubeEncode(const std::vector<PaletteRgb>& palette) {
  std::string out(32768, '\0');
  // Compare in the 5-bit space the cube is looked up in (each byte scaled to
  // 0-31), weighting green most, as the eye does.
  std::array<int, 256> pr{}, pg{}, pb{};
  for (int i = 0; i < 256 && i < static_cast<int>(palette.size()); ++i) {
    pr[i] = palette[i].r * 31 / 255;
    pg[i] = palette[i].g * 31 / 255;
    pb[i] = palette[i].b * 31 / 255;
  }
  // A grey (channels at most one step apart) is drawn with a neutral entry:
  // the nearest colour by distance alone is often a faint tint, which on a
  // grey platform or a plume of smoke reads as pink or green.
  std::array<bool, 256> neutral{};
  for (int i = 0; i < 256 && i < static_cast<int>(palette.size()); ++i)
    neutral[i] = palette[i].r == palette[i].g && palette[i].g == palette[i].b;
  for (int c = 0; c < 32768; ++c) {
    const int r = c >> 10, g = (c >> 5) & 31, b = c & 31;
    const bool grey = std::max({r, g, b}) - std::min({r, g, b}) <= 1;
    int best = kPaletteFirstFree, bestD = 1 << 30;
    for (int i = kPaletteFirstFree; i <= kPaletteLastFree; ++i) {
      if (grey && !neutral[i]) continue;
      const int dr = pr[i] - r, dg = pg[i] - g, db = pb[i] - b;
      const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (d < bestD) {
        bestD = d;
        best = i;
      }
    }
    out[c] = static_cast<char>(best);
  }
  return out;
}

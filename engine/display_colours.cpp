/*
 * Builds the lookup tables and ready-made colours that depend on the screen's pixel format: shade
 * tables from pixel to shaded pixel, flat terrain colours from the pack, noise tiles made from
 * those, and the interface colours. Nearly all of it passes through the 5-bit channel conversions,
 * so the pixel format, and in 8-bit mode the palette, must be set first and the tables made again
 * when either changes. The In8Bit flags record the entry size a table was made with. Flat colours
 * must be loaded before the noise tiles, which ShadeTablesRebuild takes care of.
 */
#include "engine/display_colours.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/display/pixel_format.h"
#include "engine/draw/primitives.h"
#include "platform/core/image_list.h"
#include "platform/core/byteorder.h"
#include "platform/core/pack.h"
#include "platform/core/random.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"

void* GlobalShadeTables[kGlobalShadeTables] = {};
uint8_t GlobalShadeTablesIn8Bit = 0;
void* FlatColourTable = nullptr;
uint8_t FlatColourTableIn8Bit = 0;
void* NoiseTiles = nullptr;
UiColours g_UiColours = {};
uint32_t GreenRedRamp[64] = {};

// The screen mode read by the flat-colour loader (mode 3 has its own 8-bit
// colours); the screen switch sets it.
int FlatColourScreenMode = 0;

namespace {
// What the flat colours and noise tiles were last built for, so that ShadeTablesRebuild can skip a
// repeat.
bool g_RebuiltOnce = false;
int g_RebuiltDepth8 = -1;
int g_RebuiltKey = -1;


bool Is8Bit() { return PixelFormat == kFormatPalette; }

int Clamp31(int v) { return v < 0 ? 0 : v > 31 ? 31 : v; }

void Transform(int k, int* r, int* g, int* b) {
  int* ch[3] = {r, g, b};
  // Tables 0 and 1 darken by 8 or 4 but never below half the channel: in table 0, 20 becomes 12,
  // while 10 becomes 5 rather than 2.
  if (k <= 1) {
    const int d = k == 0 ? 8 : 4;
    for (int* c : ch) {
      const int a = *c - d, h = *c >> 1;
      *c = Clamp31(a > h ? a : h);
    }
  } else if (k == 2 || k == 3) {
    // A blend towards a fixed level, 24 for table 2 and 18 for table 3, so bright channels fall
    // while dark ones rise: in table 2, 0 becomes 15 and 31 becomes 26.
    const int add = k == 2 ? 120 : 90;
    for (int* c : ch) *c = Clamp31((3 * *c + add) >> 3);
  } else {
    // The remaining tables mute the colour by mixing each channel with the sum of all three, after
    // pulling very dark or bright sums a quarter of the way back towards 30 or 60. Pure red (31,
    // 0, 0) has the sum 31 and becomes (23, 3, 3).
    int s = *r + *g + *b;
    if (s < 30) s += (30 - s) >> 2;
    if (s > 60) s -= (s - 60) >> 2;
    for (int* c : ch) {
      const int v = static_cast<int>(static_cast<double>(*c) * 0.63 + static_cast<double>(s) * 0.115);
      *c = v > 31 ? 31 : v;
    }
  }
}
}  // namespace

void ShadeTablesHook() {}
void FlatColourTableHook() {}

void ShadeTablesAlloc() {
  ShadeTablesHook();
  // Set before ShadeTablesCompute is called, which comes back here when the flag and the screen's
  // depth disagree; a stale flag would make the two call each other without end.
  GlobalShadeTablesIn8Bit = Is8Bit() ? 1 : 0;
  const size_t bytes = Is8Bit() ? 256 : 131072;
  for (void*& t : GlobalShadeTables) {
    std::free(t);
    t = std::calloc(bytes, 1);
  }
  ShadeTablesCompute();
}

void ShadeTablesCompute() {
  // Before the first ShadeTablesAlloc there is nothing to fill, so an early call does nothing.
  if (!GlobalShadeTables[0]) return;
  if (GlobalShadeTablesIn8Bit != (Is8Bit() ? 1 : 0)) {
    ShadeTablesAlloc();
    return;
  }
  for (int k = 0; k < kGlobalShadeTables; ++k) {
    if (Is8Bit()) {
      uint8_t* t = static_cast<uint8_t*>(GlobalShadeTables[k]);
      for (int i = 0; i < 256; ++i) {
        if (i < 10 || i >= 246) {
          t[i] = static_cast<uint8_t>(i);  // the reserved entries stay themselves
          continue;
        }
        int r, g, b;
        PixelToRgb5(static_cast<uint32_t>(i), &r, &g, &b);
        Transform(k, &r, &g, &b);
        t[i] = static_cast<uint8_t>(Rgb5ToPixel(r, g, b));
      }
      continue;
    }
    uint16_t* t = static_cast<uint16_t*>(GlobalShadeTables[k]);
    // Pixels no 5-bit colour makes map to themselves.
    for (uint32_t p = 0; p < 65536; ++p) t[p] = static_cast<uint16_t>(p);
    // A 16-bit pixel is its three channels' bits side by side, and a
    // transform gives each channel from that channel and the channels' sum
    // alone: both come from small tables (this runs at every start and display
    // change).
    uint32_t part[3][32];
    for (int v = 0; v < 32; ++v) {
      part[0][v] = Rgb5ToPixel(v, 0, 0);
      part[1][v] = Rgb5ToPixel(0, v, 0);
      part[2][v] = Rgb5ToPixel(0, 0, v);
    }
    int shaded[94][32];  // [r + g + b][channel]
    for (int sum = 0; sum < 94; ++sum)
      for (int v = 0; v < 32 && v <= sum; ++v) {
        // Transform sees the other two channels only through the sum, so any valid split of the
        // rest will do: sum 40 with channel 5 leaves 35, passed as 31 and 4. A rest above 62
        // cannot come from two channels and is skipped.
        const int rest = sum - v;
        if (rest > 62) continue;
        int a = v, b = rest < 31 ? rest : 31, c = rest - b;
        Transform(k, &a, &b, &c);
        shaded[sum][v] = a;
      }
    // Shaded results carry the tag, and tagged pixels map to themselves, so shading a pixel twice
    // changes it only once. This relies on a tag bit outside those Rgb5ToPixel sets: with a tag of
    // 0 the second store below would undo the first.
    const uint32_t tag = Rgb5ToShadePixel(0, 0, 0);
    for (int r = 0; r < 32; ++r)
      for (int g = 0; g < 32; ++g)
        for (int b = 0; b < 32; ++b) {
          const int* s = shaded[r + g + b];
          const uint32_t p = part[0][r] | part[1][g] | part[2][b], q = p | tag;
          t[p] = static_cast<uint16_t>(part[0][s[r]] | part[1][s[g]] | part[2][s[b]] | tag);
          t[q] = static_cast<uint16_t>(q);
        }
  }
}

void FlatColourTableLoad() {
  FlatColourTableHook();
  std::free(FlatColourTable);
  FlatColourTable = nullptr;
  const size_t entries = static_cast<size_t>(kFlatColourRows) * kFlatColoursPerRow;
  FlatColourTableIn8Bit = Is8Bit() ? 1 : 0;
  if (Is8Bit()) {
    PackSeekItemNamed(FlatColourScreenMode == 3 ? "FLATC82.DAT" : "FLATC81.DAT");
    if (PackItemRemaining() < 4 + entries) PackItemBad("flat colours need 7556 bytes");
    FlatColourTable = std::malloc(entries);
    // Steps over the item's leading 4 bytes, which the size check above allows for; the value is
    // not used.
    PackReadU32(0);
    PackRead(FlatColourTable, static_cast<uint32_t>(entries));
    return;
  }
  PackSeekItemNamed("FLATC16.DAT");
  if (PackItemRemaining() < 4 + 2 * entries) PackItemBad("flat colours need 15108 bytes");
  uint16_t* t = static_cast<uint16_t*>(std::malloc(2 * entries));
  PackReadU32(0);
  PackRead(t, static_cast<uint32_t>(2 * entries));
  for (size_t i = 0; i < entries; ++i) {
    uint16_t c = cdv::ReadLE16(reinterpret_cast<const uint8_t*>(t + i));
    // The item holds little-endian 5-5-5 colours, converted in place unless the screen uses that
    // layout itself.
    t[i] = static_cast<uint16_t>(PixelFormat == kFormatRgb555 ? c : Rgb555ToPixel(c));
  }
  FlatColourTable = t;
}

void NoiseTilesBuild() {
  if (!FlatColourTable) return;
  // A fixed seed gives the same tiles at every build, and putting the caller's seed back at the
  // end keeps the build from disturbing the random sequence in use elsewhere. Adding or reordering
  // Random calls changes how the tiles look.
  const uint32_t saved = GetRandomSeed();
  SetRandomSeed(123);
  const bool eight = FlatColourTableIn8Bit != 0;
  std::free(NoiseTiles);
  NoiseTiles = std::malloc(static_cast<size_t>(kNoiseTiles) * 32 * 32 * (eight ? 1 : 2));
  for (int t = 0; t < kNoiseTiles; ++t) {
    // The row of the class's first terrain type: tile t stands for class t.
    const int32_t first = g_TerrainClasses[t].groupStart[0];
    int row = first >= 0 && first < kTerrainTypeCount ? TerrainTypePicture[first] : 0;
    // A class without a usable terrain type or picture row falls back to row 0, which keeps the
    // reads inside the table.
    if (row < 0 || row >= kFlatColourRows) row = 0;
    for (int y = 0; y < 32; ++y) {
      const uint32_t flat = eight ? static_cast<const uint8_t*>(FlatColourTable)[row * 32 + y]
                                  : static_cast<const uint16_t*>(FlatColourTable)[row * 32 + y];
      int r0, g0, b0;
      PixelToRgb5(flat, &r0, &g0, &b0);
      for (int x = 0; x < 32; ++x) {
        int r = r0, g = g0, b = b0;
        // Column 0 keeps the exact flat colour of its line; the other columns vary each channel by
        // up to 1 or 2 steps, chosen about evenly per pixel.
        if (x > 0) {
          const int a = Random(0, 100) < 50 ? 1 : 2;
          r += Random(-a, a);
          g += Random(-a, a);
          b += Random(-a, a);
        }
        const uint32_t p = Rgb5ToPixel(Clamp31(r), Clamp31(g), Clamp31(b));
        const size_t i = (static_cast<size_t>(t) * 32 + y) * 32 + x;
        if (eight)
          static_cast<uint8_t*>(NoiseTiles)[i] = static_cast<uint8_t>(p);
        else
          static_cast<uint16_t*>(NoiseTiles)[i] = static_cast<uint16_t>(p);
      }
    }
  }
  SetRandomSeed(saved);
}

void ShadeTablesRebuild() {
  const int depth8 = Is8Bit() ? 1 : 0;
  // The colours depend on the palette number in 8-bit mode and on the format code otherwise, so
  // the key is whichever applies.
  const int key = depth8 ? g_LoadedPalette : static_cast<int>(PixelFormat);
  if (g_RebuiltOnce && depth8 == g_RebuiltDepth8 && key == g_RebuiltKey) return;
  g_RebuiltOnce = true;
  g_RebuiltDepth8 = depth8;
  g_RebuiltKey = key;
  FlatColourTableLoad();
  NoiseTilesBuild();
}

void BuildUiColours() {
  UiColours& u = g_UiColours;
  u.lightGreen = Rgb5ToPixel(16, 31, 16);
  u.lightBlue = Rgb5ToPixel(16, 16, 31);
  u.green = Rgb5ToPixel(8, 31, 8);
  u.slate = Rgb5ToPixel(4, 10, 12);
  u.darkGrey = Rgb5ToPixel(9, 9, 10);
  u.darkRed = Rgb5ToPixel(18, 1, 1);
  u.sage = Rgb5ToPixel(19, 23, 15);
  static const int kOrangeGreen[11] = {21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 12};
  for (int i = 0; i < 11; ++i) u.orange[i] = Rgb5ToPixel(28, kOrangeGreen[i], 5);
  static const int kGreys[9] = {31, 27, 23, 19, 15, 11, 7, 3, 0};
  for (int i = 0; i < 9; ++i) u.grey[i] = Rgb5ToPixel(kGreys[i], kGreys[i], kGreys[i]);
  u.black = Rgb5ToPixel(0, 0, 0);
  // Keeps the low byte only, which in 8-bit mode is the whole palette index of black.
  FillColourIndex = static_cast<uint8_t>(u.black);
  static const uint8_t kChart[32][3] = {
      {0, 20, 0},   {20, 0, 0},   {0, 0, 20},  {0, 26, 26},  {28, 28, 6}, {12, 31, 12}, {20, 20, 20}, {31, 12, 12},
      {31, 8, 31},  {12, 12, 31}, {0, 31, 0},  {31, 0, 0},   {0, 0, 31},  {14, 14, 14}, {12, 8, 6},   {16, 16, 0},
      {24, 0, 18},  {0, 16, 16},  {24, 16, 12}, {28, 6, 28}, {2, 12, 2},  {12, 2, 2},   {2, 2, 12},   {20, 20, 3},
      {10, 10, 0},  {16, 0, 10},  {8, 8, 8},   {8, 28, 8},   {28, 8, 8},  {8, 8, 28},   {12, 0, 24},  {31, 0, 24}};
  for (int i = 0; i < 32; ++i) u.chart[i] = Rgb5ToPixel(kChart[i][0], kChart[i][1], kChart[i][2]);
}

// Entry 0 is red (31, 0, 0) and green climbs to yellow (31, 31, 0) at entry 31. From entry 32
// green stays full while red runs from 15 down to 0 at entry 63.
void BuildGreenRedRamp() {
  for (int t = 63; t >= 0; --t)
    GreenRedRamp[t] = t < 32 ? Rgb5ToPixel(31, 31 * (t + 1) / 32, 0) : Rgb5ToPixel(31 * (63 - t) / 64, 31, 0);
}

void TerrainImagesClearColourZero() {
  for (ImageList* list : g_TerrainImageLists.lists) ImageListClearColourZero(list);
}

void DisplayColoursFree() {
  for (void*& t : GlobalShadeTables) {
    std::free(t);
    t = nullptr;
  }
  std::free(FlatColourTable);
  std::free(NoiseTiles);
  FlatColourTable = NoiseTiles = nullptr;
  // Without this, a later ShadeTablesRebuild for the same format would return early and leave the
  // freed tables null.
  g_RebuiltOnce = false;
}

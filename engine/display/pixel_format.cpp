/*
 * Keeps the screen's pixel format, as a code with a set of shifts per channel, and the 8-bit
 * palette with its inverse cube. In BuildColourTables the masks, possibly replaced by the
 * settings, become a code, and only a code different from the current one refreshes the shifts and
 * tables and calls the format hook. ChangePalette is the 8-bit counterpart: it loads the new pair,
 * gives the palette to the display, rebuilds the colours made from it and calls the same hook.
 */
#include "engine/display/pixel_format.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/display_colours.h"
#include "engine/video.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"


namespace {
int HighBit(uint32_t m) {
  int b = -1;
  for (int i = 0; i < 32; ++i)
    if (m >> i & 1) b = i;
  return b;
}
int LowBit(uint32_t m) {
  for (int i = 0; i < 32; ++i)
    if (m >> i & 1) return i;
  return -1;
}

// Lines up the top bit of a 5-bit value with the top bit of each mask. Green 0x7E0 has its high
// bit at 10 and is 6 bits wide, so the width is cut to 5, keep is 0x1F and the left shift is 6;
// mask bit 5 stays unused.
void BuildChannelShifts(const uint32_t masks[3]) {
  for (int c = 0; c < 3; ++c) {
    ChannelShift& s = ChannelShiftTables[c];
    s = ChannelShift{};
    const int hi = HighBit(masks[c]), lo = LowBit(masks[c]);
    if (hi < 0) continue;  // no such channel: it converts to and from 0
    int w = hi - lo + 1;
    if (w > 5) w = 5;
    // A channel narrower than 5 bits keeps the value's upper bits: green 0x3C0 is 4 bits wide,
    // which gives 0x1E.
    s.keep = static_cast<uint16_t>(((1u << w) - 1) << (5 - w));
    if (hi >= 4) {
      s.toLeft = static_cast<uint8_t>(hi - 4);
      s.backRight = static_cast<uint8_t>(hi - 4);
    } else {
      s.toRight = static_cast<uint8_t>(4 - hi);
      s.backLeft = static_cast<uint8_t>(4 - hi);
    }
  }
}
}  // namespace

uint32_t PixelFormatCode(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  if (ColourDepthIndex == 1) return kFormatPalette;
  if (redMask == 0x7C00 && greenMask == 0x3E0 && blueMask == 0x1F) return kFormatRgb555;
  if (redMask == 0xF800 && greenMask == 0x7E0 && blueMask == 0x1F) return kFormatRgb565;
  // The override masks of BuildColourTables end up here, as their green differs from both named
  // layouts: 0x7C00, 0x3C0 and 0x1F give 222208 + 2880 + 31 = 225119.
  return redMask * 7 + greenMask * 3 + blueMask;
}

void PixelFormatSet(uint32_t code, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  PixelFormat = code;
  const uint32_t masks[3] = {redMask, greenMask, blueMask};
  BuildChannelShifts(masks);
}

void BuildColourTables(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  const uint32_t override = g_EngineSettings ? g_EngineSettings->word[kEngineSettingPixelFormat] : 0;
  if (override == 1) {
    redMask = 0x7C00, greenMask = 0x3C0, blueMask = 0x1F;
  } else if (override == 2) {
    redMask = 0xF800, greenMask = 0x7C0, blueMask = 0x1F;
  }
  const uint32_t code = PixelFormatCode(redMask, greenMask, blueMask);
  if (code == PixelFormat) return;
  PixelFormatSet(code, redMask, greenMask, blueMask);
  ShadeTablesReload();
  if (g_VideoFormatChangeHook) g_VideoFormatChangeHook();
}

// The old arrays are freed before the copy, so the arguments must not point into the current
// palette or cube. They must hold 768 and 32768 bytes.
void PaletteSet(const uint8_t* rgb768, const uint8_t* cube32768, int number) {
  PaletteFree();
  g_Palette = static_cast<uint8_t*>(std::malloc(768));
  g_InverseCube = static_cast<uint8_t*>(std::malloc(32768));
  std::memcpy(g_Palette, rgb768, 768);
  std::memcpy(g_InverseCube, cube32768, 32768);
  g_LoadedPalette = number;
}

void PaletteFree() {
  std::free(g_Palette);
  std::free(g_InverseCube);
  g_Palette = g_InverseCube = nullptr;
  g_LoadedPalette = -1;
}

void PaletteLoad(int n) {
  char name[32];
  uint8_t* palette = static_cast<uint8_t*>(std::malloc(768));
  uint8_t* cube = static_cast<uint8_t*>(std::malloc(32768));
  // PackSeekItemNamed stops on a missing item naming it; a short one stops
  // with the item named too, before any byte of it is used.
  std::snprintf(name, sizeof name, "defaul%d.pal", n);
  PackSeekItemNamed(name);
  if (PackItemRemaining() < 768) PackItemBad("a palette needs 768 bytes");
  PackRead(palette, 768);
  std::snprintf(name, sizeof name, "rgbto8%d.dat", n);
  PackSeekItemNamed(name);
  if (PackItemRemaining() < 32768) PackItemBad("an inverse colour cube needs 32768 bytes");
  PackRead(cube, 32768);
  // The current pair is replaced only after both items have been read in full; the globals then
  // own the new buffers.
  PaletteFree();
  g_Palette = palette;
  g_InverseCube = cube;
  g_LoadedPalette = n;
}

void ChangePalette(int n) {
  // Recorded in 16-bit mode too, although nothing is loaded there.
  g_WantedPalette = n;
  if (ColourDepthIndex != 1 || n == g_LoadedPalette) return;
  PaletteFree();
  PaletteLoad(n);
  SetSdlPalette(g_Palette);
  ShadeTablesReload();
  ShadeTablesCompute();
  BuildGreenRedRamp();
  BuildUiColours();
  // The format hook repaints the screen with the new colours.
  if (g_VideoFormatChangeHook) g_VideoFormatChangeHook();
}

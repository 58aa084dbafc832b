// The screen's pixel format and the conversions between 5-bit colour channels
// and screen pixels; the 8-bit palette with its inverse colour cube.
#pragma once
#include <cstdint>

#include "platform/core/pixel_convert.h"

// 6 in 8-bit mode; else 1 and 0 for the two named 16-bit layouts and
// r * 7 + g * 3 + b for any other masks.
uint32_t PixelFormatCode(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
// Settles the format for the display's masks (the engine settings' override
// applies); on a change rebuilds the colour tables and calls the format hook.
void BuildColourTables(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
// Sets the format code and the generic shifts without the rebuild (the display
// open and headless drawing use it).
void PixelFormatSet(uint32_t code, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

// Takes copies of a palette and its inverse cube as the current ones.
void PaletteSet(const uint8_t* rgb768, const uint8_t* cube32768, int number);
void PaletteFree();
// Loads "defaul<n>.pal" and "rgbto8<n>.dat"; a missing or short item stops
// with the pack's error naming it.
void PaletteLoad(int n);
// Records the wanted palette; in 8-bit mode a different one is loaded and every
// colour table follows it.
void ChangePalette(int n);

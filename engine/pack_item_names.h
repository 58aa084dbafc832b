// Names of the engine's pack items that are made from a number, written once
// for the loaders and the data generator.
#pragma once
#include <cstddef>
#include <cstdio>

// 8-bit palettes 0-8: 768 bytes of RGB, and the inverse cube of 32768
// palette indices that goes with each.
constexpr int kPaletteItemCount = 9;
inline void PaletteItemName(char* out, size_t size, int n) { std::snprintf(out, size, "defaul%d.pal", n); }
inline void InverseCubeItemName(char* out, size_t size, int n) { std::snprintf(out, size, "rgbto8%d.dat", n); }

// An image's colour table, by the image's colour table number.
inline void ColourTableItemName(char* out, size_t size, int n) { std::snprintf(out, size, "PALT%04d.PAL", n); }

// Flat terrain colours: the 16-bit file, and the 8-bit ones for screen mode 3
// (2) and the others (1).
inline constexpr const char* kFlatColour16Name = "FLATC16.DAT";
inline void FlatColour8Name(char* out, size_t size, int variant) { std::snprintf(out, size, "FLATC8%d.DAT", variant); }

// Fonts 0-10 are named "font<n>.dat"; the name only selects the number.
inline void FontItemName(char* out, size_t size, int n) { std::snprintf(out, size, "font%d.dat", n); }

// Pictures for people: 24-bit BMP files (the splash picture and the window
// icon) and RGB PNG files (contact sheets and test references; zlib).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// rgb: width x height pixels of 3 bytes, rows top down.
std::string BmpEncode24(const std::vector<uint8_t>& rgb, int width, int height);
std::string PngEncodeRgb(const std::vector<uint8_t>& rgb, int width, int height);

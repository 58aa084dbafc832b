// PNG pictures for drawing tests: write (through the data kit's encoder), read
// back and compare exactly with a reviewed reference kept in the source tree.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cdv_test {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width x height x 3, row after row
};

bool PngWrite(const std::string& path, const RgbImage& image);
// Reads 8-bit RGB or RGBA pictures (not interlaced); false for anything else.
bool PngRead(const std::string& path, RgbImage* image);
// Equal to the reference picture <dir>/<name>.png under the source tree's
// tests folder. A mismatch (or a missing reference) writes <name>.actual.png
// and <name>.diff.png beside it and says so in the message; with
// CDV_UPDATE_PICTURES=1 in the environment the reference is written instead.
bool MatchesReference(const std::string& dir, const std::string& name, const RgbImage& actual, std::string* message);

}  // namespace cdv_test

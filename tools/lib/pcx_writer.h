// Writes ZSoft PCX pictures of 8-bit layers: one layer with a 256-colour
// palette (grey-scale reliefs), or up to ten layers without one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PcxImage {
  int width = 0;   // pixels; rows are padded to an even byte count
  int height = 0;
  int layers = 1;
  // height rows, each of layers x width bytes, the layers one after the other.
  std::vector<uint8_t> pixels;
  // 768 bytes of RGB for a one-layer picture; empty gives a grey ramp.
  std::vector<uint8_t> palette;
  // Repeated bytes as runs; without it every byte is written alone (bytes
  // that look like a run marker still take a run of one).
  bool runs = true;
};

// The file's bytes; empty when the image does not fit the format (sizes
// outside 1..65536, layers outside 1..255, wrong pixel or palette count).
std::string PcxEncode(const PcxImage& image);
bool PcxWriteFile(const std::string& path, const PcxImage& image);

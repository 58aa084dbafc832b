// Random bytes as a PCX heightmap picture; a decoded one is freed again.
#include <cstddef>
#include <cstdint>

#include "world/terrain/heightmap_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t* layers[kPcxMaxLayers] = {};
  uint8_t* palette = nullptr;
  int32_t width = 0, rows = 0, count = 0;
  if (!DecodePcx(data, size, layers, &width, &rows, &count, &palette)) return 0;
  // Touch the last byte of every layer, where a short buffer would show.
  volatile uint8_t sink = 0;
  for (int32_t k = 0; k < count; ++k) sink = sink + layers[k][static_cast<size_t>(width) * rows - 1];
  if (palette) sink = sink + palette[767];
  for (uint8_t* l : layers) delete[] l;
  delete[] palette;
  return 0;
}

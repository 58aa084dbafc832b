// Random bytes as a BMP picture for the headless backend's reader, then a
// blit onto a small surface with the picture hanging over its edges.
#include <cstddef>
#include <cstdint>

#include "platform/backend/backend_bmp.h"
#include "platform/backend/backend_video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BackendImage* image = BackendLoadBmpFromMemory(data, size);
  if (!image) return 0;
  static BackendSurface* surface = BackendSetVideoMode(16, 12, 16, 0);
  BackendBlitImage(image, surface, 16 - BackendImageWidth(image) / 2, -3);
  BackendFreeImage(image);
  return 0;
}

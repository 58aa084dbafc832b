// The headless backend built without libjpeg decodes no pictures: movies
// play their sound only.
#include "platform/backend/backend_jpeg.h"

BackendJpeg* BackendJpegCreate() { return nullptr; }
void BackendJpegDestroy(BackendJpeg*) {}
int BackendJpegDecode(BackendJpeg*, const uint8_t*, size_t, int, int, BackendJpegRow, void*, char* error,
                      size_t errorSize) {
  if (error && errorSize) error[0] = 0;
  return -1;
}

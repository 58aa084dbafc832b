// JPEG pictures decoded through the backend (libjpeg; the headless backend
// built without it has no decoder). Rows come out as 24-bit RGB, top down.
#pragma once
#include <cstddef>
#include <cstdint>

struct BackendJpeg;

// Null when the backend has no JPEG decoder.
BackendJpeg* BackendJpegCreate();
void BackendJpegDestroy(BackendJpeg* jpeg);

// Called for every decoded row; rgb holds width pixels.
using BackendJpegRow = void (*)(void* context, int y, const uint8_t* rgb, int width);

// Decodes one picture from memory with the fast integer transform and plain
// upsampling. A picture of another size than width x height is refused
// before any row is delivered. 0, or -1 with a reason in error.
int BackendJpegDecode(BackendJpeg* jpeg, const uint8_t* data, size_t size, int width, int height,
                      BackendJpegRow row, void* context, char* error, size_t errorSize);

// BMP pictures on the display surface: load, blit, save, and colour mapping.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/backend/backend_video.h"

struct BackendImage;

// Null when the file cannot be read or is not a BMP picture the backend takes.
BackendImage* BackendLoadBmp(const char* path);
BackendImage* BackendLoadBmpFromMemory(const void* data, size_t size);
void BackendFreeImage(BackendImage* image);
int BackendImageWidth(const BackendImage* image);
int BackendImageHeight(const BackendImage* image);
// Copies the whole image with its top-left corner at (x, y), clipped to the
// surface. 0 on success, -1 on failure.
int BackendBlitImage(BackendImage* image, BackendSurface* dst, int x, int y);
// Writes the surface as a BMP file; 0 on success, -1 on failure.
int BackendSaveBmp(BackendSurface* surface, const char* path);
// The pixel value of a colour in the surface's format.
uint32_t BackendMapRGB(BackendSurface* surface, uint8_t r, uint8_t g, uint8_t b);

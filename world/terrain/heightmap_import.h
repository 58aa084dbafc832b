// Relief for a new map from a PCX picture: its brightness becomes the height
// of each vertex.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kPcxMaxLayers = 10;

// The picture waiting for the next new map (not saved).
struct PendingHeightmap {
  bool pending;
  float scale;  // percent / 100
  uint8_t* layers[kPcxMaxLayers];  // rows x width bytes each
  int32_t width;  // bytes per row and layer
  int32_t rows;
  int32_t layerCount;
  uint8_t* palette;  // 768 bytes of RGB, one-layer pictures only
};
extern PendingHeightmap g_PendingHeightmap;

// Asks for the file and the height scale and reads the picture; true when a
// picture is pending afterwards.
bool ImportHeightmap();
// Decodes a whole PCX file held in memory: 1 to 10 layers of 8 bits,
// run-length rows, and the palette that follows a one-layer picture. The
// layer buffers and the palette are allocated with new[]; false, with nothing
// allocated and the outputs untouched, for a file that is not such a picture.
bool DecodePcx(const uint8_t* data, size_t size, uint8_t** layers, int32_t* width, int32_t* rows,
               int32_t* layerCount, uint8_t** palette);
// Reads the named file with DecodePcx; on failure shows text 7 with the name.
bool ReadPcx(const char* name, uint8_t** layers, int32_t* width, int32_t* rows, int32_t* layerCount,
             uint8_t** palette);
// The height scale typed by the user, in percent: 1..2000, and 1 for
// anything that is not a positive number.
int32_t HeightScalePercent(const char* answer);
// Resamples the pending picture onto the vertex heights of the current world
// and forgets it.
void ApplyHeightmap();
// Frees the pending picture without applying it.
void DiscardPendingHeightmap();
// Stretches the relief by 1.8 about the lowest vertex.
void HeightsStretch();

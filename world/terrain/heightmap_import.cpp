#include "world/terrain/heightmap_import.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_variants.h"
#include "world/map/vertex_heights.h"
#include "world/state/view_notify.h"

PendingHeightmap g_PendingHeightmap = {};

namespace {

constexpr size_t kPcxHeaderSize = 128;
constexpr uint8_t kPcxPaletteMark = 0x0C;
constexpr size_t kPcxPaletteSize = 768;
// Far beyond any picture worth sampling onto a 501 x 501 vertex grid; keeps a
// hostile header from asking for gigabytes.
constexpr size_t kPcxMaxDecodedBytes = size_t{64} << 20;
constexpr long kPcxMaxFileBytes = 256L << 20;

uint16_t ReadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The file's bytes, read whole; false when it cannot be opened or read.
bool ReadWholeFile(const char* name, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(name, "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && size <= kPcxMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes->resize(static_cast<size_t>(size));
    ok = size == 0 || std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
  }
  std::fclose(f);
  return ok;
}

// Vertex (x, y) written as a corner of a cell: the last column and row belong
// to the cells before them.
void SetVertexAsCorner(int32_t x, int32_t y, int32_t height) {
  const bool lastX = x == g_MapWidth, lastY = y == g_MapHeight;
  const int32_t corner = lastX ? (lastY ? 2 : 1) : (lastY ? 3 : 0);
  SetTileCornerHeight(lastX ? x - 1 : x, lastY ? y - 1 : y, corner, height, 0);
}

void RedrawWholeMap() {
  g_ViewNotify.InvalidateMapRect(0, 0, g_MapWidth - 1, g_MapHeight - 1);
  g_ViewNotify.FlushDirtyTerrain();
}

// Picture position of vertex i along one axis, capped at the last pixel: its
// pixel and the weight of that pixel against the next (1 when nearly all).
float SamplePoint(int32_t i, float step, int32_t pixels, int32_t* pixel) {
  float f = static_cast<float>(i) * step;
  if (f > static_cast<float>(pixels - 1)) f = static_cast<float>(pixels - 1);
  *pixel = static_cast<int32_t>(f);
  const float w = 1.0f - (f - static_cast<float>(*pixel));
  return w > 0.99f ? 1.0f : w;
}

void FreePicture(PendingHeightmap& p) {
  for (uint8_t*& layer : p.layers) {
    delete[] layer;
    layer = nullptr;
  }
  delete[] p.palette;
  p.palette = nullptr;
}

}  // namespace

bool DecodePcx(const uint8_t* data, size_t size, uint8_t** layers, int32_t* width, int32_t* rows,
               int32_t* layerCount, uint8_t** palette) {
  if (size < kPcxHeaderSize) return false;
  const int32_t w = (ReadLE16(data + 8) + 2) & ~1;
  const int32_t h = ReadLE16(data + 10) + 1;
  const int32_t n = data[65];
  if (n < 1 || n > kPcxMaxLayers) return false;
  // In 64 bits: 65536 x 65536 wraps a 32-bit size to 0.
  const uint64_t wanted = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * static_cast<uint64_t>(n);
  // Every two bytes of data give at most 63 pixels: a shorter file cannot
  // hold the picture, so nothing is allocated for it.
  const uint64_t body = size - kPcxHeaderSize;
  if (wanted > kPcxMaxDecodedBytes || wanted > body / 2 * 63 + body % 2) return false;
  const size_t total = static_cast<size_t>(wanted);

  std::vector<uint8_t> pixels(total);
  size_t in = kPcxHeaderSize, out = 0;
  while (out < total) {
    if (in >= size) return false;  // the data ends inside the picture
    const uint8_t b = data[in++];
    if ((b & 0xC0) == 0xC0) {
      if (in >= size) return false;
      const uint8_t value = data[in++];
      size_t count = b & 0x3F;
      // A run past the last row is cut there.
      if (count > total - out) count = total - out;
      std::memset(&pixels[out], value, count);
      out += count;
    } else {
      pixels[out++] = b;
    }
  }
  uint8_t* pal = nullptr;
  if (n == 1) {
    if (in >= size || data[in] != kPcxPaletteMark || size - in - 1 < kPcxPaletteSize) return false;
    pal = new uint8_t[kPcxPaletteSize];
    std::memcpy(pal, data + in + 1, kPcxPaletteSize);
  }
  // Each row holds its layers one after the other.
  const size_t row = static_cast<size_t>(w) * n;
  for (int32_t k = 0; k < n; ++k) {
    layers[k] = new uint8_t[static_cast<size_t>(w) * h];
    for (int32_t y = 0; y < h; ++y)
      std::memcpy(layers[k] + static_cast<size_t>(y) * w, &pixels[y * row + static_cast<size_t>(k) * w], w);
  }
  *width = w;
  *rows = h;
  *layerCount = n;
  *palette = pal;
  return true;
}

bool ReadPcx(const char* name, uint8_t** layers, int32_t* width, int32_t* rows, int32_t* layerCount,
             uint8_t** palette) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(name, &bytes) &&
      DecodePcx(bytes.data(), bytes.size(), layers, width, rows, layerCount, palette))
    return true;
  char message[512];
  FormatText(message, sizeof message, GetText(7), name);
  g_ViewNotify.ShowMessageBox(message, 1, 0, 0);
  return false;
}

int32_t HeightScalePercent(const char* answer) {
  const long long v = std::strtoll(answer, nullptr, 10);
  if (v < 1) return 1;
  return v > 2000 ? 2000 : static_cast<int32_t>(v);
}

bool ImportHeightmap() {
  char prompt[1024];
  FormatText(prompt, sizeof prompt, "%s%s%s%s", GetText(248), GetText(249), GetText(250), GetText(251));
  char dir[PATH_MAX];
  if (!getcwd(dir, sizeof dir)) std::strcpy(dir, ".");
  char name[301];
  FormatText(name, sizeof name, "%s/%s", dir, "EXAMPLE.PCX");
  if (!g_ViewNotify.ShowInputBox(prompt, 1, name, 300, 0)) return false;

  PendingHeightmap picture = {};
  if (!ReadPcx(name, picture.layers, &picture.width, &picture.rows, &picture.layerCount, &picture.palette))
    return false;
  FormatText(prompt, sizeof prompt, GetText(252), name);
  char scale[8] = "100";
  g_ViewNotify.ShowInputBox(prompt, 1, scale, 5, 0);
  picture.scale = static_cast<float>(HeightScalePercent(scale)) / 100.0f;
  picture.pending = true;
  DiscardPendingHeightmap();
  g_PendingHeightmap = picture;
  return true;
}

void DiscardPendingHeightmap() {
  FreePicture(g_PendingHeightmap);
  g_PendingHeightmap = PendingHeightmap{};
}

void ApplyHeightmap() {
  PendingHeightmap& p = g_PendingHeightmap;
  if (!p.pending || !g_MapCells || p.width < 1 || p.rows < 1 || p.layerCount < 1 ||
      p.layerCount > kPcxMaxLayers || (p.layerCount == 1 && !p.palette)) {
    DiscardPendingHeightmap();
    return;
  }
  {
    RepaintHold hold;
    const int32_t pw = p.width, ph = p.rows, layers = p.layerCount;
    const float stepX = static_cast<float>(pw) / static_cast<float>(g_MapWidth + 1);
    const float stepY = static_cast<float>(ph) / static_cast<float>(g_MapHeight + 1);
    // The brightness of a picture point: the grey of its palette colour, or
    // the byte itself in a picture of several layers.
    auto value = [&](int32_t layer, int32_t x, int32_t y) -> float {
      const uint8_t b = p.layers[layer][static_cast<size_t>(y) * pw + x];
      if (layers > 1) return b;
      const uint8_t* rgb = p.palette + 3 * b;
      return static_cast<float>((rgb[0] + rgb[1] + rgb[2]) / 3);
    };
    for (int32_t y = 0; y <= g_MapHeight; ++y) {
      int32_t iy;
      const float wy = SamplePoint(y, stepY, ph, &iy);
      for (int32_t x = 0; x <= g_MapWidth; ++x) {
        int32_t ix;
        const float wx = SamplePoint(x, stepX, pw, &ix);
        float sum = 0.0f;
        for (int32_t k = 0; k < layers; ++k) {
          sum += wy * wx * value(k, ix, iy);
          if (wy < 1.0f) sum += (1.0f - wy) * wx * value(k, ix, iy + 1);
          if (wx < 1.0f) sum += wy * (1.0f - wx) * value(k, ix + 1, iy);
          if (wy < 1.0f && wx < 1.0f) sum += (1.0f - wy) * (1.0f - wx) * value(k, ix + 1, iy + 1);
        }
        SetVertexAsCorner(x, y, SaturateToInt((sum - 1.0f) * p.scale / static_cast<float>(layers)));
      }
    }
    RedrawWholeMap();
    RandomizeTerrainVariants(0, 0, g_MapWidth, g_MapHeight, 6, 1, 0, 1, 0, 0);
    DiscardPendingHeightmap();
  }
  g_ViewNotify.UiUpdateScreen(0, 0);
}

void HeightsStretch() {
  if (!g_MapCells) return;
  int32_t lowest = 9999;
  for (int32_t y = 0; y < g_MapHeight; ++y)
    for (int32_t x = 0; x < g_MapWidth; ++x) {
      const int32_t h = g_VertexHeights[MapVertexIndex(x, y)].height;
      if (h < lowest) lowest = h;
    }
  for (int32_t y = 0; y <= g_MapHeight; ++y)
    for (int32_t x = 0; x <= g_MapWidth; ++x) {
      const int32_t h = g_VertexHeights[MapVertexIndex(x, y)].height;
      SetVertexAsCorner(x, y, SaturateToInt((h - lowest) * 1.8 + lowest));
    }
  RedrawWholeMap();
  g_ViewNotify.UiUpdateScreen(0, 0);
}

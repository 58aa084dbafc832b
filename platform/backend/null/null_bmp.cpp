// BMP reading and writing over the memory surface. Pixels of a 16-bit surface
// are RGB 5-6-5; an 8-bit surface takes picture indices as they are and other
// colours as RGB 3-3-2 (it has no palette of its own).
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend/backend_bmp.h"
#include "platform/core/byteorder.h"

// Decode fills rgb for every picture but index only for paletted ones. The original indices are
// kept so that a blit to an 8-bit surface can copy them without going through colours.
struct BackendImage {
  int w = 0, h = 0;
  bool paletted = false;
  std::vector<uint8_t> index;  // paletted pictures: one index a pixel
  std::vector<uint32_t> rgb;   // 0x00RRGGBB a pixel, rows top to bottom
};

namespace {
constexpr uint32_t kFileHeaderSize = 14;
constexpr int32_t kMaxSide = 4096;

// Keeps the top 5, 6 and 5 bits of each channel and drops the rest: 0xFF8040 gives 0xF800 | 0x0400
// | 0x0008 = 0xFC08.
uint16_t To565(uint32_t rgb) {
  return static_cast<uint16_t>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}
// Keeps the top 3, 3 and 2 bits: 0xFF8040 gives 0xE0 | 0x10 | 0x01 = 0xF1.
uint8_t To332(uint32_t rgb) {
  return static_cast<uint8_t>(((rgb >> 16) & 0xE0) | ((rgb >> 11) & 0x1C) | ((rgb >> 6) & 0x03));
}
// Repeats each channel's top bits in the low ones so full intensity stays full: 31 becomes 248 | 7
// = 255, where a plain shift would stop at 248.
uint32_t From565(uint16_t v) {
  uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
  r = (r << 3) | (r >> 2);
  g = (g << 2) | (g >> 4);
  b = (b << 3) | (b >> 2);
  return (r << 16) | (g << 8) | b;
}
// Scales each channel to 0..255 with integer division, so 0xF1 (7, 4, 1) becomes 255, 145, 85.
uint32_t From332(uint8_t v) {
  uint32_t r = v >> 5, g = (v >> 2) & 7, b = v & 3;
  return (((r * 255) / 7) << 16) | (((g * 255) / 7) << 8) | ((b * 255) / 3);
}
// BMP keeps colours as blue, green, red bytes.
uint32_t ReadBgr(const uint8_t* p) { return (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0]; }
void WriteBgr(uint8_t* p, uint32_t rgb) {
  p[0] = rgb & 0xFF;
  p[1] = (rgb >> 8) & 0xFF;
  p[2] = (rgb >> 16) & 0xFF;
}

BackendImage* Decode(const uint8_t* data, size_t size) {
  // The 54 bytes demanded here cover every fixed header field read below, the last of which ends
  // at byte 50. They also keep the subtraction in the infoSize check from wrapping.
  if (size < kFileHeaderSize + 40 || data[0] != 'B' || data[1] != 'M') return nullptr;
  uint32_t pixelOffset = cdv::ReadLE32(data + 10);
  uint32_t infoSize = cdv::ReadLE32(data + 14);
  if (infoSize < 40 || infoSize > size - kFileHeaderSize) return nullptr;
  int32_t w = static_cast<int32_t>(cdv::ReadLE32(data + 18));
  int32_t h = static_cast<int32_t>(cdv::ReadLE32(data + 22));
  uint16_t planes = cdv::ReadLE16(data + 26);
  uint16_t bpp = cdv::ReadLE16(data + 28);
  uint32_t compression = cdv::ReadLE32(data + 30);
  uint32_t colorsUsed = cdv::ReadLE32(data + 46);
  bool topDown = h < 0;
  // A negative height marks rows stored top first. INT32_MIN has no positive counterpart, so it
  // becomes 0 and the next check refuses it.
  if (topDown) h = h == INT32_MIN ? 0 : -h;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || planes != 1 || compression != 0) return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;

  uint32_t palette[256] = {};
  bool paletted = bpp <= 8;
  if (paletted) {
    // A colour count of 0 means the full palette for the depth, 16 entries at 4 bits. When fewer
    // are given, the remaining entries stay black, so a pixel with a higher index still reads a
    // defined colour.
    uint32_t count = colorsUsed ? colorsUsed : (1u << bpp);
    if (count > 256) return nullptr;
    uint64_t at = kFileHeaderSize + static_cast<uint64_t>(infoSize);
    if (at + 4ull * count > size) return nullptr;
    for (uint32_t i = 0; i < count; ++i) palette[i] = ReadBgr(data + at + 4 * i);
  }
  // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, which round up to 4
  // units, or 16 bytes.
  uint64_t stride = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
  // The offset is tested first so that size - pixelOffset cannot wrap; the product is formed in 64
  // bits. After this, every row read in the loop lies inside the data.
  if (pixelOffset > size || stride * static_cast<uint64_t>(h) > size - pixelOffset) return nullptr;

  BackendImage* img = new BackendImage;
  img->w = w;
  img->h = h;
  img->paletted = paletted;
  img->rgb.resize(static_cast<size_t>(w) * h);
  if (paletted) img->index.resize(img->rgb.size());
  for (int y = 0; y < h; ++y) {
    // Bottom-up files hold the last picture row first, so y = 0 reads stored row h - 1; img always
    // ends up top to bottom.
    const uint8_t* row = data + pixelOffset + stride * static_cast<uint64_t>(topDown ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      size_t at = static_cast<size_t>(y) * w + x;
      if (paletted) {
        unsigned bit = static_cast<unsigned>(x) * bpp;
        // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 3 starts at bit
        // 12: byte 1, shift 8 - 4 - 4 = 0, the low half.
        unsigned v = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        img->index[at] = static_cast<uint8_t>(v);
        img->rgb[at] = palette[v];
      } else {
        img->rgb[at] = ReadBgr(row + static_cast<size_t>(x) * (bpp / 8));
      }
    }
  }
  return img;
}
}  // namespace

BackendImage* BackendLoadBmpFromMemory(const void* data, size_t size) {
  return Decode(static_cast<const uint8_t*>(data), size);
}

BackendImage* BackendLoadBmp(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return nullptr;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  // The largest picture taken is kMaxSide square at 32 bits.
  const size_t limit = kFileHeaderSize + 124 + 1024 + 4ull * kMaxSide * kMaxSide;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + n);
    // Stops an oversized file from being read to its end; memory passes the limit by at most one
    // chunk, and the check after the close then refuses the picture.
    if (bytes.size() > limit) break;
  }
  std::fclose(f);
  if (bytes.size() > limit) return nullptr;
  return Decode(bytes.data(), bytes.size());
}

void BackendFreeImage(BackendImage* image) { delete image; }
int BackendImageWidth(const BackendImage* image) { return image->w; }
int BackendImageHeight(const BackendImage* image) { return image->h; }

int BackendBlitImage(BackendImage* image, BackendSurface* dst, int x, int y) {
  // The pixels pointer is valid only while the surface is locked, so the caller locks dst first. A
  // picture wholly outside the surface is not an error: each pixel is skipped and the result is 0.
  if (!image || !dst || !dst->pixels || (dst->bpp != 8 && dst->bpp != 16)) return -1;
  for (int sy = 0; sy < image->h; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    uint8_t* row = static_cast<uint8_t*>(dst->pixels) + static_cast<size_t>(dy) * dst->pitch;
    for (int sx = 0; sx < image->w; ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= dst->w) continue;
      size_t at = static_cast<size_t>(sy) * image->w + sx;
      if (dst->bpp == 16) {
        uint16_t v = To565(image->rgb[at]);
        // Stores the value in the host's byte order, as BackendSaveBmp reads it back, without
        // needing an aligned row.
        std::memcpy(row + 2 * dx, &v, 2);
      } else {
        row[dx] = image->paletted ? image->index[at] : To332(image->rgb[at]);
      }
    }
  }
  return 0;
}

int BackendSaveBmp(BackendSurface* surface, const char* path) {
  if (!surface || !surface->pixels || (surface->bpp != 8 && surface->bpp != 16)) return -1;
  const bool eight = surface->bpp == 8;
  const uint32_t bpp = eight ? 8 : 24;
  const uint32_t paletteBytes = eight ? 256 * 4 : 0;
  const uint32_t stride = ((surface->w * bpp + 31) / 32) * 4;
  const uint32_t offset = kFileHeaderSize + 40 + paletteBytes;
  // The zero fill matters: it supplies the row padding and the header fields not written below,
  // among them compression, where 0 means uncompressed.
  std::vector<uint8_t> out(offset + static_cast<size_t>(stride) * surface->h, 0);
  out[0] = 'B';
  out[1] = 'M';
  cdv::WriteLE32(&out[2], static_cast<uint32_t>(out.size()));
  cdv::WriteLE32(&out[10], offset);
  cdv::WriteLE32(&out[14], 40);
  cdv::WriteLE32(&out[18], static_cast<uint32_t>(surface->w));
  cdv::WriteLE32(&out[22], static_cast<uint32_t>(surface->h));
  cdv::WriteLE16(&out[26], 1);
  cdv::WriteLE16(&out[28], static_cast<uint16_t>(bpp));
  cdv::WriteLE32(&out[34], static_cast<uint32_t>(out.size() - offset));
  if (eight) {
    cdv::WriteLE32(&out[46], 256);
    // The surface has no palette, so the file gets one that spells out RGB 3-3-2; indices copied
    // from a paletted picture are therefore saved with these colours, not their own.
    for (uint32_t i = 0; i < 256; ++i) WriteBgr(&out[kFileHeaderSize + 40 + 4 * i], From332(static_cast<uint8_t>(i)));
  }
  for (int y = 0; y < surface->h; ++y) {
    const uint8_t* src = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    // The height is written as positive, which means bottom-up, so the surface's top row goes last
    // in the file.
    uint8_t* row = &out[offset + static_cast<size_t>(stride) * (surface->h - 1 - y)];
    for (int x = 0; x < surface->w; ++x) {
      if (eight) {
        row[x] = src[x];
      } else {
        uint16_t v;
        std::memcpy(&v, src + 2 * x, 2);
        WriteBgr(row + 3 * x, From565(v));
      }
    }
  }
  FILE* f = std::fopen(path, "wb");
  if (!f) return -1;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose stands first in the expression so the file is closed even after a short write, and a
  // failure while flushing also counts.
  ok = std::fclose(f) == 0 && ok;
  return ok ? 0 : -1;
}

uint32_t BackendMapRGB(BackendSurface* surface, uint8_t r, uint8_t g, uint8_t b) {
  uint32_t rgb = (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
  // A null surface falls through to the 16-bit value.
  if (surface && surface->bpp == 8) return To332(rgb);
  return To565(rgb);
}

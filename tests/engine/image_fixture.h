// Image sets made in the tests: .imb bytes written from pictures described
// pixel by pixel (plain frames, or run-length frames of literal, remap, tint
// and skip pixels), colour tables from bytes, and the textures of tiled fills.
#pragma once
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/image_list.h"
#include "platform/core/shade_table.h"
#include "platform/core/byteorder.h"
#include "tests/engine/draw_fixture.h"

namespace cdv_test {

// One pixel of a run-length picture.
enum class Op : uint8_t { kSkip, kLiteral, kRemap, kTint };
struct RlePixel {
  Op op = Op::kSkip;
  uint8_t value = 0;  // colour index, remap table 0..3, or alpha
};

struct FrameSpec {
  uint8_t flags = kBitmap8Bit;
  uint32_t level = 0;
  bool rle = false;
  int32_t x = 0, y = 0;
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> plain;     // width x height colour indices
  std::vector<RlePixel> pixels;   // width x height, for run-length frames
};

inline void PutLe32(std::string* s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}
inline void PutLe16(std::string* s, uint32_t v) {
  s->push_back(static_cast<char>(v & 0xFF));
  s->push_back(static_cast<char>(v >> 8 & 0xFF));
}

// The coded rows of a run-length picture, ending with a row of length 1
// followed by the end code.
inline std::string EncodeRle(const FrameSpec& f) {
  std::string out;
  for (uint32_t y = 0; y < f.height; ++y) {
    std::string codes;
    uint32_t x = 0;
    while (x < f.width) {
      const RlePixel& p = f.pixels[y * f.width + x];
      uint32_t n = 1;
      auto same = [&](uint32_t i) {
        const RlePixel& q = f.pixels[y * f.width + i];
        return q.op == p.op && (p.op != Op::kRemap || q.value == p.value);
      };
      const uint32_t limit = p.op == Op::kSkip ? 63 : p.op == Op::kLiteral ? 127 : 255;
      while (x + n < f.width && n < limit && same(x + n)) ++n;
      switch (p.op) {
        case Op::kSkip: codes.push_back(static_cast<char>(0xC0 | n)); break;
        case Op::kLiteral:
          codes.push_back(static_cast<char>(n));
          for (uint32_t i = 0; i < n; ++i) codes.push_back(static_cast<char>(f.pixels[y * f.width + x + i].value));
          break;
        case Op::kRemap:
          if (n < 8) {
            codes.push_back(static_cast<char>(0x80 | (p.value & 3) << 3 | n));
          } else {
            codes.push_back(static_cast<char>(0x80 | (p.value & 3) << 3));
            codes.push_back(static_cast<char>(n));
          }
          break;
        case Op::kTint:
          if (n < 32) {
            codes.push_back(static_cast<char>(0xA0 | n));
          } else {
            codes.push_back(static_cast<char>(0xA0));
            codes.push_back(static_cast<char>(n));
          }
          for (uint32_t i = 0; i < n; ++i) codes.push_back(static_cast<char>(f.pixels[y * f.width + x + i].value));
          break;
      }
      x += n;
    }
    codes.push_back(0);
    const size_t oneByte = codes.size() + 1;
    if (oneByte < 128) {
      out.push_back(static_cast<char>(oneByte));
    } else {
      const size_t l = codes.size() + 2;
      out.push_back(static_cast<char>(0x80 | l >> 8));
      out.push_back(static_cast<char>(l & 0xFF));
    }
    out += codes;
  }
  out.push_back(1);
  out.push_back(static_cast<char>(0xC0));
  return out;
}

inline void PutFrame(std::string* s, const FrameSpec& f) {
  s->push_back(static_cast<char>(f.flags));
  PutLe32(s, f.level);
  PutLe32(s, f.rle ? 0 : kEncodingPlain);
  PutLe32(s, static_cast<uint32_t>(f.x));
  PutLe32(s, static_cast<uint32_t>(f.y));
  PutLe32(s, f.width);
  PutLe32(s, f.height);
  PutLe32(s, 0);
  const std::string data = f.rle ? EncodeRle(f) : std::string(f.plain.begin(), f.plain.end());
  PutLe32(s, static_cast<uint32_t>(data.size()));
  *s += data;
}

// A frame of random size (up to maxSide a side) and offset: plain (index 0
// a quarter of the pixels, transparent or not) or run-length, of runs of
// random kinds and lengths so that every code form occurs.
inline FrameSpec RandomFrame(std::mt19937& rng, bool rle, uint32_t maxSide = 40) {
  FrameSpec f;
  f.rle = rle;
  f.width = 1 + rng() % maxSide;
  f.height = 1 + rng() % maxSide;
  f.x = static_cast<int32_t>(rng() % 21) - 10;
  f.y = static_cast<int32_t>(rng() % 21) - 10;
  f.flags = kBitmap8Bit | (rng() % 2 ? kBitmapTransparent : 0);
  const size_t n = static_cast<size_t>(f.width) * f.height;
  if (!rle) {
    for (size_t i = 0; i < n; ++i) f.plain.push_back(static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng()));
    return f;
  }
  f.pixels.resize(n);
  size_t i = 0;
  while (i < n) {
    const Op op = static_cast<Op>(rng() % 4);
    const size_t len = std::min<size_t>(n - i, 1 + rng() % (rng() % 5 == 0 ? 60 : 9));
    const uint8_t table = static_cast<uint8_t>(rng() % 4);
    for (size_t k = 0; k < len; ++k, ++i) {
      f.pixels[i].op = op;
      f.pixels[i].value = op == Op::kRemap ? table : static_cast<uint8_t>(rng() % 5 == 0 ? 0 : rng());
    }
  }
  return f;
}

struct SequenceSpec {
  std::vector<uint8_t> order;  // empty: length 1
  std::vector<FrameSpec> frames;
};

struct ImageSpec {
  uint32_t layerFlags = 1;
  uint32_t palette = 0;
  int32_t index[6][2] = {{0, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  std::vector<SequenceSpec> sequences;
};

inline std::string EncodeImageSet(const std::vector<ImageSpec>& images) {
  std::string s;
  PutLe32(&s, static_cast<uint32_t>(images.size()));
  for (const ImageSpec& im : images) {
    PutLe32(&s, im.layerFlags);
    PutLe32(&s, im.palette);
    PutLe32(&s, 0);
    for (int l = 0; l < 6; ++l)
      for (int y = 0; y < 2; ++y) PutLe32(&s, static_cast<uint32_t>(im.index[l][y]));
    PutLe32(&s, 0);
    PutLe32(&s, static_cast<uint32_t>(im.sequences.size()));
    for (const SequenceSpec& q : im.sequences) {
      PutLe32(&s, q.order.empty() ? 1 : static_cast<uint32_t>(q.order.size()));
      PutLe16(&s, static_cast<uint32_t>(q.frames.size()));
      if (q.order.size() >= 2) s.append(q.order.begin(), q.order.end());
      for (const FrameSpec& f : q.frames) PutFrame(&s, f);
    }
  }
  return s;
}

// A colour table item: `count` tables, table t turning index i into the
// RGB555 colour colourOf(t, i); index k of the map names table map[k].
template <class F>
std::string ShadeItemBytes(uint32_t count, const uint8_t map[35], F colourOf) {
  std::string s;
  PutLe32(&s, count);
  s.append(reinterpret_cast<const char*>(map), 35);
  for (uint32_t t = 0; t < count; ++t)
    for (int i = 0; i < 256; ++i) PutLe16(&s, colourOf(t, i));
  return s;
}

// The colours of the test colour tables: a spread over the RGB555 cube.
inline uint16_t TestColour(uint32_t t, int i) {
  const int r = (i * 7 + static_cast<int>(t) * 5) & 31, g = (i * 3 + 11) & 31, b = (i >> 3) ^ static_cast<int>(t);
  return static_cast<uint16_t>(r << 10 | g << 5 | (b & 31));
}

// A colour table converted for the current format, owned by the test.
struct OwnedShadeTable {
  ShadeTable t{};
  explicit OwnedShadeTable(uint32_t count = 2) {
    uint8_t map[35];
    for (int i = 0; i < 35; ++i) map[i] = 255;
    map[16] = 0;
    map[3] = 1 % count;
    const std::string bytes = ShadeItemBytes(count, map, TestColour);
    char error[160];
    ShadeTableDecode(&t, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), error,
                     sizeof error);
  }
  ~OwnedShadeTable() { ShadeTableFreeData(&t); }
};

// An image set decoded from specs, its colour table set by hand.
struct OwnedImageSet {
  ImageList list{};
  OwnedShadeTable table;
  explicit OwnedImageSet(const std::vector<ImageSpec>& images) {
    const std::string bytes = EncodeImageSet(images);
    char error[200] = "";
    ok = ImageListDecode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &list,
                         error, sizeof error);
    why = error;
    for (uint32_t i = 0; i < list.imageCount; ++i) list.images[i].colourTable = &table.t;
  }
  ~OwnedImageSet() {
    for (uint32_t i = 0; i < list.imageCount; ++i) list.images[i].colourTable = nullptr;
    ImageListDestroy(&list, 0);
  }
  Image* image(uint32_t i = 0) { return ImageListGet(&list, i); }
  bool ok = false;
  std::string why;
};

// A 128 x 128 texture image for tiled fills, in the depth asked.
struct TextureImage {
  std::unique_ptr<OwnedImageSet> set;
  explicit TextureImage(bool eight) {
    UseFormat(eight ? kFormatPalette : kFormatRgb565);
    ImageSpec im;
    FrameSpec f;
    f.width = f.height = 128;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) f.plain.push_back(static_cast<uint8_t>(x * 7 + y * 3));
    im.sequences.push_back({{}, {f}});
    set.reset(new OwnedImageSet({im}));
  }
  Image* image() { return set->image(); }
  uint32_t Pixel(int x, int y) {
    const void* t = ShadeTableGet(&set->table.t, 16);
    const uint8_t index = static_cast<uint8_t>(x * 7 + y * 3);
    return set->table.t.loadedIn8Bit ? static_cast<const uint8_t*>(t)[index] : static_cast<const uint16_t*>(t)[index];
  }
};

}  // namespace cdv_test

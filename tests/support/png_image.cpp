/*
 * Encodes and decodes RGB pictures and compares a drawn one byte for byte with its stored
 * reference. PngRead collects the chunks, inflates the joined data, undoes the row filters and
 * drops alpha, filling the output only once all of that has succeeded. MatchesReference uses both
 * directions: it reads the reference, and on a mismatch writes pictures beside it and returns
 * false.
 */
#include "tests/support/png_image.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/files.h"
#include "tools/lib/image_file_writer.h"

namespace cdv_test {
namespace {

uint32_t ReadBe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

const char kSignature[] = "\x89PNG\r\n\x1a\n";

// Picks whichever of left, above and upper left is nearest to a + b - c; ties go to a, then b. For
// 10, 20, 12 the estimate is 18 and the distances are 8, 2, 6, so b wins.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

bool PngWrite(const std::string& path, const RgbImage& image) {
  const std::string bytes = PngEncodeRgb(image.rgb, image.width, image.height);
  return !bytes.empty() && cdv::SaveWholeFile(path, bytes);
}

bool PngRead(const std::string& path, RgbImage* image) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  const uint8_t* d = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() < 8 || std::memcmp(d, kSignature, 8) != 0) return false;
  size_t pos = 8;
  uint32_t w = 0, h = 0;
  int channels = 0;
  std::string idat;
  while (pos + 12 <= bytes.size()) {
    const uint32_t len = ReadBe32(d + pos);
    // The loop condition keeps this subtraction from wrapping; 12 counts the length, type and
    // checksum around a body. A chunk that runs past the end fails the read.
    if (len > bytes.size() - pos - 12) return false;
    const std::string type(bytes, pos + 4, 4);
    const uint8_t* body = d + pos + 8;
    if (type == "IHDR") {
      if (len < 13) return false;
      w = ReadBe32(body), h = ReadBe32(body + 4);
      if (body[8] != 8 || body[12] != 0 || (body[9] != 2 && body[9] != 6)) return false;
      channels = body[9] == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      // The data may be split over several IDAT chunks that form one zlib stream, so they are
      // joined before inflating.
      idat.append(reinterpret_cast<const char*>(body), len);
    } else if (type == "IEND") {
      break;
    }
    pos += 12 + len;
  }
  // Zero channels means no IHDR was seen. The 16384 limit keeps the raw size just above 2^30 bytes
  // at most, which fits a 32-bit uLongf.
  if (!channels || w == 0 || h == 0 || w > 16384 || h > 16384) return false;
  const size_t stride = static_cast<size_t>(w) * channels;
  // Each row has a filter byte before its pixels: 2 x 2 RGB gives stride 6 and 14 bytes.
  // uncompress overwrites rawSize with the bytes produced, so a short stream fails the comparison.
  uLongf rawSize = static_cast<uLongf>((stride + 1) * h);
  std::vector<uint8_t> raw(rawSize);
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), static_cast<uLong>(idat.size())) !=
          Z_OK ||
      rawSize != raw.size())
    return false;
  std::vector<uint8_t> pixels(stride * h);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t filter = raw[y * (stride + 1)];
    const uint8_t* in = &raw[y * (stride + 1) + 1];
    uint8_t* out = &pixels[y * stride];
    const uint8_t* up = y ? &pixels[(y - 1) * stride] : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      // Neighbours come from the restored output, not the filtered input; those beyond the left or
      // top edge count as 0.
      const int a = i >= static_cast<size_t>(channels) ? out[i - channels] : 0;
      const int b = up ? up[i] : 0;
      const int c = up && i >= static_cast<size_t>(channels) ? up[i - channels] : 0;
      int v = in[i];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) / 2; break;
        case 4: v += Paeth(a, b, c); break;
        default: return false;
      }
      // Filter sums wrap modulo 256: 250 + 10 is stored as 4.
      out[i] = static_cast<uint8_t>(v);
    }
  }
  image->width = static_cast<int>(w);
  image->height = static_cast<int>(h);
  image->rgb.resize(static_cast<size_t>(w) * h * 3);
  for (size_t p = 0; p < static_cast<size_t>(w) * h; ++p)
    for (int k = 0; k < 3; ++k) image->rgb[p * 3 + k] = pixels[p * channels + k];
  return true;
}

bool MatchesReference(const std::string& dir, const std::string& name, const RgbImage& actual, std::string* message) {
  const char* root = std::getenv("CDV_TEST_SOURCE_DIR");
  const std::string base = std::string(root ? root : ".") + "/tests/" + dir + "/" + name;
  const char* update = std::getenv("CDV_UPDATE_PICTURES");
  if (update && std::strcmp(update, "1") == 0) {
    if (!PngWrite(base + ".png", actual)) return *message = "cannot write " + base + ".png", false;
    return true;
  }
  RgbImage expected;
  const bool have = PngRead(base + ".png", &expected);
  if (have && expected.width == actual.width && expected.height == actual.height && expected.rgb == actual.rgb)
    return true;
  PngWrite(base + ".actual.png", actual);
  if (!have) return *message = "no reference " + base + ".png; the picture drawn is in " + base + ".actual.png", false;
  if (expected.width != actual.width || expected.height != actual.height)
    return *message = "size differs from " + base + ".png; drawn: " + base + ".actual.png", false;
  // Differing pixels in white over a dimmed copy of the reference.
  RgbImage diff = expected;
  size_t differing = 0;
  for (size_t p = 0; p + 2 < diff.rgb.size(); p += 3) {
    const bool same = std::memcmp(&expected.rgb[p], &actual.rgb[p], 3) == 0;
    differing += same ? 0 : 1;
    // Dimmed bytes reach 63 at most, so the white pixels stand out.
    for (int k = 0; k < 3; ++k) diff.rgb[p + k] = same ? static_cast<uint8_t>(expected.rgb[p + k] / 4) : 255;
  }
  PngWrite(base + ".diff.png", diff);
  *message = std::to_string(differing) + " pixels differ from " + base + ".png; see " + base + ".actual.png and " +
             base + ".diff.png";
  return false;
}

}  // namespace cdv_test

/*
 * Turns layers of 8-bit pixels into PCX bytes held in one string: a 128-byte header, the coded
 * rows and, for a single layer, a palette at the end. PcxEncode checks the image first and gives
 * back an empty string on a misfit; PcxWriteFile takes that as failure and saves nothing.
 */
#include "tools/lib/pcx_writer.h"

#include "core/files.h"

namespace {

void PutLE16(std::string* out, size_t at, int v) {
  (*out)[at] = static_cast<char>(v & 0xFF);
  (*out)[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

std::string PcxEncode(const PcxImage& image) {
  const int w = image.width, h = image.height, n = image.layers;
  if (w < 1 || w > 65536 || h < 1 || h > 65536 || n < 1 || n > 255) return {};
  if (image.pixels.size() != static_cast<size_t>(w) * h * n) return {};
  if (!image.palette.empty() && image.palette.size() != 768) return {};
  const int stride = (w + 1) & ~1;
  std::string out(128, '\0');
  out[0] = 0x0A;  // ZSoft
  out[1] = 5;     // version 3.0 and later
  out[2] = 1;     // run-length coding
  out[3] = 8;     // bits per pixel and layer
  PutLE16(&out, 8, w - 1);
  PutLE16(&out, 10, h - 1);
  PutLE16(&out, 12, 72);
  PutLE16(&out, 14, 72);
  out[65] = static_cast<char>(n);
  PutLE16(&out, 66, stride);
  PutLE16(&out, 68, 1);
  for (int y = 0; y < h; ++y)
    for (int k = 0; k < n; ++k) {
      const uint8_t* row = &image.pixels[(static_cast<size_t>(y) * n + k) * w];
      // A padding byte closes odd rows; runs stay within the row.
      for (int x = 0; x < stride;) {
        const uint8_t b = x < w ? row[x] : 0;
        int count = 1;
        if (image.runs)
          while (count < 63 && x + count < stride && (x + count < w ? row[x + count] : 0) == b) ++count;
        // The low six bits hold the run length, hence the limit of 63. A lone 0xC5 goes out as
        // 0xC1 0xC5, since by itself it would read as a run of five.
        if (count > 1 || b >= 0xC0) out.push_back(static_cast<char>(0xC0 | count));
        out.push_back(static_cast<char>(b));
        x += count;
      }
    }
  if (n == 1) {
    // Marks the 768 palette bytes that close the file; readers look for it 769 bytes from the end.
    out.push_back(0x0C);
    if (image.palette.empty()) {
      for (int i = 0; i < 256; ++i) out.append(3, static_cast<char>(i));
    } else {
      out.append(image.palette.begin(), image.palette.end());
    }
  }
  return out;
}

bool PcxWriteFile(const std::string& path, const PcxImage& image) {
  const std::string bytes = PcxEncode(image);
  return !bytes.empty() && cdv::SaveWholeFile(path, bytes);
}

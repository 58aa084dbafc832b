/*
 * Builds complete BMP and PNG files in memory from the same top-down RGB rows. Both encoders
 * return an empty string unless the sides are positive and the buffer holds exactly three bytes a
 * pixel. The BMP path writes its headers and rows straight out; the PNG path gathers all rows,
 * compresses them in one go and frames the result with Chunk.
 */
#include "tools/lib/image_file_writer.h"

#include <zlib.h>

#include "tools/lib/byte_out.h"

std::string BmpEncode24(const std::vector<uint8_t>& rgb, int width, int height) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) return {};
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored as 16.
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t data = stride * static_cast<uint32_t>(height);
  std::string o = "BM";
  // 54 is the 14-byte file header plus the 40-byte info header, so it is also the offset of the
  // pixels written below.
  PutLE32(&o, 54 + data);
  PutLE32(&o, 0);
  PutLE32(&o, 54);
  PutLE32(&o, 40);
  PutLE32(&o, static_cast<uint32_t>(width));
  PutLE32(&o, static_cast<uint32_t>(height));
  PutLE16(&o, 1);
  PutLE16(&o, 24);
  PutLE32(&o, 0);
  PutLE32(&o, data);
  PutLE32(&o, 2835);
  PutLE32(&o, 2835);
  PutLE32(&o, 0);
  PutLE32(&o, 0);
  // A positive height in the header means that rows are stored bottom up; each pixel goes out as
  // blue, green, red.
  for (int y = height - 1; y >= 0; --y) {
    const size_t row = o.size();
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      PutU8(&o, p[2]);
      PutU8(&o, p[1]);
      PutU8(&o, p[0]);
    }
    while (o.size() - row < stride) PutU8(&o, 0);
  }
  return o;
}

namespace {

void Chunk(std::string* o, const char* tag, const std::string& body) {
  // The length counts the body alone, while the checksum covers tag and body, so even the empty
  // IEND chunk has one over its tag.
  PutBE32(o, static_cast<uint32_t>(body.size()));
  const std::string tagged = std::string(tag, 4) + body;
  *o += tagged;
  PutBE32(o, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(tagged.data()), static_cast<uInt>(tagged.size()))));
}

}  // namespace

std::string PngEncodeRgb(const std::vector<uint8_t>& rgb, int width, int height) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) return {};
  std::string raw;
  raw.reserve(static_cast<size_t>(height) * (width * 3 + 1));
  for (int y = 0; y < height; ++y) {
    // PNG wants a filter type in front of each row; 0 leaves the row's bytes unfiltered.
    raw.push_back('\0');
    raw.append(reinterpret_cast<const char*>(&rgb[static_cast<size_t>(y) * width * 3]), static_cast<size_t>(width) * 3);
  }
  uLongf packed = compressBound(static_cast<uLong>(raw.size()));
  std::string z(packed, '\0');
  if (compress2(reinterpret_cast<Bytef*>(&z[0]), &packed, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), 6) != Z_OK)
    return {};
  // compress2 has replaced the capacity in packed with the bytes really written; without this cut
  // the chunk would carry the unused tail.
  z.resize(packed);
  std::string o = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  PutBE32(&ihdr, static_cast<uint32_t>(width));
  PutBE32(&ihdr, static_cast<uint32_t>(height));
  PutU8(&ihdr, 8);  // bits
  PutU8(&ihdr, 2);  // RGB
  PutU8(&ihdr, 0);
  PutU8(&ihdr, 0);
  PutU8(&ihdr, 0);
  Chunk(&o, "IHDR", ihdr);
  Chunk(&o, "IDAT", z);
  Chunk(&o, "IEND", "");
  return o;
}

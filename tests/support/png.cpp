/*
 * Encodes the RGB pixels to PNG in memory first; an empty encoding returns false before any file
 * is written.
 */
#include "tests/support/png.h"

#include "core/files.h"
#include "tools/lib/image_file_writer.h"

namespace cdv_test {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
  const std::string bytes = PngEncodeRgb(rgb, width, height);
  return !bytes.empty() && cdv::SaveWholeFile(path, bytes);
}

}  // namespace cdv_test

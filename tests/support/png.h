// Pictures for a person to look at: RGB PNG files, through the data kit's
// writer (tools/lib/image_file_writer.h), for tests that render scenes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cdv_test {

// rgb: width x height pixels of 3 bytes, rows top down. False when the file
// cannot be written.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height);

}  // namespace cdv_test

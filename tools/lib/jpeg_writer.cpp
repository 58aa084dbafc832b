// JFIF pictures through libjpeg's compressor, where the tools have it.
#include "tools/lib/smjpeg_writer.h"

#ifdef CDV_TOOLS_HAVE_JPEG
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

bool JpegAvailable() { return true; }

std::string JpegEncodeRgb(const std::vector<uint8_t>& rgb, int width, int height, int quality) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) return {};
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  // Starting from null and 0 makes libjpeg allocate the output buffer itself and enlarge it as
  // needed.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so it is set first; the quality then replaces
  // the default tables.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(cinfo.next_scanline) * width * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Buffer and size are final only after jpeg_finish_compress has flushed the output.
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  // Destroying the compressor does not release this buffer, which belongs to the caller.
  std::free(buffer);
  return out;
}
#else
// In a build without libjpeg, encoding yields an empty string, the same result as for bad input.
bool JpegAvailable() { return false; }
std::string JpegEncodeRgb(const std::vector<uint8_t>&, int, int, int) { return {}; }
#endif

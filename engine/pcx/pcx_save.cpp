/*
 * Turns a rectangle of screen pixels into PCX bytes in memory and writes them below the
 * preferences directory. SavePcx checks the name, makes the folders, has PcxEncodeScreen build the
 * complete file and only then opens the target. PcxEncodeScreen writes the header, packs row after
 * row through PcxEncodeLine and, unless the output is 24-bit, ends with a palette. It reads the
 * global PixelFormat and g_Palette, so both must still match the pixels at the time of the call.
 */
#include "engine/pcx/pcx_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/display/pixel_format.h"
#include "platform/port/jorv_paths.h"

namespace {

// Low byte first on any host: 639 (0x027F) is stored as 7F 02. The string must already reach past
// at + 1.
void Le16(std::string* s, size_t at, uint32_t v) {
  (*s)[at] = static_cast<char>(v & 0xFF);
  (*s)[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}

// A name that stays inside the preferences directory.
bool NameStaysInside(const char* name) {
  if (!name || !*name || name[0] == '/') return false;
  const std::string n(name);
  size_t start = 0;
  while (start <= n.size()) {
    size_t end = n.find('/', start);
    if (end == std::string::npos) end = n.size();
    // Only a part that is exactly ".." is refused: "a/../b" fails, while "a..b" and "..a" pass.
    if (n.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

// Makes every folder along the path (not the last part).
bool MakeFolders(const std::string& path) {
  // Starting at 1 skips the leading slash of an absolute path, which would give an empty folder
  // name.
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] != '/') continue;
    const std::string dir = path.substr(0, i);
    // A folder that is already there counts as made, so later saves into it work.
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
      std::fprintf(stderr, "Warning: Unable to create directory!\n%s: %s\n", dir.c_str(), std::strerror(errno));
      return false;
    }
  }
  return true;
}

}  // namespace

// The bytes 5, 5, 5, 0xC8 become C3 05 C1 C8. A single byte of 0xC0 or more needs a count of 1, or
// a reader would take it for a run marker.
void PcxEncodeLine(const uint8_t* line, size_t n, std::string* out) {
  size_t i = 0;
  while (i < n) {
    size_t run = 1;
    while (run < 63 && i + run < n && line[i + run] == line[i]) ++run;
    if (run == 1 && line[i] < 0xC0) {
      out->push_back(static_cast<char>(line[i]));
    } else {
      out->push_back(static_cast<char>(0xC0 | run));
      out->push_back(static_cast<char>(line[i]));
    }
    i += run;
  }
}

std::string PcxEncodeScreen(const void* pixels, int is24Bit, int x, int y, int width, int height) {
  if (!pixels || width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height) return "";
  const int w = width - x, h = height - y;
  if (w > 65535 || h > 65535) return "";
  // This decides how memory is read (one or two bytes a pixel); is24Bit alone decides what is
  // written.
  const bool eight = PixelFormat == kFormatPalette;
  // Lines are padded to an even length; 24-bit lines hold the three colour
  // layers one after the other at that length.
  const size_t bpl = static_cast<size_t>(w + (w & 1));
  const int layers = is24Bit ? 3 : 1;
  std::string out(128, '\0');
  out[0] = 10, out[1] = 5, out[2] = 1, out[3] = 8;
  // The header holds the last column and row, not the size: a width of 640 is stored as 639.
  Le16(&out, 8, static_cast<uint32_t>(w - 1));
  Le16(&out, 10, static_cast<uint32_t>(h - 1));
  Le16(&out, 12, 105);
  Le16(&out, 14, 105);
  out[65] = static_cast<char>(layers);
  Le16(&out, 66, static_cast<uint32_t>(bpl));
  Le16(&out, 68, 1);
  std::vector<uint8_t> line(bpl * layers);
  for (int row = 0; row < h; ++row) {
    // Clears the padding byte too: with w = 5, bpl is 6 and the sixth byte of each layer stays 0.
    std::fill(line.begin(), line.end(), 0);
    const size_t base = static_cast<size_t>(y + row) * width + x;
    for (int i = 0; i < w; ++i) {
      const uint32_t p = eight ? static_cast<const uint8_t*>(pixels)[base + i] : static_cast<const uint16_t*>(pixels)[base + i];
      if (!is24Bit && eight) {
        line[i] = static_cast<uint8_t>(p);
        continue;
      }
      int r, g, b;
      PixelToRgb5(p, &r, &g, &b);
      if (!is24Bit) {
        // Packs 5-bit colours as 3-3-2 bits: r = 31, g = 0, b = 31 gives 0xE0 | 3 = 227.
        const int index = (r & 0x1C) << 3 | (g & 0x1C) | b >> 3;
        line[i] = static_cast<uint8_t>(index == 255 ? 254 : index);
        continue;
      }
      uint8_t cr = static_cast<uint8_t>(r << 3), cg = static_cast<uint8_t>(g << 3), cb = static_cast<uint8_t>(b << 3);
      if (cr == 248 && cg == 128 && cb == 248) cr = cb = 255;
      line[i] = cr, line[bpl + i] = cg, line[2 * bpl + i] = cb;
    }
    PcxEncodeLine(line.data(), line.size(), &out);
  }
  if (!is24Bit) {
    out.push_back(12);
    for (int i = 0; i < 256; ++i) {
      uint8_t e[3];
      if (eight) {
        for (int k = 0; k < 3; ++k) e[k] = static_cast<uint8_t>((g_Palette ? g_Palette[3 * i + k] : 0) & 0xFC);
      } else {
        // Pixels that came to 255 were stored as 254, so entry 254 carries the colour of 255.
        const int j = i == 254 ? 255 : i;
        e[0] = static_cast<uint8_t>((j >> 5 & 7) * 32), e[1] = static_cast<uint8_t>((j >> 2 & 7) * 32),
        e[2] = static_cast<uint8_t>((j & 3) * 64);
      }
      out.append(reinterpret_cast<const char*>(e), 3);
    }
  }
  return out;
}

bool PcxFileExists(const char* fileName) {
  if (!NameStaysInside(fileName)) return false;
  struct stat st;
  return stat((std::string(jorv_prefs_dir()) + "/" + fileName).c_str(), &st) == 0;
}

int SavePcx(const char* fileName, const void* pixels, int is24Bit, int x, int y, int width, int height) {
  if (!NameStaysInside(fileName)) return 1;
  const std::string path = std::string(jorv_prefs_dir()) + "/" + fileName;
  if (!MakeFolders(path)) return 1;
  // Encoding comes before the open, so a refused picture does not truncate an existing file.
  const std::string bytes = PcxEncodeScreen(pixels, is24Bit, x, y, width, height);
  if (bytes.empty()) return 1;
  const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
  if (fd < 0) return 1;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  return 0;
}

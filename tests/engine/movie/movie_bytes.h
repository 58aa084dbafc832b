// SMJPEG files written byte by byte, with pictures that are only bytes (the
// headless backend decodes none) and sound chunks of any body.
#pragma once
#include <cstdint>
#include <string>

namespace cdv_test {

inline void Be32(std::string* o, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) o->push_back(static_cast<char>((v >> s) & 0xFF));
}
// Writes the low 16 bits only, so callers keep rates and sizes below 65536.
inline void Be16(std::string* o, uint32_t v) {
  o->push_back(static_cast<char>((v >> 8) & 0xFF));
  o->push_back(static_cast<char>(v & 0xFF));
}

// Builds a file by appending, so the calls must come in file order: header blocks, End, chunks,
// Done. The methods return the object itself, which allows chains that end in .bytes.
struct MovieBytes {
  std::string bytes;
  explicit MovieBytes(uint32_t version = 0, uint32_t lengthMs = 1000) {
    // The length is given because the first byte is zero and would end a C string.
    bytes.append("\x00\x0ASMJPEG", 8);
    Be32(&bytes, version);
    Be32(&bytes, lengthMs);
  }
  MovieBytes& Sound(const char* encoding, uint32_t rate = 11025, uint8_t bits = 16) {
    bytes += "_SND";
    // Counts what follows: rate 2, two single bytes, encoding 4. The encoding must therefore have
    // exactly four characters.
    Be32(&bytes, 8);
    Be16(&bytes, rate);
    bytes.push_back(static_cast<char>(bits));
    bytes.push_back(1);
    bytes += encoding;
    return *this;
  }
  MovieBytes& Video(uint32_t w, uint32_t h, const char* encoding = "JFIF", uint32_t frames = 1) {
    bytes += "_VID";
    // Likewise 4 + 2 + 2 + 4.
    Be32(&bytes, 12);
    Be32(&bytes, frames);
    Be16(&bytes, w);
    Be16(&bytes, h);
    bytes += encoding;
    return *this;
  }
  MovieBytes& Tag(const char* tag, const std::string& body) {
    bytes += tag;
    Be32(&bytes, static_cast<uint32_t>(body.size()));
    bytes += body;
    return *this;
  }
  MovieBytes& End() {
    bytes += "HEND";
    return *this;
  }
  // Unlike in Tag, a time stands between the tag and the length.
  MovieBytes& Chunk(const char* tag, uint32_t time, const std::string& body) {
    bytes += tag;
    Be32(&bytes, time);
    Be32(&bytes, static_cast<uint32_t>(body.size()));
    bytes += body;
    return *this;
  }
  MovieBytes& Done() {
    bytes += "DONE";
    return *this;
  }
};

}  // namespace cdv_test

// A little-endian record image written field by field at given offsets, for
// checking records whose size makes a sequential byte list unwieldy.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace cdv_test {

struct LeImage {
  std::vector<uint8_t> b;
  explicit LeImage(size_t size) : b(size, 0) {}
  LeImage& u8(size_t off, uint8_t v) { b.at(off) = v; return *this; }
  LeImage& u16(size_t off, uint16_t v) { return u8(off, v & 0xFF).u8(off + 1, v >> 8); }
  LeImage& u32(size_t off, uint32_t v) { return u16(off, v & 0xFFFF).u16(off + 2, v >> 16); }
  LeImage& u64(size_t off, uint64_t v) {
    return u32(off, static_cast<uint32_t>(v)).u32(off + 4, static_cast<uint32_t>(v >> 32));
  }
  LeImage& f32(size_t off, float f) { uint32_t u; std::memcpy(&u, &f, 4); return u32(off, u); }
  LeImage& f64(size_t off, double d) { uint64_t u; std::memcpy(&u, &d, 8); return u64(off, u); }
  LeImage& text(size_t off, const char* s) {
    for (size_t i = 0; s[i]; ++i) u8(off + i, static_cast<uint8_t>(s[i]));
    return *this;
  }
  operator std::vector<uint8_t>() const { return b; }
};

// A record with every byte zero, the starting point of a saved-form test.
template <class T>
T Zeroed() {
  T r;
  std::memset(&r, 0, sizeof r);
  return r;
}

}  // namespace cdv_test

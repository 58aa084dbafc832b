// Checks a record's saved form against a hand-written little-endian byte list.
// On a little-endian host this pins the layout; on the big-endian build it
// proves the record's SwapRecord routine: a missing or wrong field swap fails.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/byteorder.h"

namespace cdv_test {

inline std::string HexDiff(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
    if (got[i] != want[i]) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "first difference at byte %zu: got 0x%02X, want 0x%02X", i, got[i], want[i]);
      return buf;
    }
  }
  return "sizes differ: got " + std::to_string(got.size()) + ", want " + std::to_string(want.size());
}

// `rec` in host order must be saved as exactly `le` (its full size), and `le`
// read back must give `rec` again.
template <class T>
::testing::AssertionResult RecordSavesAs(const T& rec, const std::vector<uint8_t>& le) {
  if (le.size() != sizeof(T))
    return ::testing::AssertionFailure() << "byte list has " << le.size() << " bytes, record " << sizeof(T);
  T copy;
  std::memcpy(&copy, &rec, sizeof(T));
  SwapRecord(copy);  // host -> little-endian
  std::vector<uint8_t> got(sizeof(T));
  std::memcpy(got.data(), &copy, sizeof(T));
  if (got != le) return ::testing::AssertionFailure() << "saved form: " << HexDiff(got, le);
  T back;
  std::memcpy(&back, le.data(), sizeof(T));
  SwapRecord(back);  // little-endian -> host
  if (std::memcmp(&back, &rec, sizeof(T)) != 0)
    return ::testing::AssertionFailure() << "loading the bytes does not give the record back";
  return ::testing::AssertionSuccess();
}

// Little-endian byte builders for writing expected records by hand.
struct LeBytes {
  std::vector<uint8_t> b;
  LeBytes& u8(uint8_t v) { b.push_back(v); return *this; }
  LeBytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  LeBytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  LeBytes& u64(uint64_t v) { return u32(static_cast<uint32_t>(v)).u32(static_cast<uint32_t>(v >> 32)); }
  LeBytes& f32(float f) { uint32_t u; std::memcpy(&u, &f, 4); return u32(u); }
  LeBytes& f64(double d) { uint64_t u; std::memcpy(&u, &d, 8); return u64(u); }
  LeBytes& zeros(size_t n) { b.insert(b.end(), n, 0); return *this; }
  LeBytes& text(const char* s, size_t field) {
    size_t n = std::strlen(s);
    for (size_t i = 0; i < field; ++i) b.push_back(i < n ? static_cast<uint8_t>(s[i]) : 0);
    return *this;
  }
  operator std::vector<uint8_t>() const { return b; }
};

}  // namespace cdv_test

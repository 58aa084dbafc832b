// Byte order of saved and wire records.
//
// Files and network messages hold byte-packed little-endian records. Each
// record type is a packed struct with its layout pinned by CDV_RECORD_SIZE and
// CDV_FIELD_AT, and one routine `void SwapRecord(T&)` that lists its fields with
// CDV_SWAP. The routine converts between host and little-endian order in both
// directions (a swap is its own inverse) and compiles to nothing on a
// little-endian host. Raw byte buffers use the ReadLE/WriteLE helpers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace cdv {

constexpr bool kHostBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

inline uint16_t ByteSwap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
inline uint32_t ByteSwap32(uint32_t v) { return __builtin_bswap32(v); }
inline uint64_t ByteSwap64(uint64_t v) { return __builtin_bswap64(v); }

inline uint16_t ReadLE16(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t ReadLE32(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
inline uint64_t ReadLE64(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return static_cast<uint64_t>(ReadLE32(b)) | (static_cast<uint64_t>(ReadLE32(b + 4)) << 32);
}
inline void WriteLE16(void* p, uint16_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  b[0] = static_cast<uint8_t>(v);
  b[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteLE32(void* p, uint32_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void WriteLE64(void* p, uint64_t v) {
  WriteLE32(p, static_cast<uint32_t>(v));
  WriteLE32(static_cast<uint8_t*>(p) + 4, static_cast<uint32_t>(v >> 32));
}
inline float ReadLEFloat(const void* p) {
  uint32_t u = ReadLE32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
inline double ReadLEDouble(const void* p) {
  uint64_t u = ReadLE64(p);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}
inline void WriteLEFloat(void* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  WriteLE32(p, u);
}
inline void WriteLEDouble(void* p, double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  WriteLE64(p, u);
}

// Reverses the bytes of one scalar stored at p (possibly unaligned).
template <size_t N>
inline void ReverseBytes(unsigned char* p) {
  for (size_t i = 0; i < N / 2; ++i) {
    unsigned char t = p[i];
    p[i] = p[N - 1 - i];
    p[N - 1 - i] = t;
  }
}

// Swaps a field of type T stored at p: scalars are reversed, arrays element by
// element, nested records through their own SwapRecord.
template <class T>
inline void SwapFieldAt(unsigned char* p) {
  if constexpr (std::is_array_v<T>) {
    using E = std::remove_extent_t<T>;
    if constexpr (kHostBigEndian || !(std::is_arithmetic_v<E> || std::is_enum_v<E>))
      for (size_t i = 0; i < std::extent_v<T>; ++i) SwapFieldAt<E>(p + i * sizeof(E));
  } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    if constexpr (kHostBigEndian) ReverseBytes<sizeof(T)>(p);
    (void)p;
  } else {
    // A plain branch, not a discarded one, so that every nested record's
    // routine is compiled (and checked) on every host.
    if (kHostBigEndian) SwapRecord(*reinterpret_cast<T*>(p));
  }
}

}  // namespace cdv

#define CDV_RECORD_SIZE(T, n) static_assert(sizeof(T) == (n), #T " must be " #n " bytes")
#define CDV_FIELD_AT(T, field, off) \
  static_assert(offsetof(T, field) == (off), #T "." #field " must sit at offset " #off)

// Inside a SwapRecord routine: swaps one field of the record `rec` in place.
#define CDV_SWAP(rec, field)                                                      \
  ::cdv::SwapFieldAt<decltype(std::remove_reference_t<decltype(rec)>::field)>(    \
      reinterpret_cast<unsigned char*>(&(rec)) +                                  \
      offsetof(std::remove_reference_t<decltype(rec)>, field))

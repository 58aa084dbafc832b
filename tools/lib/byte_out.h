// Appending fixed-width numbers to a byte string in either order: the one
// output helper every writer of tools/lib shares.
#pragma once
#include <cstdint>
#include <string>

inline void PutU8(std::string* out, uint32_t v) { out->push_back(static_cast<char>(v & 0xFF)); }
inline void PutLE16(std::string* out, uint32_t v) {
  PutU8(out, v);
  PutU8(out, v >> 8);
}
inline void PutLE32(std::string* out, uint32_t v) {
  PutLE16(out, v & 0xFFFF);
  PutLE16(out, v >> 16);
}
inline void PutBE16(std::string* out, uint32_t v) {
  PutU8(out, v >> 8);
  PutU8(out, v);
}
inline void PutBE32(std::string* out, uint32_t v) {
  PutBE16(out, v >> 16);
  PutBE16(out, v & 0xFFFF);
}

// Unpacking an arbitrary stream must end (with bytes or an error) without
// touching memory outside its buffers; packing any input must unpack to itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/byteorder.h"
#include "platform/core/lzhuf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  uint32_t stated = size >= 4 ? cdv::ReadLE32(data) : 0;
  uint32_t capacity = stated < (1u << 16) ? stated : (1u << 16);
  std::vector<uint8_t> out(capacity);
  int32_t n = DecompressBuffer(out.data(), capacity, data, static_cast<uint32_t>(size));
  if (n > static_cast<int32_t>(capacity)) std::abort();

  std::vector<uint8_t> packed(size + size * 3 / 10 + 500);
  uint32_t m = CompressBuffer(packed.data(), static_cast<uint32_t>(packed.size()), data, static_cast<uint32_t>(size));
  if (m < 4) std::abort();
  std::vector<uint8_t> back(size);
  if (DecompressBuffer(back.data(), static_cast<uint32_t>(size), packed.data(), m) != static_cast<int32_t>(size))
    std::abort();
  if (size && std::memcmp(back.data(), data, size) != 0) std::abort();
  return 0;
}

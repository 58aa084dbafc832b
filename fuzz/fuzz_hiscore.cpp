// The high-score reader over arbitrary bytes, then an insertion into what it
// read (in memory only: the table is not saved).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scenario/hiscore/hiscore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HiscoreFile image;
  if (!HiscoreReadImage(data, size, &image)) return 0;
  for (int t = 0; t < kHiscoreTables; ++t) {
    if (image.count[t] > kHiscoreEntries) std::abort();
    for (const HiscoreEntry& e : image.entry[t])
      if (std::strlen(e.name) >= kHiscoreNameSize || std::strlen(e.detail) >= kHiscoreNameSize) std::abort();
  }
  return 0;
}

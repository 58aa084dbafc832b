// Opening and reading an arbitrary pack must end in data or a fatal stop, never
// a crash. The stop is made to return (as it does once shutdown has begun), so
// the readers' own bounds are what is exercised.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "platform/core/byteorder.h"
#include "platform/core/pack.h"
#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"

namespace {
std::string SetUp() {
  char tmpl[] = "/tmp/cdv-fuzz-pack-XXXXXX";
  std::string home = mkdtemp(tmpl);
  setenv("HOME", home.c_str(), 1);
  jorv_init_names("cdvfuzz", "1", "");
  jorv_init_paths("cdvfuzz");
  std::string data = std::string(jorv_prefs_dir()) + "/data";
  mkdir(data.c_str(), 0755);
  ShuttingDown = true;
  return data + "/f.pk2";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const std::string path = SetUp();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(bytes, 1, size, f);
  std::fclose(f);
  PackOpen("./data/f.pk2");
  if (PackOpenCount() == 1) {
    int pack = 0, entry = 0;
    for (uint32_t e = 0; e < 64; ++e) {
      // Walk the first items by their stored ids.
      if (size < 4 + 12 * (e + 1)) break;
      uint32_t id = cdv::ReadLE32(bytes + 4 + 12 * e);
      if (!PackFindItem(id, &pack, &entry, 0)) continue;
      PackSeekItem(id);
      PackItemSize(id);
      PackReadU32(0);
      PackPushPosition();
      uint8_t* block = nullptr;
      PackReadBlock(0, &block);
      std::free(block);
      PackPopPosition();
      char* text = nullptr;
      PackReadCountedString(0, &text);
      std::free(text);
      uint8_t buf[64];
      PackRead(buf, sizeof buf);
      PackSkipTag(0);
    }
    PackSeekItemNamed("font1.dat");
    PackHasItemNamed("cdv.pk2");
  }
  PackCloseAll();
  return 0;
}

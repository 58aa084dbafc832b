// cdv_datagen: writes the game's data set into a directory.
//
//   cdv_datagen DIR          the data set
//   cdv_datagen --stats      per kind of item: count, bytes and build time
//
// DIR/data/cdv.pk2 is the main pack, DIR/default2.lng the English texts,
// DIR/splash.bmp, DIR/icon.bmp and DIR/anim/ the loose files; DIR serves as
// the installation directory (or the preferences directory).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "tools/lib/datagen.h"

namespace {

int Stats() {
  const char* const kKinds[] = {"image sets", "colour tables", "palettes", "inverse cubes", "flat colours",
                                "fonts", "sounds", "layouts"};
  struct Sum {
    int count = 0;
    size_t bytes = 0;
    double seconds = 0;
  };
  std::map<int, Sum> sums;
  for (const DatagenEntry& e : DatagenCatalogue()) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::string bytes = e.build();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Sum& sum = sums[static_cast<int>(e.kind)];
    ++sum.count;
    sum.bytes += bytes.size();
    sum.seconds += s;
  }
  for (const auto& k : sums)
    std::printf("%-14s %6d items %10zu bytes %7.2f s\n", kKinds[k.first], k.second.count, k.second.bytes, k.second.seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit then fails like a full disk, and the
  // save leaves the old file, instead of the signal killing the tool halfway.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc == 2 && std::strcmp(argv[1], "--stats") == 0) return Stats();
  // Any other option (--help among them) asks for the usage: it never names
  // the folder to write into.
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: %s DIR | --stats\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!DatagenWrite(argv[1], &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  return 0;
}

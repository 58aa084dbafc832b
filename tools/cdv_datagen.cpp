// cdv_datagen: writes the game's data set into a directory.
//
//   cdv_datagen DIR
//
// DIR/data/cdv.pk2 is the main pack and DIR/default2.lng the English texts;
// DIR serves as the installation directory (or the preferences directory).
#include <csignal>
#include <cstdio>
#include <string>

#include "tools/lib/datagen.h"

int main(int argc, char** argv) {
  // A write past the file-size limit then fails like a full disk, and the
  // save leaves the old file, instead of the signal killing the tool halfway.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!DatagenWrite(argv[1], &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  return 0;
}

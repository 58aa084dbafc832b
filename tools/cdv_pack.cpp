// cdv_pack: builds a data pack from files.
//
//   cdv_pack OUT.pk2 [--alt | --first] [NAME=]FILE ...
//
// Each file becomes one item named by its file name (or by NAME), stored under
// the first id of the name, or the second id after --alt (until --first).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "core/files.h"
#include "tools/lib/pack_writer.h"

int main(int argc, char** argv) {
  // A write past the file-size limit then fails like a full disk, and the
  // save leaves the old file, instead of the signal killing the tool halfway.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.pk2 [--alt | --first] [NAME=]FILE ...\n", argv[0]);
    return 2;
  }
  std::vector<PackWriterItem> items;
  bool alt = false;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--alt" || arg == "--first") {
      alt = arg == "--alt";
      continue;
    }
    std::string path = arg, name;
    size_t eq = arg.find('=');
    if (eq != std::string::npos) {
      name = arg.substr(0, eq);
      path = arg.substr(eq + 1);
    } else {
      size_t slash = arg.rfind('/');
      name = slash == std::string::npos ? arg : arg.substr(slash + 1);
    }
    // Only a regular file becomes an item: a folder or a device would give an
    // empty or endless one.
    std::string bytes;
    if (!cdv::ReadRegularFile(path, &bytes)) {
      std::fprintf(stderr, "%s: cannot read %s: %s\n", argv[0], path.c_str(), cdv::FileProblemText(errno));
      return 1;
    }
    items.push_back(PackWriterNamed(name, bytes, alt));
  }
  if (!PackWriterSave(argv[1], items)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}

// cdv_pack: builds a data pack from files.
//
//   cdv_pack OUT.pk2 [--alt | --first] [NAME=]FILE ...
//
// Each file becomes one item named by its file name (or by NAME), stored under
// the first id of the name, or the second id after --alt (until --first).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lib/pack_writer.h"

int main(int argc, char** argv) {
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot read %s\n", argv[0], path.c_str());
      return 1;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    items.push_back(PackWriterNamed(name, bytes.str(), alt));
  }
  if (!PackWriterSave(argv[1], items)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}

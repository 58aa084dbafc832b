/*
 * Counts a failed close as a failed write, since buffered bytes may only reach the disk then, and
 * renames as the last step.
 */
#include "tools/lib/save_file.h"

#include <cstdio>

bool SaveFileWhole(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

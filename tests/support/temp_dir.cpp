/*
 * Gives a test its own directory, created under a unique name and deleted with its contents when
 * the object goes. File names are resolved inside it, and writing creates the parent directories
 * first.
 */
#include "tests/support/temp_dir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace cdv_test {
namespace {
void RemoveTree(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a symbolic link is unlinked and its target stays untouched.
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    // Restores the owner's access, as a directory without it could not be listed or emptied.
    chmod(path.c_str(), 0700);
    if (DIR* d = opendir(path.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        RemoveTree(path + "/" + n);
      }
      closedir(d);
    }
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}
void MakeParents(const std::string& file) {
  // Starting at 1 skips the leading slash: "/a/b/c" makes "/a", then "/a/b".
  for (size_t i = 1; i < file.size(); ++i)
    if (file[i] == '/') mkdir(file.substr(0, i).c_str(), 0755);
}
}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/cdv-test-XXXXXX";
  char* p = mkdtemp(&tmpl[0]);
  path_ = p ? p : tmpl;
}

TempDir::~TempDir() { RemoveTree(path_); }

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::string f = File(name);
  MakeParents(f);
  std::ofstream out(f, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::Exists(const std::string& name) const { return access(File(name).c_str(), F_OK) == 0; }

}  // namespace cdv_test

// Least form of the directory lookup: HOME, the "<NAME>_DATA" variable, and
// "$HOME/.jorv/<product>" as the preferences directory.
#include "platform/jorv_paths.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/jorv_options.h"

namespace {
char g_prefs[4096];
// Stays the current directory unless the environment variable names another one.
char g_data[4096] = ".";
char g_cd[4096];
}  // namespace

const char* jorv_home_dir() {
  const char* h = std::getenv("HOME");
  return h ? h : ".";
}

void jorv_init_paths(const char* argv0) {
  // The name goes into both the variable name and the preferences path, so it has to be set before
  // either is built.
  if (!jorv_product_name()[0]) jorv_init_names(argv0, "0.1", "");
  std::string var;
  // A product named "abc" is looked up as "ABC_DATA"; toupper is defined only for unsigned char
  // values, hence the inner cast.
  for (const char* p = jorv_product_name(); *p; ++p) var += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  var += "_DATA";
  if (const char* d = std::getenv(var.c_str())) std::snprintf(g_data, sizeof g_data, "%s", d);
  std::string base = std::string(jorv_home_dir()) + "/.jorv/";
  // mkdir makes one level at a time, so the parent comes first; a directory that already exists is
  // no obstacle.
  mkdir(base.c_str(), 0700);
  std::snprintf(g_prefs, sizeof g_prefs, "%s%s", base.c_str(), jorv_product_name());
  mkdir(g_prefs, 0700);
}

const char* jorv_prefs_dir() { return g_prefs; }
const char* jorv_data_dir() { return g_data; }
const char* jorv_cd_dir() { return g_cd; }
int jorv_has_cd_dir() { return g_cd[0] != 0; }
void jorv_set_cd_dir(const char* path) { std::snprintf(g_cd, sizeof g_cd, "%s", path ? path : ""); }

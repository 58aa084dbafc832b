// Directory lookup of the porting library: home, preferences, installation and
// CD directories, path builders and the mount-point lookup.
#include "platform/port/jorv_paths.h"

#include <mntent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/port/jorv_options.h"

namespace {

char g_Home[JORV_PATH_MAX];
char g_Prefs[JORV_PATH_MAX];
// The current directory until start-up finds the installation, so that files
// are looked for somewhere sensible even before it.
char g_Data[JORV_PATH_MAX] = ".";
char g_Cd[JORV_PATH_MAX];
char g_MountTable[JORV_PATH_MAX] = "/etc/mtab";
jorv_data_file_prompt g_Prompt;

void Copy(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

// Appends to a bounded buffer, cutting what does not fit.
void Append(char* out, size_t size, const char* text, size_t n) {
  size_t used = std::strlen(out);
  if (used + 1 >= size) return;
  // One byte stays reserved for the terminator: with size 10 and 7 characters used, a text of 5 is
  // cut to 10 - 1 - 7 = 2.
  if (n > size - 1 - used) n = size - 1 - used;
  std::memcpy(out + used, text, n);
  out[used + n] = 0;
}

// Tries argv0 in each PATH entry and stops at the first executable candidate. If none fits, out
// holds the last one tried, or argv0 itself when PATH is unset, and realpath in jorv_init_paths
// decides whether it is of use.
void LocateInPath(const char* argv0, const char* home, char* out, size_t size) {
  Copy(out, size, argv0);
  const char* path = std::getenv("PATH");
  if (!path) return;
  for (const char* entry = path;;) {
    const char* end = std::strchr(entry, ':');
    size_t n = end ? static_cast<size_t>(end - entry) : std::strlen(entry);
    char candidate[JORV_PATH_MAX] = "";
    const char* rest = entry;
    // A leading ~ stands for home: the entry ~/bin with home /home/u and argv0 game gives
    // /home/u/bin/./game, which realpath later shortens.
    if (n > 0 && entry[0] == '~') {
      Append(candidate, sizeof candidate, home, std::strlen(home));
      ++rest;
      --n;
    }
    Append(candidate, sizeof candidate, rest, n);
    // "~" alone or "/" still name a directory; only an empty one means here.
    if (candidate[0]) Append(candidate, sizeof candidate, "/", 1);
    Append(candidate, sizeof candidate, "./", 2);
    Append(candidate, sizeof candidate, argv0, std::strlen(argv0));
    Copy(out, size, candidate);
    if (access(candidate, X_OK) == 0) return;
    if (!end) return;
    entry = end + 1;
  }
}

void MakePrefsDir(const char* dir, const char* label) {
  struct stat st;
  if (stat(dir, &st) == 0 && !S_ISDIR(st.st_mode)) {
    // Nothing could be saved there; the game runs on, and the user is told.
    std::fprintf(stderr, "Cannot use the preferences directory %s: not a directory\n", dir);
    return;
  }
  if (access(dir, W_OK) == 0) return;
  if (label) std::printf("Creating %s preferences directory: %s\n", label, dir);
  else std::printf("Creating Jorv preferences directory: %s\n", dir);
  std::fflush(stdout);
  // The game runs on without it (nothing can be saved); the user is told why.
  if (mkdir(dir, 0700) == 0) return;
  const char* why = errno == EEXIST && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) ? "not writable" : std::strerror(errno);
  std::fprintf(stderr, "Cannot create the preferences directory %s: %s\n", dir, why);
}

char* Join(const char* dir, const char* name, char* buffer, size_t size) {
  if (!buffer || size == 0) return buffer;
  std::snprintf(buffer, size, "%s/%s", dir, name ? name : "");
  return buffer;
}

bool Readable(const char* path) { return access(path, R_OK) == 0; }

}  // namespace

const char* jorv_home_dir() {
  const char* h = std::getenv("HOME");
  if (!h) {
    struct passwd* pw = getpwuid(getuid());
    h = pw && pw->pw_dir ? pw->pw_dir : ".";
  }
  Copy(g_Home, sizeof g_Home, h);
  return g_Home;
}

void jorv_init_paths(const char* argv0) {
  if (!argv0) argv0 = "";
  char home[JORV_PATH_MAX];
  Copy(home, sizeof home, jorv_home_dir());
  if (!jorv_product_name()[0]) jorv_init_names(argv0, "0.1", "");

  char program[JORV_PATH_MAX];
  if (std::strchr(argv0, '/')) Copy(program, sizeof program, argv0);
  else LocateInPath(argv0, home, program, sizeof program);
  // realpath follows links, so a link to /opt/game/run still gives /opt/game. If it fails, g_Data
  // keeps its earlier value.
  if (char* real = realpath(program, nullptr)) {
    if (char* slash = std::strrchr(real, '/')) {
      *slash = 0;
      Copy(g_Data, sizeof g_Data, real);
    }
    std::free(real);
  }

  char variable[128] = "";
  // The name is cut at 100 characters so that _DATA and the terminator always fit in 128 bytes. A
  // product called game reads GAME_DATA, which overrides the directory found above.
  for (const char* p = jorv_product_name(); *p && std::strlen(variable) < 100; ++p) {
    char up = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    Append(variable, sizeof variable, &up, 1);
  }
  Append(variable, sizeof variable, "_DATA", 5);
  if (const char* d = std::getenv(variable)) Copy(g_Data, sizeof g_Data, d);

  char base[JORV_PATH_MAX];
  Copy(base, sizeof base, home);
  Append(base, sizeof base, "/.jorv/", 7);
  // mkdir makes one level at a time, so the shared directory must exist before the product's own
  // directory inside it.
  MakePrefsDir(base, nullptr);
  Copy(g_Prefs, sizeof g_Prefs, base);
  Append(g_Prefs, sizeof g_Prefs, jorv_product_name(), std::strlen(jorv_product_name()));
  MakePrefsDir(g_Prefs, jorv_product_name());
}

const char* jorv_prefs_dir() { return g_Prefs; }
const char* jorv_data_dir() { return g_Data; }
const char* jorv_cd_dir() { return g_Cd; }
int jorv_has_cd_dir() { return g_Cd[0] != 0; }
void jorv_set_cd_dir(const char* path) { Copy(g_Cd, sizeof g_Cd, path); }

char* jorv_prefs_file(const char* name, char* buffer, size_t size) { return Join(g_Prefs, name, buffer, size); }

// The CD directory is tried only if the file is unreadable in the data directory. The path
// returned is the last one built and may name no readable file, so opening it can still fail.
char* jorv_find_data_file(const char* name, char* buffer, size_t size) {
  Join(g_Data, name, buffer, size);
  if (buffer && size && !Readable(buffer) && jorv_has_cd_dir()) Join(g_Cd, name, buffer, size);
  return buffer;
}

char* jorv_cd_file(const char* name, char* buffer, size_t size) { return Join(g_Cd, name, buffer, size); }

void jorv_set_data_file_prompt(jorv_data_file_prompt prompt) { g_Prompt = prompt; }

char* jorv_find_data_file_ask(const char* name, char* buffer, size_t size) {
  jorv_find_data_file(name, buffer, size);
  if (!buffer || size == 0) return buffer;
  while (!Readable(buffer) && g_Prompt) {
    int stop = g_Prompt(name);
    // The prompt may have changed the CD directory, so the path is built again before its answer
    // is looked at: even a nonzero answer, which ends the loop, gets one last lookup.
    jorv_find_data_file(name, buffer, size);
    if (stop) break;
  }
  return buffer;
}

void jorv_set_mount_table(const char* path) { Copy(g_MountTable, sizeof g_MountTable, path ? path : "/etc/mtab"); }

// Returns 1 with the directory in out, 0 when no table entry matches the device, and -1 on a null
// or unresolvable device, an unreadable table or an out that is too small.
int jorv_getmountpoint(const char* device, char* out, size_t size) {
  if (!device) {
    if (out && size) out[0] = 0;
    return -1;
  }
  // Both sides are resolved before they are compared, so a link such as /dev/cdrom matches the
  // device it points to.
  char* want = realpath(device, nullptr);
  if (!want) {
    perror("realpath() on your CD-ROM failed");
    return -1;
  }
  if (out && size) std::memset(out, 0, size);
  FILE* table = setmntent(g_MountTable, "r");
  if (!table) {
    std::free(want);
    return -1;
  }
  int result = 0;
  struct mntent entry;
  char line[8192];
  while (getmntent_r(table, &entry, line, sizeof line)) {
    char dev[JORV_PATH_MAX];
    Copy(dev, sizeof dev, entry.mnt_fsname);
    // A supermount entry names its device in the options: from fs=iso9660,dev=/dev/cdrom,ro the
    // text up to the comma is taken, /dev/cdrom.
    if (std::strcmp(entry.mnt_type, "supermount") == 0) {
      if (const char* d = std::strstr(entry.mnt_opts, "dev=")) {
        d += 4;
        dev[0] = 0;
        Append(dev, sizeof dev, d, std::strcspn(d, ","));
      }
    }
    // Entries such as proc are no paths, and realpath would look them up in the current directory.
    if (std::strncmp(dev, "/dev", 4) != 0) continue;
    char* real = realpath(dev, nullptr);
    if (!real) continue;
    bool same = std::strcmp(real, want) == 0;
    std::free(real);
    if (!same) continue;
    if (!out || std::strlen(entry.mnt_dir) >= size) {
      result = -1;
    } else {
      Copy(out, size, entry.mnt_dir);
      result = 1;
    }
    break;
  }
  endmntent(table);
  std::free(want);
  return result;
}

// Zero means a failed lookup as well as a full disk. 1000 available blocks of 4096 bytes give
// 4000.
uint32_t jorv_free_disk_kb(const char* path) {
  struct statvfs st;
  if (!path || statvfs(path, &st) != 0) return 0;
  // Large disks overflow 32 bits: the answer stops at the largest count.
  uint64_t kb = static_cast<uint64_t>(st.f_frsize) * st.f_bavail / 1024;
  return kb > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(kb);
}

// Any output may be null; dir, fname and ext otherwise need JORV_PATH_MAX bytes. The last dot of
// the name starts ext: maps/e1.map.gz gives maps/, e1.map and .gz. A backslash separates only if
// there is no slash, and dir then still ends in a slash.
void jorv_split_path(const char* path, char* drive, char* dir, char* fname, char* ext) {
  if (!path) path = "";
  if (drive) drive[0] = 0;
  const char* slash = std::strrchr(path, '/');
  if (!slash) slash = std::strrchr(path, '\\');
  const char* name = slash ? slash + 1 : path;
  if (dir) {
    dir[0] = 0;
    if (slash) {
      Append(dir, JORV_PATH_MAX, path, static_cast<size_t>(slash - path));
      Append(dir, JORV_PATH_MAX, "/", 1);
    }
  }
  const char* dot = std::strrchr(name, '.');
  if (fname) {
    fname[0] = 0;
    Append(fname, JORV_PATH_MAX, name, dot ? static_cast<size_t>(dot - name) : std::strlen(name));
  }
  if (ext) Copy(ext, JORV_PATH_MAX, dot ? dot : "");
}

// g_Home is left out because jorv_home_dir fills it anew on each call.
void jorv_reset_paths() {
  g_Prefs[0] = 0;
  Copy(g_Data, sizeof g_Data, ".");
  g_Cd[0] = 0;
  Copy(g_MountTable, sizeof g_MountTable, "/etc/mtab");
  g_Prompt = nullptr;
}

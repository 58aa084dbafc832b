// The engine log. Each record opens, appends and closes the file, so a crash
// loses nothing that was already logged.
#include "platform/core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/files.h"
#include "platform/port/jorv_paths.h"

int g_LogLevel = 0;

namespace {

constexpr size_t kNameSize = 4096;
constexpr size_t kRecordSize = 2000;

char g_LogFileName[kNameSize] = "cdv.log";

// Full path of the log file; false when it does not fit.
bool LogPath(char* path, size_t size) {
  int n = std::snprintf(path, size, "%s/%s", jorv_prefs_dir(), g_LogFileName);
  return n >= 0 && static_cast<size_t>(n) < size;
}

}  // namespace

// A null name becomes the empty string, and a name of 4096 bytes or more is cut to fit. The path
// is rebuilt for each write, so the new name applies from the next record on.
void LogSetFileName(const char* name) {
  std::snprintf(g_LogFileName, sizeof g_LogFileName, "%s", name ? name : "");
}

void LogStart() {
  if (g_LogLevel < 2) return;
  char path[2 * kNameSize + 2];
  if (!LogPath(path, sizeof path) || !cdv::MakeParentDirs(path)) return;
  // Creates the file or empties an existing one. LogPrint opens without O_CREAT, so until this has
  // run for a name whose file does not exist, its records are dropped.
  cdv::UniqueFd fd(open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (!fd) return;
  static const char kDashes[] = "------------------\n";
  cdv::WriteAll(fd.Get(), kDashes, sizeof kDashes - 1);
}

void LogPrint(const char* text, int32_t n1, int32_t n2, int32_t n3, int32_t n4, int32_t n5, int32_t n6,
              int32_t n7, int32_t n8, int32_t n9) {
  if (g_LogLevel < 2) return;
  char record[kRecordSize];
  // The newline goes in front, so a record's last line stays open until the next record. Text
  // beyond 1998 characters is cut.
  std::snprintf(record, sizeof record, "\n%s", text ? text : "");
  size_t len = std::strlen(record);
  const int32_t numbers[9] = {n1, n2, n3, n4, n5, n6, n7, n8, n9};
  for (int32_t v : numbers) {
    if (v == kLogNone || len >= sizeof record - 1) continue;
    std::snprintf(record + len, sizeof record - len, "% 12d", static_cast<int>(v));
    // Measured again rather than summed from snprintf's result, which counts characters that did
    // not fit and could push len past the buffer.
    len = std::strlen(record);
  }

  char path[2 * kNameSize + 2];
  if (!LogPath(path, sizeof path) || !cdv::MakeParentDirs(path)) return;
  cdv::UniqueFd fd(open(path, O_WRONLY | O_APPEND | O_CLOEXEC));
  if (!fd) return;
  cdv::WriteAll(fd.Get(), record, len);
}

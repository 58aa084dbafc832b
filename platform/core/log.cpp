// The engine log. Each record opens, appends and closes the file, so a crash
// loses nothing that was already logged.
#include "platform/core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/file_slot.h"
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

void WriteAll(int fd, const char* data, size_t len) {
  while (len > 0) {
    ssize_t n = write(fd, data, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    len -= static_cast<size_t>(n);
  }
}

}  // namespace

void LogSetFileName(const char* name) {
  std::snprintf(g_LogFileName, sizeof g_LogFileName, "%s", name ? name : "");
}

void LogStart() {
  if (g_LogLevel < 2) return;
  char path[2 * kNameSize + 2];
  if (!LogPath(path, sizeof path) || !MakeDirsAlong(path)) return;
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return;
  static const char kDashes[] = "------------------\n";
  WriteAll(fd, kDashes, sizeof kDashes - 1);
  close(fd);
}

void LogPrint(const char* text, int32_t n1, int32_t n2, int32_t n3, int32_t n4, int32_t n5, int32_t n6,
              int32_t n7, int32_t n8, int32_t n9) {
  if (g_LogLevel < 2) return;
  char record[kRecordSize];
  std::snprintf(record, sizeof record, "\n%s", text ? text : "");
  size_t len = std::strlen(record);
  const int32_t numbers[9] = {n1, n2, n3, n4, n5, n6, n7, n8, n9};
  for (int32_t v : numbers) {
    if (v == kLogNone || len >= sizeof record - 1) continue;
    std::snprintf(record + len, sizeof record - len, "% 12d", static_cast<int>(v));
    len = std::strlen(record);
  }

  char path[2 * kNameSize + 2];
  if (!LogPath(path, sizeof path) || !MakeDirsAlong(path)) return;
  int fd = open(path, O_WRONLY | O_APPEND);
  if (fd < 0) return;
  WriteAll(fd, record, len);
  close(fd);
}

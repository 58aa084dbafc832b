#include "scenario/files/file_notices.h"

#include <cstdio>
#include <cstring>

#include "platform/core/language.h"
#include "platform/core/textformat.h"

FileNotices g_FileNotices;

void FileNoticeMessage(int32_t textId, const char* detail) {
  if (g_FileNotices.message) {
    g_FileNotices.message(textId, detail);
    return;
  }
  // The language text names the file where it says %1; else the detail
  // follows it.
  const char* format = GetText(textId);
  char text[1024];
  FormatText(text, sizeof text, format ? format : "%1", detail ? detail : "");
  if (format && detail && !std::strstr(format, "%1"))
    std::fprintf(stderr, "%s %s\n", text, detail);
  else
    std::fprintf(stderr, "%s\n", text);
}

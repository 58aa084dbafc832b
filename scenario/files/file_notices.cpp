/*
 * Builds the notice text for a file and hands it to the installed message function or standard
 * error.
 */
#include "scenario/files/file_notices.h"

#include <cstdio>

#include "platform/core/language.h"

FileNotices g_FileNotices;

std::string FileNoticeText(int32_t textId, const char* file, const char* reason) {
  const char* format = GetText(textId);
  // A missing language text becomes "%1", so the file name alone is still shown.
  std::string text = format ? format : "%1";
  // Only the first %1 is replaced.
  const size_t at = text.find("%1");
  if (at != std::string::npos)
    text.replace(at, 2, file ? file : "");
  else if (file)
    text += std::string("\n") + file;
  if (reason && *reason) text += std::string(": ") + reason;
  return text;
}

void FileNoticeMessage(int32_t textId, const char* file, const char* reason) {
  const std::string text = FileNoticeText(textId, file, reason);
  if (g_FileNotices.message)
    g_FileNotices.message(textId, text.c_str());
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

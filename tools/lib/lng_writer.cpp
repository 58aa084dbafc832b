/*
 * Turns text entries into a language file in three layers: one entry to a line, a list to a whole
 * text, and that text to a file. The first refusal stops the work, and its reason passes up
 * through error, which may be null.
 */
#include "tools/lib/lng_writer.h"

#include "core/files.h"

bool LngAppendEntry(std::string* out, const LngEntry& entry, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = "text " + std::to_string(entry.id) + ": " + why;
    return false;
  };
  if (entry.id < 1 || entry.id > 65534) return fail("id outside 1..65534");
  std::string line = std::to_string(entry.id) + " \"";
  for (size_t i = 0; i < entry.text.size(); ++i) {
    char c = entry.text[i];
    switch (c) {
      case '"':
        return fail("a double quote cannot be written");
      case '\r':
        return fail("a carriage return cannot be written");
      case '{':
      case '}':
      case '[':
      case ']':
        return fail("braces and square brackets are not allowed");
      case '\\':
        if (i + 1 < entry.text.size() && entry.text[i + 1] == 'n') return fail("backslash before n reads as a newline");
        line += c;
        break;
      case '\n':
        line += "\\n";
        break;
      default:
        line += c;
    }
  }
  // The 1 is the closing quote, still to be added; the final newline is not counted. A four-digit
  // id leaves 1992 bytes for the text, in which a newline takes two.
  if (line.size() + 1 > 1999) return fail("line longer than 1999 characters");
  *out += line + "\"\n";
  return true;
}

bool LngFormat(const std::vector<LngEntry>& entries, const std::string& comment, std::string* out,
               std::string* error) {
  // Collected locally so that a refused entry leaves *out as it was; on success the old content is
  // replaced.
  std::string text;
  if (!comment.empty()) {
    if (comment.find_first_of("\r\n") != std::string::npos) {
      if (error) *error = "comment spans lines";
      return false;
    }
    text += "; " + comment + "\n";
  }
  for (const LngEntry& e : entries)
    if (!LngAppendEntry(&text, e, error)) return false;
  *out = text;
  return true;
}

bool LngWriteFile(const std::string& path, const std::vector<LngEntry>& entries, const std::string& comment,
                  std::string* error) {
  std::string text;
  if (!LngFormat(entries, comment, &text, error)) return false;
  if (!cdv::SaveWholeFile(path, text)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

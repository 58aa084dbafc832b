// Writes language files (".lng"): one line per text, `<id> "<text>"`, in
// ISO 8859-1. Newlines in a text are written as backslash and n.
#pragma once
#include <string>
#include <vector>

struct LngEntry {
  int id;  // 1..65534
  std::string text;
};

// Appends the line of one entry to out. Refuses (false, with the reason in
// error) what the format cannot carry: an id outside 1..65534, a double quote,
// a carriage return, a brace or square bracket, or a backslash followed by n.
bool LngAppendEntry(std::string* out, const LngEntry& entry, std::string* error);
// The whole file: an optional comment line, then the entries in the given order.
bool LngFormat(const std::vector<LngEntry>& entries, const std::string& comment, std::string* out,
               std::string* error);
bool LngWriteFile(const std::string& path, const std::vector<LngEntry>& entries, const std::string& comment,
                  std::string* error);

// Language texts: the ".lng" parser and the current table.
#include "platform/core/language.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/file_slot.h"
#include "platform/core/log.h"
#include "platform/core/strutil.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"

LanguageTable* g_Language = nullptr;

namespace {

constexpr uint32_t kMaxSlots = 65535;  // ids 1..65534
constexpr size_t kMaxLine = 1999;      // longer lines are cut

inline bool IsBlankChar(unsigned char c) { return c >= 1 && c <= 32; }
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The line number as the fault messages show it (formatted only for the log:
// a start-up parses thousands of lines).
void LineNumberText(char* out, size_t size, uint32_t lineNumber) {
  FormatNumber(out, size, 1, 999, 0, static_cast<double>(lineNumber));
}

// Logs one fault of a line: the message filled with the line number and the line.
void LogLineFault(const char* message, uint32_t lineNumber, const char* line) {
  if (!LogWanted()) return;
  char number[32];
  LineNumberText(number, sizeof number, lineNumber);
  char text[2200];
  FormatText(text, sizeof text, message, number, line);
  LogPrint(text);
}

// Parses one line (zero-terminated, at most kMaxLine characters) into the table.
void ParseLine(LanguageTable* table, uint32_t* highest, char* line, uint32_t lineNumber) {
  unsigned char* p = reinterpret_cast<unsigned char*>(line);
  while (IsBlankChar(*p)) ++p;
  if (!*p || *p == ';' || *p == '/') return;

  if (!IsDigit(*p)) {
    LogLineFault("Invalid text on line %s - '%s'", lineNumber, line);
    return;
  }
  // Any id past the largest is invalid; the sum stops growing there, so it never overflows.
  uint32_t id = 0;
  for (; IsDigit(*p); ++p)
    if (id <= kMaxSlots) id = id * 10 + (*p - '0');
  if (id < 1 || id >= kMaxSlots) {
    LogLineFault("Invalid number on line %s - '%s", lineNumber, line);
    return;
  }
  while (IsBlankChar(*p)) ++p;
  if (!*p) {
    LogLineFault("No text found on line %s - '%s", lineNumber, line);
    return;
  }
  if (*p != '"') {
    LogLineFault("No quote at beginning of text on line %s - '%s", lineNumber, line);
    return;
  }
  unsigned char* text = ++p;
  for (; *p && *p != '"'; ++p) {
    if (*p == '{' || *p == '[' || *p == '}' || *p == ']') {
      if (LogWanted()) {
        char number[32];
        LineNumberText(number, sizeof number, lineNumber);
        char message[2200];
        std::snprintf(message, sizeof message, "Illegal character %c on line %s - '%s", *p, number, line);
        LogPrint(message);
      }
      *p = (*p == '{' || *p == '[') ? '(' : ')';
    }
  }
  if (!*p) {
    LogLineFault("No end quote found on line %s - '%s", lineNumber, line);
    return;
  }
  // The stored copy, with the newline escape: backslash and n become one newline.
  char stored[kMaxLine + 1];
  size_t n = 0;
  for (unsigned char* in = text; in < p; ++in) {
    if (in[0] == '\\' && in + 1 < p && in[1] == 'n') {
      stored[n++] = '\n';
      ++in;
    } else {
      stored[n++] = static_cast<char>(*in);
    }
  }
  stored[n] = 0;
  SetString(&table->texts[id], stored);
  if (id > *highest) *highest = id;

  for (++p; IsBlankChar(*p); ++p) {
  }
  if (*p) LogLineFault("Text found after end quote on line %s - '%s", lineNumber, line);
}

}  // namespace

LanguageTable* ParseLanguageText(const char* bytes, uint32_t length) {
  LanguageTable* table = new LanguageTable;
  table->texts = static_cast<char**>(std::calloc(kMaxSlots, sizeof(char*)));
  table->count = kMaxSlots;
  if (!table->texts) {
    std::fputs("Out of memory (language table)\n", stderr);
    std::abort();
  }
  uint32_t highest = 0;
  uint32_t lineNumber = 0;
  char line[kMaxLine + 1];
  uint32_t i = 0;
  // A UTF-8 byte-order mark (written by some editors) is not part of the first line.
  if (length >= 3 && static_cast<uint8_t>(bytes[0]) == 0xEF && static_cast<uint8_t>(bytes[1]) == 0xBB &&
      static_cast<uint8_t>(bytes[2]) == 0xBF)
    i = 3;
  bool afterCr = false;
  while (i < length) {
    // A LF right after a CR ends no further line.
    if (afterCr && bytes[i] == '\n') {
      afterCr = false;
      ++i;
      continue;
    }
    size_t n = 0;
    while (i < length && bytes[i] != '\r' && bytes[i] != '\n') {
      if (n < kMaxLine) line[n++] = bytes[i];
      ++i;
    }
    line[n] = 0;
    afterCr = i < length && bytes[i] == '\r';
    if (i < length) ++i;
    ++lineNumber;
    ParseLine(table, &highest, line, lineNumber);
  }

  table->count = highest + 1;
  char** exact = static_cast<char**>(std::realloc(table->texts, table->count * sizeof(char*)));
  if (exact) table->texts = exact;
  return table;
}

LanguageTable* ParseLanguageFile(const char* name) {
  int slot = FileSlotOpen(name, kFileSlotWholeFile, 0, 1);
  if (slot < 0) return nullptr;  // only when already shutting down
  uint8_t* buffer = nullptr;
  uint32_t length = 0;
  FileSlotGetBuffer(slot, &buffer, &length);
  LanguageTable* table = ParseLanguageText(reinterpret_cast<const char*>(buffer), length);
  FileSlotClose(slot, 0);
  return table;
}

void LoadLanguage() {
  LogSetFileName("language.log");
  LogStart();
  FreeLanguage();
  g_Language = ParseLanguageFile("default2.lng");
  LogSetFileName("cdv.log");
}

const char* GetText(int32_t id) {
  const LanguageTable* t = g_Language;
  if (t && id >= 0 && static_cast<uint32_t>(id) < t->count && t->texts[id] && t->texts[id][0]) return t->texts[id];
  // An empty text counts as missing where a built-in one stands in: a fatal
  // stop must still say what broke.
  for (const BuiltInText& b : kBuiltInTexts)
    if (b.id == id) return b.text;
  return "";
}

void FreeLanguageTable(LanguageTable* table) {
  if (!table) return;
  if (table->texts)
    for (uint32_t i = 0; i < table->count; ++i) std::free(table->texts[i]);
  std::free(table->texts);
  table->texts = nullptr;
  table->count = 0;
}

void FreeLanguage() {
  if (!g_Language) return;
  FreeLanguageTable(g_Language);
  delete g_Language;
  g_Language = nullptr;
}

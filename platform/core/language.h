// Numbered texts of the current language, loaded from "default2.lng". Texts are
// ISO 8859-1 and may hold the placeholders that FormatText fills.
#pragma once
#include <cstdint>

struct LanguageTable {
  uint32_t count;  // slots: the highest id in the file + 1
  char** texts;    // count entries, null where the file has no text
};

// The current table; null until LoadLanguage.
extern LanguageTable* g_Language;

// Loads "default2.lng" as the current table, logging its faults to "language.log".
void LoadLanguage();
// Reads one language file into a new table; a missing file is a fatal stop.
LanguageTable* ParseLanguageFile(const char* name);
// Parses language text held in memory (length bytes, no terminator needed).
LanguageTable* ParseLanguageText(const char* bytes, uint32_t length);
// The text of id, or the built-in English of the texts that fatal stops and
// warnings print (kBuiltInTexts) when the language lacks them or has them
// empty, else the empty text. Never null; never free it.
const char* GetText(int32_t id);
// Frees the texts and the text array of a table, not the record itself.
void FreeLanguageTable(LanguageTable* table);
// Frees the current table and clears the pointer.
void FreeLanguage();

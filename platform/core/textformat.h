// Filling placeholders of language texts, and numbers, money and dates in the
// game's fixed styles. Every function writes into the caller's buffer of
// destSize bytes (never past it) and returns that buffer.
#pragma once
#include <cstddef>

struct DateRecord;

extern int LanguageIndex;  // 0 English, 1 German, 2 French, 3 Italian, 4 Spanish

// What the formats ask, each at the moment of formatting. The world owns the
// date record and gives its fields (a question to the layer above); the engine
// settings record (engine_settings.cpp) answers whether money is shown in full
// (extended detail).
struct DateFields {
  int year;
  int month;  // 1..12
  int day;    // 1..28
  int hour;
  int minute;
};
DateFields DateFieldsOf(const DateRecord& date);
bool MoneyShownInFull();

char* FormatText(char* dest, size_t destSize, const char* format, const char* a1 = nullptr,
                 const char* a2 = nullptr, const char* a3 = nullptr, const char* a4 = nullptr,
                 const char* a5 = nullptr, const char* a6 = nullptr, const char* a7 = nullptr,
                 const char* a8 = nullptr);
// The values that fill a refusal text's blanks %1 and %2 (a limit's amount,
// a name, a year), worded as the screen words them; empty for none. A limit
// gives them by one function that its screen and the command executor both
// call, so the sender of a refused command reads the screen's words.
struct RefusalValues {
  char value[2][64];
};
void RefusalValuesClear(RefusalValues* values);
void RefusalValueSet(RefusalValues* values, int index, const char* text);
// The text with the values filled in; the text as it is when it has no
// values.
char* FormatRefusal(char* dest, size_t destSize, const char* format, const RefusalValues& values);

char* FormatNumber(char* dest, size_t destSize, int style, int maxLen, int localize, double value);
char* FormatMoney(char* dest, size_t destSize, int style, int maxLen, double value);
char* FormatDate(char* dest, size_t destSize, const DateRecord& date, int kind);
char* FormatGameDate(char* dest, size_t destSize, int startYear, int startMonth, int startDay,
                     const DateRecord& date, int kind, int dayOffset);

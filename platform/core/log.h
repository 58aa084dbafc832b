// The engine log: one plain-text file in the preferences directory, written
// only at log level 2 or more.
#pragma once
#include <cstdint>

constexpr int32_t kLogNone = -1234;  // a number position that holds nothing

extern int g_LogLevel;

// Whether LogPrint writes anything: callers that build a long record ask
// first, so that nothing is formatted for a log that is off.
inline bool LogWanted() { return g_LogLevel >= 2; }

void LogSetFileName(const char* name);
void LogStart();
void LogPrint(const char* text, int32_t n1 = kLogNone, int32_t n2 = kLogNone, int32_t n3 = kLogNone,
              int32_t n4 = kLogNone, int32_t n5 = kLogNone, int32_t n6 = kLogNone, int32_t n7 = kLogNone,
              int32_t n8 = kLogNone, int32_t n9 = kLogNone);

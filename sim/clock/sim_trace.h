// An observer of the calls the frame step and the periodic passes make into
// other modules. Nothing observes in play; the tests record through it which
// steps ran, in which order and nesting, for which records.
#pragma once
#include <cstdint>

using SimTraceFn = void (*)(const char* call, int32_t a, int32_t b);
extern SimTraceFn g_SimTrace;

inline void SimTrace(const char* call, int32_t a = 0, int32_t b = 0) {
  if (g_SimTrace) g_SimTrace(call, a, b);
}

// The condition compiler and evaluator over arbitrary text, in an empty world.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scenario/events/condition.h"
#include "world/state/object_pools.h"

// Compiles the input as a condition and evaluates the resulting tokens; a refused compile must
// leave the count at zero and both arrays null, or the run aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (WorldPoolsCreate(), true);
  (void)ready;
  // The copy supplies the terminator that the raw input lacks.
  const std::string text(reinterpret_cast<const char*>(data), size);
  char error[96];
  ConditionErrorText e{error, sizeof error, 0};
  uint32_t count = 0;
  uint32_t* kinds = nullptr;
  int32_t* values = nullptr;
  if (!ConditionCompile(text.c_str(), &count, &kinds, &values, &e)) {
    if (kinds || values || count) std::abort();
    return 0;
  }
  int32_t value = 0;
  ConditionEvaluate(nullptr, count, kinds, values, 1, 1, 1, &e, &value);
  std::free(kinds);
  std::free(values);
  return 0;
}

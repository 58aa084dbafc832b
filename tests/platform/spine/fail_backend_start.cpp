// Linked into a headless build of the program for tests: the backend refuses
// to start, as SDL does without a display.
#include "platform/backend/backend_null.h"

namespace {
struct FailStart {
  FailStart() { NullBackendFailInit("No available video device"); }
} g_FailStart;
}  // namespace

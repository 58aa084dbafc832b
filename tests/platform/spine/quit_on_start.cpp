// Linked into the headless build of the program for tests: the window is
// "closed" before the program starts, so it quits from its first pass of the
// main loop.
#include "platform/backend/backend_null.h"

namespace {
struct QueueQuit {
  QueueQuit() {
    BackendEvent ev{};
    ev.type = kBackendEventQuit;
    NullBackendPushEvent(ev);
  }
} g_QueueQuit;
}  // namespace

#include <deque>

#include "platform/backend/backend_events.h"
#include "platform/backend/backend_null.h"

namespace {
std::deque<BackendEvent> g_events;
}

int BackendPollEvent(BackendEvent* ev) {
  if (g_events.empty()) return 0;
  *ev = g_events.front();
  g_events.pop_front();
  return 1;
}
void BackendEnableUnicode(int) {}

void NullBackendPushEvent(const BackendEvent& ev) { g_events.push_back(ev); }
void NullBackendClearEvents() { g_events.clear(); }

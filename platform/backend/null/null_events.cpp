/*
 * Keeps a first-in, first-out queue of events that a test fills and the program drains.
 * BackendPollEvent takes the oldest event, while BackendTakeKeyOrButtonDown may take one from the
 * middle. The application state is a separate value that queued events do not change.
 */
#include <deque>

#include "platform/backend/backend_events.h"
#include "platform/backend/backend_null.h"

namespace {
// Built on first use, so that a test program may queue events from a static
// initialiser.
std::deque<BackendEvent>& Events() {
  static std::deque<BackendEvent> events;
  return events;
}
uint8_t g_AppState = kBackendAppMouseFocus | kBackendAppInputFocus | kBackendAppActive;
}

int BackendPollEvent(BackendEvent* ev) {
  std::deque<BackendEvent>& events = Events();
  if (events.empty()) return 0;
  *ev = events.front();
  events.pop_front();
  return 1;
}
// Events before the match stay queued in their order, and ev is untouched when nothing matches.
int BackendTakeKeyOrButtonDown(BackendEvent* ev) {
  std::deque<BackendEvent>& events = Events();
  for (auto it = events.begin(); it != events.end(); ++it) {
    if (it->type == kBackendEventKeyDown || it->type == kBackendEventMouseButtonDown) {
      *ev = *it;
      // Erasing invalidates the iterator, so the loop must end here.
      events.erase(it);
      return 1;
    }
  }
  return 0;
}
void BackendEnableUnicode(int) {}

void NullBackendPushEvent(const BackendEvent& ev) { Events().push_back(ev); }
void NullBackendClearEvents() { Events().clear(); }

uint8_t BackendGetAppState() { return g_AppState; }
void NullBackendSetAppState(uint8_t state) { g_AppState = state; }

int NullBackendQueuedEvents() { return static_cast<int>(Events().size()); }

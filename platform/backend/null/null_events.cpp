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
int g_MouseX = 0, g_MouseY = 0;
uint8_t g_MouseButtons = 0;
uint8_t g_AppState = kBackendAppMouseFocus | kBackendAppInputFocus | kBackendAppActive;
}

int BackendPollEvent(BackendEvent* ev) {
  std::deque<BackendEvent>& events = Events();
  if (events.empty()) return 0;
  *ev = events.front();
  events.pop_front();
  return 1;
}
void BackendEnableUnicode(int) {}

void NullBackendPushEvent(const BackendEvent& ev) { Events().push_back(ev); }
void NullBackendClearEvents() { Events().clear(); }

uint8_t BackendGetAppState() { return g_AppState; }
void NullBackendSetAppState(uint8_t state) { g_AppState = state; }

uint8_t BackendGetMouseState(int* x, int* y) {
  if (x) *x = g_MouseX;
  if (y) *y = g_MouseY;
  return g_MouseButtons;
}
void NullBackendSetMouseState(int x, int y, uint8_t buttons) {
  g_MouseX = x;
  g_MouseY = y;
  g_MouseButtons = buttons;
}

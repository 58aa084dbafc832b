// The input queue takes keys and mouse events as they come. Modifiers, key
// repeat and the display keys come with the rest of the input handling.
#include "ui/input.h"

#include <cstring>

#include "ui/cursor.h"

namespace {
InputEvent g_queue[kInputQueueSize];
int g_count = 0;

void Push(const InputEvent& e) {
  if (g_count >= kInputQueueSize) return;
  g_queue[g_count++] = e;
}
}  // namespace

void HandleSdlActiveEvent(const BackendEvent&) {}

void HandleSdlKeyEvent(const BackendEvent& ev) {
  InputEvent e{};
  e.type = ev.type == kBackendEventKeyDown ? 7 : 8;
  e.key = ev.sym;
  e.character = ev.unicode;
  Push(e);
}

void HandleSdlMouseEvent(const BackendEvent& ev) {
  InputEvent e{};
  switch (ev.type) {
    case kBackendEventMouseMotion:
      e.type = 6;
      break;
    case kBackendEventMouseButtonDown:
    case kBackendEventMouseButtonUp: {
      bool down = ev.type == kBackendEventMouseButtonDown;
      if (ev.button == 1) {
        e.type = down ? 2 : 3;
        e.flags = 256;
      } else if (ev.button == 3) {
        e.type = down ? 4 : 5;
        e.flags = 512;
      } else {
        return;
      }
      break;
    }
    default:
      return;
  }
  e.x = ev.x;
  e.y = ev.y;
  if (UiCursor) {
    UiCursor->x = ev.x;
    UiCursor->y = ev.y;
  }
  Push(e);
}

void InputAutoRepeat() {}

int InputQueuePop(InputEvent* out) {
  if (g_count <= 0) return 0;
  *out = g_queue[0];
  std::memmove(g_queue, g_queue + 1, sizeof(InputEvent) * (g_count - 1));
  --g_count;
  return 1;
}

int InputQueueCount() { return g_count; }
void InputQueueClear() { g_count = 0; }

// The input queue takes keys and mouse events as they come. Modifiers, key
// repeat and the display keys come with the rest of the input handling.
#include "ui/input.h"

#include <cstring>

#include "ui/cursor.h"

namespace {
InputEvent g_Queue[kInputQueueSize];
int g_Count = 0;

// A full queue drops the arriving event, so nothing already waiting is overwritten.
void Push(const InputEvent& e) {
  if (g_Count >= kInputQueueSize) return;
  g_Queue[g_Count++] = e;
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
        // Buttons other than 1 and 3 leave here, before the cursor position is touched or anything
        // is queued.
        return;
      }
      break;
    }
    default:
      return;
  }
  e.x = ev.x;
  e.y = ev.y;
  // The position follows the newest event, even while older ones still wait in the queue; with no
  // cursor the event is queued all the same.
  if (g_UiCursor) {
    g_UiCursor->x = ev.x;
    g_UiCursor->y = ev.y;
  }
  Push(e);
}

void InputAutoRepeat() {}

int InputQueuePop(InputEvent* out) {
  if (g_Count <= 0) return 0;
  *out = g_Queue[0];
  // The rest shifts down by one so that the oldest event stays at index 0; with a single event
  // zero bytes move.
  std::memmove(g_Queue, g_Queue + 1, sizeof(InputEvent) * (g_Count - 1));
  --g_Count;
  return 1;
}

int InputQueueCount() { return g_Count; }
void InputQueueClear() { g_Count = 0; }

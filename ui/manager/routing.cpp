// Taking messages and routing them: the capture control, the windows from the
// top down, the game's default handler and the screen dispatcher; the end of
// a frame; and modal loops.
#include "platform/backend/backend.h"
#include "sim/clock/game_tick.h"
#include "ui/controls/control_base.h"
#include "ui/controls/text_edit.h"
#include "ui/cursor.h"
#include "ui/input/event_pump.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"
#include "ui/ui_messages.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {
// A handler that rewrote a message without consuming it sends it round again;
// one that rewrites it on every pass would keep it going for ever.
constexpr int kMaxReroutes = 64;
}

UiMessage UiGetMessage() {
  for (;;) {
    UiMessage msg = UiMessageFromInput(InputQueuePop());
    if (!UiStarted) return msg;
    if (g_UiGameHooks.displayKeys && g_UiGameHooks.displayKeys(&msg) == 0 && msg.code != 0) continue;
    if (msg.code == 6 && g_UiCursor) {
      g_UiCursor->x = msg.x;
      g_UiCursor->y = msg.y;
      CursorTrackPointer();
    }
    return msg;
  }
}

namespace {
// The capture control, then the windows from the top down, again while a
// control rewrites the message: 0 consumed, 1 passed on by every window.
int RouteToWindows(UiMessage* msg) {
  for (int pass = 0; pass < kMaxReroutes; ++pass) {
    if (CaptureControl && CaptureControl->HandleMessage(msg) == 0) return 0;
    const UiMessage copy = *msg;
    bool rewritten = false;
    WindowWalk walk(WindowListTop);
    while (Window* w = walk.next) {
      walk.next = w->prev;
      if (WindowDispatch(w, msg) == 0) return 0;
      if (!UiMessageEqual(copy, *msg)) {
        rewritten = true;
        break;
      }
    }
    if (!rewritten) break;
  }
  return 1;
}
}  // namespace

int UiRouteMessage(UiMessage* msg) {
  if (RouteToWindows(msg) == 0) return 0;
  return g_UiGameHooks.defaultHandler ? g_UiGameHooks.defaultHandler(msg) : 1;
}

int UiDispatchMessage(UiMessage* msg) {
  for (int pass = 0; pass < kMaxReroutes; ++pass) {
    if (UiRouteMessage(msg) == 0) return 0;
    const UiMessage copy = *msg;
    if (g_UiGameHooks.gameEvent && g_UiGameHooks.gameEvent(msg) == 0) return 0;
    if (UiMessageEqual(copy, *msg)) return 1;
  }
  return 1;
}

int UiPostMessage(int32_t code, int32_t a, int32_t b, int32_t c) {
  UiMessage msg{};
  msg.code = static_cast<uint32_t>(code);
  msg.a = static_cast<uint32_t>(a);
  msg.b = static_cast<uintptr_t>(static_cast<uint32_t>(b));
  msg.c = static_cast<uint32_t>(c);
  return UiRouteMessage(&msg);
}

int UiPostTextMessage(int32_t code, int32_t controlId, const char* text) {
  UiMessage msg{};
  msg.code = static_cast<uint32_t>(code);
  msg.a = static_cast<uint32_t>(controlId);
  msg.b = reinterpret_cast<uintptr_t>(text);
  return UiRouteMessage(&msg);
}

void UiIdle() {
  if (PendingCursor != -1) CursorSet(g_UiCursor, PendingCursor);
  if (!RepaintRequested) return;
  if (ViewScrolled)
    GameTickInModal(0);
  else
    UiUpdateScreen(1, 0);
  ViewScrolled = 0;
}

uint32_t UiDoModal(Window* window, UiMessageProc procedure, uint32_t tag, uint32_t editId, int keepHold,
                   uint32_t timeoutMs) {
  const uint32_t start = BackendGetTicks();
  ++ModalDepth;
  const int32_t savedHold = RepaintHoldCount;
  if (!keepHold) RepaintHoldCount = 0;
  if (window) {
    UiAddWindow(window, 1, 1, tag);
    UiUpdateScreen(1, 0);
  }
  bool timeoutPending = timeoutMs != 0;
  uint32_t result = 0;
  for (;;) {
    PumpSDLEvents();
    UiMessage msg{};
    if (editId) {
      if (Control* edit = UiFindControl(static_cast<int32_t>(editId))) {
        if (timeoutMs)
          edit->style |= kStyleEditTimeOut;
        else
          edit->style &= ~kStyleEditTimeOut;
        EditBegin(edit, &msg);
      }
      editId = 0;
      msg = UiMessage{};
      msg.code = 201;
    } else {
      msg = UiGetMessage();
    }
    if (msg.code == 7 || msg.code == 2 || msg.code == 4) timeoutPending = false;
    for (int pass = 0; pass < kMaxReroutes; ++pass) {
      const UiMessage before = msg;
      // A capture taken before the loop began (a drop-down list of the screen
      // under the box) belongs to another window: it would eat the box's keys.
      // Without a window the loop routes to every window, capture included,
      // but leaves the default handler to the end of the pass, so that it
      // sees each message once.
      int answer = 1;
      if (window) {
        if (CaptureControl && CaptureControl->window == window) answer = CaptureControl->HandleMessage(&msg);
        if (answer != 0) answer = WindowDispatch(window, &msg);
      } else {
        answer = RouteToWindows(&msg);
      }
      if (msg.code == 201 || answer == 0 || UiMessageEqual(before, msg)) break;
    }
    if (msg.code == 201) {
      result = msg.a;
      break;
    }
    UiIdle();
    if (msg.code == 1)
      UiDispatchMessage(&msg);
    else if (procedure)
      procedure(window, &msg);
    if (msg.code == 201) {
      result = msg.a;
      break;
    }
    if (timeoutPending && BackendGetTicks() - start > timeoutMs) {
      result = 0;
      break;
    }
    if (g_UiGameHooks.defaultHandler) g_UiGameHooks.defaultHandler(&msg);
    if (g_UiGameHooks.idle) g_UiGameHooks.idle();
  }
  --ModalDepth;
  if (!keepHold) RepaintHoldCount = savedHold;
  return result;
}

// The SDL event pump that every waiting loop of the program calls.
#include "ui/input/event_pump.h"

#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_events.h"
#include "platform/core/fatal_stop.h"
#include "world/state/game_state.h"
#include "ui/input/input_queue.h"

namespace {
unsigned g_EmptyPasses = 0;

int GamePaused() { return g_GameState.game_speed == 0; }
}  // namespace

void PumpSDLEvents() {
  int events = 0;
  BackendEvent ev;
  for (;;) {
    if (!BackendPollEvent(&ev)) {
      InputAutoRepeat();
      break;
    }
    ++events;
    switch (ev.type) {
      case kBackendEventActive:
        HandleSdlActiveEvent(ev);
        break;
      case kBackendEventKeyDown:
      case kBackendEventKeyUp:
        HandleSdlKeyEvent(ev);
        break;
      case kBackendEventMouseMotion:
        g_VideoMouseX = ev.x;
        g_VideoMouseY = ev.y;
        // A panning display shows another part of the screen as the pointer moves.
        if (g_VideoPan) UpdateScreenRect(0, 0, 1024, 768);
        HandleSdlMouseEvent(ev);
        break;
      case kBackendEventMouseButtonDown:
      case kBackendEventMouseButtonUp:
        HandleSdlMouseEvent(ev);
        break;
      case kBackendEventQuit:
        ShutDown(nullptr);
        break;
      default:
        break;
    }
  }
  if (events != 0) return;
  // An idle program must not spin: a short sleep now and then, a long one while
  // paused and iconified.
  if (GamePaused() && !(BackendGetAppState() & kBackendAppActive)) {
    BackendDelay(100);
  } else if (++g_EmptyPasses % 32 == 0) {
    BackendDelay(1);
  }
}

void EventPumpReset() { g_EmptyPasses = 0; }

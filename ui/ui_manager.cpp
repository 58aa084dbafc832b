// The window manager holds no windows until windows are built from their
// layout files, so every message goes to the game's default handler and then
// to the screen dispatcher.
#include "ui/ui_manager.h"

#include "platform/startup/engine.h"
#include "screens/game_input.h"
#include "ui/control.h"
#include "ui/cursor.h"
#include "ui/input.h"
#include "ui/ui_repaint.h"

UiGameHooks g_UiGameHooks;
int CurrentViewId = 0;
int32_t ModalDepth = 0;

namespace {
int g_UiRefCount = 0;
int32_t* g_StandInMainView = nullptr;
}

void UiInit() {
  if (g_UiRefCount++ > 0) return;
  EngineInit();
  g_UiCursor = new Cursor{};
  EngineShutdownHook = UiShutdown;
  RepaintHoldCount = 1;
}

void UiShutdown() {
  if (g_UiRefCount <= 0 || --g_UiRefCount > 0) return;
  delete g_UiCursor;
  g_UiCursor = nullptr;
  EngineShutdown();
}

UiMessage UiGetMessage() {
  UiMessage msg{};
  InputEvent ev;
  if (InputQueuePop(&ev)) {
    msg.code = ev.type;
    msg.a = ev.a;
    msg.b = ev.key;
    msg.c = ev.character;
    msg.d = ev.flags;
    msg.x = ev.x;
    msg.y = ev.y;
    msg.source = ev.source;
  }
  return msg;
}

int UiRouteMessage(UiMessage* msg) {
  if (g_UiGameHooks.defaultHandler && g_UiGameHooks.defaultHandler(msg) == 0) return 0;
  return 1;
}

int UiDispatchMessage(UiMessage* msg) {
  if (UiRouteMessage(msg) == 0) return 0;
  return DispatchGameEvent(msg);
}

void UiIdle() {}

// With no windows there are no controls to find or draw, and no game view
// but the tests' stand-in.
Control* UiFindControl(int32_t) { return nullptr; }
Control* FindGameView() { return UiFindControl(CurrentViewId); }
int32_t* FindGameViewData() {
  int32_t* data = GameViewData(FindGameView());
  return data ? data : g_StandInMainView;
}
void UiStandInSetMainView(int32_t* viewData) { g_StandInMainView = viewData; }
void UiRedrawAllWindows() {}
void UiRedrawViews() {}
const int32_t* FindGameViewScreenRect() { return nullptr; }

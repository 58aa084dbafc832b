// The window manager: start and stop of the UI, taking and routing messages,
// and the hooks the game installs.
#pragma once
#include <cstdint>

// The UI options block and UiAllocState live with the settings they are saved in.
#include "platform/core/option_blocks.h"
#include "ui/ui_message.h"
#include "ui/ui_repaint.h"

struct MapView;
struct Control;
struct Bitmap;
struct Window;

struct UiGameHooks {
  void (*viewPaint)(MapView* view, Bitmap* target, int screenX, int screenY, int x0, int y0, int x1, int y1);
  int (*rightClickFirst)(int x, int y, int controlId, int row);  // row: the list row, -1 none
  void (*rightClickSecond)(int x, int y, const char* helpText);
  void (*viewDestroy)(MapView* view);
  void (*viewCreate)(MapView* view);
  void (*viewScrollBy)(MapView* view, int x, int y);
  void (*viewScrollTo)(MapView* view, int x, int y);
  void (*viewInvalidate)(MapView* view, const int* rect);
  int (*screenToTile)(MapView* view, int x, int y, int* cellX, int* cellY, int fine);
  void (*tileToScreen)(MapView* view, int cellX, int cellY, int subX, int subY, int* screenX, int* screenY);
  int (*defaultHandler)(UiMessage* msg);  // 0 consumed, 1 not
  void (*idle)();
  // The screens' display keys, seen by UiGetMessage before routing: 0 when the
  // key was one and is consumed, 1 to pass it on. Unset: no display keys.
  int (*displayKeys)(UiMessage* msg);
  // The screens' handling of what the windows left (the frame tick, the quit
  // message), after routing: 0 consumed, 1 not. Unset: nothing is dispatched.
  int (*gameEvent)(UiMessage* msg);
};
extern UiGameHooks g_UiGameHooks;

// Id of the main map view control, which FindGameView looks for.
extern int CurrentViewId;
// Number of modal loops running.
extern int32_t ModalDepth;

// The window list, bottom to top.
extern Window* WindowListBottom;
extern Window* WindowListTop;
// UiInit calls not yet matched by UiShutdown; 1 while the UI runs.
extern int32_t UiRefCount;
extern int32_t UiStarted;
// A control that sees every message first.
extern Control* CaptureControl;
extern Control* HoveredControl;
extern Control* PressedControl;
// Set by anyone who wants UiIdle to repaint.
extern int32_t RepaintRequested;
// Set by edge scrolling of a game view: UiIdle repaints through a paced step.
extern int32_t ViewScrolled;
// A cursor that UiIdle applies while it is not -1.
extern int32_t PendingCursor;
// While non-zero, key messages skip the controls of every window.
extern int32_t ControlKeysHold;
// The game view found for CurrentViewId, or null.
extern Control* CachedGameView;

// Routing's walk down the window list: a handler may remove any window while
// a message is offered (a box closing the window under it); removing the
// window the walk goes to next moves it on to the one below. Walks nest.
struct WindowWalk {
  explicit WindowWalk(Window* next);
  ~WindowWalk();
  WindowWalk(const WindowWalk&) = delete;
  WindowWalk& operator=(const WindowWalk&) = delete;
  Window* next;
  WindowWalk* outer;
};

void UiAddWindow(Window* window, uint32_t layer, int show, uint32_t tag);
// Clears the window's controls, unlinks it and repaints; the owner keeps the object.
void UiRemoveWindow(Window* window);
// The lowest free id of 60000..60999, then in use; 0 when all are taken.
uint32_t UiAllocId();
void UiFreeId(uint32_t id);
void UiClearStateAll(uint32_t bits);
// Runs a modal loop until a message becomes 201 (its a is the result) or the
// time-out (ms, 0 none) passes without input (result 0).
uint32_t UiDoModal(Window* window, UiMessageProc procedure, uint32_t tag, uint32_t editId, int keepHold,
                   uint32_t timeoutMs);
// The name of the next screenshot ("%1" of text 10 or 11 as three digits).
void ScreenshotName(char* dest, int size, int deep);
// Saves the whole screen under that name in the preferences directory, as a
// 24-bit picture (deep) or in the screen's 8-bit colours.
void ScreenshotSavePcx(int deep);

// The control with that id, searching the open windows from the top down;
// null when none has it.
Control* UiFindControl(int32_t id);
// The main map view control; null when there is none.
Control* FindGameView();
// The main map view's data block (mode, zoom, centre x, centre y, width,
// height, rotation), or null when there is none.
int32_t* FindGameViewData();
// Draws every shown window's controls, bottom to top.
void UiRedrawAllWindows();
// Redraws every visible game view whole and adds the areas to the dirty list.
void UiRedrawViews();
// The main map view's screen rectangle (x, y, width, height), or null.
const int32_t* FindGameViewScreenRect();

void UiInit();
void UiShutdown();
UiMessage UiGetMessage();
int UiRouteMessage(UiMessage* msg);
int UiDispatchMessage(UiMessage* msg);
void UiIdle();

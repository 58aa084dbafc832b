// The window manager's state: start and stop of the UI, the window list, the
// controls found in it and the dynamic control ids.
#include "ui/ui_manager.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/draw/bitmap.h"
#include "ui/control.h"
#include "ui/movie/movie_control.h"
#include "ui/windows/win_layout.h"
#include "ui/controls/control_base.h"
#include "ui/cursor.h"
#include "ui/manager/overlay_state.h"
#include "ui/repaint/dirty_lists.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

// Keeps the open windows in one doubly linked list ordered by layer, bottom to top, and brings the
// UI up and down under a reference count. UiAddWindow and UiRemoveWindow change the list through
// Unlink, which also corrects any WindowWalk in progress, so a window may be removed while the
// list is being walked. Searches run over the windows and then over the controls of each. UiInit
// has to come first, and the UiShutdown that matches the first UiInit removes the remaining
// windows before it frees what they draw with.
UiGameHooks g_UiGameHooks;
int CurrentViewId = 0;
int32_t ModalDepth = 0;
Window* WindowListBottom = nullptr;
Window* WindowListTop = nullptr;
int32_t UiRefCount = 0;
int32_t UiStarted = 0;
Control* CaptureControl = nullptr;
Control* HoveredControl = nullptr;
Control* PressedControl = nullptr;
int32_t RepaintRequested = 0;
int32_t ViewScrolled = 0;
int32_t PendingCursor = -1;
int32_t ControlKeysHold = 0;
Control* CachedGameView = nullptr;

namespace {
constexpr uint32_t kFirstDynamicId = 60000;
constexpr int kDynamicIds = 1000;
// One byte per id, 1 while it is handed out: index 0 stands for id 60000, index 999 for 60999.
uint8_t g_DynamicIds[kDynamicIds];
WindowWalk* g_WindowWalks = nullptr;
}  // namespace

// Walks nest like a stack through outer, so they must end in the reverse order of their start.
WindowWalk::WindowWalk(Window* n) : next(n), outer(g_WindowWalks) { g_WindowWalks = this; }
WindowWalk::~WindowWalk() { g_WindowWalks = outer; }


void UiInit() {
  // The count rises even when nothing else is done, so every UiInit needs its own UiShutdown.
  if (UiRefCount++ > 0) return;
  if (!g_UiOptions) UiAllocState();
  EngineInit();
  g_UiCursor = new Cursor{};
  SoftwareCursor = g_UiOptions && g_UiOptions->word[kUiOptionSoftwareCursor] ? 1 : 0;
  CursorLoad(g_UiCursor);
  EngineShutdownHook = UiShutdown;
  std::memset(g_DynamicIds, 0, sizeof g_DynamicIds);
  ScreenBitmap.encoding = kEncodingPlain;
  ScreenBitmap.x = ScreenBitmap.y = 0;
  RepaintHoldCount = 1;
  UiOverlaysInit();
  ControlClassRegister(kControlMovie, MovieLoad);
  UiStarted = 1;
}

void UiShutdown() {
  // The count is already 0 when EngineShutdown runs below, so a call back into UiShutdown through
  // the hook returns here.
  if (UiRefCount <= 0 || --UiRefCount > 0) return;
  CursorDestroy(g_UiCursor);
  delete g_UiCursor;
  g_UiCursor = nullptr;
  SoftwareCursor = 0;
  if (UiStarted) {
    while (WindowListTop) UiRemoveWindow(WindowListTop);
    // Each window removal above ends in a screen update, so the dirty lists and overlay texts go
    // only after the last window.
    DirtyListsReleaseAll();
    RepaintRequested = 0;
    UiOverlaysFree();
    UiStarted = 0;
  }
  EngineShutdown();
}

namespace {
// Guards Unlink: a window outside the list has null links, and unlinking it would set both ends of
// the list to null.
bool Listed(const Window* window) {
  for (const Window* w = WindowListBottom; w; w = w->next)
    if (w == window) return true;
  return false;
}

// A walk about to step to this window is sent to the one below it instead, which suits walks from
// top to bottom. This has to happen before the links are cleared.
void Unlink(Window* window) {
  for (WindowWalk* walk = g_WindowWalks; walk; walk = walk->outer)
    if (walk->next == window) walk->next = window->prev;
  if (window->prev)
    window->prev->next = window->next;
  else
    WindowListBottom = window->next;
  if (window->next)
    window->next->prev = window->prev;
  else
    WindowListTop = window->prev;
  window->prev = window->next = nullptr;
}
}  // namespace

void UiAddWindow(Window* window, uint32_t layer, int show, uint32_t tag) {
  // A window already listed (a box opened again while shown, a dialog running
  // its modal loop once more) is moved, never linked a second time.
  if (Listed(window)) Unlink(window);
  WindowSetLayer(window, layer, show, tag);
  // Stops at the first window of the same or a lower layer, so a new window lands above its
  // equals: with layers 1, 2, 2, 5, another 2 goes between the second 2 and the 5.
  Window* below = WindowListTop;
  while (below && below->layer > layer) below = below->prev;
  window->prev = below;
  window->next = below ? below->next : WindowListBottom;
  if (window->next)
    window->next->prev = window;
  else
    WindowListTop = window;
  if (below)
    below->next = window;
  else
    WindowListBottom = window;
}

void UiRemoveWindow(Window* window) {
  WindowClear(window, 0);
  if (Listed(window))
    Unlink(window);
  else
    window->prev = window->next = nullptr;
  UiUpdateScreen(1, 0);
}

// Searches from the top, so if two windows hold the same id the upper one's control is found.
Control* UiFindControl(int32_t id) {
  for (Window* w = WindowListTop; w; w = w->prev)
    if (Control* c = WindowFindControl(w, static_cast<uint32_t>(id))) return c;
  return nullptr;
}

Control* FindGameView() {
  // The cached view is returned without comparing it to CurrentViewId, so whoever changes the view
  // or destroys the control must reset CachedGameView.
  if (CachedGameView) return CachedGameView;
  for (Window* w = WindowListBottom; w; w = w->next)
    for (Control* c = w->firstControl; c; c = c->next)
      if (c->type == kControlGameView && c->id == static_cast<uint32_t>(CurrentViewId)) return CachedGameView = c;
  return nullptr;
}

int32_t* FindGameViewData() { return GameViewData(FindGameView()); }

const int32_t* FindGameViewScreenRect() {
  // Position and size, not corners. The next call overwrites the same array, so copy the values to
  // keep them.
  static int32_t rect[4];
  Control* view = FindGameView();
  if (!view) return nullptr;
  rect[0] = (view->window ? view->window->x : 0) + view->x;
  rect[1] = (view->window ? view->window->y : 0) + view->y;
  rect[2] = view->w;
  rect[3] = view->h;
  return rect;
}

// Hands out the lowest free id, or 0 when all 1000 are taken.
uint32_t UiAllocId() {
  for (int i = 0; i < kDynamicIds; ++i)
    if (!g_DynamicIds[i]) {
      g_DynamicIds[i] = 1;
      return kFirstDynamicId + static_cast<uint32_t>(i);
    }
  return 0;
}

// Ids outside the dynamic range are ignored, so fixed control ids may be passed too.
void UiFreeId(uint32_t id) {
  if (id >= kFirstDynamicId && id < kFirstDynamicId + kDynamicIds) g_DynamicIds[id - kFirstDynamicId] = 0;
}

void UiClearStateAll(uint32_t bits) {
  for (Window* w = WindowListBottom; w; w = w->next)
    for (Control* c = w->firstControl; c; c = c->next) ControlClearState(c, bits);
}

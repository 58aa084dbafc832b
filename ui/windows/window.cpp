// Windows: show, move and resize, the control list, message dispatch to the
// controls with window dragging, and painting.
#include "ui/windows/window.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "ui/control.h"
#include "ui/controls/control_base.h"
#include "ui/input/event_pump.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"

namespace {
ControlWalk* g_Walks = nullptr;

// A control leaves the window: no walk may go on to it.
void WalksForget(Window* w, Control* c) {
  for (ControlWalk* walk = g_Walks; walk; walk = walk->outer) {
    if (walk->window != w) continue;
    if (walk->next == c) walk->next = c->prev;
    if (walk->current == c) walk->current = nullptr;
  }
}

void WalksWindowGone(Window* w) {
  for (ControlWalk* walk = g_Walks; walk; walk = walk->outer)
    if (walk->window == w) walk->windowGone = true;
}

int32_t Le32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void CallIdleHook() {
  if (g_UiGameHooks.idle) g_UiGameHooks.idle();
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

constexpr uint32_t kLeftHeld = 0x400;

// Follows the pointer from a press on a drag handle until the release. A move
// that reports the left button up ends the drag too, so that a release lost
// outside the window cannot keep the loop going.
void DragWindow(Window* window, UiMessage* msg) {
  const int px = msg->x, py = msg->y, wx = window->x, wy = window->y;
  for (;;) {
    CallIdleHook();
    *msg = UiGetMessage();
    if (msg->code == 6 && !(msg->d & kLeftHeld)) return;
    if (msg->code == 6) {
      const int maxX = ScreenBitmap.width > 0 ? static_cast<int>(ScreenBitmap.width) - 1 : 0;
      const int maxY = ScreenBitmap.height > 0 ? static_cast<int>(ScreenBitmap.height) - 1 : 0;
      const int x = Clamp(msg->x, 0, maxX), y = Clamp(msg->y, 0, maxY);
      WindowMove(window, wx + x - px, wy + y - py, 1);
    }
    PumpSDLEvents();
    if (msg->code == 3) return;
  }
}
}  // namespace

ControlWalk::ControlWalk(Window* w, Control* cur, Control* nxt)
    : window(w), current(cur), next(nxt), outer(g_Walks) {
  g_Walks = this;
}

ControlWalk::~ControlWalk() { g_Walks = outer; }

void WindowHeaderRead(const uint8_t* b, WindowHeader* h) {
  h->reserved0 = b[0];
  int32_t* fields[16] = {&h->x,       &h->y,       &h->w,       &h->h,
                         &h->savedX,  &h->savedY,  &h->savedW,  &h->savedH,
                         &h->opaqueX, &h->opaqueY, &h->opaqueW, &h->opaqueH,
                         nullptr,     nullptr,     nullptr,     nullptr};
  for (int i = 0; i < 12; ++i) *fields[i] = Le32(b + 1 + 4 * i);
  h->draggable = static_cast<uint32_t>(Le32(b + 49));
  h->statusBarId = static_cast<uint32_t>(Le32(b + 53));
  h->reserved57 = static_cast<uint32_t>(Le32(b + 57));
  h->reserved61 = static_cast<uint32_t>(Le32(b + 61));
}

void WindowInit(Window* w) {
  static_cast<WindowHeader&>(*w) = WindowHeader{};
  w->backgroundName = nullptr;
  w->background = nullptr;
  w->layer = 1;
  w->visible = 0;
  w->next = w->prev = nullptr;
  w->loadW = w->loadH = 0;
  w->tag = 0;
  w->firstControl = w->lastControl = nullptr;
}

void WindowDestroy(Window* w, int flags) {
  WalksWindowGone(w);
  SetString(&w->backgroundName, nullptr);
  if (w->background) ResRelease(w->background);
  w->background = nullptr;
  if (flags & 1) delete w;
}

void WindowShow(Window* w, int show) {
  const uint32_t visible = show ? 1 : 0;
  if (w->visible == visible) return;
  w->visible = visible;
  if (!visible && HoveredControl && HoveredControl->window == w) ControlClearState(HoveredControl, kStateHovered);
  WindowInvalidate(w);
}

void WindowSetLayer(Window* w, uint32_t layer, int show, uint32_t tag) {
  w->layer = layer;
  w->tag = tag;
  if (show) WindowShow(w, 1);
}

void WindowInvalidate(Window* w) { UiAddDirtyRect(w->x, w->y, w->x + w->w - 1, w->y + w->h - 1, 0); }

void WindowSaveRect(Window* w) {
  w->savedX = w->x;
  w->savedY = w->y;
  w->savedW = w->w;
  w->savedH = w->h;
}

void WindowSetRect(Window* w, int x, int y, int width, int height, int repaint) {
  WindowInvalidate(w);
  const int oldW = w->w, oldH = w->h;
  if (x != -1) w->x = x;
  if (y != -1) w->y = y;
  if (width != -1) w->w = width;
  if (height != -1) w->h = height;
  WindowSaveRect(w);
  WindowInvalidate(w);
  if (w->w != oldW || w->h != oldH)
    for (Control* c = w->firstControl; c; c = c->next)
      c->OnWindowResized(static_cast<int>(w->loadW), static_cast<int>(w->loadH), w->w, w->h);
  if (repaint) UiUpdateScreen(1, 0);
}

void WindowMove(Window* w, int x, int y, int repaint) { WindowSetRect(w, x, y, -1, -1, repaint); }

void WindowAddControl(Window* w, Control* c) {
  ControlAttach(c, w);
  Control* after = w->lastControl;
  while (after && after->layer > c->layer) after = after->prev;
  c->prev = after;
  c->next = after ? after->next : w->firstControl;
  if (c->next)
    c->next->prev = c;
  else
    w->lastControl = c;
  if (after)
    after->next = c;
  else
    w->firstControl = c;
  // Only marked rectangles are repainted: a control that comes into a shown
  // window is marked here, as one that goes is by its destruction.
  ControlInvalidate(c);
}

bool WindowHasControl(const Window* w, const Control* c) {
  for (const Control* at = w->firstControl; at; at = at->next)
    if (at == c) return true;
  return false;
}

Control* WindowFindControl(Window* w, uint32_t id) {
  for (Control* c = w->firstControl; c; c = c->next)
    if (c->id == id) return c;
  return nullptr;
}

void WindowRemoveControl(Window* w, Control* c) {
  // Its children go first, while it still stands: they read it as they go,
  // and a screen may have made any control another's child.
  WindowDeleteControls(w, 0, UINT32_MAX, c);
  WalksForget(w, c);
  ControlDetach(c);
  if (c->prev)
    c->prev->next = c->next;
  else
    w->firstControl = c->next;
  if (c->next)
    c->next->prev = c->prev;
  else
    w->lastControl = c->prev;
  c->prev = c->next = nullptr;
  c->Destroy(3);
}

void WindowDeleteControls(Window* w, uint32_t from, uint32_t to, Control* parent) {
  if (to == 65520) to = from;
  // Deleting a control may delete its children too (arrow buttons, drop
  // lists), so the scan starts again from the top after every removal.
  for (;;) {
    Control* found = nullptr;
    for (Control* c = w->lastControl; c && !found; c = c->prev)
      if (c->id >= from && c->id <= to && c->parent == parent) found = c;
    if (!found) return;
    WindowRemoveControl(w, found);
  }
}

void WindowClear(Window* w, int repaint) {
  WalksWindowGone(w);
  WindowInvalidate(w);
  WindowDeleteControls(w, 0, 65535, nullptr);
  if (repaint) UiUpdateScreen(1, 0);
}

int WindowSendMessage(Window* w, uint32_t code, uint32_t a, uintptr_t b, uint32_t c) {
  UiMessage m{};
  m.code = code;
  m.a = a;
  m.b = b;
  m.c = c;
  return WindowDispatch(w, &m);
}

int WindowDispatch(Window* w, UiMessage* msg) {
  const uint32_t code = msg->code;
  if (!(ControlKeysHold != 0 && (code == 7 || code == 8))) {
    // A handler may remove any control of the window (row buttons rebuilt by
    // a list, a control deleting itself), directly or through the idle hook
    // its repaints and hold loops run: the walk follows such removals.
    ControlWalk walk(w, nullptr, w->lastControl);
    while (walk.next && !walk.windowGone) {
      Control* c = walk.next;
      walk.next = c->prev;
      if (c->HandleMessage(msg) == 0) return 0;
    }
    if (walk.windowGone) return 1;
  }
  if (code == 2 && w->visible && w->draggable && msg->x - w->x > 0 && msg->x - w->x < w->w && msg->y - w->y > 0 &&
      msg->y - w->y < w->h && msg->source && WindowHasControl(w, msg->source) && msg->source->type == kControlPicture &&
      !(msg->source->style & kStyleNoDragHandle)) {
    if (msg->code == 3) return 0;
    DragWindow(w, msg);
    return 0;
  }
  return 1;
}

void WindowDrawAll(Window* w) {
  if (!w->visible) return;
  if (g_UiGameHooks.idle) g_UiGameHooks.idle();
  for (Control* c = w->firstControl; c; c = c->next) c->Draw();
  WindowDrawOutline(w);
}

void WindowPaint(Window* w) {
  if (!w->visible) return;
  for (Control* c = w->firstControl; c; c = c->next) ControlPaint(c);
  WindowDrawOutline(w);
}

void WindowDrawOutline(Window* w) {
  if (!g_UiOptions || !g_UiOptions->word[3] || w->opaqueW <= 0 || w->opaqueH <= 0) return;
  const int x = w->x + w->opaqueX, y = w->y + w->opaqueY;
  FillBox(&ScreenBitmap, x, y, w->opaqueW, 1, 0x2222, 0, 0, 0, 0, 0);
  FillBox(&ScreenBitmap, x, y + w->opaqueH - 1, w->opaqueW, 1, 0x2222, 0, 0, 0, 0, 0);
  FillBox(&ScreenBitmap, x, y, 1, w->opaqueH, 0x2222, 0, 0, 0, 0, 0);
  FillBox(&ScreenBitmap, x + w->opaqueW - 1, y, 1, w->opaqueH, 0x2222, 0, 0, 0, 0, 0);
}

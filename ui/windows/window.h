// A window: a rectangle of the screen holding an ordered list of controls,
// usually built from a ".WIN" layout.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/ui_message.h"

struct Control;
struct ImageList;

// The layout's 65-byte window header, read field by field.
struct WindowHeader {
  uint8_t reserved0;
  int32_t x, y, w, h;
  int32_t savedX, savedY, savedW, savedH;  // recomputed on load and on every move
  int32_t opaqueX, opaqueY;                // from the window's corner
  int32_t opaqueW, opaqueH;                // 0: no opaque region
  uint32_t draggable;                      // non-zero: dragged by its pictures
  uint32_t statusBarId;                    // 0: none
  uint32_t reserved57, reserved61;
};
constexpr size_t kWindowHeaderBytes = 65;
// Reads the 65 little-endian bytes into header.
void WindowHeaderRead(const uint8_t* bytes, WindowHeader* header);

struct Window : WindowHeader {
  char* backgroundName;
  ImageList* background;
  uint32_t layer;
  uint32_t visible;
  Window* next;  // towards the top of the window list
  Window* prev;  // towards the bottom
  uint32_t loadW, loadH;
  uint32_t tag;
  Control* firstControl;  // drawn first (bottom)
  Control* lastControl;   // offered messages first (top)
};

// A walk over a window's controls that handlers may change under it: removing
// the control the walk goes to next moves it on to the one below, removing the
// current one clears current, and clearing or destroying the window sets
// windowGone (the walk then touches the window no more). Walks nest.
struct ControlWalk {
  ControlWalk(Window* window, Control* current, Control* next);
  ~ControlWalk();
  ControlWalk(const ControlWalk&) = delete;
  ControlWalk& operator=(const ControlWalk&) = delete;
  Window* window;
  Control* current;
  Control* next;
  bool windowGone = false;
  ControlWalk* outer;
};

void WindowInit(Window* window);
// Builds the window from the layout item name at (x, y); a damaged layout is
// the fatal stop naming it.
Window* WindowLoad(Window* window, int x, int y, const char* name);
void WindowDestroy(Window* window, int flags);
void WindowShow(Window* window, int show);
void WindowSetLayer(Window* window, uint32_t layer, int show, uint32_t tag);
void WindowInvalidate(Window* window);
void WindowSaveRect(Window* window);
// -1 keeps a value.
void WindowSetRect(Window* window, int x, int y, int w, int h, int repaint);
void WindowMove(Window* window, int x, int y, int repaint);
// A control added to a shown window is marked for repaint; one removed is
// marked by its destruction (when it was visible).
void WindowAddControl(Window* window, Control* control);
Control* WindowFindControl(Window* window, uint32_t id);
// Whether control is in the window's control list (compares pointers only).
bool WindowHasControl(const Window* window, const Control* control);
void WindowRemoveControl(Window* window, Control* control);
// Removes the controls with ids in [from, to] (to 65520: from alone) whose
// parent is parent (null: top-level controls).
void WindowDeleteControls(Window* window, uint32_t from, uint32_t to, Control* parent);
void WindowClear(Window* window, int repaint);
int WindowSendMessage(Window* window, uint32_t code, uint32_t a, uintptr_t b, uint32_t c);
int WindowDispatch(Window* window, UiMessage* msg);
void WindowDrawAll(Window* window);
void WindowPaint(Window* window);
void WindowDrawOutline(Window* window);

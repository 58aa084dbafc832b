// A small control class and a headless UI for the toolkit's tests: a screen
// bitmap of the tests' own, windows made by hand, hooks that record.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "ui/controls/control_base.h"
#include "ui/input/event_pump.h"
#include "ui/input/input_queue.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

inline bool operator==(const DirtyRect& a, const DirtyRect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}
inline std::ostream& operator<<(std::ostream& os, const DirtyRect& r) {
  return os << "(" << r.x0 << "," << r.y0 << "," << r.x1 << "," << r.y1 << ")";
}

namespace ui_test {

inline ControlDesc Desc(uint16_t id, int x, int y, int w, int h, uint16_t type = kControlPicture, int layer = 0,
                        uint16_t group = 0, uint32_t style = kStyleRectHit) {
  ControlDesc d{};
  d.id = id;
  d.type = type;
  d.layer = static_cast<int8_t>(layer);
  d.group = group;
  d.x = static_cast<int16_t>(x);
  d.y = static_cast<int16_t>(y);
  d.w = static_cast<int16_t>(w);
  d.h = static_cast<int16_t>(h);
  d.style = style;
  d.imageColour = kImageColourNone;
  return d;
}

// Fills its rectangle with one colour; shape 1 draws a diamond, so that its
// corners are transparent. Every message it sees is logged.
struct TestControl : Control {
  explicit TestControl(const ControlDesc& d, uint8_t c = 1, int s = 0) : Control(&d), colour(c), shape(s) {}
  int HandleMessage(UiMessage* msg) override {
    seen.push_back(*msg);
    if (consumeCode != 0 && msg->code == consumeCode) return 0;
    return ControlHandleMessage(this, msg);
  }
  void Draw() override {
    ++draws;
    const int left = window->x + x, top = window->y + y;
    for (int r = 0; r < h; ++r) {
      int from = 0, to = w;
      if (shape == 1) {
        const int half = h / 2, dist = r < half ? half - r : r - half;
        from = dist * w / h;
        to = w - from;
      }
      FillBox(&ScreenBitmap, left + from, top + r, to - from, 1, colour, 0, 0, 0, 0, 0);
    }
  }
  void OnWindowResized(int, int, int nw, int nh) override { resized.push_back({nw, nh}); }
  uint8_t colour;
  int shape;
  uint32_t consumeCode = 0;
  int draws = 0;
  std::vector<UiMessage> seen;
  std::vector<std::pair<int, int>> resized;
};

// Ends the modal loop it runs under at the first key down, with result.
struct KeyEnder : TestControl {
  KeyEnder(const ControlDesc& d, uint32_t result) : TestControl(d), result(result) {}
  int HandleMessage(UiMessage* m) override {
    if (m->code == 7) {
      m->code = 201;
      m->a = result;
      return 0;
    }
    return TestControl::HandleMessage(m);
  }
  uint32_t result;
};

inline Window* NewWindow(int x, int y, int w, int h) {
  Window* win = new Window;
  WindowInit(win);
  win->x = x;
  win->y = y;
  win->w = w;
  win->h = h;
  WindowSaveRect(win);
  return win;
}

inline TestControl* AddTestControl(Window* win, const ControlDesc& d, uint8_t colour = 1, int shape = 0) {
  TestControl* c = new TestControl(d, colour, shape);
  WindowAddControl(win, c);
  return c;
}

// A started UI without the engine: an 8-bit screen bitmap of the given size,
// repaints allowed, no hooks.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(64, 48); }
  void TearDown() override { Stop(); }

  void Start(int w, int h) {
    NullBackendSetTicks(1000);
    BitmapFreePixels(&ScreenBitmap);  // a test may start again at another size
    BitmapCreate(&ScreenBitmap, kEncodingPlain, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1);
    std::memset(ScreenBitmap.pixels, 0, static_cast<size_t>(w) * h);
    UiAllocState();
    UiStarted = 1;
    RepaintHoldCount = 0;
    g_UiGameHooks = UiGameHooks{};
    InputQueueClear();
    UiFreeDirtyRects();
  }
  void Stop() {
    while (WindowListTop) {
      Window* w = WindowListTop;
      UiRemoveWindow(w);
      WindowDestroy(w, 1);
    }
    for (Window* w : loose_) {
      WindowClear(w, 0);
      WindowDestroy(w, 1);
    }
    loose_.clear();
    UiFreeDirtyRects();
    UiStarted = 0;
    FreeOptionBlocks();
    CaptureControl = HoveredControl = PressedControl = nullptr;
    CachedGameView = nullptr;
    g_UiGameHooks = UiGameHooks{};
    InputQueueClear();
    BitmapFreePixels(&ScreenBitmap);
    ScreenBitmap = Bitmap{};
  }
  // Opens the null display, then draws on the test's small screen instead of
  // the display's own 1024 x 768 one (the display open makes its own).
  void OpenDisplayKeepingScreen() {
    const Bitmap mine = ScreenBitmap;
    ScreenBitmap = Bitmap{};
    InitSettings();
    VideoInit(1);
    BitmapFreePixels(&ScreenBitmap);
    ScreenBitmap = mine;
    g_ScreenPixels = ScreenBitmap.pixels;
  }
  Window* Shown(int x, int y, int w, int h, uint32_t layer = 1) {
    Window* win = NewWindow(x, y, w, h);
    UiAddWindow(win, layer, 1, 0);
    return win;
  }
  Window* Loose(int x, int y, int w, int h) {
    Window* win = NewWindow(x, y, w, h);
    loose_.push_back(win);
    return win;
  }
  static std::vector<DirtyRect> Rects(int list = 0) {
    DirtyRect r[256];
    const int n = UiDirtyRects(list, r, 256);
    return std::vector<DirtyRect>(r, r + (n < 256 ? n : 256));
  }
  std::vector<Window*> loose_;
};


// Input as the player makes it: an event on the queue (flags 0x400 while the
// left button is held).
inline void Queue(uint32_t type, int x, int y, uint32_t flags = 0, uint32_t key = 0) {
  InputEvent e{};
  e.type = type;
  e.x = x;
  e.y = y;
  e.flags = flags;
  e.key = key;
  InputQueuePush(e);
}

// The program's main loop, pass by pass, until the queue is empty (bounded).
inline void RunQueuedInput(int mostPasses = 100) {
  for (int i = 0; i < mostPasses && InputQueueCount() > 0; ++i) {
    PumpSDLEvents();
    UiMessage msg = UiGetMessage();
    UiDispatchMessage(&msg);
    UiIdle();
  }
}

inline UiMessage Msg(uint32_t code, uint32_t a = 0, uintptr_t b = 0, uint32_t c = 0, int x = 0, int y = 0) {
  UiMessage m{};
  m.code = code;
  m.a = a;
  m.b = b;
  m.c = c;
  m.x = x;
  m.y = y;
  return m;
}

}  // namespace ui_test

// The window manager's hot paths: merging dirty rectangles, a full repaint
// and present of a busy screen, and routing a pointer move through it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/ui_screen_stage.h"
#include "engine/core/engine.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/video.h"
#include "ui/controls/control_base.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {
// Times dirty-rectangle merging, full repaints and pointer routing. The last two share Screen,
// which starts the UI and stacks ten overlapping windows of 30 plain boxes each, while the
// rectangle benchmark needs only a screen bitmap. Boxes draw at their window's position plus their
// own, with their id as the colour.
struct BoxControl : Control {
  explicit BoxControl(const ControlDesc& d) : Control(&d) {}
  int HandleMessage(UiMessage* msg) override { return ControlHandleMessage(this, msg); }
  void Draw() override {
    FillBox(&ScreenBitmap, window->x + x, window->y + y, w, h, id, 0, 0, 0, 0, 0);
  }
};

struct Screen {
  // Declared first, so the UI state exists before the windows and is torn down only after ~Screen
  // has removed them.
  UiScreenStage stage;
  std::vector<Window*> windows;
  Screen() {
    for (int i = 0; i < 10; ++i) {
      Window* w = new Window;
      WindowInit(w);
      w->x = 40 + 60 * i;
      w->y = 30 + 40 * i;
      w->w = 320;
      w->h = 240;
      if (i % 3 == 2) {
        w->opaqueW = 160;
        w->opaqueH = 120;
      }
      UiAddWindow(w, 1, 1, 0);
      for (int c = 0; c < 30; ++c) {
        ControlDesc d{};
        d.id = static_cast<uint16_t>(100 * i + c + 1);
        d.type = kControlPicture;
        // Six columns by five rows: the last box ends at 260 + 48 = 308 across and 184 + 42 = 226
        // down, inside the 320 x 240 window.
        d.x = static_cast<int16_t>(c % 6 * 52);
        d.y = static_cast<int16_t>(c / 6 * 46);
        d.w = 48;
        d.h = 42;
        d.style = kStyleRectHit;
        WindowAddControl(w, new BoxControl(d));
      }
      windows.push_back(w);
    }
  }
  ~Screen() {
    for (Window* w : windows) {
      UiRemoveWindow(w);
      WindowDestroy(w, 1);
    }
  }
};

void BM_AddDirtyRects(benchmark::State& state) {
  BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
  const int n = static_cast<int>(state.range(0));
  std::vector<int> r(static_cast<size_t>(n) * 4);
  uint32_t seed = 12345;
  // A generator with a fixed seed, so every run merges the same rectangles.
  auto next = [&](uint32_t m) { return static_cast<int>(((seed = seed * 1103515245u + 12345u) >> 16 & 0x7FFF) % m); };
  for (int i = 0; i < n; ++i) {
    r[4 * i] = next(1000);
    r[4 * i + 1] = next(740);
    r[4 * i + 2] = r[4 * i] + next(100);
    r[4 * i + 3] = r[4 * i + 1] + next(80);
  }
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) UiAddDirtyRect(r[4 * i], r[4 * i + 1], r[4 * i + 2], r[4 * i + 3], 0);
    // Part of the timed work; it also lets each iteration start from an empty list.
    UiFreeDirtyRects();
  }
  BitmapFreePixels(&ScreenBitmap);
}
BENCHMARK(BM_AddDirtyRects)->Arg(10)->Arg(100)->Arg(1000);

void BM_FullRepaintAndPresent(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) UiUpdateScreen(1, 1);
}
BENCHMARK(BM_FullRepaintAndPresent);

void BM_RoutePointerMove(benchmark::State& state) {
  Screen screen;
  int x = 0;
  for (auto _ : state) {
    UiMessage m{};
    m.code = 6;
    // 7 and 600 share no factor, so x visits all 600 positions from 100 to 699 before repeating.
    m.x = 100 + (x = (x + 7) % 600);
    m.y = 300;
    benchmark::DoNotOptimize(UiRouteMessage(&m));
  }
  UiFreeDirtyRects();
}
BENCHMARK(BM_RoutePointerMove);
}  // namespace

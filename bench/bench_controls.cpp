// The controls' hot paths: filling a list box one row at a time and as a
// batch, drawing a list of many rows, and one software-cursor move (save,
// draw, present, restore).
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/ui_screen_stage.h"
#include "engine/core/engine.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/video.h"
#include "ui/controls/list_box.h"
#include "ui/cursor.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {
// The screen is declared before the window, so it is ready when the constructor adds the window
// and is still there while the destructor takes it out.
struct Stage {
  UiScreenStage screen;
  Window* window = new Window;
  Stage() {
    WindowInit(window);
    window->w = 400;
    window->h = 600;
    UiAddWindow(window, 1, 1, 0);
  }
  ~Stage() {
    // Taken out of the UI first, so that the manager no longer holds the window when it is
    // destroyed.
    UiRemoveWindow(window);
    WindowDestroy(window, 1);
  }
  // The sizes fit together: 25 rows of 18 pixels with gaps of 2 fill the height of 500, and the
  // bar at 282 starts just past the row width of 280. The window takes the list over, so callers
  // remove it through WindowDeleteControls.
  ListBox* List() {
    ListBoxDesc d{};
    d.id = 10;
    d.type = kControlListBox;
    d.w = 300;
    d.h = 500;
    d.settings.rowsPerPage = 25;
    d.settings.rowW = 280;
    d.settings.rowH = 18;
    d.settings.rowGap = 2;
    d.settings.barX = 282;
    d.settings.barWhenNeeded = 1;
    d.settings.shadeSelected = 1;
    ListBox* l = ListBoxCreate(nullptr, &d);
    WindowAddControl(window, l);
    return l;
  }
};

void BM_ListAppendOneByOne(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) {
    ListBox* l = stage.List();
    for (int i = 0; i < 1000; ++i) {
      UiMessage m{};
      // Code 146 adds a single row to the list with id 10, with the text pointer carried in b and
      // the row's number in c.
      m.code = 146;
      m.a = 10;
      m.b = reinterpret_cast<uintptr_t>("a station name");
      m.c = static_cast<uint32_t>(i);
      l->HandleMessage(&m);
    }
    // Every iteration starts with a new, empty list, so creating and deleting it is part of the
    // time.
    WindowDeleteControls(stage.window, 10, 65520, nullptr);
    // Nothing is painted in this loop, so the rectangles collected for repainting are dropped here
    // and do not pile up over the iterations.
    UiFreeDirtyRects();
  }
}
BENCHMARK(BM_ListAppendOneByOne);

void BM_ListAppendBatch(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) {
    ListBox* l = stage.List();
    for (int i = 0; i < 1000; ++i) {
      UiMessage m{};
      // The same 1000 rows as in the one-by-one run, but sent as code 163 and closed by a single
      // 164, so the difference between the two benchmarks is what batching saves.
      m.code = 163;
      m.a = 10;
      m.b = reinterpret_cast<uintptr_t>("a station name");
      m.c = static_cast<uint32_t>(i);
      l->HandleMessage(&m);
    }
    UiMessage done{};
    done.code = 164;
    l->HandleMessage(&done);
    WindowDeleteControls(stage.window, 10, 65520, nullptr);
    UiFreeDirtyRects();
  }
}
BENCHMARK(BM_ListAppendBatch);

void BM_ListRepaint(benchmark::State& state) {
  Stage stage;
  ListBox* l = stage.List();
  // Filled and selected before the loop, so only the repaint is timed; a page shows 25 of the 1000
  // rows.
  for (int i = 0; i < 1000; ++i) ListBoxAppend(l, "a station name", i);
  ListBoxSelect(l, 3, 0);
  for (auto _ : state) UiUpdateScreen(1, 1);
}
BENCHMARK(BM_ListRepaint);

// Stands in for a dragged picture: Draw does nothing, and the 48 x 48 box is painted only through
// DrawContent, at the position the caller passes. Its id, 20, is the one given to
// CursorSetDragCursor.
struct Sprite : Control {
  Sprite() { type = kControlPicture; id = 20; }
  int HandleMessage(UiMessage* m) override { return ControlHandleMessage(this, m); }
  void Draw() override {}
  void DrawContent(int, int x, int y) override { FillBox(&ScreenBitmap, x, y, 48, 48, 0x7C00, 0, 0, 0, 0, 0); }
};

void BM_SoftwareCursorMove(benchmark::State& state) {
  Stage stage;
  WindowAddControl(stage.window, new Sprite());
  Cursor cursor{};
  // The global points at a local here, so it must be set back to null before the function returns.
  g_UiCursor = &cursor;
  CursorSet(&cursor, 0);
  CursorSetDragCursor(&cursor, 1, 20, 0, 48, 48, 4, 4);
  int x = 0;
  for (auto _ : state) {
    // Moves 7 pixels a step and wraps at 600, keeping cursor.x between 100 and 699: after x = 595
    // comes 602 % 600 = 2, so the cursor jumps from 695 to 102.
    cursor.x = 100 + (x = (x + 7) % 600);
    cursor.y = 300;
    CursorDraw(&cursor, 0);
  }
  // The drag picture is switched off while the cursor and the sprite's window both still exist;
  // the stage is torn down only at the end of the function.
  CursorSetDragCursor(&cursor, 0, 0, 0, 0, 0, 0, 0);
  CursorDestroy(&cursor);
  g_UiCursor = nullptr;
}
BENCHMARK(BM_SoftwareCursorMove);
}  // namespace

// The screen update: repaint the controls meeting the dirty list window by
// window from the bottom up, draw the overlay messages, present exactly the
// dirty rectangles; and the full-redraw helpers.
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/core/fatal_stop.h"
#include "ui/control.h"
#include "ui/controls/control_base.h"
#include "ui/cursor.h"
#include "ui/repaint/dirty_lists.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {
int32_t g_PaletteReapply = 0;
uint32_t g_OutlineCounter = 0;

void CallIdleHook() {
  if (g_UiGameHooks.idle) g_UiGameHooks.idle();
}

// The debug outline of a presented rectangle. Until the pixel formats exist
// its colour is taken as RGB565.
void OutlineRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  g_OutlineCounter += 2;
  const uint32_t c = 16 + g_OutlineCounter % 16;
  const uint32_t colour = BitmapIs8Bit(&ScreenBitmap) ? c : (c << 11 | 4u << 6 | c);
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  FillBox(&ScreenBitmap, x0, y0, w, 1, colour, 0, 0, 0, 0, 0);
  FillBox(&ScreenBitmap, x0, y1, w, 1, colour, 0, 0, 0, 0, 0);
  FillBox(&ScreenBitmap, x0, y0, 1, h, colour, 0, 0, 0, 0, 0);
  FillBox(&ScreenBitmap, x1, y0, 1, h, colour, 0, 0, 0, 0, 0);
}

void PresentRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (g_UiOptions && g_UiOptions->word[2]) OutlineRect(x0, y0, x1, y1);
  UiBlitToScreen(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void ForEachControl(void (*visit)(Control*, uint32_t, const int32_t*), uint32_t mask, const int32_t* cells) {
  for (Window* w = WindowListBottom; w; w = w->next)
    for (Control* c = w->firstControl; c;) {
      Control* next = c->next;
      if ((c->type & mask) && ControlIsVisible(c)) visit(c, mask, cells);
      c = next;
    }
}
}  // namespace

void UiUpdateScreen(int present, int invalidateAll) {
  CallIdleHook();
  if (ShuttingDown || !UiStarted) return;
  if (invalidateAll) UiInvalidateScreen();
  if (RepaintHoldCount != 0 || DisplayChanging || Painting) return;
  Painting = 1;
  if (UiCentreMessageExpiry() != 0 && static_cast<int32_t>(BackendGetTicks() - UiCentreMessageExpiry()) > 0) {
    ++RepaintHoldCount;
    UiShowCentreMessage("", 0, 0);
    --RepaintHoldCount;
  }
  ++g_UiDrawingState[0];
  if (!DirtyListEmpty())
    for (Window* w = WindowListBottom; w; w = w->next) WindowPaint(w);
  const uint32_t clip = ClipMode;
  ClipMode = 1;
  UiDrawMessages();
  ClipMode = clip;
  if (present) {
    // The software cursor's animation joins here once the cursor has pictures.
    DirtyListsMovePresentToDirty();
    // The palette goes to the display with the display code; the flag is spent.
    g_PaletteReapply = 0;
    DirtyListsForEach(PresentRect);
    UiFreeDirtyRects();
  } else {
    // Painted but not shown: the next present shows it (the idle loop's, at
    // the latest). Dropped, the display would keep the old pixels there
    // until something else happened to mark them.
    RepaintRequested = DirtyListsMoveDirtyToPresent() ? 1 : 0;
  }
  --g_UiDrawingState[0];
  CallIdleHook();
  Painting = 0;
  DirtyListsReAddDeferred();
}

void UiForceFullRedraw() {
  g_PaletteReapply = 1;
  UiInvalidateScreen();
}

void UiRedrawAllWindows() {
  CallIdleHook();
  ++g_UiDrawingState[0];
  for (Window* w = WindowListBottom; w; w = w->next) WindowDrawAll(w);
  --g_UiDrawingState[0];
  CallIdleHook();
}

void UiRedrawViews() {
  static const int32_t kAll[4] = {0, 0, 9999, 9999};
  ForEachControl([](Control* c, uint32_t, const int32_t* cells) { GameViewRedraw(c, cells[0], cells[1], cells[2], cells[3]); },
                 kControlGameView, kAll);
}

void UiRedrawControlsOfType(uint32_t typeMask, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t cells[4] = {x0, y0, x1, y1};
  ForEachControl(
      [](Control* c, uint32_t, const int32_t* r) {
        if (c->type == kControlGameView)
          GameViewRedraw(c, r[0], r[1], r[2], r[3]);
        else
          c->Invalidate();
      },
      typeMask, cells);
}

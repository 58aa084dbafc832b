// Deferred repainting of the screen: dirty rectangles and the screen update.
#pragma once
#include <cstdint>

// The repaint hold (RepaintHoldCount, RepaintHold) and the game views'
// control bit are the game model's, which raises them.
#include "world/state/view_notify.h"

struct Window;

// Drawing-state words: the software cursor is redrawn only while both are 0.
// Word 0 is the paint nesting, raised while windows are being drawn; the
// world step raises word 1 while it redraws the windows. The world step
// raises the deferred-drawing word while it runs.
extern int32_t g_UiDrawingState[2];
extern int32_t g_UiDeferredDrawing;
// Set while a repaint runs.
extern int32_t Painting;

// Whether the rectangle (inclusive corners) lies inside one pending dirty
// rectangle of the screen.
bool UiIsRectDirty(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Adds a rectangle (inclusive corners), clipped to the screen, to a dirty
// list: 0 the areas to repaint and present, any other the areas to present.
void UiAddDirtyRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t list);
// Repaints the dirty areas and presents them, unless repaints are held.
void UiUpdateScreen(int hookFlag, int invalidateAll);
// The n-th (from 1) visible piece of the dirty list over the rectangle, cut
// by the opaque regions of the windows above window (none: not cut); 0 when
// there is none.
int UiClipNext(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* cx0, int32_t* cy0, int32_t* cx1,
               int32_t* cy1, int n, Window* window);
// Empties the dirty and present lists and clears RepaintRequested.
void UiFreeDirtyRects();
// Re-applies the palette with the next present and invalidates the screen.
void UiForceFullRedraw();

// A copy of a list, newest first: 0 dirty, 1 present, 2 and 3 their deferred
// lists. Returns the number of rectangles, writing at most max of them.
struct DirtyRect {
  int32_t x0, y0, x1, y1;
};
int UiDirtyRects(int list, DirtyRect* out, int max);

// Adds the whole screen to the dirty list.
void UiInvalidateScreen();
// Redraws every visible control of a type in the mask (0x10: the game views,
// over the cells given; -1, -1, -1, -1 whole).
void UiRedrawControlsOfType(uint32_t typeMask, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

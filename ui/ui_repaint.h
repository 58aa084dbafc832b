// Deferred repainting of the screen.
#pragma once
#include <cstdint>

// The repaint hold (RepaintHoldCount, RepaintHold) and the game views'
// control bit are the game model's, which raises them.
#include "world/state/view_notify.h"

// Drawing-state words: the software cursor is redrawn only while both are 0
// (the world step raises one while it redraws the windows); the world step
// raises the deferred-drawing word while it runs.
extern int32_t g_UiDrawingState[2];
extern int32_t g_UiDeferredDrawing;

// Whether the rectangle (inclusive corners) lies inside one pending dirty
// rectangle of the screen.
bool UiIsRectDirty(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Adds a rectangle (inclusive corners), clipped to the screen, to a dirty
// list: 0 the areas to repaint and present, any other the areas to present.
void UiAddDirtyRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t list);
// Repaints the dirty areas and presents them, unless repaints are held.
void UiUpdateScreen(int hookFlag, int invalidateAll);

// Adds the whole screen to the dirty list.
void UiInvalidateScreen();
// Redraws every visible control of a type in the mask (0x10: the game views,
// over the cells given; -1, -1, -1, -1 whole).
void UiRedrawControlsOfType(uint32_t typeMask, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

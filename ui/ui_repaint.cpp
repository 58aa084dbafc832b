#include "ui/ui_repaint.h"

int32_t g_UiDrawingState[2] = {0, 0};
int32_t g_UiDeferredDrawing = 0;

// Nothing is pending until the screen keeps dirty rectangles.
bool UiIsRectDirty(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  (void)x0;
  (void)y0;
  (void)x1;
  (void)y1;
  return false;
}

void UiUpdateScreen(int hookFlag, int invalidateAll) {
  (void)hookFlag;
  (void)invalidateAll;
}

// Nothing is drawn until windows and controls exist.
void UiInvalidateScreen() {}
void UiAddDirtyRect(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void UiRedrawControlsOfType(uint32_t, int32_t, int32_t, int32_t, int32_t) {}

// The cursor keeps its shape and hide level; drawing it waits for the
// graphics engine's bitmaps.
#include "ui/cursor.h"

#include "engine/draw/bitmap.h"
#include "engine/video.h"

Cursor* g_UiCursor = nullptr;
int32_t g_CursorDragFlag = 0;

void CursorSet(Cursor* cursor, int shape) {
  if (cursor) cursor->shape = shape;
}
void CursorHide(Cursor* cursor, int) {
  if (cursor) ++cursor->hideLevel;
}
void CursorShow(Cursor* cursor, int) {
  if (cursor && cursor->hideLevel > 0) --cursor->hideLevel;
}

void GetMousePosition(Cursor* cursor, int* x, int* y) {
  *x = cursor ? cursor->x : 0;
  *y = cursor ? cursor->y : 0;
}

// Nothing to draw or save under until the cursor has pictures.
void CursorDraw(Cursor*, int) {}
void CursorRefreshSaveUnder(Cursor*) {}
bool CursorIsSoftware(const Cursor*) { return false; }

// The busy shape is drawn once the cursor has pictures; the level is kept.
namespace {
int g_BusyLevel = 0;
}
void CursorPushBusy(Cursor*) { ++g_BusyLevel; }
void CursorPopBusy(Cursor*) {
  if (g_BusyLevel > 0) --g_BusyLevel;
}
int CursorBusyLevel(const Cursor*) { return g_BusyLevel; }

// Presented directly until the software cursor has a sprite to put over it.
void UiBlitToScreen(int x, int y, int w, int h) {
  const int sw = static_cast<int>(ScreenBitmap.width), sh = static_cast<int>(ScreenBitmap.height);
  int x1 = x + w, y1 = y + h;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x1 > sw) x1 = sw;
  if (y1 > sh) y1 = sh;
  if (x1 <= x || y1 <= y) return;
  UpdateScreenRect(x, y, x1 - x, y1 - y);
}

// The cursor keeps its shape and hide level; drawing it waits for the
// graphics engine's bitmaps.
#include "ui/cursor.h"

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

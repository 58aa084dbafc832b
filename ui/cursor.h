// The mouse cursor (software or hardware).
#pragma once
#include <cstdint>

struct Cursor {
  int shape;
  int hideLevel;
  int x, y;  // mouse position on the screen
};
// The UI's one cursor; null while the UI is stopped.
extern Cursor* g_UiCursor;
// Set while the cursor carries a dragged image.
extern int32_t g_CursorDragFlag;

void CursorSet(Cursor* cursor, int shape);
void CursorHide(Cursor* cursor, int softwareOnly);
void CursorShow(Cursor* cursor, int softwareOnly);

// Draws the software cursor at its position.
void CursorDraw(Cursor* cursor, int word);
// Re-creates the software cursor's save-under buffer for the display.
void CursorRefreshSaveUnder(Cursor* cursor);
// Whether the cursor is drawn by the program rather than the display.
bool CursorIsSoftware(const Cursor* cursor);
// The mouse position in screen coordinates (0, 0 without a cursor).
void GetMousePosition(Cursor* cursor, int* x, int* y);

// Busy levels: the busy shape shows while at least one is open.
void CursorPushBusy(Cursor* cursor);
void CursorPopBusy(Cursor* cursor);
// Open busy levels of the cursor (0 without one).
int CursorBusyLevel(const Cursor* cursor);
// Presents a rectangle of the screen bitmap (clipped to the screen); with the
// software cursor the sprite is shown over it.
void UiBlitToScreen(int x, int y, int w, int h);

// The mouse cursor (software or hardware).
#pragma once

struct Cursor {
  int shape;
  int hideLevel;
  int x, y;  // mouse position on the screen
};
// The UI's one cursor; null while the UI is stopped.
extern Cursor* UiCursor;

void CursorSet(Cursor* cursor, int shape);
void CursorHide(Cursor* cursor, int softwareOnly);
void CursorShow(Cursor* cursor, int softwareOnly);

// The mouse position in screen coordinates (0, 0 without a cursor).
void GetMousePosition(Cursor* cursor, int* x, int* y);

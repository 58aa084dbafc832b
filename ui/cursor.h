// The mouse cursor (software or hardware).
#pragma once

struct Cursor {
  int shape;
  int hideLevel;
};
// The UI's one cursor; null while the UI is stopped.
extern Cursor* UiCursor;

void CursorSet(Cursor* cursor, int shape);
void CursorHide(Cursor* cursor, int softwareOnly);
void CursorShow(Cursor* cursor, int softwareOnly);

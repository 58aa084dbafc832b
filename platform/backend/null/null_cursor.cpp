// Cursor calls of the null backend: recorded in the journal.
#include <cstdio>

#include "platform/backend/backend_cursor.h"
#include "platform/backend/backend_null.h"

namespace {
int g_NextCursor = 1;
}

int BackendCreateCursor(const uint8_t*, const uint8_t*, int w, int h, int hotX, int hotY) {
  char note[64];
  std::snprintf(note, sizeof note, "cursor %d %dx%d hot %d,%d", g_NextCursor, w, h, hotX, hotY);
  NullBackendNote(note);
  return g_NextCursor++;
}
void BackendSetCursor(int handle) {
  char note[32];
  std::snprintf(note, sizeof note, "set-cursor %d", handle);
  NullBackendNote(note);
}
void BackendFreeCursor(int) {}
void BackendShowCursor(int show) { NullBackendNote(show ? "show-cursor" : "hide-cursor"); }

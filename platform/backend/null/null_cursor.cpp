// Cursor calls of the null backend: recorded in the journal.
#include <cstdio>
#include <vector>

#include "platform/backend/backend_cursor.h"
#include "platform/backend/backend_null.h"

namespace {
int g_NextCursor = 1;
std::vector<uint8_t> g_LastData, g_LastMask;
}

int BackendCreateCursor(const uint8_t* data, const uint8_t* mask, int w, int h, int hotX, int hotY) {
  // One bit per pixel, each row rounded up to whole bytes: 12x16 takes 2 * 16 = 32 bytes. A zero
  // or negative size takes none.
  const size_t bytes = w > 0 && h > 0 ? static_cast<size_t>((w + 7) / 8) * static_cast<size_t>(h) : 0;
  // A null pointer gives an empty range, so that plane is stored with no bytes.
  g_LastData.assign(data, data + (data ? bytes : 0));
  g_LastMask.assign(mask, mask + (mask ? bytes : 0));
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

// Gives the shorter of the two lengths, so both planes can be read that far; the pointers hold
// until the next BackendCreateCursor.
size_t NullBackendLastCursorBits(const uint8_t** data, const uint8_t** mask) {
  *data = g_LastData.data();
  *mask = g_LastMask.data();
  return g_LastData.size() < g_LastMask.size() ? g_LastData.size() : g_LastMask.size();
}

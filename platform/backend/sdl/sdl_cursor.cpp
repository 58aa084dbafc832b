// The display's cursor through SDL.
#include <SDL/SDL.h>

#include "platform/backend/backend_cursor.h"

namespace {
constexpr int kCursors = 64;
SDL_Cursor* g_Cursors[kCursors] = {};
}  // namespace

int BackendCreateCursor(const uint8_t* data, const uint8_t* mask, int w, int h, int hotX, int hotY) {
  for (int i = 1; i < kCursors; ++i)
    if (!g_Cursors[i]) {
      g_Cursors[i] = SDL_CreateCursor(const_cast<Uint8*>(data), const_cast<Uint8*>(mask), w, h, hotX, hotY);
      return g_Cursors[i] ? i : 0;
    }
  return 0;
}
void BackendSetCursor(int handle) {
  if (handle > 0 && handle < kCursors && g_Cursors[handle]) SDL_SetCursor(g_Cursors[handle]);
}
void BackendFreeCursor(int handle) {
  if (handle <= 0 || handle >= kCursors || !g_Cursors[handle]) return;
  SDL_FreeCursor(g_Cursors[handle]);
  g_Cursors[handle] = nullptr;
}
void BackendShowCursor(int show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

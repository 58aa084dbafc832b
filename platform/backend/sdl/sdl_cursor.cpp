// The display's cursor through SDL.
//
// SDL's video shutdown frees the cursor in force and leaves every other one
// tied to the display connection it closes, so each cursor keeps its bits
// here: the cursors are let go before the video stops and made again, with
// the one in force and its visibility, when the video starts again.
#include <SDL/SDL.h>

#include <vector>

#include "platform/backend/backend_cursor.h"

// sdl_video.cpp calls these around a video stop and start.
void SdlReleaseCursors();
void SdlRestoreCursors();

namespace {
constexpr int kCursors = 64;

struct CursorBits {
  std::vector<Uint8> data, mask;
  int w = 0, h = 0, hotX = 0, hotY = 0;
  SDL_Cursor* made = nullptr;  // null while the video is stopped
  bool used = false;
};
CursorBits g_Cursors[kCursors];
int g_Current = 0;
int g_Shown = 1;

SDL_Cursor* Make(CursorBits& c) { return SDL_CreateCursor(c.data.data(), c.mask.data(), c.w, c.h, c.hotX, c.hotY); }
}  // namespace

int BackendCreateCursor(const uint8_t* data, const uint8_t* mask, int w, int h, int hotX, int hotY) {
  if (w <= 0 || h <= 0 || w % 8) return 0;
  const size_t bytes = static_cast<size_t>(w / 8) * static_cast<size_t>(h);
  for (int i = 1; i < kCursors; ++i) {
    CursorBits& c = g_Cursors[i];
    if (c.used) continue;
    c.data.assign(data, data + bytes);
    c.mask.assign(mask, mask + bytes);
    c.w = w;
    c.h = h;
    c.hotX = hotX;
    c.hotY = hotY;
    c.made = Make(c);
    if (!c.made) return 0;
    c.used = true;
    return i;
  }
  return 0;
}

void BackendSetCursor(int handle) {
  if (handle <= 0 || handle >= kCursors || !g_Cursors[handle].used) return;
  g_Current = handle;
  if (g_Cursors[handle].made) SDL_SetCursor(g_Cursors[handle].made);
}

void BackendFreeCursor(int handle) {
  if (handle <= 0 || handle >= kCursors || !g_Cursors[handle].used) return;
  CursorBits& c = g_Cursors[handle];
  if (c.made) SDL_FreeCursor(c.made);
  c = CursorBits{};
  if (g_Current == handle) g_Current = 0;
}

void BackendShowCursor(int show) {
  g_Shown = show ? 1 : 0;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlReleaseCursors() {
  for (CursorBits& c : g_Cursors)
    if (c.made) {
      SDL_FreeCursor(c.made);
      c.made = nullptr;
    }
}

void SdlRestoreCursors() {
  for (CursorBits& c : g_Cursors)
    if (c.used && !c.made) c.made = Make(c);
  if (g_Current && g_Cursors[g_Current].made) SDL_SetCursor(g_Cursors[g_Current].made);
  SDL_ShowCursor(g_Shown ? SDL_ENABLE : SDL_DISABLE);
}

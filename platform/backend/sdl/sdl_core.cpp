// SDL 1.2 backend: start-up, ticks, delays, mutexes.
#include <SDL/SDL.h>

#include "platform/backend/backend.h"
#include "platform/backend/backend_x11.h"

// sdl_cursor.cpp: the cursors let go before SDL stops.
void SdlReleaseCursors();
// sdl_video.cpp: the kept window icon let go.
void SdlFreeWindowIcon();

int BackendInit(uint32_t flags) {
  Uint32 sdlFlags = 0;
  if (flags & kBackendInitVideo) sdlFlags |= SDL_INIT_VIDEO;
  if (flags & kBackendInitAudio) sdlFlags |= SDL_INIT_AUDIO;
  if (flags & kBackendInitCdrom) sdlFlags |= SDL_INIT_CDROM;
  if (flags & kBackendInitEventThread) sdlFlags |= SDL_INIT_EVENTTHREAD;
  // Before the display opens: the video start chains its own handler to it.
  if (flags & kBackendInitVideo) BackendX11CatchDisplayLoss();
  return SDL_Init(sdlFlags | SDL_INIT_NOPARACHUTE) < 0 ? -1 : 0;
}
void BackendQuit() {
  SdlReleaseCursors();
  SDL_Quit();
  SdlFreeWindowIcon();
}
const char* BackendGetError() { return SDL_GetError(); }
const char* BackendName() { return "sdl"; }

uint32_t BackendGetTicks() { return SDL_GetTicks(); }
void BackendDelay(uint32_t ms) { SDL_Delay(ms); }

struct BackendMutex {
  SDL_mutex* m;
};
BackendMutex* BackendCreateMutex() {
  SDL_mutex* m = SDL_CreateMutex();
  if (!m) return nullptr;
  return new BackendMutex{m};
}
void BackendDestroyMutex(BackendMutex* m) {
  if (!m) return;
  SDL_DestroyMutex(m->m);
  delete m;
}
void BackendLockMutex(BackendMutex* m) { SDL_mutexP(m->m); }
void BackendUnlockMutex(BackendMutex* m) { SDL_mutexV(m->m); }

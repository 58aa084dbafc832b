// The backend seam: the only door to SDL, X11 and libjpeg. Everything above it
// (every game library) is written against these declarations, so the whole game
// also builds against the null backend: headless, and for a big-endian host.
//
// Areas live in their own headers (backend_events.h, backend_video.h, ...);
// this one holds start-up, ticks, delays and mutexes.
#pragma once
#include <cstdint>

enum BackendInitFlags : uint32_t {
  kBackendInitVideo = 1u << 0,
  kBackendInitAudio = 1u << 1,
  kBackendInitCdrom = 1u << 2,
  kBackendInitEventThread = 1u << 3,
};

// Returns 0 on success, -1 on failure (BackendGetError tells why).
int BackendInit(uint32_t flags);
void BackendQuit();
const char* BackendGetError();
// Short name of the backend in use ("sdl" or "null").
const char* BackendName();

// Milliseconds since BackendInit (SDL_GetTicks on SDL).
uint32_t BackendGetTicks();
void BackendDelay(uint32_t ms);

struct BackendMutex;
BackendMutex* BackendCreateMutex();
void BackendDestroyMutex(BackendMutex* m);
void BackendLockMutex(BackendMutex* m);
void BackendUnlockMutex(BackendMutex* m);

// SDL streams: an SDL_RWops whose callbacks forward to the caller's; the
// private word of the SDL_RWops points at the caller's callbacks and data.
#include <SDL/SDL.h>

#include <new>

#include "platform/backend/backend_stream.h"

namespace {

// One per stream, owned by it from BackendStreamCreate to BackendStreamFree; the callbacks table
// is borrowed and must outlive it.
struct Hook {
  const BackendStreamCallbacks* callbacks;
  void* data;
};

// A BackendStream is the SDL_RWops itself under another type, so these casts allocate nothing and
// the pointer can go to SDL as it is.
inline SDL_RWops* Rw(BackendStream* s) { return reinterpret_cast<SDL_RWops*>(s); }
inline BackendStream* Bs(SDL_RWops* rw) { return reinterpret_cast<BackendStream*>(rw); }
inline Hook* HookOf(SDL_RWops* rw) { return static_cast<Hook*>(rw->hidden.unknown.data1); }

// SDL calls the four hooks. Each finds the caller's table through the Hook and passes the stream
// on, so a callback can use BackendStreamData.
int SDLCALL HookSeek(SDL_RWops* rw, int offset, int whence) {
  return HookOf(rw)->callbacks->seek(Bs(rw), offset, whence);
}
int SDLCALL HookRead(SDL_RWops* rw, void* ptr, int size, int maxnum) {
  return HookOf(rw)->callbacks->read(Bs(rw), ptr, size, maxnum);
}
int SDLCALL HookWrite(SDL_RWops* rw, const void* ptr, int size, int num) {
  return HookOf(rw)->callbacks->write(Bs(rw), ptr, size, num);
}
int SDLCALL HookClose(SDL_RWops* rw) { return HookOf(rw)->callbacks->close(Bs(rw)); }

}  // namespace

BackendStream* BackendStreamCreate(const BackendStreamCallbacks* callbacks, void* data) {
  Hook* hook = new (std::nothrow) Hook{callbacks, data};
  if (!hook) return nullptr;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    delete hook;
    return nullptr;
  }
  rw->seek = HookSeek;
  rw->read = HookRead;
  rw->write = HookWrite;
  rw->close = HookClose;
  rw->hidden.unknown.data1 = hook;
  return Bs(rw);
}

void* BackendStreamData(BackendStream* s) { return HookOf(Rw(s))->data; }

void BackendStreamFree(BackendStream* s) {
  // The Hook goes first, because the pointer to it lives in the SDL_RWops.
  delete HookOf(Rw(s));
  SDL_FreeRW(Rw(s));
}

// Goes through SDL's function pointer to HookSeek and so to the caller's callback, the same path
// as when SDL itself uses the stream.
int BackendStreamSeek(BackendStream* s, int offset, int whence) { return SDL_RWseek(Rw(s), offset, whence); }
int BackendStreamRead(BackendStream* s, void* ptr, int size, int maxnum) {
  return SDL_RWread(Rw(s), ptr, size, maxnum);
}
int BackendStreamWrite(BackendStream* s, const void* ptr, int size, int num) {
  return SDL_RWwrite(Rw(s), ptr, size, num);
}
// Runs the close callback only; the Hook and the SDL_RWops are released by BackendStreamFree.
int BackendStreamClose(BackendStream* s) { return SDL_RWclose(Rw(s)); }

/*
 * Turns SDL events into BackendEvent records. Both ways of taking an event, in order or by looking
 * ahead for a press, remove it from SDL's queue and pass it through Translate. The wish for
 * key-to-character translation is kept apart from the events, because it has to outlive the video:
 * SdlApplyUnicode must be called after each video start to bring it back.
 */
#include <SDL/SDL.h>

#include "platform/backend/backend_events.h"

namespace {
// The record is reset first, so fields that a type does not use hold their defaults, not values
// from an earlier event.
void Translate(const SDL_Event& e, BackendEvent* ev) {
  *ev = BackendEvent{};
  switch (e.type) {
    case SDL_ACTIVEEVENT:
      ev->type = kBackendEventActive;
      ev->gain = e.active.gain;
      ev->state = e.active.state;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      ev->type = e.type == SDL_KEYDOWN ? kBackendEventKeyDown : kBackendEventKeyUp;
      ev->state = e.key.state;
      ev->sym = e.key.keysym.sym;
      ev->mod = e.key.keysym.mod;
      // SDL fills this in only for a press, and only while translation is on.
      ev->unicode = e.key.keysym.unicode;
      break;
    case SDL_MOUSEMOTION:
      ev->type = kBackendEventMouseMotion;
      ev->state = e.motion.state;
      ev->x = static_cast<int16_t>(e.motion.x);
      ev->y = static_cast<int16_t>(e.motion.y);
      ev->xrel = e.motion.xrel;
      ev->yrel = e.motion.yrel;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      ev->type = e.type == SDL_MOUSEBUTTONDOWN ? kBackendEventMouseButtonDown : kBackendEventMouseButtonUp;
      ev->button = e.button.button;
      ev->state = e.button.state;
      ev->x = static_cast<int16_t>(e.button.x);
      ev->y = static_cast<int16_t>(e.button.y);
      break;
    case SDL_QUIT:
      ev->type = kBackendEventQuit;
      break;
    case SDL_VIDEOEXPOSE:
      ev->type = kBackendEventVideoExpose;
      break;
    case SDL_SYSWMEVENT:
      ev->type = kBackendEventSysWm;
      break;
    default:
      ev->type = kBackendEventOther;
      break;
  }
}
}  // namespace

int BackendPollEvent(BackendEvent* ev) {
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return 0;
  Translate(e, ev);
  return 1;
}

int BackendTakeKeyOrButtonDown(BackendEvent* ev) {
  SDL_Event e;
  // SDL_PeepEvents looks only at what is already queued, so pending input has to be gathered
  // first.
  SDL_PumpEvents();
  // Takes the first match and leaves the other events queued.
  if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_EVENTMASK(SDL_KEYDOWN) | SDL_EVENTMASK(SDL_MOUSEBUTTONDOWN)) != 1) return 0;
  Translate(e, ev);
  return 1;
}

namespace {
// SDL turns the translation off each time its video starts; the wish is kept
// here so that every display opened afterwards translates as asked.
int g_UnicodeWanted = 0;
}  // namespace

void BackendEnableUnicode(int on) {
  // Reduced to 0 or 1 because SDL takes -1 as a question, not a setting.
  g_UnicodeWanted = on ? 1 : 0;
  SDL_EnableUNICODE(g_UnicodeWanted);
}

// Puts the translation asked for last into force again (sdl_video.cpp).
void SdlApplyUnicode() { SDL_EnableUNICODE(g_UnicodeWanted); }

uint8_t BackendGetAppState() { return SDL_GetAppState(); }


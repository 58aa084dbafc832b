// Input events as the backend delivers them: a small tagged record of our own,
// so that nothing above the seam sees SDL's event union.
#pragma once
#include <cstdint>

enum BackendEventType : uint8_t {
  kBackendEventNone = 0,
  kBackendEventActive,       // gain: 1 gained, 0 lost; state: focus bits
  kBackendEventKeyDown,
  kBackendEventKeyUp,
  kBackendEventMouseMotion,
  kBackendEventMouseButtonDown,
  kBackendEventMouseButtonUp,
  kBackendEventQuit,
  kBackendEventVideoExpose,
  kBackendEventSysWm,
  kBackendEventOther,
};

struct BackendEvent {
  BackendEventType type;
  uint8_t gain;      // activation events
  uint8_t state;     // activation focus bits, or pressed/released
  uint8_t button;    // mouse buttons: 1 left, 2 middle, 3 right, 4/5 wheel
  uint32_t sym;      // key symbol (SDL 1.2 numbering)
  uint32_t mod;      // key modifiers (SDL 1.2 bits)
  uint16_t unicode;  // translated character, 0 when none
  int16_t x, y;      // mouse position
  int16_t xrel, yrel;
};

// 1 and fills *ev when an event was waiting, else 0.
int BackendPollEvent(BackendEvent* ev);
// Takes the first waiting key-down or mouse-button-down event (1 and fills
// *ev); every other event stays queued. 0 when there is none.
int BackendTakeKeyOrButtonDown(BackendEvent* ev);
// Enables the translation of key presses to characters, for every display
// opened from now on too.
void BackendEnableUnicode(int on);

// Application state bits (SDL_GetAppState): mouse focus, input focus, active
// (not iconified).
enum BackendAppState : uint8_t {
  kBackendAppMouseFocus = 0x01,
  kBackendAppInputFocus = 0x02,
  kBackendAppActive = 0x04,
};
uint8_t BackendGetAppState();

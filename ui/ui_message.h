// The 32-byte records of input and routing: an input event is routed unchanged
// as a message.
#pragma once
#include <cstdint>

struct InputEvent {
  uint32_t type;       // 0 none, 1 posted value, 2/3 left down/up, 4/5 right down/up, 6 move, 7/8 key down/up
  uint32_t a;
  uint32_t key;        // key symbol, or the value of a posted event
  uint32_t character;  // translated character of a key event
  uint32_t flags;      // button bits or-ed with the modifiers
  int32_t x, y;        // pointer on the logical screen
  uint32_t source;
};
static_assert(sizeof(InputEvent) == 32, "InputEvent is eight words");

struct UiMessage {
  uint32_t code;  // 0 idle, 1 quit, ...
  uint32_t a, b, c, d;
  int32_t x, y;
  uint32_t source;
};
static_assert(sizeof(UiMessage) == 32, "UiMessage is eight words");

struct Window;
// A message procedure of a window or a modal box: 0 consumed, 1 pass on.
using UiMessageProc = int (*)(Window* window, UiMessage* msg);

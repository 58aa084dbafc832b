// The records of input and routing. An input event is eight 32-bit words; a
// message has the same eight words in the same order, except that b (texts
// and callbacks) and source (the control) are as wide as a pointer. Neither
// record is stored or sent.
#pragma once
#include <cstdint>

struct Control;

struct InputEvent {
  uint32_t type;       // 0 none, 1 posted value, 2/3 left down/up, 4/5 right down/up, 6 move, 7/8 key down/up
  uint32_t a;          // always 0
  uint32_t key;        // key symbol, or the value of a posted event
  uint32_t character;  // translated character of a key event
  uint32_t flags;      // button bits or-ed with the modifiers
  int32_t x, y;        // pointer on the logical screen
  uint32_t source;     // always 0
};
static_assert(sizeof(InputEvent) == 32, "InputEvent is eight words");

struct UiMessage {
  uint32_t code;  // 0 idle, 1 posted value, 2..8 input, 101.. set and query, 201.. notifications
  uint32_t a;     // usually the addressed control's id
  uintptr_t b;    // a value, bits, a text or a callback
  uint32_t c, d;
  int32_t x, y;
  Control* source;  // the control that claimed or produced the message
};

inline UiMessage UiMessageFromInput(const InputEvent& e) {
  UiMessage m{};
  m.code = e.type;
  m.a = e.a;
  m.b = e.key;
  m.c = e.character;
  m.d = e.flags;
  m.x = e.x;
  m.y = e.y;
  return m;
}

inline bool UiMessageEqual(const UiMessage& l, const UiMessage& r) {
  return l.code == r.code && l.a == r.a && l.b == r.b && l.c == r.c && l.d == r.d && l.x == r.x && l.y == r.y &&
         l.source == r.source;
}

struct Window;
// A message procedure of a window or a modal box: 0 consumed, 1 pass on.
using UiMessageProc = int (*)(Window* window, UiMessage* msg);

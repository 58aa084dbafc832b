/*
 * Turns backend events into queued InputEvents and hands them out oldest first. The event pump
 * feeds the handlers and calls InputAutoRepeat once the backend is drained, so releases already
 * received have stopped their repeats by then; UiGetMessage takes events off the other end.
 * InputModifiers carries held modifier keys and mouse buttons between the handlers and is stamped
 * on key and mouse events. Shortcuts, map drags and the speed change on iconifying act straight
 * from the handlers.
 */
#include "ui/input/input_queue.h"

#include <cstring>

#include "engine/core/engine.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_video.h"
#include "platform/port/jorv_clipboard.h"
#include "scenario/settings.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "ui/cursor.h"
#include "ui/movie/movie.h"
#include "ui/ui_manager.h"
#include "world/state/game_state.h"

uint32_t InputModifiers = 0;
int32_t SavedGameSpeed = 0;
KeyRepeatEntry KeyRepeatTable[kKeyRepeatEntries];

namespace {
InputEvent g_Queue[kInputQueueSize];
int g_Count = 0;

// The map drag: the view's data block, the pointer and the origin at the start.
int32_t* g_DragView = nullptr;
int g_DragStartX = 0, g_DragStartY = 0;
int32_t g_DragOriginX = 0, g_DragOriginY = 0;

constexpr uint32_t kSdlCtrl = 0xC0;
constexpr uint32_t kSdlAlt = 0x300;
constexpr uint32_t kSymReturn = 13, kSymG = 103, kSymZ = 122;
constexpr uint8_t kSdlMiddleHeld = 2;  // bit of the middle button in SDL's button state

void ToggleFullScreen() {
  BackendSurface* surface = BackendGetVideoSurface();
  if (!surface || !BackendToggleFullScreen(surface) || !g_EngineSettings) return;
  uint32_t mode = 1;
  // The flags are read after the toggle, so the stored mode is the new one: 0 windowed, 1 full
  // screen, 2 full screen with smallDisplay set.
  if (!(surface->flags & kBackendVideoFullscreen))
    mode = 0;
  else if (g_GameSettings && g_GameSettings->smallDisplay)
    mode = 2;
  g_EngineSettings->word[kEngineSettingDisplayMode] = mode;
}

// Shortcuts on a key down: 1 when the key was one and is consumed.
bool HandleShortcut(const BackendEvent& ev) {
  if ((ev.mod & kSdlCtrl) && ev.sym == kSymG) {
    jorv_toggle_input_grab();
    return true;
  }
  if ((ev.mod & kSdlCtrl) && ev.sym == kSymZ) {
    BackendIconifyWindow();
    return true;
  }
  // While a background movie exists the key is not consumed and is queued as an ordinary press.
  if ((ev.mod & kSdlAlt) && ev.sym == kSymReturn && BackgroundMovieCount() == 0) {
    ToggleFullScreen();
    return true;
  }
  return false;
}

uint32_t ModifierBit(uint32_t sym) {
  switch (sym) {
    case 303: return 1;
    case 304: return 2;
    case 305:
    case 306: return 4;
    case 307:
    case 308: return 32;
    default: return 0;
  }
}
}  // namespace

int DisplayPointToScreen(int* x, int* y) {
  int mapped = 0;
  if (g_VideoPan) {
    mapped = 1;
    int ox = 0, oy = 0;
    GetViewOffset(&ox, &oy);
    *x += ox;
    *y += oy;
  }
  // A pan offset is already added here and would be scaled too. Multiplying before dividing keeps
  // the precision: 800 becomes 1024, 799 becomes 1022.
  if (g_VideoShrink) {
    // trunc(v * 1.28) in integers.
    *x = *x * 128 / 100;
    *y = *y * 128 / 100;
    mapped = 1;
  }
  return mapped;
}

void InputQueuePush(const InputEvent& event) {
  // With 30 waiting, the count steps back to 29 and the new event overwrites slot 29; the 29 older
  // ones stay.
  if (g_Count >= kInputQueueSize) g_Count = kInputQueueSize - 1;
  g_Queue[g_Count++] = event;
}

namespace {
uint32_t g_EmptyPops = 0;
}  // namespace

uint32_t InputQueueEmptyPops() { return g_EmptyPops; }

InputEvent InputQueuePop() {
  if (g_Count <= 0) {
    ++g_EmptyPops;
    return InputEvent{};
  }
  int taken = 1;
  InputEvent e = g_Queue[0];
  // Only a run of moves at the head is merged, so a click keeps its place: move, move, press
  // yields the second move, then the press.
  if (e.type == 6)
    while (taken < g_Count && g_Queue[taken].type == 6) e = g_Queue[taken++];
  std::memmove(g_Queue, g_Queue + taken, sizeof(InputEvent) * static_cast<size_t>(g_Count - taken));
  g_Count -= taken;
  return e;
}

InputEvent InputQueuePeek() { return g_Count > 0 ? g_Queue[0] : InputEvent{}; }
void InputQueueClear() { g_Count = 0; }
int InputQueueCount() { return g_Count; }

void InputQueueRemoveType(uint32_t type) {
  int kept = 0;
  // The write index kept never passes i, so compacting in place cannot overwrite an event not yet
  // examined.
  for (int i = 0; i < g_Count; ++i)
    if (g_Queue[i].type != type) g_Queue[kept++] = g_Queue[i];
  g_Count = kept;
}

bool InputQueueTakeKey(uint32_t key) {
  bool pressed = false;
  int kept = 0;
  for (int i = 0; i < g_Count; ++i) {
    const InputEvent& e = g_Queue[i];
    if ((e.type == 7 || e.type == 8) && e.key == key) {
      pressed = pressed || e.type == 7;
      continue;
    }
    g_Queue[kept++] = e;
  }
  g_Count = kept;
  return pressed;
}

void InputQueuePost(uint32_t value) {
  InputEvent e{};
  e.type = 1;
  e.key = value;
  InputQueuePush(e);
}

void HandleSdlMouseEvent(const BackendEvent& ev) {
  InputEvent e{};
  int x = ev.x, y = ev.y;
  g_VideoMouseX = x;
  g_VideoMouseY = y;
  // The globals above keep the raw display position; from here on x and y are logical screen
  // coordinates, for drags, cursor and queue alike.
  DisplayPointToScreen(&x, &y);
  switch (ev.type) {
    case kBackendEventMouseMotion:
      if (ev.state & kSdlMiddleHeld) MapDragMove(x, y);
      e.type = 6;
      break;
    case kBackendEventMouseButtonDown:
    case kBackendEventMouseButtonUp: {
      const bool down = ev.type == kBackendEventMouseButtonDown;
      if (ev.button == 1) {
        InputModifiers = down ? InputModifiers | 0x400 : InputModifiers & ~0x400u;
        e.type = down ? 2 : 3;
        e.flags = 256;
      } else if (ev.button == 3) {
        InputModifiers = down ? InputModifiers | 0x800 : InputModifiers & ~0x800u;
        e.type = down ? 4 : 5;
        e.flags = 512;
      } else if (ev.button == 2) {
        if (down)
          MapDragStart(x, y);
        else
          MapDragEnd();
      } else {
        return;  // the wheel
      }
      break;
    }
    default:
      return;
  }
  e.x = x;
  e.y = y;
  // The button bit was changed first, so a left press is queued with 0x400 set and its release
  // without it.
  e.flags |= InputModifiers;
  // The cursor keeps the pointer's position on the logical screen.
  if (g_UiCursor) {
    g_UiCursor->x = x;
    g_UiCursor->y = y;
  }
  InputQueuePush(e);
}

void HandleSdlKeyEvent(const BackendEvent& ev) {
  InputEvent e{};
  const bool down = ev.type == kBackendEventKeyDown;
  e.type = down ? 7 : 8;
  const uint32_t bit = ModifierBit(ev.sym);
  InputModifiers = down ? InputModifiers | bit : InputModifiers & ~bit;
  // A consumed shortcut is neither queued nor entered for repeat, but the modifier state above is
  // already up to date.
  if (down && HandleShortcut(ev)) return;
  e.key = ev.sym;
  e.character = ev.unicode;
  e.flags = InputModifiers;
  const bool inTable = ev.sym < static_cast<uint32_t>(kKeyRepeatEntries);
  if (down && inTable) {
    KeyRepeatEntry& entry = KeyRepeatTable[ev.sym];
    // A due tick of 0 means "not held"; a press at tick -200 still repeats.
    entry.due = BackendGetTicks() + 200;
    if (entry.due == 0) entry.due = 1;
    entry.event = e;
  } else if (!down) {
    if (inTable && KeyRepeatTable[ev.sym].due != 0) {
      KeyRepeatTable[ev.sym].due = 0;
    } else {
      // A release under another symbol than its press (a keyboard layout
      // switched while the key was down, a remapped key): the press it
      // ends cannot be told, and none may repeat for ever.
      for (KeyRepeatEntry& entry : KeyRepeatTable) entry.due = 0;
    }
  }
  InputQueuePush(e);
}

int InputAutoRepeat() {
  // Repeats wait while 15 or more events are queued, so held keys do not crowd out new input when
  // the reader is slow.
  if (g_Count > 14) return 0;
  const uint32_t now = BackendGetTicks();
  int pushed = 0;
  for (KeyRepeatEntry& entry : KeyRepeatTable) {
    // The signed difference survives a wrap of the tick counter and is negative before due. A
    // press at 1000 has due 1200 and repeats at 1401 at the earliest; due then becomes that tick,
    // so the next comes no sooner than 1602.
    if (entry.due == 0 || static_cast<int32_t>(now - entry.due) <= 200) continue;
    entry.due = now ? now : 1;
    InputQueuePush(entry.event);
    ++pushed;
  }
  return pushed;
}

void HandleSdlActiveEvent(const BackendEvent& ev) {
  if (ev.gain == 0 && (ev.state & (kBackendAppMouseFocus | kBackendAppInputFocus)))
    std::memset(KeyRepeatTable, 0, sizeof KeyRepeatTable);
  // Losing only mouse or keyboard focus stops key repeat but leaves the game speed alone.
  if (!(ev.state & kBackendAppActive)) return;
  CmdSetGameSpeed cmd{};
  CommandInit(&cmd, kCmdSetGameSpeed);
  if (ev.gain == 0) {
    const uint32_t speed = g_GameState.game_speed;
    // The step is a signed byte, so the cap at 127 lets both signs fit: speed 3 sends -3 on the
    // loss and 3 on the return.
    SavedGameSpeed = static_cast<int32_t>(speed > 127 ? 127 : speed);
    cmd.step = static_cast<int8_t>(-SavedGameSpeed);
  } else {
    cmd.step = static_cast<int8_t>(SavedGameSpeed);
  }
  // A game already at speed 0 saves 0, so neither the loss nor the return sends a command.
  if (SavedGameSpeed <= 0) return;
  // A second gain without a loss between them must not speed the game up.
  if (ev.gain) SavedGameSpeed = 0;
  CommandSubmit(&cmd.header);
}

void MapDragStart(int x, int y) {
  int32_t* view = FindGameViewData();
  if (!view) return;
  g_DragView = view;
  g_DragStartX = x;
  g_DragStartY = y;
  g_DragOriginX = view[2];
  g_DragOriginY = view[3];
}

void MapDragMove(int x, int y) {
  if (!g_DragView || !g_UiGameHooks.viewScrollTo) return;
  // Measured from the drag's start, not the last move, so no error builds up: origin 1000, start
  // 400 and pointer 390 scroll to 1010.
  g_UiGameHooks.viewScrollTo(reinterpret_cast<MapView*>(g_DragView), g_DragOriginX + g_DragStartX - x,
                             g_DragOriginY + g_DragStartY - y);
}

void MapDragEnd() { g_DragView = nullptr; }

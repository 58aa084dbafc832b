// The input queue: SDL activation, key and mouse events turned into
// InputEvents, key repeat, the middle-button map drag and the shortcuts that
// never reach the queue.
#pragma once
#include <cstdint>

#include "platform/backend/backend_events.h"
#include "ui/ui_message.h"

constexpr int kInputQueueSize = 30;
// One entry per SDL 1.2 key symbol (SDLK_LAST is 323); symbols past it are
// not repeated.
constexpr int kKeyRepeatEntries = 323;

// Modifier and button bits: 1 right Shift, 2 left Shift, 4 a Ctrl, 32 an Alt,
// 0x400 left button, 0x800 right button.
extern uint32_t InputModifiers;
// The game speed saved when the application was iconified.
extern int32_t SavedGameSpeed;

struct KeyRepeatEntry {
  uint32_t due;  // tick of the next repeat; 0 when the key is not held
  InputEvent event;
};
extern KeyRepeatEntry KeyRepeatTable[kKeyRepeatEntries];

// Appends a copy; a full queue loses its newest event to this one.
void InputQueuePush(const InputEvent& event);
// Takes the oldest event (type 0 when empty); a run of moves yields the last.
InputEvent InputQueuePop();
InputEvent InputQueuePeek();
// How many times a taker found the queue empty: each time, everything queued
// before had been taken and handled.
uint32_t InputQueueEmptyPops();
void InputQueueClear();
int InputQueueCount();
void InputQueueRemoveType(uint32_t type);
// Removes every press and release of the key; whether a press was among them.
bool InputQueueTakeKey(uint32_t key);
// Queues a type-1 event carrying the value.
void InputQueuePost(uint32_t value);

void HandleSdlActiveEvent(const BackendEvent& ev);
void HandleSdlKeyEvent(const BackendEvent& ev);
void HandleSdlMouseEvent(const BackendEvent& ev);
// A display position made a position on the 1024x768 screen: shrunk displays
// scale it up, the panned one adds the pan offset; otherwise it stays. 1 when
// the display is one of those.
int DisplayPointToScreen(int* x, int* y);
// Re-queues held keys; the number queued.
int InputAutoRepeat();

// The middle-button drag of the main map view.
void MapDragStart(int x, int y);
void MapDragMove(int x, int y);
void MapDragEnd();

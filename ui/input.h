// The input queue: SDL activation, key and mouse events turned into InputEvents.
#pragma once
#include "platform/backend/backend_events.h"
#include "ui/ui_message.h"

constexpr int kInputQueueSize = 30;

void HandleSdlActiveEvent(const BackendEvent& ev);
void HandleSdlKeyEvent(const BackendEvent& ev);
void HandleSdlMouseEvent(const BackendEvent& ev);
void InputAutoRepeat();
// Takes the oldest event; 0 when the queue is empty.
int InputQueuePop(InputEvent* out);
int InputQueueCount();
void InputQueueClear();

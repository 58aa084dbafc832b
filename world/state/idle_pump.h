// Background work of long loops, the game messages waiting for the frame
// loop, and the display callbacks of the engine.
#pragma once
#include <cstdint>

// Keeps input, the software cursor, the status text, network play, sound and
// music going during long computations. An outermost call always runs; calls
// nested inside it (from long loops in its callees) run at most once every
// 100 ms of the backend's ticks. The pack read position is kept across it.
void IdlePump();

// The polls that only the pump drives, in the order it runs them: network,
// sound-effect housekeeping, CD music. Tests may replace them.
using IdlePoll = void (*)();
extern IdlePoll g_IdlePumpPolls[3];

// While above 0 (an urgent status text is being shown) the pump does nothing.
extern int32_t g_IdlePumpHoldOff;
struct IdlePumpHold {
  IdlePumpHold() { ++g_IdlePumpHoldOff; }
  ~IdlePumpHold() { --g_IdlePumpHoldOff; }
  IdlePumpHold(const IdlePumpHold&) = delete;
  IdlePumpHold& operator=(const IdlePumpHold&) = delete;
};

// Called after state-changing operations; it does nothing.
void StateChangedHook();
// Appends a game message (a copy of the text, its kind 0..6 and four values)
// for the frame loop to show.
void QueueGameMessage(const char* text, uint32_t kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d);


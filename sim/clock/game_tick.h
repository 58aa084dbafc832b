// The frame tick: decides from the real-time clock whether the world steps,
// turns the elapsed time into game minutes, paces network play against the
// lock-step horizon, advances the animation counters and runs the clock.
#pragma once
#include <cstdint>

// Milliseconds from tick `then` to tick `now`; negative when `then` lies
// ahead (a modal wait may push the animation time into the future).
inline int32_t TicksSince(uint32_t now, uint32_t then) {
  const uint32_t d = now - then;
  return d <= 0x7FFFFFFFu ? static_cast<int32_t>(d) : -static_cast<int32_t>(~d) - 1;
}

// Ticks of the last world step and of the last step that advanced the clock
// (0 before the first); the previous value of the latter kept by modal waits.
extern uint32_t g_LastStepTime;
extern uint32_t g_LastAnimationTime;
extern uint32_t g_PreviousAnimationTime;
// When non-zero the next GameTick steps whatever the time; cleared by each step.
extern int32_t g_ForceStepCount;
// 1 while AdvanceWorld runs.
extern int32_t g_StepFlag;
// 100 ms animation frames, and ten-game-hour phases of the clock, that the
// drawing code reads; during a measure pass the other value of each.
extern uint32_t AnimationTick;
extern uint32_t MapAnimationTick;
extern uint32_t PreviousAnimationTick;
extern uint32_t g_PreviousMapAnimationTick;
// While above 0 the map views are left out of a measure pass.
extern int32_t MapPaintHold;
// Set while the step redraws the game views (only movers are drawn).
extern uint32_t MoversOnlyPass;
// The last animation frame for which the chimes were considered.
extern uint32_t g_ChimeCounter;

// One frame of the game: for each idle message and from modal loops.
void GameTick();
// Forgets the real-time pacing of the world step (a new game date).
void FrameTickResetPacing();
// Steps the world by ms real milliseconds; noClock skips the clock advance.
void AdvanceWorld(uint32_t ms, int noClock);
// trunc(ms x 3.2 x the factor of the game speed), 0 when paused.
int32_t GameMinutesFromMs(int32_t ms);
// A paced step for modal loops; ms non-zero holds off the next clock advance.
void GameTickInModal(uint32_t ms);
// Every tenth call, shows the frame rate in the bottom line when enabled.
void FrameRateText();
// Rings the bells of the animation frames since the last call, one per 20
// frames at most; after a long lag only the latest frames count.
void PlayChimes();
// Clears the frame tick's timing, counters and frame-rate history.
void GameTickReset();

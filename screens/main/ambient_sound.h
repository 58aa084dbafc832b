// Now and then, at long random intervals, one short ambient sound chosen by
// the screen shown: birds over the map, a passing train on the company,
// player and stock screens, pigeons on the campaign screen.
#pragma once
#include <cstdint>

// Ticks of the last check and of the last sound (or of the last decision to
// stay quiet).
extern uint32_t g_AmbientLastCheck;
extern uint32_t g_AmbientLastPlay;

// Restarts the wait on a change of screen: the first sound may come 35 s later.
void AmbientSoundResetTimer();
// The per-frame check.
void AmbientSoundTick();

// The looping ambient sounds of the visible map area.
#pragma once
#include <cstdint>

// State of the ambient-sound recomputation, cleared at start-up.
extern int32_t g_AmbientSoundWords[6];

// Recomputes the looping sounds of the visible area when due or forced;
// releasing is 1 when the world is being released (every sound stops).
void UpdateAmbientSounds(int force, int releasing);
